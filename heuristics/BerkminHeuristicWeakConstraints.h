#pragma once

#include <cstdint>

#include "heuristics/BerkminHeuristic.h"

namespace weakconstraints {
// The dearest undefined literal of the weak constraints' aggregate whose weight is at least
// minimumWeight, with the value that does not pay it: in atom/value, false when there is none.
bool dearestOpenCost(const SearchView& search, std::uint64_t minimumWeight, unsigned& atom, unsigned& value);
}  // namespace weakconstraints

// Berkmin that first decides the weak constraints' auxiliary atoms, dearest first (highest
// linear weight, so the most important level first), so that each one does not cost.
class BerkminHeuristicWeakConstraints : public BerkminHeuristic {
public:
    BerkminHeuristicWeakConstraints(SearchView& search, const vesk::HeuristicSettings& settings)
        : BerkminHeuristic(search, settings) {}
    void makeAChoice() override;
    virtual bool makeAChoiceUsingWeakConstraints();
};
