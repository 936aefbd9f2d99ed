#pragma once

namespace vesk {

// The decision heuristics the search can run, by the code the settings keep; the registry of
// the heuristics builds each one.
enum HeuristicId : int {
    HEURISTIC_BERKMIN = 0,
    HEURISTIC_FIRST_UNDEFINED = 1,
    HEURISTIC_LOOKAHEAD = 2,          // accepted, not supported
    HEURISTIC_LOOKAHEAD_BERKMIN = 3,  // accepted, not supported
    HEURISTIC_BERKMIN_MOMS = 4,
    HEURISTIC_BERKMIN_TWO_LIGHT = 5,
    HEURISTIC_BERKMIN_TWO = 6,
    HEURISTIC_RANDOM = 7,
    HEURISTIC_PRELOOKAHEAD = 8,
    HEURISTIC_PRELOOKAHEAD_LIGHT = 9,
    HEURISTIC_MIXED = 10,
    HEURISTIC_MIXED_PRELOOKAHEAD = 11,
    HEURISTIC_MIXED_RESTART_LOOKAHEAD = 12,
    HEURISTIC_BERKMIN_BALANCED_MO = 13,
    HEURISTIC_BERKMIN_RANDOM = 14,
    HEURISTIC_BERKMIN_LIMITED_ACTIVITY = 15,
    HEURISTIC_VSIDS = 16,
    // No heuristic option: BerkminHeuristicWeakConstraints for programs with weak constraints,
    // the VSIDS heuristic for the others.
    HEURISTIC_DEFAULT = 17,
};

}  // namespace vesk
