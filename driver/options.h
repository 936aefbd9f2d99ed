#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace vesk {

// --enum-mode: how the answer sets after the first are found, or which consequences.
enum class EnumMode { Auto, Backtrack, Record, Brave, Cautious };
// --opt-mode: what weak constraints do.
enum class OptMode { Opt, OptN, Enum, Ignore };
// --project: off, or onto the shown atoms / the projection statements / either (auto).
enum class ProjectMode { Off, Auto, Show, Project };

// The command-line configuration; filled once by parse, read everywhere else.
class Options {
public:
    Options();

    // Fills the record from the command line; ends the process for -h, --help and --version, and
    // with EXIT_FATAL for a bad option (commandLineError).
    void parse(int argc, char* const* argv);

    int polarity;
    int numberOfModels;
    bool silent;
    bool wellFounded;
    bool deterministic;
    bool printStatistics;
    bool printStatisticsAndExit;
    int heuristic;
    // 0 delete after learning, 1 after each propagation, 2 never (beyond 500000), 3 on a
    // growing limit, DELETE_BY_QUALITY keep the best by quality and activity; DELETE_DEFAULT
    // (no --delete): DELETE_BY_QUALITY under the VSIDS heuristic, 0 under the others.
    int deletionPolicy;
    bool printProgram;
    int statisticsLevel;
    std::vector<const char*> inputFiles;
    std::unordered_set<std::string> negativeFilter;
    std::unordered_set<std::string> positiveFilter;
    bool partialModelCheckingOff;
    bool competitionOutput;
    bool thirdCompetitionOutput;
    int maxLearnedConstraintSize;
    int lookaheadIterations;
    bool subsumption;
    unsigned int restartConflicts;
    int randomSeed;
    int momsSeed;
    int lookaheadRestarts;
    bool aggregatesHeuristic;
    bool geometricRestarts;
    std::string modelSeparator;
    bool gringoInput;
    bool simplifyProgram;
    int berkminParameter;

    EnumMode enumMode;
    OptMode optMode;
    ProjectMode projectMode;

    // Seconds of wall-clock time before the search is interrupted (fractions allowed); 0 means no limit.
    double timeLimit;

    // --proof=FILE: where the proof of the verdict is written; empty: no proof.
    std::string proofFile;
    // --outf: 0 text, 1 competition text (as --competition-output), 2 one JSON document.
    int outputFormat;
    // Exit statuses 10/20/30/11/1 of the competition standard (--exit-code=standard, --outf=2).
    bool standardExitCodes;
    // A progress line on standard error about every second of the search (--verbose).
    bool verbose;
    // -t N / --parallel=N: searches of the portfolio run at once (1: a single search).
    unsigned int parallelSearches;

private:
    void setDefaults();
};

extern Options options;

// A bad command line is fatal. These functions are the one way to refuse an option, in parse and
// in code that checks an option's value later: each writes "vesk: " and a message that names the
// option and what it expects on standard error, solves nothing, and ends the process with
// EXIT_FATAL.
[[noreturn]] void commandLineError(const std::string& message);

// The argument TEXT given to OPTION (e.g. "--time-limit" or "-n") is not what the option takes;
// EXPECTED says what it takes ("a whole number from 0 to 3").
[[noreturn]] void badOptionArgument(const std::string& option, const std::string& text, const std::string& expected);

// TEXT, the argument of OPTION, as a whole decimal number from min to max; anything else (no
// digits, trailing text, a number out of range or too large to fit) is a bad argument.
long long integerArgument(const std::string& option, const char* text, long long min, long long max);

// The position of TEXT, the argument of OPTION, among WORDS; any other text is a bad argument.
std::size_t keywordArgument(const std::string& option, const char* text, const std::vector<std::string>& words);

const int DELETE_BY_QUALITY = 4;
const int DELETE_DEFAULT = -1;
// No heuristic option: BerkminHeuristicWeakConstraints for programs with weak constraints,
// the VSIDS heuristic (code 16) for the others.
const int HEURISTIC_DEFAULT = 17;

// Version line printed by --version.
extern const char* const VERSION_LINE;

}  // namespace vesk

class Help {
public:
    static void printHelp();
};
