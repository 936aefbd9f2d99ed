#pragma once

#include "heuristics/HeuristicSettings.h"
#include "heuristics/MixedHeuristic.h"

// The mixed heuristic after a failed-literal look-ahead at level 0 (true tried first),
// skipped for programs of more than 500000 rules.
class MixedHeuristicPrelookahead : public MixedHeuristic {
public:
    MixedHeuristicPrelookahead(SearchView& search, const vesk::HeuristicSettings& settings, DecisionHeuristic* first,
                               DecisionHeuristic* second)
        : MixedHeuristic(search, first, second), settings(settings) {}

    bool onInit() override;

protected:
    bool lookaheadInitial();
    // 1: nothing asserted; -1: a failed value asserted and propagated; 0: conflict at level 0.
    int performLookahead(unsigned atomId);

    const vesk::HeuristicSettings& settings;  // lookaheadIterations: passes over the window, -1 until one finds nothing
};
