#include "heuristics/BerkminHeuristicTwoLight.h"

#include "engine/ModelGenerator.h"

bool BerkminHeuristicTwoLight::onRestart(unsigned) {
    fullPolarityPending = true;
    return true;
}

void BerkminHeuristicTwoLight::choosePolarity(Atom& atom) {
    if (fullPolarityPending) {
        BerkminHeuristicTwo::choosePolarity(atom);
        fullPolarityPending = false;
        return;
    }
    const unsigned i = atom.id;
    choiceValue = binaryCountIfFalse[i] < binaryCountIfTrue[i] ? truth::TRUE_VALUE : truth::FALSE_VALUE;
}
