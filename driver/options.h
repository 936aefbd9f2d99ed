#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/HeuristicId.h"
#include "engine/Settings.h"
#include "heuristics/HeuristicSettings.h"

namespace vesk {

// The command-line configuration: the settings records of the search and of the heuristics,
// which the driver hands to the parts it builds, and what only the driver uses itself. Filled
// once by parse from the options table (driver/options.cpp); a record built by hand has the
// defaults (with an empty model separator).
class Options : public SearchSettings, public HeuristicSettings {
public:
    // Fills the record from the command line; ends the process for -h, --help and --version, and
    // with EXIT_FATAL for a bad option (commandLineError).
    void parse(int argc, char* const* argv);

    // Polarity of the model checker's SAT solver: 0 false, 1 true, 2 random.
    int polarity = 0;
    // No banner and no separators.
    bool silent = false;
    // --stats: the statistics report at the end of the run.
    bool printStatistics = false;
    // The operands of the command line: the input files ("--" is standard input).
    std::vector<const char*> inputFiles;
    // The fourth and the third competition's output.
    bool competitionOutput = false;
    bool thirdCompetitionOutput = false;
    // Printed after each answer set; parse sets "\n", a record built by hand prints none.
    std::string modelSeparator;
    // --outf: 0 text, 1 competition text (as --competition-output), 2 one JSON document.
    int outputFormat = 0;
    // Exit statuses 10/20/30/11/1 of the competition standard (--exit-code=standard, --outf=2).
    bool standardExitCodes = false;
    // --wf and --det: the well-founded model or the deterministic consequences, then stop.
    bool wellFounded = false;
    bool deterministic = false;
    // --stats-exit: the statistics of the program as read, then stop.
    bool printStatisticsAndExit = false;
    // The heuristic code of the heuristic options (HEURISTIC_DEFAULT: none given).
    int heuristic = HEURISTIC_DEFAULT;
    // --stats=N, --stats-exit=N: 1 or 2; -1 not given.
    int statisticsLevel = -1;
    // --neg-filter and --filter: the predicates not printed / the only ones printed.
    std::unordered_set<std::string> negativeFilter = std::unordered_set<std::string>(10);
    std::unordered_set<std::string> positiveFilter = std::unordered_set<std::string>(10);
    // Accepted and kept, read by nothing.
    int maxLearnedConstraintSize = -1;
    bool subsumption = false;
    // The heuristic for aggregates (--no-heuristic-aggregates turns it off; off by default).
    bool aggregatesHeuristic = false;
    // --gringo: the input is gringo's numeric format.
    bool gringoInput = false;
    // Seconds of wall-clock time before the search is interrupted (fractions allowed); 0 means no limit.
    double timeLimit = 0;
    // --proof=FILE: where the proof of the verdict is written; empty: no proof.
    std::string proofFile;
    // -t N / --parallel=N: searches of the portfolio run at once (1: a single search).
    unsigned int parallelSearches = 1;
};

extern Options options;

// A bad command line is fatal. These functions are the one way to refuse an option, in parse and
// in code that checks an option's value later: each writes "vesk: " and a message that names the
// option and what it expects on standard error, solves nothing, and ends the process with
// EXIT_FATAL (through fatalError).
[[noreturn]] void commandLineError(const std::string& message);

// The argument TEXT given to OPTION (e.g. "--time-limit" or "-n") is not what the option takes;
// EXPECTED says what it takes ("a whole number from 0 to 3").
[[noreturn]] void badOptionArgument(const std::string& option, const std::string& text, const std::string& expected);

// TEXT, the argument of OPTION, as a whole decimal number from min to max; anything else (no
// digits, trailing text, a number out of range or too large to fit) is a bad argument.
long long integerArgument(const std::string& option, const char* text, long long min, long long max);

// The position of TEXT, the argument of OPTION, among WORDS; any other text is a bad argument.
std::size_t keywordArgument(const std::string& option, const char* text, const std::vector<std::string>& words);

}  // namespace vesk

class Help {
public:
    static void printHelp();
};
