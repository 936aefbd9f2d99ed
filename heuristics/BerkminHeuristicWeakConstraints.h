#pragma once

#include "heuristics/BerkminHeuristic.h"

// Berkmin that first decides the weak constraints' auxiliary atoms, dearest first (highest
// linear weight, so the most important level first), so that each one does not cost.
class BerkminHeuristicWeakConstraints : public BerkminHeuristic {
public:
    BerkminHeuristicWeakConstraints(SearchView& search, const vesk::HeuristicSettings& settings)
        : BerkminHeuristic(search, settings) {}
    void makeAChoice() override;
    virtual bool makeAChoiceUsingWeakConstraints();
};
