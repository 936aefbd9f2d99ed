#include "heuristics/BerkminHeuristicLimitedActivity.h"

bool BerkminHeuristicLimitedActivity::onRestart(unsigned) {
    activityChoices = 0;
    return true;
}

bool BerkminHeuristicLimitedActivity::pickLiteralWithActivity() {
    // The first choices after a restart go by activity; the counter grows with each of them.
    if (activityChoices <= maximumActivityChoices) {
        if (!higherGlobalCounter()) return false;
        ++activityChoices;
        choosePolarity(choiceAtom);
        return true;
    }
    choiceAtom = firstUndefinedAtom();
    return false;
}
