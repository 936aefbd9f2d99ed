#pragma once

#include <signal.h>

#include <string>

// What a printer that writes one document needs from the process's interrupt handling, so
// that the document stays whole however the process ends on a signal. Declared here, where
// the printers call it; defined by the driver (driver/Interrupt.cpp).
namespace vesk {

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

}  // namespace vesk
