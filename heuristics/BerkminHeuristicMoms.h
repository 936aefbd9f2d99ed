#pragma once

#include "heuristics/BerkminHeuristic.h"

// Berkmin that draws at random among the atoms of highest activity; polarities from MOMS
// estimates.
class BerkminHeuristicMoms : public BerkminHeuristic {
public:
    BerkminHeuristicMoms(ModelGenerator* engine, unsigned numberOfAtoms);
    void makeAChoice() override;
    bool onRestart(unsigned restartCount) override;
    bool pickLiteralWithActivity() override;
    bool tieBreak(std::vector<unsigned>& candidates) override;
    void choosePolarity(Atom& atom) override;
    // 0: chosen with polarity; 1: no active atom, choiceAtom by occurrences; 2: one atom of
    // highest activity, polarity still to choose.
    virtual unsigned higherGlobalCounterRandom();

    unsigned momsChoices;

private:
    std::vector<unsigned> best;     // scratch: the atoms of highest activity
    std::vector<unsigned> pending;  // scratch: heap positions still to visit
};
