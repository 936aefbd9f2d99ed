#pragma once

#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/DecisionHeuristic.h"
#include "engine/ModelGenerator.h"
#include "heuristics/HeuristicRegistry.h"
#include "heuristics/HeuristicSettings.h"
#include "model/ExitStatus.h"

namespace vesk {

// The decision heuristic of a heuristic code over the engine's search, with the parameters
// of `settings` (which must outlive it); ends the process for a code that has none.
inline std::unique_ptr<DecisionHeuristic> heuristicFor(int code, ModelGenerator& engine,
                                                       const HeuristicSettings& settings) {
    std::unique_ptr<DecisionHeuristic> heuristic = ::buildHeuristic(code, engine.searchView, settings);
    if (heuristic != nullptr) return heuristic;
    std::cout.flush();
    std::cerr << BANNER << "\n\nThis heuristic is not supported." << std::endl;
    std::exit(EXIT_FATAL);
}

}  // namespace vesk
