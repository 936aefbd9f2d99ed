#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// 2^20 answer sets in the native format: far more output than a pipe holds.
struct ManyAnswerSets {
    const std::string path = "/tmp/vesk_output_test_" + std::to_string(::getpid()) + ".in";
    ManyAnswerSets() {
        std::string text = "0 2 0\n-2\n0\n";
        for (int i = 1; i <= 40; ++i) text += std::to_string(i) + "  x" + std::to_string(i) + "\n";
        text += "-4\n41\n";
        for (int i = 1; i <= 40; i += 2) text += "1 2 2 -" + std::to_string(i) + " -" + std::to_string(i + 1) + "\n";
        std::ofstream(path) << text;
    }
    ~ManyAnswerSets() { std::remove(path.c_str()); }
};

const std::string& manyAnswerSets() {
    static const ManyAnswerSets file;
    return file.path;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ShellRun {
    int status;
    std::string errors;
    double seconds;
};

// Runs vesk through bash with ARGS (shell syntax, in the source tree's e2e inputs directory);
// OUTPUT is the rest of the command line, which decides where standard output goes, and the
// exit status is vesk's own.
ShellRun runShell(const std::string& args, const std::string& output) {
    const std::string err = "/tmp/vesk_output_test_" + std::to_string(::getpid()) + ".err";
    const std::string command = "cd " + std::string(VESK_SOURCE_DIR) + "/tests/e2e/inputs && bash -c \"" +
                                "trap '' PIPE; timeout -s KILL 20 " + VESK_BINARY + " " + args + " 2> " + err +
                                " " + output + "; exit \\${PIPESTATUS[0]}\"";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    ShellRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(err),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    std::remove(err.c_str());
    return run;
}

const std::string fullDisk = "vesk: cannot write the output: No space left on device\n";

// A failed write ends the run at once with status 74 and the reason, whatever was being written.
TEST(StandardOutput, FailedWritesAreFatal) {
    struct Case {
        std::string args, output, errors;
    };
    const std::vector<Case> cases = {
        {"--gringo hello.smodels", "> /dev/full", fullDisk},
        {"-n 0 " + manyAnswerSets(), "> /dev/full", fullDisk},
        {"--silent -n 0 " + manyAnswerSets(), "> /dev/full", fullDisk},
        {"--det --gringo hello.smodels", "> /dev/full", fullDisk},
        {"-h", "> /dev/full", fullDisk},
        // SIGPIPE ignored, as some parents leave it: the reader has gone, the search stops.
        {"-n 0 " + manyAnswerSets(), "| head -1 > /dev/null", "vesk: cannot write the output: Broken pipe\n"},
        // the verdict on a program the reader found incoherent
        {"--gringo --competition-output < <(printf '1 1 0 0\\\\n0\\\\n0\\\\nB+\\\\n0\\\\nB-\\\\n0\\\\n1\\\\n')",
         "> /dev/full", fullDisk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.output);
        ShellRun run = runShell(c.args, c.output);
        EXPECT_EQ(74, run.status);
        EXPECT_EQ(c.errors, run.errors);
        EXPECT_LT(run.seconds, 10.0);
    }
}

// Standard output is a pipe that nobody reads: once it is full the run blocks in a write. A first
// SIGINT or SIGTERM must still end it, promptly, as an interrupted run.
TEST(StandardOutput, SignalEndsARunBlockedOnOutput) {
    for (int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        int pipeEnds[2];
        ASSERT_EQ(0, ::pipe(pipeEnds));
        const std::string err = "/tmp/vesk_blocked_test_" + std::to_string(::getpid()) + ".err";
        // Written here, not in the child: the child execs before its copy could be removed.
        const std::string& input = manyAnswerSets();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(errFd, STDERR_FILENO);
            ::close(pipeEnds[0]);
            ::execl(VESK_BINARY, VESK_BINARY, "-n", "0", input.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the pipe fills in far less
        int status = 0;
        ASSERT_EQ(0, ::waitpid(child, &status, WNOHANG)) << "the run ended before the signal";
        ::kill(child, signalNumber);
        const auto sent = std::chrono::steady_clock::now();
        pid_t done = 0;
        while ((done = ::waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - sent < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ::close(pipeEnds[0]);
        EXPECT_EQ(child, done) << "still running 5 s after the signal";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(1, WEXITSTATUS(status));
        EXPECT_LT(waited, 1.0);
        EXPECT_EQ("INTERRUPTED\n", slurp(err));
        std::remove(err.c_str());
    }
}

}  // namespace
