#pragma once

// The statuses a run ends with, and what every layer that ends a run shares. It sits at the
// bottom of the layering so that every layer can name a status instead of writing a number.

namespace vesk {

// Plain enumerators: a status goes to std::exit and wait statuses as an int.
enum ExitStatus : int {
    // The run ended normally (outside the competition statuses).
    EXIT_DONE = 0,
    // Competition statuses: interrupted before an answer set was found.
    EXIT_INTERRUPTED = 1,
    // An answer set was found (a query holds) and more may exist.
    EXIT_ANSWER_FOUND = 10,
    // Interrupted after an answer set was found.
    EXIT_INTERRUPTED_AFTER_ANSWER = 11,
    // No answer set exists (a query does not hold).
    EXIT_NO_ANSWER = 20,
    // The optimum was proven, or every answer set was found.
    EXIT_SEARCH_COMPLETE = 30,
    // An allocation failed.
    EXIT_OUT_OF_MEMORY = 33,
    // A condition the solver cannot handle: a bad command line or input, an unsupported
    // heuristic or aggregate.
    EXIT_FATAL = 65,
    // Standard output could not be written (driver/StandardOutput.h).
    EXIT_OUTPUT_FAILED = 74,
};

// The first line of the text output, of the help screen and of the readers' fatal messages.
constexpr const char* BANNER = "VESK 1.0[ BETA ]";
// The line of --version, and the solver named in the JSON document.
constexpr const char* VERSION_LINE = "vesk 1.0";

}  // namespace vesk
