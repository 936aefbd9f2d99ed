#pragma once

#include "heuristics/BerkminHeuristicTwo.h"

// BerkminHeuristicTwo that recomputes its counts once after each restart and otherwise
// compares the stored ones.
class BerkminHeuristicTwoLight : public BerkminHeuristicTwo {
public:
    BerkminHeuristicTwoLight(SearchView& search, const vesk::HeuristicSettings& settings)
        : BerkminHeuristicTwo(search, settings), fullPolarityPending(true) {}
    bool onRestart(unsigned restartCount) override;
    void choosePolarity(unsigned atomId) override;

    bool fullPolarityPending;
};
