#include "heuristics/VsidsHeuristicWeakConstraints.h"

#include "heuristics/BerkminHeuristicWeakConstraints.h"

VsidsHeuristicWeakConstraints::VsidsHeuristicWeakConstraints(SearchView& search, int seed)
    : VsidsHeuristic(search, seed) {
    // One unit of the second level weighs more than the whole lowest level.
    const std::vector<std::int64_t>& multipliers = search.levelMultipliers();
    upperLevels = multipliers.size() > 2 ? static_cast<std::uint64_t>(multipliers[1]) : UINT64_MAX;
}

void VsidsHeuristicWeakConstraints::makeAChoice() {
    if (weakconstraints::dearestOpenCost(search, upperLevels, choiceAtom, choiceValue)) return;
    VsidsHeuristic::makeAChoice();
}
