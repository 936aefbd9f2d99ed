#pragma once

#include <string>
#include <vector>

#include "engine/HeuristicId.h"

namespace vesk {

// --enum-mode: how the answer sets after the first are found, or which consequences.
enum class EnumMode { Auto, Backtrack, Record, Brave, Cautious };
// --opt-mode: what weak constraints do.
enum class OptMode { Opt, OptN, Enum, Ignore };
// --project: off, or onto the shown atoms / the projection statements / either (auto).
enum class ProjectMode { Off, Auto, Show, Project };

// Deletion policy: keep the best learned constraints by quality and activity.
const int DELETE_BY_QUALITY = 4;
// No --delete: DELETE_BY_QUALITY under the VSIDS heuristic, 0 under the others.
const int DELETE_DEFAULT = -1;

// What the search, the heuristics, the model checker and the printers run with: plain values,
// filled by the driver from the command line. A record built by hand has these defaults.
struct Settings {
    // Polarity of the model checker's SAT solver: 0 false, 1 true, 2 random.
    int polarity = 0;
    // Answer sets to find; -1: all.
    int numberOfModels = -1;
    // No banner and no separators.
    bool silent = false;
    // --stats: the statistics report at the end of the run.
    bool printStatistics = false;
    // 0 delete after learning, 1 after each propagation, 2 never (beyond 500000), 3 on a
    // growing limit, DELETE_BY_QUALITY keep the best by quality and activity; DELETE_DEFAULT
    // (no --delete): DELETE_BY_QUALITY under the VSIDS heuristic, 0 under the others.
    int deletionPolicy = DELETE_DEFAULT;
    // Print the program as read and stop.
    bool printProgram = false;
    // The operands of the command line: the input files ("--" is standard input).
    std::vector<const char*> inputFiles;
    // Model checking only once a component's atoms are all assigned.
    bool partialModelCheckingOff = false;
    // The fourth and the third competition's output.
    bool competitionOutput = false;
    bool thirdCompetitionOutput = false;
    // Iterations of the prelookahead heuristics; -1: their own default.
    int lookaheadIterations = -1;
    // Conflicts of the first restart (Luby unit or geometric start).
    unsigned int restartConflicts = 32;
    // Seeds of the random and the MOMS heuristics.
    int randomSeed = 37;
    int momsSeed = 1231023;
    // Restarts before the mixed heuristic looks ahead.
    int lookaheadRestarts = 40;
    // Geometric restarts in place of the Luby sequence.
    bool geometricRestarts = false;
    // Printed after each answer set; parse sets "\n", a record built by hand prints none.
    std::string modelSeparator;
    // Simplify the program by the deterministic consequences before the search.
    bool simplifyProgram = false;
    // The optional number of the Berkmin heuristics; -1: their own default.
    int berkminParameter = -1;

    EnumMode enumMode = EnumMode::Auto;
    OptMode optMode = OptMode::Opt;
    ProjectMode projectMode = ProjectMode::Off;

    // --outf: 0 text, 1 competition text (as --competition-output), 2 one JSON document.
    int outputFormat = 0;
    // Exit statuses 10/20/30/11/1 of the competition standard (--exit-code=standard, --outf=2).
    bool standardExitCodes = false;
    // A progress line on standard error about every second of the search (--verbose).
    bool verbose = false;
};

// The settings of this run. The driver's options record is this object, so what the driver
// parses is what the engine reads.
extern Settings& settings;

}  // namespace vesk
