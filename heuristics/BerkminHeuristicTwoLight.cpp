/*
 * Makes the first choosePolarity call after construction or a restart do the full recount; later
 * calls compare stored counts, with ties going to false.
 */
#include "heuristics/BerkminHeuristicTwoLight.h"

bool BerkminHeuristicTwoLight::onRestart(unsigned) {
    fullPolarityPending = true;
    return true;
}

void BerkminHeuristicTwoLight::choosePolarity(unsigned atomId) {
    if (fullPolarityPending) {
        BerkminHeuristicTwo::choosePolarity(atomId);
        fullPolarityPending = false;
        return;
    }
    choiceValue = binaryCountIfFalse[atomId] < binaryCountIfTrue[atomId] ? truth::TRUE_VALUE : truth::FALSE_VALUE;
}
