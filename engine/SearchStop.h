#pragma once

#include <csignal>

// How the search learns that it is to stop, and tells that it has reported an answer set.
// Declared here, where the search reads them; set by the driver's interrupt handling
// (driver/Interrupt.cpp), which defines them.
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

// Set once the search has reported an answer set: with the standard exit statuses an
// interrupted run then exits with EXIT_INTERRUPTED_AFTER_ANSWER.
extern volatile std::sig_atomic_t answerSetReported;

}  // namespace vesk
