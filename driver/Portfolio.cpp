#include "driver/Portfolio.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <minisat/mtl/XAlloc.h>
#include <new>
#include <limits>
#include <memory>
#include <mutex>
#include <streambuf>
#include <system_error>
#include <thread>
#include <vector>

#include "checker/ModelChecker.h"
#include "driver/CoreGuided.h"
#include "driver/Fatal.h"
#include "driver/ExitStatus.h"
#include "driver/Interrupt.h"
#include "driver/ProgramInput.h"
#include "driver/SearchParts.h"
#include "driver/StandardOutput.h"
#include "engine/LearnedExchange.h"
#include "engine/ModelGenerator.h"
#include "engine/SearchCompanion.h"
#include "engine/Statistics.h"
#include "output/StatisticsReport.h"
#include "engine/AnswerSink.h"
#include "heuristics/HeuristicRegistry.h"
#include "model/Program.h"
#include "model/WeakConstraint.h"
#include "model/ExitStatus.h"

namespace vesk {

namespace {

const std::uint64_t NO_COST = std::numeric_limits<std::uint64_t>::max();

// The first search runs what -t 1 runs; the others take the cores it leaves idle. They
// start with it, at this niceness, so that on a machine with fewer idle cores than searches
// they take little from the first. Not the lowest priority: a search killed after a winner
// has to be scheduled to die.
const int OTHER_SEARCHES_NICENESS = 10;
// In an optimisation the second search, by unsatisfiable cores, starts with the first and
// the rest this much later: on many programs it ends within a few milliseconds (vertex
// cover), and on a machine with fewer idle cores than searches the rest would slow it
// (vertex cover of 70 nodes at a load of 20: 26 ms with all at once, 19 ms with the rest later).
const std::chrono::milliseconds LATER_OPTIMISATION_SEARCHES_DELAY(10);
// A spawned search reads and prepares the program again before it searches, about as long as
// the main process took: a decision the first search makes within that time gains nothing from
// the others, which only take cores and page faults beside it (blocks world of 20 blocks: 68 ms
// of reading, 10 ms of search, -t 4 13 % slower with the others spawned at once). So in a
// decision run the others start once the first has searched that long, at most this long (a
// hard program read in 50 ms is searched faster by the others 50 ms later, not never).
const std::chrono::milliseconds MAX_DECISION_SEARCHES_DELAY(200);

// A search after the first is a new process of this binary (spawned, not forked: no page of
// the main process is shared with it, so the first search pays no copy of a page it writes,
// and no page table is copied). The variable tells it which search it is and whose; it finds
// its message pipe, the run's shared memory and the program text at these descriptors.
const char SEARCH_PROCESS_VARIABLE[] = "VESK_SEARCH_PROCESS";
const int SEARCH_MESSAGES_FD = 3;
const int SHARED_MEMORY_FD = 4;
const int INPUT_TEXT_FD = 5;
const char* const SELF_PATH = "/proc/self/exe";
// The command line of the run, which every search process parses again.
char** commandLine = nullptr;

// ------------------------------------------------------------------ configurations

// A search for an answer set or a query runs, after the command line's configuration,
// geometric restarts from 100 conflicts with deletion on the growing limit, in the default
// order and in another: the learned database stays smaller than under deletion by quality,
// so that each conflict costs less (3-SAT with 250 variables: 196k conflicts in 2.7 s
// against the default's 161k in 4.5 s), and the short restarts leave a wrong part of the
// search early (Hamilton cycles, QBF, 3-SAT with 150 to 200 variables). The fourth is
// the other order with geometric restarts and deletion by quality, the fastest alone on
// Hamilton cycles of 1200 nodes and on 3-colouring. Pigeonhole and 4-colouring, which no
// other configuration decides faster than the default, keep the first. Then the portfolio
// of an optimisation.
const SearchConfiguration decisionPortfolio[] = {
    {HEURISTIC_VSIDS, 0, 100, true, DELETE_ON_GROWING_LIMIT},  // --heuristic-vsids --geometric-restarts=100 --delete=3
    {HEURISTIC_VSIDS, 1, 100, true, DELETE_ON_GROWING_LIMIT},  // --heuristic-vsids=1 --geometric-restarts=100 --delete=3
    {HEURISTIC_VSIDS, 1, 100, true, DELETE_DEFAULT},  // --heuristic-vsids=1 --geometric-restarts=100
};
const unsigned decisionPortfolioSize = sizeof(decisionPortfolio) / sizeof(decisionPortfolio[0]);

// In an optimisation, after the command line's configuration: the default heuristic's search
// in another order (it is the fastest on most programs, and how fast depends much on the
// order in which it first meets the atoms: 300 queens 0.8 s against 4.8 s, 3-SAT with 200 variables 0.12 s
// against 0.26 s), then one search per family of heuristics that is fastest on some kind
// of program (limited activity with geometric restarts on planning, colouring, and 3-SAT
// with 200 variables that it solves in a fifth of the default's time; the second order
// again with geometric restarts, whose learned constraints, shared, speed up the other
// searches on 4-colouring, pigeonhole and 3-SAT; random choices on queens, which the first
// search decides as fast where -t 4 runs; the mixed heuristic with look-ahead on colouring,
// Berkmin with random choice on Hamilton cycles), then variations of restarts, deletion and
// seeds.
const SearchConfiguration fixedPortfolio[] = {
    {HEURISTIC_VSIDS, 1, 32, false, DELETE_DEFAULT, false},  // --heuristic-vsids=1 (default restarts)
    {HEURISTIC_BERKMIN_LIMITED_ACTIVITY, 0, 100, true, 0},  // --heuristic-berkminlimitedactivity --geometric-restarts=100
    {HEURISTIC_VSIDS, 1, 100, true, DELETE_DEFAULT},  // --heuristic-vsids=1 --geometric-restarts=100
    {HEURISTIC_RANDOM, 37, 32, false, 0},  // --heuristic-random=37
    {HEURISTIC_MIXED_PRELOOKAHEAD, 0, 32, false, 0},  // --heuristic-mixedprelookahead
    {HEURISTIC_BERKMIN_RANDOM, 0, 32, false, 0},  // --heuristic-berkminrandom
    {HEURISTIC_BERKMIN, 0, 100, true, 0},  // --heuristic-berkmin --geometric-restarts=100
    {HEURISTIC_BERKMIN_LIMITED_ACTIVITY, 0, 32, false, 0},  // --heuristic-berkminlimitedactivity
    {HEURISTIC_BERKMIN_TWO_LIGHT, 0, 100, true, 0},  // --heuristic-berkmintwolight --geometric-restarts=100
    {HEURISTIC_RANDOM, 1009, 64, false, 3},  // --heuristic-random=1009 --restarts=64 --delete=3
    {HEURISTIC_BERKMIN_MOMS, 0, 32, false, 0},  // --heuristic-berkminmoms
    {HEURISTIC_BERKMIN, 0, 256, false, 3},  // --heuristic-berkmin --restarts=256 --delete=3
    {HEURISTIC_BERKMIN_RANDOM, 0, 100, true, 2},  // --heuristic-berkminrandom --geometric-restarts=100 --delete=2
    {HEURISTIC_PRELOOKAHEAD, 0, 32, false, 0},  // --heuristic-prelookahead
    {HEURISTIC_BERKMIN_BALANCED_MO, 0, 32, false, 0},  // --heuristic-berkminbalancedmo
};
const unsigned fixedPortfolioSize = sizeof(fixedPortfolio) / sizeof(fixedPortfolio[0]);

bool seeded(int heuristic) {
    return heuristic == HEURISTIC_BERKMIN_MOMS || heuristic == HEURISTIC_RANDOM || heuristic == HEURISTIC_VSIDS;
}

// The field of the options record that holds the seed of the heuristic.
int HeuristicSettings::*seedField(int heuristic) {
    if (heuristic == HEURISTIC_BERKMIN_MOMS) return &HeuristicSettings::momsSeed;
    if (heuristic == HEURISTIC_VSIDS) return &HeuristicSettings::vsidsSeed;
    return &HeuristicSettings::randomSeed;
}

}  // namespace

SearchConfiguration configurationOf(const Options& options) {
    SearchConfiguration c;
    c.heuristic = options.heuristic;
    c.seed = options.*seedField(options.heuristic);
    c.restartConflicts = options.restartConflicts;
    c.geometricRestarts = options.geometricRestarts;
    c.deletionPolicy = options.deletionPolicy;
    c.restartScheduleGiven = options.restartScheduleGiven;
    return c;
}

void applyConfiguration(const SearchConfiguration& c, Options& options) {
    options.heuristic = c.heuristic;
    // Seed 0 too: a search in the default order must not keep the order of the record it is
    // applied to (fixedConfiguration has put the command line's seed in for an entry's 0).
    if (seeded(c.heuristic)) options.*seedField(c.heuristic) = c.seed;
    options.restartConflicts = c.restartConflicts;
    options.geometricRestarts = c.geometricRestarts;
    options.deletionPolicy = c.deletionPolicy;
    options.restartScheduleGiven = c.restartScheduleGiven;
}

void configureSearch(ModelGenerator& engine, const SearchConfiguration& configuration, Options& options) {
    applyConfiguration(configuration, options);
    engine.settings = options;
    engine.setHeuristic(heuristicFor(options.heuristic, engine, options));
}

namespace {

// Entry k of the portfolio of a decision run (its own entries, then an optimisation's) or of
// an optimisation, repeated with other seeds and restart units past its end.
SearchConfiguration fixedConfiguration(const Options& commandLine, bool optimisation, unsigned k) {
    const unsigned head = optimisation ? 0 : decisionPortfolioSize;
    const unsigned size = head + fixedPortfolioSize;
    const unsigned round = k / size;
    SearchConfiguration c = k % size < head ? decisionPortfolio[k % size] : fixedPortfolio[k % size - head];
    if (round > 0) {
        if (seeded(c.heuristic)) c.seed = static_cast<int>(7919 * round + (c.seed == 0 ? 1231023 : c.seed));
        c.restartConflicts = c.restartConflicts * (1u + round);
    }
    // Seeds the options record would keep (the heuristic has none, or 0 was given).
    if (c.seed == 0 && seeded(c.heuristic)) c.seed = commandLine.*seedField(c.heuristic);
    return c;
}

}  // namespace

SearchConfiguration portfolioConfiguration(const Options& commandLine, unsigned index, bool optimisation) {
    const SearchConfiguration first = configurationOf(commandLine);
    if (index == 0) return first;
    // The fixed portfolio in order, without a configuration an earlier search runs (the
    // command line's, or an entry whose seed the command line's seed replaces).
    std::vector<std::string> taken{describeConfiguration(first)};
    for (unsigned k = 0;; ++k) {
        const SearchConfiguration c = fixedConfiguration(commandLine, optimisation, k);
        const std::string text = describeConfiguration(c);
        if (std::find(taken.begin(), taken.end(), text) != taken.end()) continue;
        if (taken.size() == index) return c;
        taken.push_back(text);
    }
}

std::string describeConfiguration(const SearchConfiguration& c) {
    std::string text = heuristics::heuristicOption(c.heuristic);
    if (seeded(c.heuristic) && c.seed != 0) text += "=" + std::to_string(c.seed);
    // Without a restart option the VSIDS heuristic alternates Luby and quality phases: no
    // single option names that schedule. The fixed configurations all name theirs.
    if (!c.restartScheduleGiven && (c.heuristic == HEURISTIC_VSIDS || c.heuristic == HEURISTIC_DEFAULT)) {
        text += " (default restarts)";
    } else {
        text += c.geometricRestarts ? " --geometric-restarts=" : " --restarts=";
        text += std::to_string(c.restartConflicts);
    }
    if (c.deletionPolicy != DELETE_DEFAULT) text += " --delete=" + std::to_string(c.deletionPolicy);
    if (c.coreGuided) text += " --opt-strategy=usc";
    return text;
}

namespace {

// How the searches share a run: each answer set that improves the cost as it comes, or
// the output of the first search to finish.
bool optimisationRun(const Program& program) {
    return !program.weakConstraintLevels.empty() && options.optMode == OptMode::Opt && program.queryType == -1;
}

// Whether the search by cores of an optimisation runs first, in the main process: where the
// most important level has many cost literals of one weight (vertex cover: the cores raise
// the bound by one each, and the search by cores ends in milliseconds where branch and bound
// takes seconds). Where it has few, or many weights, branch and bound often ends first
// (colouring with 6 colours on top: 13 ms against 0.27 s) and keeps the main process.
bool coresFirst(const Program& program) {
    const int top = program.weakConstraintLevels.back();
    std::size_t literals = 0;
    int weight = 0;
    for (const WeakConstraint* constraint : program.weakConstraints) {
        if (constraint->level != top || constraint->weight == 0) continue;
        if (weight != 0 && constraint->weight != weight) return false;
        weight = constraint->weight;
        ++literals;
    }
    return literals >= 16;
}

// The configuration search `index` of the run on `program` runs: the portfolio's, and in an
// optimisation the portfolio's second works from below, by unsatisfiable cores, as the first
// search or the second (coresFirst). As the second it takes the command line's heuristic:
// where branch and bound goes first, the levels have few cost literals or varied weights, on
// which the cores of the default heuristic come faster (facility location: 20 ms against
// 43 ms of the second's, colouring: 0.14 s against 0.28 s, each alone); with many of one
// weight the second's are faster (vertex cover with weights: 15 ms against 50 ms).
SearchConfiguration searchConfiguration(const Program& program, unsigned index) {
    const bool optimisation = optimisationRun(program);
    const bool cores = optimisation && coresFirst(program);
    const unsigned entry = cores && index < 2 ? 1 - index : index;
    SearchConfiguration configuration =
        portfolioConfiguration(options, optimisation && !cores && index == 1 ? 0 : entry, optimisation);
    configuration.coreGuided = entry == 1 && optimisation;
    return configuration;
}

}  // namespace

bool portfolioApplies(const ModelGenerator& engine) {
    if (options.parallelSearches <= 1) return false;
    const Program& program = engine.program;
    // Answered without a search.
    if (program.errorFromGrounding || program.queryAnsweredByGrounding || options.printProgram) return false;
    if (program.atoms.size() <= 1) return false;
    // A proof is the log of one search; a JSON document and the progress lines of
    // --verbose are written as one search goes.
    if (!options.proofFile.empty() || options.outputFormat == 2 || options.verbose) return false;
    // The exit statuses of --exit-code=standard are computed from one search.
    if (options.standardExitCodes) return false;
    // Consequences and all optimal answer sets gather over many answer sets.
    if (options.enumMode == EnumMode::Brave || options.enumMode == EnumMode::Cautious) return false;
    if (optimisationRun(program)) return true;
    const bool weak = !program.weakConstraintLevels.empty() && options.optMode != OptMode::Ignore;
    if (weak && options.optMode != OptMode::Enum) return false;
    // The first answer set decides a query, and a search for one answer set.
    return (program.queryType != -1 && !weak) || static_cast<unsigned>(options.numberOfModels) == 1;
}

namespace {

// ------------------------------------------------------------------ messages of a search

// A search sends its output to the parent as messages: a header and `length` bytes.
enum MessageKind : std::uint32_t {
    TEXT = 1,    // output that is not an answer set (the banner, a verdict)
    ANSWER = 2,  // one answer set with its cost line and separator; value: its linear cost
    STATS = 3,   // the --stats report of the search
    END = 4,     // the search is over; value: 1 interrupted, 0 finished; the bytes: its last output
    READ = 5,    // a spawned search has read the program and begins to search
};

struct MessageHeader {
    std::uint32_t kind;
    std::int32_t exitCode;  // the exit status of what the search has reported after this message
    std::uint64_t value;
    std::uint64_t length;
};

// The best cost found so far by any search, in memory shared by all processes.
struct SharedState {
    std::atomic<std::uint64_t> cheapestCost;
    std::atomic<std::uint64_t> messagesSent;    // by the spawned searches: the main process looks when it grows
    std::atomic<std::uint64_t> costLowerBound;  // no answer set costs less (0: nothing proven)
};

// The run's memory file holds SharedState, then, a page on, the ring of the learned
// constraints the searches pass to each other (its pages are taken only where it is used).
const std::size_t EXCHANGE_OFFSET = (sizeof(SharedState) + 4095) / 4096 * 4096;
const std::size_t SHARED_MEMORY_SIZE = EXCHANGE_OFFSET + sizeof(ExchangeRing);

// The ring in this process; null where a constraint one search learns could be false for
// another. A ring whose fingerprint is 0 (set so by the main process there) admits no search.
ExchangeRing* exchangeRing = nullptr;

// A search for one answer set of a program without a cost: what one search learns from a
// conflict holds in every answer set. (An optimisation learns under its own bound, an
// enumeration from the answer sets it excludes, a query under its assumption.)
bool exchangeApplies(const Program& program) {
    const bool weak = !program.weakConstraintLevels.empty() && options.optMode != OptMode::Ignore;
    return !weak && program.queryType == -1 && options.numberOfModels == 1;
}

// The run's shared memory, mapped from the memory file `fd`; nullptr when it cannot be.
SharedState* mapSharedState(int fd) {
    void* memory = ::mmap(nullptr, SHARED_MEMORY_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) return nullptr;
    exchangeRing = reinterpret_cast<ExchangeRing*>(static_cast<char*>(memory) + EXCHANGE_OFFSET);
    return static_cast<SharedState*>(memory);
}

// `fd` moved to a number of 10 or more, closed on exec: a spawned search gets its
// descriptors at 2 to 5, and no source of those copies may sit on one of them.
int highDescriptor(int fd) {
    if (fd < 0 || fd >= 10) return fd;
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

bool writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// The search's side: std::cout writes into `pending`; the engine's answer-set hooks cut it
// into messages.
class SearchChannel : public SearchCompanion, public std::streambuf {
public:
    SearchChannel(int fd, SharedState* shared, bool optimising) : fd(fd), shared(shared), optimising(optimising) {}
    virtual ~SearchChannel() {}

    void send(MessageKind kind, std::uint64_t value, const std::string& bytes) {
        MessageHeader header{kind, static_cast<std::int32_t>(reportedStatus()), value, bytes.size()};
        deliver(header, bytes);
    }
    void sendPending(MessageKind kind, std::uint64_t value) {
        send(kind, value, pending);
        pending.clear();
    }

    void answerSetBegins() override {
        if (!pending.empty()) sendPending(TEXT, 0);
        inAnswer = true;
    }
    void answerSetEnds(std::uint64_t cost) override {
        inAnswer = false;
        sendPending(ANSWER, cost);
        if (!optimising) return;
        // Published after the message is in the pipe: a search that adopts this cost as
        // its bound relies on the answer set reaching the parent.
        std::uint64_t seen = shared->cheapestCost.load();
        while (cost < seen && !shared->cheapestCost.compare_exchange_weak(seen, cost)) {
        }
    }
    std::uint64_t cheapestCostElsewhere() override { return shared->cheapestCost.load(std::memory_order_relaxed); }
    void costLowerBoundProven(std::uint64_t bound) override {
        std::uint64_t seen = shared->costLowerBound.load();
        while (bound > seen && !shared->costLowerBound.compare_exchange_weak(seen, bound)) {
        }
    }
    std::uint64_t costLowerBound() override { return shared->costLowerBound.load(std::memory_order_relaxed); }

protected:
    // A spawned search writes the message into its pipe and counts it.
    virtual void deliver(const MessageHeader& header, const std::string& bytes) {
        // A parent that is gone cannot be told anything; the search ends with it.
        if (!writeAll(fd, reinterpret_cast<const char*>(&header), sizeof header) ||
            !writeAll(fd, bytes.data(), bytes.size()))
            ::_exit(EXIT_INTERRUPTED);
        shared->messagesSent.fetch_add(1, std::memory_order_relaxed);
    }

    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) pending.push_back(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending.append(s, static_cast<std::size_t>(n));
        return n;
    }
    // Output outside an answer set goes to the parent as it is flushed, so that it is not
    // lost when the search ends on a fatal error.
    int sync() override {
        if (!inAnswer && !pending.empty()) sendPending(TEXT, 0);
        return 0;
    }

    int fd;
    SharedState* shared;

private:
    bool optimising;
    bool inAnswer = false;
    std::string pending;
};

extern "C" void onStopRequest(int) { interruptRequested = 1; }

// Without `restart` a signal interrupts a blocking system call (EINTR).
void setSignal(int signalNumber, void (*handler)(int), bool restart = true) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = restart ? SA_RESTART : 0;
    sigaction(signalNumber, &action, nullptr);
}

int statisticsLevel() { return options.statisticsLevel >= 2 ? 2 : 1; }

// In a search process, first of all: the parent stops the search with SIGTERM; an
// interrupt from the terminal reaches the parent too, which decides what happens. Set before
// anything else, so that a stop that comes while a search reads the program again is kept
// and ends that search as soon as it begins.
void takeSearchSignals() {
    setSignal(SIGTERM, onStopRequest);
    setSignal(SIGINT, SIG_IGN);
    setSignal(SIGALRM, SIG_IGN);
    setSignal(SIGPIPE, SIG_DFL);
    interruptRequested = 0;
    interruptPolled = 1;
}

// Runs `configuration` on `engine` with `record` as its options (applied first when
// `configure`): the search by cores, or the engine's own. Returns the engine that ends the run.
ModelGenerator& runConfigured(ModelGenerator& engine, const SearchConfiguration& configuration, Options& record,
                              bool configure, SearchCompanion* companion) {
    if (configure) configureSearch(engine, configuration, record);
    if (!configuration.coreGuided) {
        engine.mg();
        return engine;
    }
    record.optStrategy = OptStrategy::CoreGuided;
    engine.settings = record;
    return runCoreGuided(engine, *engine.sink, companion, record);
}

// The search process: runs search `index` with `configuration` and reports on `fd`.
[[noreturn]] void runSearch(ModelGenerator& engine, unsigned index, const SearchConfiguration& configuration, int fd,
                            SharedState* shared) {
    std::unique_ptr<LearnedExchange> exchange;
    if (exchangeRing != nullptr && !configuration.coreGuided && exchangeApplies(engine.program)) {
        exchange.reset(new LearnedExchange(*exchangeRing, index, programFingerprint(engine.program)));
        if (exchange->active()) engine.exchange = exchange.get();
        engine.statistics.sharing = exchange->active();
    }

    SearchChannel channel(fd, shared, optimisationRun(engine.program));
    std::cout.flush();
    std::streambuf* standardOutput = std::cout.rdbuf(&channel);
    engine.companion = &channel;
    // The first search runs the command line's configuration, which the engine was built with.
    ModelGenerator* finished = &runConfigured(engine, configuration, options, index > 0, &channel);
    engine.sink->onRunEnd(*finished, finished->interrupted ? RunEnd::Interrupted : RunEnd::Completed);
    std::cout.flush();
    std::cout.rdbuf(standardOutput);
    engine.companion = nullptr;

    if (options.printStatistics) {
        // The parent reports the program once; the search sends its own sections.
        channel.send(STATS, 0, report::searchSections(*finished, statisticsLevel(), options.polarity));
    }
    // Its diagnostics end here: the parent, which prints those of the winner, need not wait
    // for the end of the process to know it has them all.
    std::fflush(stderr);
    ::close(STDERR_FILENO);
    channel.sendPending(END, finished->interrupted ? 1 : 0);
    ::_exit(EXIT_DONE);
}

// ------------------------------------------------------------------ the parent

// One search seen from the parent.
struct Search {
    SearchConfiguration configuration;
    pid_t pid = -1;
    int messages = -1;     // read end of the message pipe
    int diagnostics = -1;  // read end of the pipe on the search's standard error
    std::string incoming;  // bytes of messages not yet complete
    std::string errorText;
    std::string output;           // everything the search printed, in order
    std::string textBeforeAnswer;  // its text before its first answer set
    std::string textSinceAnswer;   // its text since its last answer set
    bool hadAnswer = false;
    bool ended = false;        // END received
    bool interrupted = false;  // ... after a stop request
    int exitCode = 0;          // the exit status the search reported last
    std::string statistics;
    bool reading = false;      // spawned, and has not said it has read the program
    bool killedReading = false;  // killed while it read: a winner needs no statistics of it
    bool reaped = false;
    int waitStatus = 0;
    int endOrder = -1;  // position among the searches that have ended
};

volatile std::sig_atomic_t parentSignals = 0;
int wakeUpPipe[2] = {-1, -1};
// While the first search runs in the main process a signal stops it as it stops a single
// search (it polls at every turn of its loop); the parent's work sees the signals after it.
volatile std::sig_atomic_t localSearchRunning = 0;

extern "C" void onParentSignal(int) {
    parentSignals = parentSignals + 1;
    if (localSearchRunning) interruptRequested = 1;
    const int saved = errno;
    if (wakeUpPipe[1] >= 0) {
        char byte = 1;
        ssize_t ignored = ::write(wakeUpPipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

class Portfolio {
public:
    explicit Portfolio(ModelGenerator& engine)
        : engine(engine), optimising(optimisationRun(engine.program)) {}

    int run();
    // From the first search, before each of its decisions: reads what the others sent and
    // starts them when due, at little cost when nothing happened.
    void tend();
    void onMessage(Search& search, const MessageHeader& header, std::string bytes);
    Search& first() { return searches.front(); }

private:
    bool start();
    void runFirst();
    void startOthers(unsigned count);
    bool othersPending() const;
    void spawnSearches();
    bool spawnSearch(unsigned index);
    bool shareInputText();
    void collectSpawned();
    void haltSpawning();
    void endSpawning();
    void loop();
    bool step(bool wait);
    void readMessages(Search& search);
    void readDiagnostics(Search& search);
    void onEnded(Search& search);
    void signalAll(int signalNumber);
    // Asks the searches to stop and report (SIGTERM), killing at once those still reading the
    // program (they have nothing to report, and would keep the run waiting until they have
    // read); the others are killed if they take longer than a second.
    void askToStop();
    void reap(Search& search);
    void reapAll();
    void drainMessages();
    bool allReaped() const;
    bool outputComplete() const;
    void print(const std::string& bytes);
    int finish();
    void writeStatistics() const;

    ModelGenerator& engine;
    const bool optimising;
    bool firstStarted = false;  // the engine of the main process has begun to search
    std::streambuf* standardOutput = nullptr;  // std::cout's own buffer while the first search runs
    std::uint64_t messagesSeen = 0;
    unsigned tendPolls = 0;
    std::chrono::steady_clock::time_point nextLook;  // when tend() looks at the pipes without a message
    int signalsSeen = 0;
    std::vector<pollfd> fds;
    std::vector<std::pair<Search*, bool>> owners;  // (search, messages?) of each fds entry
    std::vector<Search> searches;
    SharedState* shared = nullptr;
    int endedCount = 0;
    Search* winner = nullptr;
    bool stopping = false;          // the searches were asked to stop (a winner, or a signal)
    bool interruptedRun = false;    // a signal or the time limit stopped the run
    bool killed = false;            // SIGKILL sent to every search still running
    bool startFailed = false;       // a search could not be started: the run goes on without the rest
    std::chrono::steady_clock::time_point killAt;
    bool outputClosed = false;     // a write failed (outputError)
    int outputError = 0;
    bool pipeSignalIgnored = false;  // SIGPIPE was ignored when the run began
    bool outputAbandoned = false;  // a signal came while a write was blocked
    // What has been printed on standard output (optimisation streams its answer sets).
    bool prefixPrinted = false;
    std::string printedPrefix;
    std::uint64_t cheapestPrinted = NO_COST;
    bool answerPrinted = false;
    int printedExitCode = 0;
    double startSeconds = 0;  // spawning the searches
    std::uint64_t fingerprint = 0;  // of the program, when the searches share what they learn
    pid_t parent = -1;
    int sharedFd = -1;  // the memory file of `shared`
    int inputFd = -1;   // a memory file with the program text, written when the first search is spawned
    // The searches after the first are spawned by a thread of their own (spawnSearches).
    std::vector<SearchConfiguration> configurations;  // of every search, computed before the thread starts
    std::vector<std::string> requests;                // the value of SEARCH_PROCESS_VARIABLE of every search
    std::vector<char*> environment;                   // this process's environment without the variable
    sigset_t spawnMask;                               // the signal mask a spawned search begins with
    unsigned asked = 1;                               // searches asked for, the first included (main thread)
    unsigned collected = 1;                           // ... and taken into `searches` (main thread)
    bool spawningHalted = false;                      // haltSpawning ran (main thread)
    std::chrono::steady_clock::time_point othersDue;  // when the searches not yet asked for are
    std::thread spawner;
    std::mutex spawnMutex;                 // guards the fields below
    std::condition_variable spawnWork;    // the spawner waits on it for a request or the end
    std::condition_variable spawnIdle;    // the main thread waits on it for a spawn under way to return
    unsigned spawnRequested = 1;  // the spawner starts searches up to this count
    bool spawnHalted = false;     // it starts no more
    bool spawnQuit = false;       // it ends: every search is reaped
    bool spawnBusy = false;       // a posix_spawn is under way
    bool spawnFailed = false;     // a search could not be started; the spawner starts no more
    bool spawnerMoved = false;    // the spawner was kept off the first search's core: it takes `allowedCores` back
    cpu_set_t allowedCores;       // the cores this process may run on
    std::vector<Search> spawned;  // started, not yet collected
};

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool Portfolio::start() {
    // The memory all searches of the run share: a memory file, which each search maps.
    sharedFd = highDescriptor(::memfd_create("vesk-shared", MFD_CLOEXEC));
    if (sharedFd < 0 || ::ftruncate(sharedFd, SHARED_MEMORY_SIZE) != 0) return false;
    SharedState* memory = mapSharedState(sharedFd);
    if (memory == nullptr) return false;
    shared = new (memory) SharedState();
    shared->cheapestCost.store(NO_COST);
    shared->costLowerBound.store(0);
    fingerprint = exchangeApplies(engine.program) ? programFingerprint(engine.program) : 0;
    ExchangeRing::create(exchangeRing, fingerprint);
    if (::pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;

    // Signals from here on are the parent's: they stop the searches, they do not end the process.
    // A write of the output blocked by a reader that does not read returns on a signal.
    setSignal(SIGINT, onParentSignal, false);
    setSignal(SIGTERM, onParentSignal, false);
    setSignal(SIGALRM, onParentSignal, false);
    struct sigaction previous;
    sigaction(SIGPIPE, nullptr, &previous);
    pipeSignalIgnored = previous.sa_handler == SIG_IGN;
    setSignal(SIGPIPE, SIG_IGN);

    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    parent = ::getpid();
    searches.reserve(options.parallelSearches);  // never moves: the loop holds pointers into it
    // The first search runs in this process: a run it ends before the others are due costs
    // no spawn, and no copy of a page it writes.
    searches.emplace_back();
    first().configuration = searchConfiguration(engine.program, 0);
    if (commandLine == nullptr) {
        errno = ENOENT;
        return false;
    }

    // What the spawner needs, prepared here: it reads nothing the main thread changes.
    for (unsigned i = 0; i < options.parallelSearches; ++i) {
        configurations.push_back(searchConfiguration(engine.program, i));
        requests.push_back(std::string(SEARCH_PROCESS_VARIABLE) + "=" + std::to_string(i) + " " +
                           std::to_string(static_cast<long>(parent)));
    }
    const std::size_t nameLength = sizeof(SEARCH_PROCESS_VARIABLE) - 1;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, SEARCH_PROCESS_VARIABLE, nameLength) != 0 || (*entry)[nameLength] != '=')
            environment.push_back(*entry);
    // A search begins with the stops blocked: one that comes before it has its handlers waits
    // for them instead of killing it (SIGINT from the terminal reaches the whole group).
    sigprocmask(SIG_BLOCK, nullptr, &spawnMask);
    sigaddset(&spawnMask, SIGINT);
    sigaddset(&spawnMask, SIGTERM);
    // The spawner blocks every signal, so that each reaches the handlers in the main thread
    // and interrupts the main thread's blocking calls.
    sigset_t all, previousMask;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previousMask);
    try {
        spawner = std::thread(&Portfolio::spawnSearches, this);
    } catch (const std::system_error& error) {
        errno = error.code().value();
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    if (!spawner.joinable()) return false;
    // Off the core of the first search: a new thread placed beside a busy one waits for the
    // next scheduler tick (4 ms here) before it runs. Once it runs it takes every core back,
    // and so do the searches it spawns.
    const int here = ::sched_getcpu();
    if (here >= 0 && here < CPU_SETSIZE && ::sched_getaffinity(0, sizeof allowedCores, &allowedCores) == 0 &&
        CPU_ISSET(here, &allowedCores) && CPU_COUNT(&allowedCores) > 1) {
        cpu_set_t others = allowedCores;
        CPU_CLR(here, &others);
        if (::pthread_setaffinity_np(spawner.native_handle(), sizeof others, &others) == 0) {
            std::lock_guard<std::mutex> lock(spawnMutex);
            spawnerMoved = true;
        }
    }

    // The others start while the first searches: a short run gains as much from them as a
    // long one (3-SAT with 150 variables: 80 ms alone, 45 ms with them), and the first pays
    // for them only the few microseconds it takes to ask. In a decision run they wait for as
    // long as reading took, which is nothing on most hard programs (3-SAT: 1 to 2 ms).
    const auto now = std::chrono::steady_clock::now();
    if (optimising) {
        othersDue = now + LATER_OPTIMISATION_SEARCHES_DELAY;
        startOthers(2);
    } else {
        const std::chrono::steady_clock::duration preparation = now - engine.statistics.started;
        othersDue = now + std::min<std::chrono::steady_clock::duration>(preparation, MAX_DECISION_SEARCHES_DELAY);
        if (othersDue <= now) startOthers(options.parallelSearches);
    }
    nextLook = std::min(othersDue, now + std::chrono::milliseconds(5));
    return true;
}

// The first search's side of the messages: delivered in the process, and its polls tend to
// the other searches.
class LocalChannel : public SearchChannel {
public:
    LocalChannel(Portfolio& portfolio, SharedState* shared, bool optimising)
        : SearchChannel(-1, shared, optimising), portfolio(portfolio) {}
    std::uint64_t cheapestCostElsewhere() override {
        portfolio.tend();
        return shared->cheapestCost.load(std::memory_order_relaxed);
    }

protected:
    void deliver(const MessageHeader& header, const std::string& bytes) override {
        portfolio.onMessage(portfolio.first(), header, bytes);
    }

private:
    Portfolio& portfolio;
};

void Portfolio::runFirst() {
    Search& search = first();
    firstStarted = true;
    localSearchRunning = 1;
    interruptRequested = parentSignals > 0 ? 1 : 0;
    interruptPolled = 1;
    LocalChannel channel(*this, shared, optimising);
    std::cout.flush();
    standardOutput = std::cout.rdbuf(&channel);
    engine.companion = &channel;
    // The first search takes the others' constraints too: it runs alone until they start,
    // and from then on what they refuted is not refuted again here (3-SAT with 250
    // variables: -t 4 in 2.2 s instead of 4.2 s with one that only gives).
    LearnedExchange exchange(*exchangeRing, 0, fingerprint);
    if (fingerprint != 0) engine.exchange = &exchange;
    engine.statistics.sharing = fingerprint != 0;
    // The engine was built with the command line's configuration; the search by cores runs
    // another, on its own copy of the options: the portfolio reads the command line's from
    // `options`.
    static Options configured;
    configured = options;
    ModelGenerator* finished =
        &runConfigured(engine, search.configuration, configured, search.configuration.coreGuided, &channel);
    engine.exchange = nullptr;
    engine.sink->onRunEnd(*finished, finished->interrupted ? RunEnd::Interrupted : RunEnd::Completed);
    std::cout.flush();
    engine.companion = nullptr;
    if (options.printStatistics)
        channel.send(STATS, 0, report::searchSections(*finished, statisticsLevel(), options.polarity));
    channel.sendPending(END, finished->interrupted ? 1 : 0);
    std::cout.rdbuf(standardOutput);
    localSearchRunning = 0;
    search.reaped = true;
}

void Portfolio::tend() {
    // A counter of the messages sent, read at every decision; the clock every 64th.
    const std::uint64_t sent = shared->messagesSent.load(std::memory_order_relaxed);
    if (sent == messagesSeen && (++tendPolls & 63u) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (sent == messagesSeen && now < nextLook) return;
    messagesSeen = sent;
    // Without messages the pipes are looked at every few milliseconds: a search that failed
    // says nothing.
    nextLook = now + std::chrono::milliseconds(5);
    if (othersPending() && othersDue < nextLook) nextLook = othersDue;
    step(false);
}

bool Portfolio::othersPending() const {
    return asked < options.parallelSearches && !spawningHalted && !startFailed;
}

// Asks the spawner for the searches up to `count`, the first included.
void Portfolio::startOthers(unsigned count) {
    if (!othersPending()) return;
    asked = std::min<unsigned>(count, options.parallelSearches);
    {
        std::lock_guard<std::mutex> lock(spawnMutex);
        spawnRequested = asked;
    }
    spawnWork.notify_one();
}

// The spawner thread: starts the searches asked for, in order, until a spawn fails or the
// run halts it, and stays until the run ends (a search dies with the thread that spawned it).
void Portfolio::spawnSearches() {
    unsigned next = 1;
    std::unique_lock<std::mutex> lock(spawnMutex);
    bool coresRestored = false;
    for (;;) {
        spawnWork.wait(lock, [&] { return spawnQuit || (!spawnHalted && !spawnFailed && next < spawnRequested); });
        if (spawnQuit) return;
        spawnBusy = true;
        const bool restoreCores = spawnerMoved && !coresRestored;
        lock.unlock();
        if (restoreCores) {
            ::pthread_setaffinity_np(::pthread_self(), sizeof allowedCores, &allowedCores);
            coresRestored = true;
        }
        const auto spawnStarted = std::chrono::steady_clock::now();
        const bool started = spawnSearch(next);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawnStarted).count();
        // The main thread collects the new search at its next look: the first search looks
        // when the count of messages grows, the parent's loop when the wake-up pipe is written.
        // (Still busy: the main thread closes the pipe only once the spawner is idle.)
        shared->messagesSent.fetch_add(1, std::memory_order_relaxed);
        char byte = 1;
        ssize_t ignored = ::write(wakeUpPipe[1], &byte, 1);
        (void)ignored;
        lock.lock();
        startSeconds += seconds;
        spawnBusy = false;
        if (started)
            ++next;
        else
            spawnFailed = true;
        spawnIdle.notify_all();
    }
}

// Takes the searches the spawner has started into `searches`.
void Portfolio::collectSpawned() {
    std::lock_guard<std::mutex> lock(spawnMutex);
    for (Search& search : spawned) searches.push_back(std::move(search));
    collected += static_cast<unsigned>(spawned.size());
    spawned.clear();
    // The searches started run on (`Searches` says how many); none after a failure is tried.
    if (spawnFailed) startFailed = true;
}

// No search is started after this; returns when no spawn is under way, with every search
// started in `searches`.
void Portfolio::haltSpawning() {
    {
        std::unique_lock<std::mutex> lock(spawnMutex);
        spawnHalted = true;
        spawnIdle.wait(lock, [&] { return !spawnBusy; });
    }
    collectSpawned();
    // Those asked for and not started are not coming, nor are any others.
    asked = collected;
    spawningHalted = true;
}

void Portfolio::endSpawning() {
    if (!spawner.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(spawnMutex);
        spawnHalted = true;
        spawnQuit = true;
    }
    spawnWork.notify_one();
    // Not joined: it is idle, and may take a scheduler tick to wake; the exit ends it.
    spawner.detach();
}

// The program text for the searches to read: written once, read by each with pread.
bool Portfolio::shareInputText() {
    if (inputFd >= 0) return true;
    const int fd = highDescriptor(::memfd_create("vesk-input", MFD_CLOEXEC));
    if (fd < 0) return false;
    const std::string& text = keptInputText();
    if (!writeAll(fd, text.data(), text.size())) {
        ::close(fd);
        return false;
    }
    inputFd = fd;
    return true;
}

// In the spawner thread: starts search `index`, a new process of this binary.
bool Portfolio::spawnSearch(unsigned index) {
    if (!shareInputText()) return false;
    int messagePipe[2], errorPipe[2];
    if (::pipe2(messagePipe, O_CLOEXEC) != 0) return false;
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        ::close(messagePipe[0]);
        ::close(messagePipe[1]);
        return false;
    }
    messagePipe[1] = highDescriptor(messagePipe[1]);
    errorPipe[1] = highDescriptor(errorPipe[1]);

    // The search's descriptors: its own ends of the pipes, the shared memory, the text, and
    // nothing to read on standard input and nowhere to print on standard output. Every other
    // descriptor of this process is closed on exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, messagePipe[1], SEARCH_MESSAGES_FD);
    posix_spawn_file_actions_adddup2(&actions, sharedFd, SHARED_MEMORY_FD);
    posix_spawn_file_actions_adddup2(&actions, inputFd, INPUT_TEXT_FD);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &spawnMask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> variables = environment;
    variables.push_back(const_cast<char*>(requests[index].c_str()));
    variables.push_back(nullptr);

    pid_t pid = -1;
    const int failure = ::posix_spawn(&pid, SELF_PATH, &actions, &attributes, commandLine, variables.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(messagePipe[1]);
    ::close(errorPipe[1]);
    if (failure != 0) {
        ::close(messagePipe[0]);
        ::close(errorPipe[0]);
        errno = failure;
        return false;
    }
    Search search;
    search.configuration = configurations[index];
    search.pid = pid;
    search.reading = true;
    search.messages = messagePipe[0];
    search.diagnostics = errorPipe[0];
    std::lock_guard<std::mutex> lock(spawnMutex);
    spawned.push_back(std::move(search));
    return true;
}

void Portfolio::askToStop() {
    haltSpawning();
    for (Search& search : searches)
        if (search.reading && search.pid > 0 && !search.reaped) {
            ::kill(search.pid, SIGKILL);
            search.killedReading = true;
        }
    signalAll(SIGTERM);
    killAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
}

void Portfolio::signalAll(int signalNumber) {
    haltSpawning();
    for (Search& search : searches)
        if (search.pid > 0 && !search.reaped) ::kill(search.pid, signalNumber);
}

void Portfolio::reap(Search& search) {
    if (search.reaped || search.pid <= 0) return;
    int status = 0;
    while (::waitpid(search.pid, &status, 0) < 0 && errno == EINTR) {
    }
    search.reaped = true;
    search.waitStatus = status;
    if (search.endOrder < 0) {
        // Gone without saying it was done: failed (a fatal error, out of memory, killed).
        search.endOrder = endedCount++;
    }
}

// Closes the pipes and waits for every search.
void Portfolio::reapAll() {
    haltSpawning();
    for (Search& search : searches) {
        closeFd(search.messages);
        closeFd(search.diagnostics);
        reap(search);
    }
}

// Reads what the searches have sent and this process has not read yet, without waiting.
void Portfolio::drainMessages() {
    for (Search& search : searches)
        while (search.messages >= 0) {
            pollfd entry{search.messages, POLLIN, 0};
            if (::poll(&entry, 1, 0) <= 0 || entry.revents == 0) break;
            readMessages(search);
        }
}

// The run is decided and all it prints is here: a winner, every other search killed (no
// statistics to wait for), and the winner's diagnostics read to their end.
bool Portfolio::outputComplete() const {
    return winner != nullptr && killed && !options.printStatistics && (winner == &searches.front() || winner->diagnostics < 0);
}

bool Portfolio::allReaped() const {
    // A search asked for may still be under way in the spawner.
    if (collected < asked && !startFailed) return false;
    for (const Search& search : searches)
        if (!search.reaped) return false;
    return true;
}

void Portfolio::print(const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0 && !outputClosed && !outputAbandoned) {
        const ssize_t written = ::write(STDOUT_FILENO, data, length);
        if (written >= 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (errno == EINTR && parentSignals == 0) continue;
        // Output that cannot be written, or a write that blocks when the run is to stop:
        // the run ends at once.
        if (errno == EINTR)
            outputAbandoned = true;
        else
            outputClosed = true;
        outputError = errno;
        signalAll(SIGKILL);
        killed = true;
        if (localSearchRunning) interruptRequested = 1;
    }
}

void Portfolio::onMessage(Search& search, const MessageHeader& header, std::string bytes) {
    search.exitCode = header.exitCode;
    switch (header.kind) {
        case TEXT:
            search.output += bytes;
            search.textSinceAnswer += bytes;
            break;
        case ANSWER:
            search.output += bytes;
            if (!search.hadAnswer) search.textBeforeAnswer = search.textSinceAnswer;
            search.hadAnswer = true;
            search.textSinceAnswer.clear();
            // Optimisation: every answer set cheaper than all printed before is printed at
            // once; others wait for the winner.
            if (optimising && header.value < cheapestPrinted) {
                if (!prefixPrinted) {
                    print(search.textBeforeAnswer);
                    printedPrefix = search.textBeforeAnswer;
                    prefixPrinted = true;
                }
                print(bytes);
                cheapestPrinted = header.value;
                answerPrinted = true;
                printedExitCode = header.exitCode;
            }
            break;
        case STATS:
            search.statistics = bytes;
            break;
        case READ:
            search.reading = false;
            break;
        case END:
            search.output += bytes;
            search.textSinceAnswer += bytes;
            search.ended = true;
            search.interrupted = header.value != 0;
            search.endOrder = endedCount++;
            onEnded(search);
            break;
        default:
            break;
    }
}

void Portfolio::onEnded(Search& search) {
    if (winner != nullptr || search.interrupted) return;
    winner = &search;
    if (localSearchRunning) interruptRequested = 1;
    if (options.printStatistics && !stopping) {
        // The others report their statistics when they stop.
        askToStop();
    } else {
        signalAll(SIGKILL);
        killed = true;
    }
    stopping = true;
}

void Portfolio::readMessages(Search& search) {
    char buffer[65536];
    ssize_t got = ::read(search.messages, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return;
    if (got <= 0) {
        closeFd(search.messages);
        return;
    }
    search.incoming.append(buffer, static_cast<std::size_t>(got));
    for (;;) {
        if (search.incoming.size() < sizeof(MessageHeader)) return;
        MessageHeader header;
        std::memcpy(&header, search.incoming.data(), sizeof header);
        if (search.incoming.size() - sizeof header < header.length) return;
        std::string bytes = search.incoming.substr(sizeof header, header.length);
        search.incoming.erase(0, sizeof header + header.length);
        onMessage(search, header, std::move(bytes));
    }
}

void Portfolio::readDiagnostics(Search& search) {
    char buffer[4096];
    ssize_t got = ::read(search.diagnostics, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return;
    if (got <= 0) {
        closeFd(search.diagnostics);
        return;
    }
    search.errorText.append(buffer, static_cast<std::size_t>(got));
}

void Portfolio::loop() {
    while (step(true)) {
    }
}

// One turn of the parent's work: signals, timers, starting the others, reading the pipes.
// Waits for something to happen when `wait`; false when the run is over.
bool Portfolio::step(bool wait) {
    if (!wait && firstStarted && !localSearchRunning) return true;
    if (collected < asked) collectSpawned();
    if (othersPending() && std::chrono::steady_clock::now() >= othersDue) startOthers(options.parallelSearches);
    if ((allReaped() && !othersPending()) || (wait && outputComplete())) return false;
    // Signals: the first stops every search at its next complete output, the second kills.
    const int signals = parentSignals;
    // One at a time: two that came while the first search ran stop, then kill.
    while (signals > signalsSeen) {
        ++signalsSeen;
        if (!stopping) {
            stopping = true;
            interruptedRun = winner == nullptr;
            askToStop();
        } else if (!killed) {
            signalAll(SIGKILL);
            killed = true;
        }
    }
    if (stopping && !killed && std::chrono::steady_clock::now() >= killAt) {
        signalAll(SIGKILL);
        killed = true;
    }
    // The others start when they are due, or at once when the first failed before.

    fds.clear();
    owners.clear();
    fds.push_back(pollfd{wakeUpPipe[0], POLLIN, 0});
    owners.emplace_back(nullptr, false);
    for (Search& search : searches) {
        if (search.messages >= 0) {
            fds.push_back(pollfd{search.messages, POLLIN, 0});
            owners.emplace_back(&search, true);
        }
        if (search.diagnostics >= 0) {
            fds.push_back(pollfd{search.diagnostics, POLLIN, 0});
            owners.emplace_back(&search, false);
        }
    }
    if (fds.size() == 1 && (collected == asked || startFailed)) {
        if (!wait) return true;
        // Every pipe is closed: the searches are gone or going.
        for (Search& search : searches) reap(search);
        return false;
    }
    int timeout = -1;
    if (!wait) {
        timeout = 0;
    } else if ((stopping && !killed) || othersPending()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            (othersPending() ? othersDue : killAt) - std::chrono::steady_clock::now());
        timeout = left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
    }
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
        if (errno == EINTR) return true;
        signalAll(SIGKILL);
        killed = true;
        for (Search& search : searches) reap(search);
        return false;
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
        if (fds[k].revents == 0) continue;
        if (owners[k].first == nullptr) {
            char drain[64];
            while (::read(wakeUpPipe[0], drain, sizeof drain) > 0) {
            }
            continue;
        }
        Search& search = *owners[k].first;
        if (owners[k].second)
            readMessages(search);
        else
            readDiagnostics(search);
        if (search.messages < 0 && search.diagnostics < 0) reap(search);
    }
    return true;
}

// The search whose output ends the run: the winner; else the first to stop or fail, not
// counting one killed while it read (the first search, in the main process, always ends).
const Search* firstEnded(const std::vector<Search>& searches) {
    const Search* first = nullptr;
    for (const Search& search : searches)
        if (search.endOrder >= 0 && !(search.killedReading && !search.ended) &&
            (first == nullptr || search.endOrder < first->endOrder))
            first = &search;
    return first;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

void Portfolio::writeStatistics() const {
    report::PortfolioRun run;
    run.interrupted = interruptedRun;
    run.asked = options.parallelSearches;
    run.forkingSeconds = startSeconds;
    run.winner = winner != nullptr ? static_cast<int>(winner - searches.data()) : -1;
    for (const Search& search : searches) {
        report::PortfolioSearch shown;
        if (&search == winner)
            shown.state = "won";
        else if (search.killedReading && !search.ended)
            shown.state = "killed while it read the program";
        else if (search.ended)
            shown.state = search.interrupted ? "stopped" : "finished later";
        else if (killed && WIFSIGNALED(search.waitStatus) && WTERMSIG(search.waitStatus) == SIGKILL)
            shown.state = "killed, no statistics";
        else if (WIFSIGNALED(search.waitStatus))
            shown.state = "failed on signal " + std::to_string(WTERMSIG(search.waitStatus));
        else
            shown.state = "failed with exit status " + std::to_string(WEXITSTATUS(search.waitStatus));
        shown.configuration = describeConfiguration(search.configuration);
        shown.sections = search.statistics;
        run.searches.push_back(shown);
    }
    const std::string text = report::portfolioStatistics(engine, statisticsLevel(), run);
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

int Portfolio::finish() {
    const Search* decider = winner != nullptr ? winner : firstEnded(searches);
    if (decider == nullptr) return EXIT_INTERRUPTED;  // nothing started

    if (!optimising) {
        print(decider->output);
    } else {
        std::string tail = decider->textSinceAnswer;
        if (!decider->hadAnswer && prefixPrinted && startsWith(tail, printedPrefix)) tail.erase(0, printedPrefix.size());
        // Stopped before it found an answer set of its own, it would say there is no answer
        // yet; the answer sets of the others are printed.
        if (decider->interrupted && !decider->hadAnswer && answerPrinted) tail.clear();
        print(tail);
    }

    if (outputClosed) {
        reapAll();
        // What a single search does when its output cannot be written.
        if (outputError == EPIPE && !pipeSignalIgnored) {
            setSignal(SIGPIPE, SIG_DFL);
            ::raise(SIGPIPE);
        }
        outputFailed(outputError);
    }
    if (outputAbandoned) {
        std::fflush(stdout);
        return finishInterruptedRun(answerPrinted ? printedExitCode : EXIT_DONE);
    }

    // The diagnostics of the deciding search, as if it had run alone.
    if (!decider->errorText.empty()) {
        std::fflush(stdout);
        writeAll(STDERR_FILENO, decider->errorText.data(), decider->errorText.size());
    }

    int status;
    const bool failed = !decider->ended;
    if (failed) {
        reapAll();
        if (WIFSIGNALED(decider->waitStatus)) {
            if (options.printStatistics) writeStatistics();
            setSignal(WTERMSIG(decider->waitStatus), SIG_DFL);
            ::raise(WTERMSIG(decider->waitStatus));
        }
        status = WIFEXITED(decider->waitStatus) ? WEXITSTATUS(decider->waitStatus) : EXIT_FATAL;
    } else if (decider->interrupted) {
        status = finishInterruptedRun(optimising ? (answerPrinted ? printedExitCode : EXIT_DONE) : decider->exitCode);
    } else {
        status = decider->exitCode;
    }
    if (options.printStatistics) writeStatistics();
    return status;
}

int Portfolio::run() {
    if (!start()) {
        const int error = errno;
        signalAll(SIGKILL);
        killed = true;
        for (Search& search : searches) {
            closeFd(search.messages);
            closeFd(search.diagnostics);
            reap(search);
        }
        endSpawning();
        fatalError(std::string("cannot start the parallel searches: ") + std::strerror(error));
    }
    runFirst();
    loop();
    haltSpawning();
    // The killed searches take a while to die (their memory is given back): the output does
    // not wait for them, the exit does.
    const bool early = outputComplete();
    // An optimum may rest on a bound another search published: its answer set is in that
    // search's pipe (written before the cost was published) and is printed first.
    if (early && optimising) drainMessages();
    const int status = early ? finish() : 0;
    reapAll();
    // Every search is reaped: the thread that spawned them may end.
    endSpawning();
    closeFd(wakeUpPipe[0]);
    closeFd(wakeUpPipe[1]);
    closeFd(inputFd);
    return early ? status : finish();
}

}  // namespace

namespace {

// The whole program text of the memory file `fd`, read from its start (the offset is
// shared with the main process and the other searches).
bool readText(int fd, std::string& text) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return false;
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::pread(fd, &text[done], text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Search `index` of the run of `parent`, in the process spawned for it.
[[noreturn]] void runSearchProcess(unsigned index, pid_t parent, AnswerSink& (*newPrinter)(bool query)) {
    takeSearchSignals();
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    // The search dies with the parent, whatever kills the parent; one gone already is seen here.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(EXIT_INTERRUPTED);
    ::setpriority(PRIO_PROCESS, 0, OTHER_SEARCHES_NICENESS);
    SharedState* shared = mapSharedState(SHARED_MEMORY_FD);
    std::string text;
    if (shared == nullptr || !readText(INPUT_TEXT_FD, text)) {
        std::fprintf(stderr, "vesk: a parallel search cannot reach its run: %s\n", std::strerror(errno));
        ::_exit(EXIT_FATAL);
    }
    ::close(SHARED_MEMORY_FD);
    ::close(INPUT_TEXT_FD);
    // The same text read by the same code under the same options: the program, and the
    // numbering of its atoms, are those of the main process.
    adoptInputText(std::move(text));
    ModelGenerator* engine = new ModelGenerator(readInputProgram, options);
    const SearchConfiguration configuration = searchConfiguration(engine->program, index);
    fitSearchParts(*engine, options.heuristic, options, newPrinter(engine->program.queryType != -1),
                   *new ModelChecker(&engine->program, options.polarity));
    const MessageHeader header{READ, 0, 0, 0};
    if (!writeAll(SEARCH_MESSAGES_FD, reinterpret_cast<const char*>(&header), sizeof header)) ::_exit(EXIT_INTERRUPTED);
    shared->messagesSent.fetch_add(1, std::memory_order_relaxed);
    runSearch(*engine, index, configuration, SEARCH_MESSAGES_FD, shared);
}

}  // namespace

void enterSearchProcess(char** argv, AnswerSink& (*newPrinter)(bool query)) {
    commandLine = argv;
    const char* request = std::getenv(SEARCH_PROCESS_VARIABLE);
    if (request == nullptr) return;
    unsigned index = 0;
    long parent = 0;
    char rest = 0;
    const bool asked = std::sscanf(request, "%u %ld%c", &index, &parent, &rest) == 2 && index > 0 &&
                       parent == static_cast<long>(::getppid());
    ::unsetenv(SEARCH_PROCESS_VARIABLE);
    // A variable this run's parent did not set for it is not a request.
    if (!asked) return;
    try {
        runSearchProcess(index, static_cast<pid_t>(parent), newPrinter);
    } catch (const Minisat::OutOfMemoryException&) {
        endOutOfMemory();
    } catch (const std::bad_alloc&) {
        endOutOfMemory();
    }
}

void runPortfolio(ModelGenerator& engine) {
    Portfolio portfolio(engine);
    const int status = portfolio.run();
    // The output is complete: the process ends without tearing the engine down.
    std::exit(status);
}

}  // namespace vesk
