/*
 * Checks how the process reacts to SIGINT, SIGTERM, a time limit and a failed allocation, and how
 * the input file is chosen and put in place of standard input. The interrupt flags and the
 * reported status are global to the process, so the interrupt tests start from resetFlags and set
 * interruptPolled after it, since the reset clears it, and before a signal can arrive. Cases that
 * end the process run in the child process of EXPECT_EXIT, which compares exit status and standard
 * error; their changes to global state do not reach the other tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "driver/ExitStatus.h"
#include "driver/InputFile.h"
#include "driver/Interrupt.h"
#include "driver/options.h"
#include "model/ExitStatus.h"

namespace {

// Verdicts of a competition run that give `status`: 10 an answer set, 20 none, 30 an optimum, 0 nothing.
Verdicts verdicts;
// An optimum is also an answer set, so 30 sets two verdicts, 10 and 20 set one each and 0 clears
// them all. The check at the end makes sure that the status really is in place before a test
// builds on it.
void reportStatus(int status) {
    verdicts.answerSets = status == 10 || status == 30;
    verdicts.incoherent = status == 20;
    verdicts.optimum = status == 30;
    verdicts.groundedQuery = 0;
    vesk::decideStatusFrom(&verdicts, vesk::VerdictStatuses::Competition);
    EXPECT_EQ(vesk::reportedStatus(), status);
}

void resetFlags() {
    vesk::interruptRequested = 0;
    vesk::interruptPolled = 0;
    reportStatus(0);
}

// raise returns only after the handler has run, so the flag can be tested on the next line.
// Handlers are removed and flags reset between the two signals, otherwise SIGTERM would count as a
// second interrupt and end the process.
TEST(Interrupt, PolledSignalOnlySetsTheFlag) {
    resetFlags();
    vesk::interruptPolled = 1;
    vesk::installInterruptHandlers(0);
    std::raise(SIGINT);
    EXPECT_EQ(1, vesk::interruptRequested);
    vesk::removeInterruptHandlers();
    resetFlags();
    vesk::interruptPolled = 1;
    vesk::installInterruptHandlers(0);
    std::raise(SIGTERM);
    EXPECT_EQ(1, vesk::interruptRequested);
    vesk::removeInterruptHandlers();
    resetFlags();
}

// With interruptPolled left at 0 the handler itself ends the process. The exit with 7 is reached
// only if it does not, and 7 then fails the comparison. The anchored pattern demands that the line
// is all of standard error.
TEST(Interrupt, UnpolledSignalEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            resetFlags();
            vesk::installInterruptHandlers(0);
            std::raise(SIGINT);
            std::exit(7);
        },
        testing::ExitedWithCode(vesk::EXIT_INTERRUPTED), "^INTERRUPTED\n$");
}

// The first signal only sets the flag, which nothing here looks at; the second must not wait for a
// search to notice it.
TEST(Interrupt, SecondSignalEndsTheProcessEvenWhenPolled) {
    EXPECT_EXIT(
        {
            resetFlags();
            vesk::interruptPolled = 1;
            vesk::installInterruptHandlers(0);
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::exit(7);
        },
        testing::ExitedWithCode(vesk::EXIT_INTERRUPTED), "INTERRUPTED");
}

// An answer set (10) or an optimum (30) stays valid when the run is cut short, so its status
// survives the interrupt.
TEST(Interrupt, ImmediateExitKeepsAnAnswerAlreadyReported) {
    for (int code : {10, 30}) {
        EXPECT_EXIT(
            {
                resetFlags();
                reportStatus(code);
                vesk::installInterruptHandlers(0);
                std::raise(SIGINT);
                std::exit(7);
            },
            testing::ExitedWithCode(code), "INTERRUPTED");
    }
    // A reported 20 is not kept: the interrupted run ends with the plain interrupt status.
    EXPECT_EXIT(
        {
            resetFlags();
            reportStatus(20);
            vesk::installInterruptHandlers(0);
            std::raise(SIGINT);
            std::exit(7);
        },
        testing::ExitedWithCode(vesk::EXIT_INTERRUPTED), "INTERRUPTED");
}

// A signal while output is being written (or requested before the write) leaves the write a short
// grace, then ends the process; a search that reaches its stopping point first is left alone.
TEST(Interrupt, SignalDuringOutputEndsTheProcessAfterTheGrace) {
    // `signalBeforeWrite` puts the signal ahead of beginOutput instead of after it, `searchStops`
    // lets the run finish by itself, and `status` is the exit status expected.
    struct Case {
        const char* name;
        bool signalBeforeWrite;
        bool searchStops;
        int status;
    };
    // In the first two rows the process must end during the 600 ms sleep, before the exit with 7.
    // In the last row 7 is the right result: the sleep passes without the grace ending the
    // process.
    const std::vector<Case> cases = {
        {"signal while writing", false, false, vesk::EXIT_INTERRUPTED},
        {"write after the signal", true, false, vesk::EXIT_INTERRUPTED},
        {"search stops in time", false, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                resetFlags();
                vesk::interruptPolled = 1;
                vesk::installInterruptHandlers(0);
                if (c.signalBeforeWrite) std::raise(SIGINT);
                vesk::beginOutput();
                if (!c.signalBeforeWrite) std::raise(SIGINT);
                if (c.searchStops) {
                    // Ending the output and finishing the run must call off the pending exit. A
                    // late one would change the status and write a second line, which the anchored
                    // pattern rejects.
                    vesk::endOutput();
                    vesk::finishInterruptedRun();  // writes the line itself
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                std::exit(7);
            },
            testing::ExitedWithCode(c.status), "^INTERRUPTED\n$");
    }
}

TEST(Interrupt, TimeLimitRaisesTheFlag) {
    resetFlags();
    vesk::interruptPolled = 1;
    // Taken before the handlers are installed, so the measured time covers the whole limit of one
    // second.
    auto start = std::chrono::steady_clock::now();
    vesk::installInterruptHandlers(1);
    // The cap of five seconds turns an alarm that never comes into a failure instead of an endless
    // loop.
    while (!vesk::interruptRequested && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    vesk::removeInterruptHandlers();
    EXPECT_EQ(1, vesk::interruptRequested);
    EXPECT_GT(waited, 0.9);
    EXPECT_LT(waited, 2.0);
    resetFlags();
}

// The limit of 1 s would run out within the 1300 ms sleep if the alarm were still armed.
TEST(Interrupt, RemovedHandlersDisarmTheAlarm) {
    resetFlags();
    vesk::interruptPolled = 1;
    vesk::installInterruptHandlers(1);
    vesk::removeInterruptHandlers();
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_EQ(0, vesk::interruptRequested);  // and the process is still alive
    resetFlags();
}

// The process ends at once: the abort output for the first interrupt's cause goes out on
// standard output (here joined to standard error) before "INTERRUPTED".
TEST(Interrupt, ImmediateExitWritesTheAbortOutputOfItsCause) {
    // EXPECT_EXIT sees standard error only, hence the dup2. The second setAbortOutput replaces the
    // texts of the first, so "<signal 2>" is expected alone.
    EXPECT_EXIT(
        {
            resetFlags();
            dup2(STDERR_FILENO, STDOUT_FILENO);
            vesk::setAbortOutput("<signal>", "<limit>", "<memory>");
            vesk::setAbortOutput("<signal 2>", "<limit 2>", "<memory 2>");
            vesk::installInterruptHandlers(0);
            std::raise(SIGTERM);
            std::exit(7);
        },
        testing::ExitedWithCode(vesk::EXIT_INTERRUPTED), "^<signal 2>INTERRUPTED\n$");
    // No signal is raised here, so the time limit is the cause and selects the second text. pause
    // returns after a handled signal, hence the loop.
    EXPECT_EXIT(
        {
            resetFlags();
            dup2(STDERR_FILENO, STDOUT_FILENO);
            vesk::setAbortOutput("<signal>", "<limit>", "<memory>");
            vesk::installInterruptHandlers(1);
            for (;;) pause();
        },
        testing::ExitedWithCode(vesk::EXIT_INTERRUPTED), "^<limit>INTERRUPTED\n$");
}

// With the standard statuses an interrupted run exits with 11 after an answer set, 1 before.
TEST(Interrupt, StandardStatusesOfAnInterruptedRun) {
    // The status 30 would be kept under the competition statuses; with the standard ones
    // answerSetReported decides instead, so the same verdicts give two different exits.
    for (int reported : {0, 1}) {
        EXPECT_EXIT(
            {
                resetFlags();
                vesk::options.standardExitCodes = true;
                vesk::answerSetReported = reported;
                reportStatus(30);
                vesk::installInterruptHandlers(0);
                std::raise(SIGINT);
                std::exit(7);
            },
            testing::ExitedWithCode(reported ? vesk::EXIT_INTERRUPTED_AFTER_ANSWER : vesk::EXIT_INTERRUPTED),
            "INTERRUPTED");
    }
}

// Each pair holds the status reported before and the one expected back: 0 and 20 become 1, while
// 10 and 30 stay. finishInterruptedRun returns instead of exiting, so this runs in the test
// process.
TEST(Interrupt, FinishSetsTheStatusAndWritesTheLine) {
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {20, 1}, {10, 10}, {30, 30}};
    for (const auto& c : cases) {
        resetFlags();
        reportStatus(c.first);
        testing::internal::CaptureStderr();
        const int status = vesk::finishInterruptedRun();
        EXPECT_EQ("INTERRUPTED\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(c.second, status) << "from " << c.first;
    }
    resetFlags();
}

#if !defined(__SANITIZE_ADDRESS__)
// A store to a volatile pointer has to be carried out, so the compiler cannot drop the allocation
// as unused.
char* volatile allocationSink = nullptr;
#endif

// A request for 2^62 bytes cannot be met, so operator new calls the installed handler, which ends
// the process before the exit with 7. The volatile size keeps the compiler from judging the
// request in advance.
TEST(OutOfMemory, FailedAllocationExitsWith33) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reports failed allocations itself";
#else
    // The abort output of lack of memory goes out on standard output (here joined to
    // standard error) before the message.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            vesk::setAbortOutput("<signal>", "<limit>", "<memory>");
            vesk::installOutOfMemoryHandler();
            volatile std::size_t huge = std::size_t(1) << 62;
            allocationSink = new char[huge];  // escapes, so the allocation stays
            std::exit(7);
        },
        testing::ExitedWithCode(vesk::EXIT_OUT_OF_MEMORY), "^<memory>vesk: out of memory\n$");
#endif
}

TEST(InputFile, ChoosingTheOperand) {
    struct Case {
        std::vector<const char*> operands;
        bool ok;
        const char* file;
    };
    // A null file means standard input, chosen by no operand or by "-". A leading "--" is skipped,
    // but after "p.lp" it counts as a second operand and is refused.
    const std::vector<Case> cases = {
        {{}, true, nullptr},
        {{"-"}, true, nullptr},
        {{"--"}, true, nullptr},
        {{"--", "-"}, true, nullptr},
        {{"p.lp"}, true, "p.lp"},
        {{"p.lp", "q.lp"}, false, nullptr},
        {{"-", "p.lp"}, false, nullptr},
        {{"p.lp", "--"}, false, nullptr},
    };
    for (const Case& c : cases) {
        // The start value shows that a null result was written by the call and not merely left
        // over.
        const char* file = "unset";
        std::string message;
        bool ok = vesk::chooseInputFile(c.operands, file, message);
        EXPECT_EQ(c.ok, ok) << c.operands.size();
        if (ok) {
            EXPECT_TRUE(message.empty());
            if (c.file == nullptr)
                EXPECT_EQ(nullptr, file);
            else
                EXPECT_STREQ(c.file, file);
        } else {
            EXPECT_FALSE(message.empty());
        }
    }
}

TEST(InputFile, UnreadableFilesAreReported) {
    std::string message;
    EXPECT_FALSE(vesk::redirectStandardInput("/nonexistent/dir/p.lp", message));
    EXPECT_NE(std::string::npos, message.find("cannot open input file '/nonexistent/dir/p.lp'")) << message;
    // Cleared so that the second search cannot match text from the first failure.
    message.clear();
    EXPECT_FALSE(vesk::redirectStandardInput(VESK_SOURCE_DIR, message));
    EXPECT_NE(std::string::npos, message.find("is a directory")) << message;
}

// Runs in a child because it replaces standard input for the whole process. The exit codes tell
// the failures apart: 2 for the redirection, 3 for the read, 4 for a different first line. fgets
// keeps the newline, so the expected text has one too.
TEST(InputFile, RedirectionMakesStandardInputReadTheFile) {
    EXPECT_EXIT(
        {
            std::string message;
            std::string path = std::string(VESK_SOURCE_DIR) + "/tests/e2e/inputs/native-rule.in";
            if (!vesk::redirectStandardInput(path.c_str(), message))
                std::exit(2);
            char line[64] = {0};
            if (!std::fgets(line, sizeof line, stdin))
                std::exit(3);
            std::exit(std::string(line) == "0 2 0\n" ? 0 : 4);
        },
        testing::ExitedWithCode(0), "^$");
}

}  // namespace
