#pragma once

#include <signal.h>

#include <csignal>
#include <string>

#include "engine/SearchStop.h"
#include "model/ExitStatus.h"
#include "output/AbortOutput.h"

namespace vesk {

// interruptRequested, interruptPolled and answerSetReported: engine/SearchStop.h;
// setAbortOutput and SignalGuard: output/AbortOutput.h.

// Nonzero while a write of standard output is under way. Such a write blocks as long as nobody
// reads a full pipe, and the search cannot poll meanwhile: a SIGINT or SIGTERM that arrives
// during the write (or was requested before it) gives the write OUTPUT_GRACE_SECONDS to finish,
// then the process ends at once unless the search has stopped by then.
extern volatile std::sig_atomic_t outputInProgress;
constexpr double OUTPUT_GRACE_SECONDS = 0.1;

// Bracket every write of standard output (driver/StandardOutput.cpp).
void beginOutput();
inline void endOutput() { outputInProgress = 0; }

// Installs the SIGINT/SIGTERM/SIGALRM handlers; a positive limit (seconds, fractions allowed)
// arms the alarm.
void installInterruptHandlers(double timeLimitSeconds);

// Whether the first interrupt came from the time limit rather than a signal.
bool interruptedByTimeLimit();

// Disarms the alarm, clears interruptPolled and restores the default signal actions.
void removeInterruptHandlers();

// After a run that saw interruptRequested: disarms a pending grace alarm, flushes standard output, writes
// "INTERRUPTED" on standard error and returns the exit status: EXIT_INTERRUPTED unless
// an answer was already reported (10 or 30, see reportedStatus); with the standard exit
// statuses 11 after an answer set and 1 before one.
int finishInterruptedRun();
// The same for a run whose answers were reported elsewhere, with `reported` in place of reportedStatus.
int finishInterruptedRun(int reported);

// Makes a failed allocation end the process with a message and EXIT_OUT_OF_MEMORY.
void installOutOfMemoryHandler();

// Ends the process for lack of memory: the abort output of that cause on standard output,
// "vesk: out of memory" on standard error, EXIT_OUT_OF_MEMORY. Allocates nothing.
[[noreturn]] void endOutOfMemory();

}  // namespace vesk
