#pragma once

#include "heuristics/DecisionHeuristic.h"

// The undefined atom with the smallest id, made false.
class FirstUndefinedHeuristic : public DecisionHeuristic {
public:
    FirstUndefinedHeuristic(ModelGenerator* engine, unsigned /*numberOfAtoms*/) : DecisionHeuristic(engine) {}
    void makeAChoice() override;
};
