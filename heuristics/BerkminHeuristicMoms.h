#pragma once

#include "heuristics/BerkminHeuristic.h"

// Berkmin that draws at random among the atoms of highest activity; polarities from MOMS
// estimates.
class BerkminHeuristicMoms : public BerkminHeuristic {
public:
    BerkminHeuristicMoms(SearchView& search, const vesk::HeuristicSettings& settings);
    void makeAChoice() override;
    bool onRestart(unsigned restartCount) override;
    bool pickLiteralWithActivity() override;
    bool tieBreak(std::vector<unsigned>& candidates) override;
    void choosePolarity(unsigned atomId) override;
    enum class RandomPick {
        Chosen,        // atom and polarity chosen
        NoActivity,    // no active atom: choiceAtom by occurrences
        PolarityOpen,  // the one atom of highest activity, polarity still to choose
    };
    virtual RandomPick higherGlobalCounterRandom();

    unsigned momsChoices;

private:
    std::vector<unsigned> best;     // scratch: the atoms of highest activity
    std::vector<unsigned> pending;  // scratch: heap positions still to visit
};
