#pragma once

#include <signal.h>

#include <csignal>
#include <string>

#include "model/ExitStatus.h"

namespace vesk {

// Set by SIGINT, SIGTERM and the time limit (--time-limit). The search polls it
// and, once it is set, stops at the next point where its output is complete:
// it prints no further answer set and neither "INCOHERENT" nor "OPTIMUM", sets
// ModelGenerator::interrupted and returns from mg(). main then writes
// "INTERRUPTED" on standard error and sets the exit status.
extern volatile std::sig_atomic_t interruptRequested;

// Nonzero while the search runs (main sets it around mg()). While it is zero
// (reading the input, --det, --wf), on a second signal, and when the search has
// not stopped one second after the time limit, the handler writes
// "INTERRUPTED" and ends the process at once.
extern volatile std::sig_atomic_t interruptPolled;

// Nonzero while a write of standard output is under way. Such a write blocks as long as nobody
// reads a full pipe, and the search cannot poll meanwhile: a SIGINT or SIGTERM that arrives
// during the write (or was requested before it) gives the write OUTPUT_GRACE_SECONDS to finish,
// then the process ends at once unless the search has stopped by then.
extern volatile std::sig_atomic_t outputInProgress;
constexpr double OUTPUT_GRACE_SECONDS = 0.1;

// Bracket every write of standard output (driver/StandardOutput.cpp).
void beginOutput();
inline void endOutput() { outputInProgress = 0; }

// Set once the search has reported an answer set: with the standard exit statuses an
// interrupted run then exits with EXIT_INTERRUPTED_AFTER_ANSWER.
extern volatile std::sig_atomic_t answerSetReported;

// Installs the SIGINT/SIGTERM/SIGALRM handlers; a positive limit (seconds, fractions allowed)
// arms the alarm.
void installInterruptHandlers(double timeLimitSeconds);

// Whether the first interrupt came from the time limit rather than a signal.
bool interruptedByTimeLimit();

// Text that the handler writes on standard output, before "INTERRUPTED", when it ends the
// process at once: the close of a document whose beginning is already out. One text for
// a signal, one for the time limit and one for an allocation that fails (written before
// "vesk: out of memory"); empty texts write nothing. The caller must not be interrupted
// between its last write to standard output and this call (see SignalGuard), so that the
// text always continues what was written; the texts are moved in, so that the call
// itself allocates nothing.
void setAbortOutput(std::string onSignal, std::string onTimeLimit, std::string onOutOfMemory);

// Holds SIGINT, SIGTERM and SIGALRM back while it lives: a handler that ends the process
// cannot run in the middle of a piece of output. (A write that blocks for good then holds
// the signals back too: the document stays whole at the price of the grace that ends a
// blocked write of other output.)
class SignalGuard {
public:
    SignalGuard();
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    sigset_t previous;
};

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
