#pragma once

#include "heuristics/BerkminHeuristicTwo.h"

// BerkminHeuristicTwo that recomputes its counts once after each restart and otherwise
// compares the stored ones.
class BerkminHeuristicTwoLight : public BerkminHeuristicTwo {
public:
    BerkminHeuristicTwoLight(ModelGenerator* engine, unsigned numberOfAtoms)
        : BerkminHeuristicTwo(engine, numberOfAtoms), fullPolarityPending(true) {}
    bool onRestart(unsigned restartCount) override;
    void choosePolarity(Atom& atom) override;

    bool fullPolarityPending;
};
