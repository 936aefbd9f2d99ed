#include "heuristics/FirstUndefinedHeuristic.h"

void FirstUndefinedHeuristic::makeAChoice() {
    // The window is narrowed before each decision, so its first atom is normally undefined.
    const unsigned first = search.firstUndefined();
    choiceAtom = first < search.valueCount() && search.isUndefined(first) ? first : firstUndefinedAtom();
    choiceValue = truth::FALSE_VALUE;
}
