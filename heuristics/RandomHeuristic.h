#pragma once

#include <vector>

#include "engine/DecisionHeuristic.h"

// A random undefined atom with a random value. A scan of the window also draws cacheSize
// atoms for the next decisions.
class RandomHeuristic : public DecisionHeuristic {
public:
    explicit RandomHeuristic(SearchView& search);
    void makeAChoice() override;

    std::vector<unsigned> candidates;  // scratch: the undefined atoms of the window
    std::vector<unsigned> cache;       // atoms drawn in advance, taken from the back
    unsigned cacheSize;
};
