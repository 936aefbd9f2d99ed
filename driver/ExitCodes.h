#pragma once

// The process exit status, assigned by the output builders and the search loop.
extern int EXIT_CODE;

namespace vesk {
// A condition the solver cannot handle: bad input, unsupported heuristic or aggregate.
constexpr int EXIT_FATAL = 65;
constexpr int EXIT_OUT_OF_MEMORY = 33;
// Standard output could not be written (driver/StandardOutput.h).
constexpr int EXIT_OUTPUT_FAILED = 74;
constexpr const char* BANNER = "VESK 1.0[ BETA ]";

// When set, a reader that finds the program incoherent while reading (an empty integrity
// constraint) calls it instead of printing its own text; it reports the program and
// returns the exit status.
extern int (*reportIncoherentInput)();
}  // namespace vesk
