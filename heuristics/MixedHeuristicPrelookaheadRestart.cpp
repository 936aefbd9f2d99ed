#include "heuristics/MixedHeuristicPrelookaheadRestart.h"

#include "driver/options.h"

bool MixedHeuristicPrelookaheadRestart::onRestart(unsigned restartCount) {
    MixedHeuristic::onRestart(restartCount);
    if (static_cast<int>(restartCount) == vesk::options.lookaheadRestarts) return MixedHeuristicPrelookahead::onInit();
    return true;
}
