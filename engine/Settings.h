#pragma once

namespace vesk {

// --enum-mode: how the answer sets after the first are found, or which consequences.
enum class EnumMode { Auto, Backtrack, Record, Brave, Cautious };
// --opt-mode: what weak constraints do.
enum class OptMode { Opt, OptN, Enum, Ignore };
// --opt-strategy: branch and bound on the cost, or unsatisfiable cores under assumptions.
enum class OptStrategy { BranchAndBound, CoreGuided };
// --project: off, or onto the shown atoms / the projection statements / either (auto).
enum class ProjectMode { Off, Auto, Show, Project };

// Deletion policies (--delete=N): when learned constraints are deleted, past about a third of
// the input rules: after each conflict, after each propagation without one, never (past a
// fixed bound), past a limit that grows with the restarts; or keep the best by quality and
// activity.
const int DELETE_AFTER_LEARNING = 0;
const int DELETE_AFTER_PROPAGATION = 1;
const int DELETE_NEVER = 2;
const int DELETE_ON_GROWING_LIMIT = 3;
const int DELETE_BY_QUALITY = 4;
// No --delete: DELETE_BY_QUALITY under the VSIDS heuristic, 0 under the others.
const int DELETE_DEFAULT = -1;

// What the search runs with: plain values, handed to the engine when it is built (the driver
// fills them from the command line; a record built by hand has the defaults). The engine keeps
// its own copy and reads nothing else of the configuration.
struct SearchSettings {
    // Answer sets to find; -1: all.
    int numberOfModels = -1;
    // One of the policies above; DELETE_DEFAULT (no --delete): DELETE_BY_QUALITY under the
    // VSIDS heuristic, DELETE_AFTER_LEARNING under the others.
    int deletionPolicy = DELETE_DEFAULT;
    // Print the program as read and stop.
    bool printProgram = false;
    // Model checking only once a component's atoms are all assigned.
    bool partialModelCheckingOff = false;
    // Conflicts of the first restart (Luby unit or geometric start).
    unsigned int restartConflicts = 32;
    // Geometric restarts in place of the Luby sequence.
    bool geometricRestarts = false;
    // --restarts or --geometric-restarts was given: that schedule alone, under every heuristic
    // (without either, the VSIDS heuristic alternates Luby phases with phases on quality).
    bool restartScheduleGiven = false;
    // Simplify the program by the deterministic consequences before the search.
    bool simplifyProgram = false;

    EnumMode enumMode = EnumMode::Auto;
    OptMode optMode = OptMode::Opt;
    ProjectMode projectMode = ProjectMode::Off;
    OptStrategy optStrategy = OptStrategy::BranchAndBound;

    // The answer sink is polled for progress lines (--verbose).
    bool verbose = false;
};

}  // namespace vesk
