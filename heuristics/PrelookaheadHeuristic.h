#pragma once

#include <utility>
#include <vector>

#include "heuristics/BerkminHeuristic.h"
#include "model/Stack.h"

// Berkmin after a failed-literal look-ahead at level 0; the look-ahead's propagation sizes
// rank the atoms when no activity is known.
class PrelookaheadHeuristic : public BerkminHeuristic {
public:
    struct LookaheadResult {
        unsigned atomId;
        unsigned value;  // 2 or 4
        unsigned score;
    };

    PrelookaheadHeuristic(ModelGenerator* engine, unsigned numberOfAtoms) : BerkminHeuristic(engine, numberOfAtoms) {}

    bool onInit() override;
    void pickLiteralWithNoActivity() override;

    virtual bool lookaheadInitial();
    // 1: nothing asserted; -1: a failed value asserted and propagated; 0: conflict at level 0.
    virtual int performLookahead(unsigned atomId, Program& program, std::vector<std::pair<unsigned, unsigned>>& queue,
                                 Stack<unsigned int>& trail);

    std::vector<LookaheadResult> lookaheadResults;
};
