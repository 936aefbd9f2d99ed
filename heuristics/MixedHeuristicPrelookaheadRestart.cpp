/*
 * Repeats the look-ahead at the restart numbered lookaheadRestarts, after the turn switch, and
 * passes its failure on.
 */
#include "heuristics/MixedHeuristicPrelookaheadRestart.h"

bool MixedHeuristicPrelookaheadRestart::onRestart(unsigned restartCount) {
    MixedHeuristic::onRestart(restartCount);
    if (static_cast<int>(restartCount) == settings.lookaheadRestarts) return MixedHeuristicPrelookahead::onInit();
    return true;
}
