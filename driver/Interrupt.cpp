#include "driver/Interrupt.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "driver/ExitStatus.h"
#include "driver/options.h"
#include "model/ExitStatus.h"

namespace vesk {

volatile std::sig_atomic_t interruptRequested = 0;
volatile std::sig_atomic_t interruptPolled = 0;
volatile std::sig_atomic_t outputInProgress = 0;
volatile std::sig_atomic_t answerSetReported = 0;

namespace {

const char interruptedLine[] = "INTERRUPTED\n";
const char outOfMemoryLine[] = "vesk: out of memory\n";

// The signal that asked first for the run to stop (SIGALRM: the time limit); 0 before.
volatile std::sig_atomic_t firstInterrupt = 0;

// Two slots of abort output (on a signal, on the time limit, on lack of memory):
// setAbortOutput fills the one the handler does not read, then switches; -1 while nothing
// is set.
std::string abortOutput[2][3];
volatile std::sig_atomic_t abortSlot = -1;

int interruptedStatus(int reported) {
    if (options.standardExitCodes)
        return answerSetReported ? EXIT_INTERRUPTED_AFTER_ANSWER : EXIT_INTERRUPTED;
    return (reported == EXIT_ANSWER_FOUND || reported == EXIT_SEARCH_COMPLETE) ? reported : EXIT_INTERRUPTED;
}

void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeStderr(const char* text, std::size_t length) { writeAll(STDERR_FILENO, text, length); }

// Arms the one-shot real-time timer; 0 disarms it, and any positive time arms it for at least 1 µs.
void setAlarm(double seconds) {
    struct itimerval timer;
    std::memset(&timer, 0, sizeof(timer));
    if (seconds > 0.0) {
        const long long micros = std::max(1LL, static_cast<long long>(seconds * 1e6 + 0.5));
        timer.it_value.tv_sec = static_cast<time_t>(micros / 1000000);
        timer.it_value.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    }
    setitimer(ITIMER_REAL, &timer, nullptr);
}

extern "C" void onInterrupt(int signalNumber) {
    if (firstInterrupt == 0) firstInterrupt = signalNumber;
    if (interruptPolled && !interruptRequested) {
        interruptRequested = 1;
        if (signalNumber == SIGALRM)
            ::alarm(1);  // grace period for the search to reach a stopping point
        else if (outputInProgress)
            setAlarm(OUTPUT_GRACE_SECONDS);  // the write may be blocked for good
        return;
    }
    // Nobody is polling (input is being read), or the user insists.
    const int slot = abortSlot;
    if (slot >= 0) {
        const std::string& text = abortOutput[slot][firstInterrupt == SIGALRM ? 1 : 0];
        writeAll(STDOUT_FILENO, text.data(), text.size());
    }
    writeStderr(interruptedLine, sizeof(interruptedLine) - 1);
    ::_exit(interruptedStatus(reportedStatus()));
}

void onOutOfMemory() { endOutOfMemory(); }

void setAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // output written while the flag is set must not fail with EINTR
    sigaction(signalNumber, &action, nullptr);
}


sigset_t interruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGALRM);
    return set;
}

}  // namespace

bool interruptedByTimeLimit() { return firstInterrupt == SIGALRM; }

void setAbortOutput(std::string onSignal, std::string onTimeLimit, std::string onOutOfMemory) {
    const int next = abortSlot == 0 ? 1 : 0;
    abortOutput[next][0] = std::move(onSignal);
    abortOutput[next][1] = std::move(onTimeLimit);
    abortOutput[next][2] = std::move(onOutOfMemory);
    abortSlot = next;
}

void endOutOfMemory() {
    const int slot = abortSlot;
    if (slot >= 0) writeAll(STDOUT_FILENO, abortOutput[slot][2].data(), abortOutput[slot][2].size());
    writeStderr(outOfMemoryLine, sizeof(outOfMemoryLine) - 1);
    ::_exit(EXIT_OUT_OF_MEMORY);
}

SignalGuard::SignalGuard() {
    const sigset_t set = interruptSignals();
    sigprocmask(SIG_BLOCK, &set, &previous);
}

SignalGuard::~SignalGuard() { sigprocmask(SIG_SETMASK, &previous, nullptr); }

void beginOutput() {
    outputInProgress = 1;  // first, so that a signal from now on sees it
    if (interruptPolled && interruptRequested)
        setAlarm(OUTPUT_GRACE_SECONDS);
}

void installInterruptHandlers(double timeLimitSeconds) {
    firstInterrupt = 0;
    setAction(SIGINT, onInterrupt);
    setAction(SIGTERM, onInterrupt);
    setAction(SIGALRM, onInterrupt);
    // A blocked mask is inherited across exec (some shells and job runners block
    // SIGALRM or SIGINT): unblock what the limit and the interrupts rely on.
    const sigset_t wanted = interruptSignals();
    sigprocmask(SIG_UNBLOCK, &wanted, nullptr);
    if (timeLimitSeconds > 0)
        setAlarm(timeLimitSeconds);
}

void removeInterruptHandlers() {
    interruptPolled = 0;  // nothing polls any more, and writes arm no grace alarm
    setAlarm(0);
    setAction(SIGALRM, SIG_DFL);
    setAction(SIGINT, SIG_DFL);
    setAction(SIGTERM, SIG_DFL);
}

int finishInterruptedRun() { return finishInterruptedRun(reportedStatus()); }

int finishInterruptedRun(int reported) {
    setAlarm(0);  // the search has stopped: no grace period runs out any more
    std::fflush(stdout);
    std::fputs(interruptedLine, stderr);
    std::fflush(stderr);
    return interruptedStatus(reported);
}

void installOutOfMemoryHandler() {
    std::set_new_handler(onOutOfMemory);
}

}  // namespace vesk
