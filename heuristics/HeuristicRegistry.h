#pragma once

#include <memory>

#include "engine/DecisionHeuristic.h"
#include "engine/HeuristicId.h"
#include "heuristics/HeuristicSettings.h"

namespace heuristics {

// One row per heuristic code: the option that selects it and how it is built (null for the
// codes that are accepted but have no heuristic).
struct HeuristicEntry {
    vesk::HeuristicId id;
    const char* option;  // "--heuristic-..."; the default has a description in parentheses
    DecisionHeuristic* (*build)(SearchView& search, const vesk::HeuristicSettings& settings);
};

// The row of a code; null for a code outside the table.
const HeuristicEntry* findHeuristic(int id);

// The option of a code, "--heuristic-unknown" for a code outside the table.
const char* heuristicOption(int id);

}  // namespace heuristics

// The heuristic of a code (engine/HeuristicId.h) over a search, reading its parameters from
// `settings` while it runs (the record must outlive it); null for a code without a heuristic.
std::unique_ptr<DecisionHeuristic> buildHeuristic(int code, SearchView& search, const vesk::HeuristicSettings& settings);
