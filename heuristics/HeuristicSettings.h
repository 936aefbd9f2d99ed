#pragma once

namespace vesk {

// The parameters of the decision heuristics: plain values the registry hands to a heuristic
// when it builds one (the driver fills them from the command line; a record built by hand has
// the defaults). A heuristic keeps a reference and reads them while it runs.
struct HeuristicSettings {
    // Iterations of the prelookahead heuristics; -1: their own default.
    int lookaheadIterations = -1;
    // Seeds of the random and the MOMS heuristics.
    int randomSeed = 37;
    int momsSeed = 1231023;
    // Seed of the VSIDS heuristic's order among atoms of equal activity; 0: by atom id.
    int vsidsSeed = 0;
    // Restarts before the mixed heuristic looks ahead.
    int lookaheadRestarts = 40;
    // The optional number of the Berkmin heuristics; -1: their own default.
    int berkminParameter = -1;
};

}  // namespace vesk
