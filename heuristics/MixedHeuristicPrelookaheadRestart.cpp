#include "heuristics/MixedHeuristicPrelookaheadRestart.h"

#include "engine/Settings.h"

bool MixedHeuristicPrelookaheadRestart::onRestart(unsigned restartCount) {
    MixedHeuristic::onRestart(restartCount);
    if (static_cast<int>(restartCount) == vesk::settings.lookaheadRestarts) return MixedHeuristicPrelookahead::onInit();
    return true;
}
