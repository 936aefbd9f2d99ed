#pragma once

#include "heuristics/MixedHeuristicPrelookahead.h"

// The mixed heuristic with its look-ahead run once, at the restart numbered lookaheadRestarts.
class MixedHeuristicPrelookaheadRestart : public MixedHeuristicPrelookahead {
public:
    MixedHeuristicPrelookaheadRestart(SearchView& search, const vesk::HeuristicSettings& settings,
                                      DecisionHeuristic* first, DecisionHeuristic* second)
        : MixedHeuristicPrelookahead(search, settings, first, second) {}

    bool onInit() override { return true; }
    bool onRestart(unsigned restartCount) override;
};
