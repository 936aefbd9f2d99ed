#pragma once

#include "heuristics/BerkminHeuristic.h"

// Berkmin that first decides the weak constraints' auxiliary atoms, cheapest first, so that
// each one does not cost.
class BerkminHeuristicWeakConstraints : public BerkminHeuristic {
public:
    BerkminHeuristicWeakConstraints(ModelGenerator* engine, unsigned numberOfAtoms)
        : BerkminHeuristic(engine, numberOfAtoms) {}
    void makeAChoice() override;
    virtual bool makeAChoiceUsingWeakConstraints();
};
