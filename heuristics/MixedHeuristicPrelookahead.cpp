/*
 * Runs failed-literal passes over the undefined atoms before the search starts, through the shared
 * look-ahead functions.
 */
#include "heuristics/MixedHeuristicPrelookahead.h"

#include "heuristics/Lookahead.h"

int MixedHeuristicPrelookahead::performLookahead(unsigned atomId) {
    std::size_t trailTrue = 0, trailFalse = 0;
    const int tested = lookahead::testAtom(search, atomId, truth::TRUE_VALUE, trailTrue, trailFalse);
    // When both values propagate, atom 0 asserts nothing but still propagates whatever is pending,
    // so this can yield -1 or 0 too.
    return tested != lookahead::BOTH_PROPAGATE ? tested : lookahead::assertAndPropagate(search, 0, 0);
}

bool MixedHeuristicPrelookahead::lookaheadInitial() {
    // The cast turns -1 into the largest unsigned value, in effect no limit on passes.
    return lookahead::windowPasses(search, static_cast<unsigned>(settings.lookaheadIterations),
                                   [this](unsigned j) { return performLookahead(j); });
}

bool MixedHeuristicPrelookahead::onInit() {
    if (search.ruleCount() > 500000) return true;
    if (!lookahead::atLevelZero(search)) return true;
    return lookahead::initPhase(search, numberOfAtoms, [this]() { return lookaheadInitial(); });
}
