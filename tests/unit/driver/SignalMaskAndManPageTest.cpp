/*
 * Runs two external commands through std::system and judges them by their exit status. One starts
 * vesk on a generated program while SIGALRM and SIGINT are blocked, and checks that the time limit
 * still ends the search; the other runs the man page script in its checking mode.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Far more answer sets than one second prints: the run ends only by the limit.
std::string manyAnswerSets() {
    std::string text = "0 2 0\n-2\n0\n";
    for (int i = 1; i <= 48; ++i) text += std::to_string(i) + "  x" + std::to_string(i) + "\n";
    text += "-4\n49\n";
    // The 48 atoms form 24 pairs with two outcomes each, which makes 2^24 answer sets.
    for (int i = 1; i <= 48; i += 2) text += "1 2 2 -" + std::to_string(i) + " -" + std::to_string(i + 1) + "\n";
    return text;
}

// A mask blocked by the parent is inherited across exec; the time limit must still work.
TEST(SignalMask, TimeLimitWorksWithSignalsBlockedByTheParent) {
    const std::string input = "/tmp/vesk_mask_test_" + std::to_string(::getpid()) + ".in";
    {
        std::ofstream f(input);
        f << manyAnswerSets();
    }
    sigset_t blocked, old;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGALRM);
    sigaddset(&blocked, SIGINT);
    ASSERT_EQ(0, sigprocmask(SIG_BLOCK, &blocked, &old));
    const auto start = std::chrono::steady_clock::now();
    const std::string command =
        "timeout -s KILL 20 " + std::string(VESK_BINARY) + " --time-limit=1 " + input + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Restored before the next ASSERT, which returns on failure and would leave both signals
    // blocked for later tests in this process.
    sigprocmask(SIG_SETMASK, &old, nullptr);
    std::remove(input.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_LT(seconds, 3.0);
}

TEST(ManPage, CommittedPageMatchesTheReadme) {
    const std::string command =
        "python3 " + std::string(VESK_SOURCE_DIR) + "/scripts/make-manpage.py --check";
    EXPECT_EQ(0, std::system(command.c_str())) << "docs/vesk.1 is stale: run scripts/make-manpage.py";
}

}  // namespace
