#pragma once

#include <utility>
#include <vector>

// A heuristic statement of the input: modifier (0 level, 1 sign, 2 factor,
// 3 init, 4 true, 5 false) for an atom, with a value and a priority, under a
// condition of (atom id, positive) literals. It guides the search only; it
// never changes which sets are answer sets.
struct HeuristicStatement {
    unsigned modifier;
    unsigned atom;
    int value;
    unsigned priority;
    std::vector<std::pair<unsigned, bool>> condition;
};
