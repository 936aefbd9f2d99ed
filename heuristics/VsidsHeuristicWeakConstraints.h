#pragma once

#include <cstdint>

#include "heuristics/VsidsHeuristic.h"

// VSIDS for programs whose weak constraints have several levels: the cost atoms of every
// level above the lowest are decided first, dearest first, so that they do not cost; the
// lowest level and the rest of the program follow the conflicts. Fixing the expensive levels
// first keeps progress saving from settling on an answer set that is dear at a high level
// (two-level colouring, renumbered, kept four colours for millions of conflicts under plain
// VSIDS); deciding the lowest level by the conflicts, not by weight, proves its optimum
// quickly (the static order of the weight took five times clasp's conflicts there).
class VsidsHeuristicWeakConstraints : public VsidsHeuristic {
public:
    VsidsHeuristicWeakConstraints(SearchView& search, int seed);
    void makeAChoice() override;
    // Deleting after learning, as under Berkmin: on two-level colouring the search then took
    // half the time (624 conflicts instead of 680 kept by quality); on two-level vertex cover
    // the kept constraints saved two thirds of the conflicts but cost as much per conflict.
    bool prefersQualityDeletion() const override { return false; }

    // The lightest linear weight of a level above the lowest (UINT64_MAX with one level).
    std::uint64_t upperLevelsWeight() const { return upperLevels; }

private:
    std::uint64_t upperLevels;
};
