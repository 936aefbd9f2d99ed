/*
 * Takes scanWindow's atom and sets a polarity only when that atom has activity.
 */
#include "heuristics/BerkminHeuristicBalancedMO.h"

bool BerkminHeuristicBalancedMO::pickLiteralWithActivity() {
    if (!scanWindow()) return false;
    choosePolarity(choiceAtom);
    return true;
}
