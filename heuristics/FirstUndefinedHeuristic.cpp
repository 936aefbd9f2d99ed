#include "heuristics/FirstUndefinedHeuristic.h"

#include "engine/ModelGenerator.h"

void FirstUndefinedHeuristic::makeAChoice() {
    // The window is narrowed before each decision, so its first atom is normally undefined.
    const Interpretation& interpretation = engine->interpretation;
    unsigned first = interpretation.firstUndefined;
    choiceAtom = first < interpretation.size && truth::isUndefined(interpretation.values[first]) ? first
                                                                                                 : firstUndefinedAtom();
    choiceValue = truth::FALSE_VALUE;
}
