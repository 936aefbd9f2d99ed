#pragma once

#include "engine/DecisionHeuristic.h"

// The undefined atom with the smallest id, made false.
class FirstUndefinedHeuristic : public DecisionHeuristic {
public:
    explicit FirstUndefinedHeuristic(SearchView& search) : DecisionHeuristic(search) {}
    void makeAChoice() override;
};
