#pragma once

#include <utility>
#include <vector>

#include "heuristics/PrelookaheadHeuristic.h"

// The look-ahead restricted to atoms occurring more than 30 times, fewest occurrences first.
class PrelookaheadHeuristicLight : public PrelookaheadHeuristic {
public:
    PrelookaheadHeuristicLight(SearchView& search, const vesk::HeuristicSettings& settings)
        : PrelookaheadHeuristic(search, settings) {}

    bool onInit() override;
    bool lookaheadInitial() override;

    std::vector<std::pair<unsigned, unsigned>> lookaheadCandidates;  // (atom id, occurrences)
};
