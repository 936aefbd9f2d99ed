#pragma once

#include "driver/options.h"

class AnswerSink;
class ModelGenerator;
class SearchCompanion;

namespace vesk {

// Whether the run optimises by unsatisfiable cores (--opt-strategy=usc): a program with
// weak constraints, searched for its optimum (no query, no other optimisation mode).
bool coreGuidedApplies(const ModelGenerator& engine);

// Optimises the program that `first` holds (read with keepInputText set, not yet searched)
// by unsatisfiable cores, level by level, and prints through `sink` what the branch and
// bound would: the answer sets found with their costs, then the optimum or that there is
// none. Returns the engine whose end and statistics close the run (`first`, or one kept
// until the process ends). In a parallel run `companion` hears of every answer set printed and
// is polled by every search, as the search of a single engine polls it. The searches after a
// relaxation run with `configured` (its heuristic among them), which must outlive the run.
ModelGenerator& runCoreGuided(ModelGenerator& first, AnswerSink& sink, SearchCompanion* companion = nullptr,
                              const Options& configured = options);

}  // namespace vesk
