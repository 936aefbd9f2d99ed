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

// Fits an engine that has read its program with the other parts of a search: the heuristic
// `code` with `settings`, the printer and the stability check (both must outlive it).
inline void fitSearchParts(ModelGenerator& engine, int code, const HeuristicSettings& settings, AnswerSink& sink,
                           StabilityCheck& check) {
    engine.setHeuristic(heuristicFor(code, engine, settings));
    engine.setAnswerSink(&sink);
    engine.setStabilityCheck(&check);
}

}  // namespace vesk
