#pragma once

#include "heuristics/MixedHeuristic.h"

// The mixed heuristic after a failed-literal look-ahead at level 0 (true tried first),
// skipped for programs of more than 500000 rules.
class MixedHeuristicPrelookahead : public MixedHeuristic {
public:
    MixedHeuristicPrelookahead(ModelGenerator* engine, unsigned numberOfAtoms, DecisionHeuristic* first,
                               DecisionHeuristic* second)
        : MixedHeuristic(engine, numberOfAtoms, first, second) {}

    bool onInit() override;

protected:
    bool lookaheadInitial();
    // 1: nothing asserted; -1: a failed value asserted and propagated; 0: conflict at level 0.
    int performLookahead(unsigned atomId);
};
