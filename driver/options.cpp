#include "driver/options.h"

#include "driver/ExitCodes.h"

#include <getopt.h>

#include <cstdlib>
#include <iostream>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

namespace vesk {

Options options;

const char* const VERSION_LINE = "vesk 1.0";

namespace {

// Codes of the options that have no short form.
enum : int {
    OPT_TRACE_STD = 123,
    OPT_TRACE_PARSER = 124,
    OPT_TRACE_MC = 125,
    OPT_STDIN = 126,
    OPT_TRACE_MG = 127,
    OPT_TRACE_US = 129,
    OPT_POLARITY = 130,
    OPT_DET = 131,
    OPT_WF = 132,
    OPT_SILENT = 133,
    OPT_COMPETITION_OUTPUT = 134,
    OPT_PARTIAL_MC_OFF = 135,
    OPT_MAX_LEARNED_SIZE = 136,
    OPT_SUBSUMPTION = 137,
    OPT_NO_SUBSUMPTION = 138,
    OPT_NEG_FILTER = 139,
    OPT_FILTER = 140,
    OPT_STATS = 141,
    OPT_STATS_EXIT = 142,
    OPT_DELETE = 143,
    OPT_SIMPLIFY_PROGRAM = 144,
    OPT_NO_HEURISTIC_AGGREGATES = 145,
    OPT_HEURISTIC_FIRSTUNDEFINED = 146,
    OPT_HEURISTIC_BERKMINTWO = 147,
    OPT_HEURISTIC_BERKMINTWOLIGHT = 148,
    OPT_HEURISTIC_BERKMIN = 149,
    OPT_HEURISTIC_BERKMINMOMS = 150,
    OPT_HEURISTIC_LOOKAHEAD = 151,
    OPT_HEURISTIC_LOOKAHEAD_BERKMIN = 152,
    OPT_HEURISTIC_PRELOOKAHEAD = 153,
    OPT_HEURISTIC_PRELOOKAHEADLIGHT = 154,
    OPT_PRINTPROGRAM = 155,
    OPT_GEOMETRIC_RESTARTS = 156,
    OPT_RESTARTS = 157,
    OPT_HEURISTIC_RANDOM = 158,
    OPT_HEURISTIC_MIXED = 159,
    OPT_HEURISTIC_MIXEDPRELOOKAHEAD = 160,
    OPT_HEURISTIC_MIXEDRESTARTLOOKAHEAD = 161,
    OPT_HEURISTIC_BERKMINBALANCEDMO = 162,
    OPT_GRINGO = 163,
    OPT_HEURISTIC_BERKMINRANDOM = 164,
    OPT_HEURISTIC_BERKMINLIMITEDACTIVITY = 165,
    OPT_THIRD_COMPETITION_OUTPUT = 166,
    OPT_VERSION = 200,
    OPT_TIME_LIMIT = 201,
};

const struct option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"trace-parser", required_argument, nullptr, OPT_TRACE_PARSER},
    {"trace-std", required_argument, nullptr, OPT_TRACE_STD},
    {"trace-mg", required_argument, nullptr, OPT_TRACE_MG},
    {"trace-mc", required_argument, nullptr, OPT_TRACE_MC},
    {"trace-us", required_argument, nullptr, OPT_TRACE_US},
    {"stdin", no_argument, nullptr, OPT_STDIN},
    {"det", no_argument, nullptr, OPT_DET},
    {"wf", no_argument, nullptr, OPT_WF},
    {"polarity", required_argument, nullptr, OPT_POLARITY},
    {"silent", no_argument, nullptr, OPT_SILENT},
    {"stats", optional_argument, nullptr, OPT_STATS},
    {"stats-exit", optional_argument, nullptr, OPT_STATS_EXIT},
    {"delete", required_argument, nullptr, OPT_DELETE},
    {"heuristic-lookahead", no_argument, nullptr, OPT_HEURISTIC_LOOKAHEAD},
    {"heuristic-lookahead-berkmin", no_argument, nullptr, OPT_HEURISTIC_LOOKAHEAD_BERKMIN},
    {"heuristic-berkmin", optional_argument, nullptr, OPT_HEURISTIC_BERKMIN},
    {"heuristic-berkmintwo", optional_argument, nullptr, OPT_HEURISTIC_BERKMINTWO},
    {"heuristic-berkmintwolight", optional_argument, nullptr, OPT_HEURISTIC_BERKMINTWOLIGHT},
    {"heuristic-berkminmoms", optional_argument, nullptr, OPT_HEURISTIC_BERKMINMOMS},
    {"heuristic-berkminbalancedmo", optional_argument, nullptr, OPT_HEURISTIC_BERKMINBALANCEDMO},
    {"heuristic-firstundefined", no_argument, nullptr, OPT_HEURISTIC_FIRSTUNDEFINED},
    {"heuristic-random", optional_argument, nullptr, OPT_HEURISTIC_RANDOM},
    {"heuristic-prelookahead", optional_argument, nullptr, OPT_HEURISTIC_PRELOOKAHEAD},
    {"heuristic-prelookaheadlight", optional_argument, nullptr, OPT_HEURISTIC_PRELOOKAHEADLIGHT},
    {"heuristic-mixed", no_argument, nullptr, OPT_HEURISTIC_MIXED},
    {"heuristic-mixedprelookahead", no_argument, nullptr, OPT_HEURISTIC_MIXEDPRELOOKAHEAD},
    {"heuristic-mixedrestartlookahead", optional_argument, nullptr, OPT_HEURISTIC_MIXEDRESTARTLOOKAHEAD},
    {"heuristic-berkminrandom", optional_argument, nullptr, OPT_HEURISTIC_BERKMINRANDOM},
    {"heuristic-berkminlimitedactivity", optional_argument, nullptr, OPT_HEURISTIC_BERKMINLIMITEDACTIVITY},
    {"printprogram", no_argument, nullptr, OPT_PRINTPROGRAM},
    {"neg-filter", required_argument, nullptr, OPT_NEG_FILTER},
    {"filter", required_argument, nullptr, OPT_FILTER},
    {"partial-mc-off", no_argument, nullptr, OPT_PARTIAL_MC_OFF},
    {"max-learnedconstraints-size", required_argument, nullptr, OPT_MAX_LEARNED_SIZE},
    {"competition-output", no_argument, nullptr, OPT_COMPETITION_OUTPUT},
    {"third-competition-output", no_argument, nullptr, OPT_THIRD_COMPETITION_OUTPUT},
    {"subsumption", no_argument, nullptr, OPT_SUBSUMPTION},
    {"no-subsumption", no_argument, nullptr, OPT_NO_SUBSUMPTION},
    {"restarts", required_argument, nullptr, OPT_RESTARTS},
    {"geometric-restarts", optional_argument, nullptr, OPT_GEOMETRIC_RESTARTS},
    {"no-heuristic-aggregates", no_argument, nullptr, OPT_NO_HEURISTIC_AGGREGATES},
    {"gringo", no_argument, nullptr, OPT_GRINGO},
    {"simplify-program", no_argument, nullptr, OPT_SIMPLIFY_PROGRAM},
    {"version", no_argument, nullptr, OPT_VERSION},
    {"time-limit", required_argument, nullptr, OPT_TIME_LIMIT},
    {nullptr, 0, nullptr, 0},
};

int toInt(const char* text) {
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

void addToFilter(std::unordered_set<std::string>& filter, const char* list) {
    std::vector<std::string> pieces;
    std::string text(list);
    boost::split(pieces, text, boost::is_any_of(","));
    for (std::string& piece : pieces)
        filter.insert(std::move(piece));
}

void reportBadOption() {
    std::cerr << "error" << std::endl;
}

// A whole, non-negative number of seconds; anything else is refused.
bool readSeconds(const char* text, unsigned int& seconds) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 100000000L)
        return false;
    seconds = static_cast<unsigned int>(value);
    return true;
}

}  // namespace

Options::Options() : negativeFilter(10), positiveFilter(10) {
    setDefaults();
    modelSeparator.clear();
}

void Options::setDefaults() {
    polarity = 0;
    numberOfModels = -1;
    silent = false;
    wellFounded = false;
    deterministic = false;
    printStatistics = false;
    printStatisticsAndExit = false;
    heuristic = 0;
    deletionPolicy = 0;
    printProgram = false;
    statisticsLevel = -1;
    partialModelCheckingOff = false;
    competitionOutput = false;
    thirdCompetitionOutput = false;
    maxLearnedConstraintSize = -1;
    lookaheadIterations = -1;
    subsumption = false;
    restartConflicts = 32;
    randomSeed = 37;
    momsSeed = 1231023;
    lookaheadRestarts = 40;
    aggregatesHeuristic = false;
    geometricRestarts = false;
    modelSeparator = "\n";
    gringoInput = false;
    simplifyProgram = false;
    berkminParameter = -1;
    timeLimit = 0;
}

void Options::parse(int argc, char* const* argv) {
    setDefaults();
    optind = 0;  // full rescan, also when parse runs more than once in a process
    int code;
    while ((code = getopt_long(argc, argv, "hn:01", longOptions, nullptr)) != -1) {
        switch (code) {
            case 'h':
                Help::printHelp();
                std::exit(0);
            case 'n':
                numberOfModels = toInt(optarg);
                if (numberOfModels == 0)
                    numberOfModels = -1;
                break;
            case OPT_TRACE_PARSER:
            case OPT_TRACE_STD:
            case OPT_TRACE_MG:
            case OPT_TRACE_MC:
            case OPT_TRACE_US:
                break;
            case OPT_STDIN:
                inputFiles.push_back("--");
                break;
            case OPT_DET:
                deterministic = true;
                break;
            case OPT_WF:
                wellFounded = true;
                break;
            case OPT_POLARITY:
                polarity = toInt(optarg);
                break;
            case OPT_SILENT:
                silent = true;
                modelSeparator = "";
                break;
            case OPT_STATS:
                printStatistics = true;
                if (optarg)
                    statisticsLevel = toInt(optarg);
                break;
            case OPT_STATS_EXIT:
                printStatisticsAndExit = true;
                if (optarg)
                    statisticsLevel = toInt(optarg);
                break;
            case OPT_DELETE:
                deletionPolicy = toInt(optarg);
                if (deletionPolicy != 1 && deletionPolicy != 2 && deletionPolicy != 3)
                    deletionPolicy = 0;
                break;
            case OPT_HEURISTIC_LOOKAHEAD:
                heuristic = 2;
                break;
            case OPT_HEURISTIC_LOOKAHEAD_BERKMIN:
                heuristic = 3;
                break;
            case OPT_HEURISTIC_BERKMIN:
                if (optarg)
                    berkminParameter = toInt(optarg);
                heuristic = 0;
                break;
            case OPT_HEURISTIC_BERKMINTWO:
                if (optarg)
                    berkminParameter = toInt(optarg);
                heuristic = 6;
                break;
            case OPT_HEURISTIC_BERKMINTWOLIGHT:
                if (optarg)
                    berkminParameter = toInt(optarg);
                heuristic = 5;
                break;
            case OPT_HEURISTIC_BERKMINMOMS:
                heuristic = 4;
                if (optarg)
                    momsSeed = toInt(optarg);
                break;
            case OPT_HEURISTIC_BERKMINBALANCEDMO:
                heuristic = 13;
                break;
            case OPT_HEURISTIC_FIRSTUNDEFINED:
                heuristic = 1;
                break;
            case OPT_HEURISTIC_RANDOM:
                heuristic = 7;
                if (optarg)
                    randomSeed = toInt(optarg);
                break;
            case OPT_HEURISTIC_PRELOOKAHEAD:
                heuristic = 8;
                if (optarg)
                    lookaheadIterations = toInt(optarg);
                break;
            case OPT_HEURISTIC_PRELOOKAHEADLIGHT:
                heuristic = 9;
                if (optarg)
                    lookaheadIterations = toInt(optarg);
                break;
            case OPT_HEURISTIC_MIXED:
                heuristic = 10;
                break;
            case OPT_HEURISTIC_MIXEDPRELOOKAHEAD:
                heuristic = 11;
                break;
            case OPT_HEURISTIC_MIXEDRESTARTLOOKAHEAD:
                heuristic = 12;
                if (optarg)
                    lookaheadRestarts = toInt(optarg);
                break;
            case OPT_HEURISTIC_BERKMINRANDOM:
                if (optarg)
                    berkminParameter = toInt(optarg);
                heuristic = 14;
                break;
            case OPT_HEURISTIC_BERKMINLIMITEDACTIVITY:
                if (optarg)
                    berkminParameter = toInt(optarg);
                heuristic = 15;
                break;
            case OPT_PRINTPROGRAM:
                printProgram = true;
                break;
            case OPT_NEG_FILTER:
                addToFilter(negativeFilter, optarg);
                break;
            case OPT_FILTER:
                addToFilter(positiveFilter, optarg);
                break;
            case OPT_PARTIAL_MC_OFF:
                partialModelCheckingOff = true;
                break;
            case OPT_MAX_LEARNED_SIZE:
                maxLearnedConstraintSize = toInt(optarg);
                if (maxLearnedConstraintSize <= 31)
                    maxLearnedConstraintSize = 32;
                break;
            case OPT_COMPETITION_OUTPUT:
                competitionOutput = true;
                silent = true;
                modelSeparator = "";
                numberOfModels = 1;
                break;
            case OPT_THIRD_COMPETITION_OUTPUT:
                thirdCompetitionOutput = true;
                silent = true;
                modelSeparator = "";
                numberOfModels = 1;
                break;
            case OPT_SUBSUMPTION:
                subsumption = true;
                break;
            case OPT_NO_SUBSUMPTION:
                subsumption = false;
                break;
            case OPT_RESTARTS:
                restartConflicts = static_cast<unsigned int>(toInt(optarg));
                if (restartConflicts <= 31)
                    restartConflicts = 32;
                break;
            case OPT_GEOMETRIC_RESTARTS:
                geometricRestarts = true;
                if (optarg)
                    restartConflicts = static_cast<unsigned int>(toInt(optarg));
                if (restartConflicts <= 99)
                    restartConflicts = 100;
                break;
            case OPT_NO_HEURISTIC_AGGREGATES:
                aggregatesHeuristic = false;
                break;
            case OPT_GRINGO:
                gringoInput = true;
                break;
            case OPT_SIMPLIFY_PROGRAM:
                simplifyProgram = true;
                break;
            case OPT_VERSION:
                std::cout << VERSION_LINE << std::endl;
                std::exit(0);
            case OPT_TIME_LIMIT:
                if (!readSeconds(optarg, timeLimit))
                    reportBadOption();
                break;
            default:
                reportBadOption();
                break;
        }
    }
    for (int i = optind; i < argc; ++i)
        inputFiles.push_back(argv[i]);
}

}  // namespace vesk

namespace {

const char* const mainLines[] = {
        "--det                                  - Compute the deterministic consequences and exit.",
        "--wf                                   - Compute the well-founded model and exit.",
        "--gringo                               - Read gringo numeric format.",
};

struct HelpSection {
    const char* title;
    std::vector<const char*> lines;
};

const HelpSection sections[] = {
    {"Learning options                       ",
     {
         "--max-learnedconstraints-size=<N>      - Drop learned constraints with more than N literals.",
         "--restarts=<N>                         - Luby et al. sequence using N as number of conflicts.",
         "--geometric-restarts=<N>               - Geometric restarts.",
         "--delete=<N>                           - Delete learned constraints policy: default(delete after learning), 1(delete after a model is found), 2(no delete), 3(restart based).",
     }},
    {"Model Checker options                  ",
     {
         "--polarity=<N>                         - Minisat polarity mode: default(false), 1(true), 2(random).",
         "--partial-mc-off                       - Disable partial model checking.",
     }},
    {"Output options                         ",
     {
         "--printprogram                         - Print the input program and exit.",
         "--neg-filter=<pred1,...,predN>         - Do not print predicates pred1,...,predN.",
         "--filter=<pred1,...,predN>             - Print predicates pred1,...,predN.",
         "--silent                               - Print nothing.",
         "--competition-output                   - Print models according to the fourth competition output.",
         "--third-competition-output             - Print models according to the third competition output.",
     }},
    {"Heuristics options                     ",
     {
         "--heuristic-berkmin                    - Berkmin-like with look ahead.",
         "--heuristic-berkmintwo                 - Berkmin with two function.",
         "--heuristic-berkmintwolight            - Berkmin-like with a light version of two function.",
         "--heuristic-firstundefined             - Berkmin-like with first undefined heuristic.",
         "--heuristic-random=<N>                 - Use random heuristic. Optional N is the seed.",
         "--heuristic-prelookahead=<N>           - Use prelookahead for N iterations.",
         "--heuristic-prelookaheadlight=<N>      - Use a light version of prelookahead for N iterations.",
         "--heuristic-mixed                      - Use a mixed heuristic.",
         "--heuristic-mixedprelookahead          - Use a mixed heuristic with initial prelookahead step.",
         "--heuristic-mixedrestartlookahead=<N>  - Use a mixed heuristic with a lookahead after N restarts.",
         "--heuristic-berkminrandom              - Berkmin-like with random choice instead of maximum activity.",
         "--heuristic-berkminlimitedactivity     - Berkmin-like with limited number of choices with maximum activity.",
         "--no-heuristic-aggregates              - Disable the heuristic for the aggregates.",
     }},
};

}  // namespace

void Help::printHelp() {
    std::cout << vesk::BANNER << "\n" << std::endl;
    for (const char* line : mainLines)
        std::cout << line << std::endl;
    for (const HelpSection& section : sections) {
        std::cout << "\n---------------------------\n" << std::endl;
        std::cout << section.title << "\n" << std::endl;
        for (const char* line : section.lines)
            std::cout << line << std::endl;
    }
}
