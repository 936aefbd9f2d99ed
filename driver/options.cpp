#include "driver/options.h"

#include "driver/ExitCodes.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    OPT_ENUM_MODE = 202,
    OPT_OPT_MODE = 203,
    OPT_PROJECT = 204,
    OPT_PROOF = 205,
    OPT_HEURISTIC_VSIDS = 206,
    OPT_OUTPUT_FORMAT = 209,
    OPT_EXIT_CODE = 210,
    OPT_VERBOSE = 211,
    OPT_PARALLEL = 't',
    OPT_PARALLEL_MODE = 220,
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
    {"heuristic-vsids", no_argument, nullptr, OPT_HEURISTIC_VSIDS},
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
    {"enum-mode", required_argument, nullptr, OPT_ENUM_MODE},
    {"opt-mode", required_argument, nullptr, OPT_OPT_MODE},
    {"project", optional_argument, nullptr, OPT_PROJECT},
    {"proof", required_argument, nullptr, OPT_PROOF},
    {"outf", required_argument, nullptr, OPT_OUTPUT_FORMAT},
    {"exit-code", required_argument, nullptr, OPT_EXIT_CODE},
    {"verbose", no_argument, nullptr, OPT_VERBOSE},
    {"parallel", required_argument, nullptr, OPT_PARALLEL},
    {"parallel-mode", required_argument, nullptr, OPT_PARALLEL_MODE},
    {nullptr, 0, nullptr, 0},
};

// Limits of the numeric arguments.
constexpr long long INT_LIMIT = 2147483647LL;           // fits an int
constexpr long long UNSIGNED_LIMIT = 4294967295LL;      // fits an unsigned int
constexpr double MAX_SECONDS = 100000000.0;              // a little over three years

int intArgument(const std::string& option, const char* text, long long min, long long max) {
    return static_cast<int>(integerArgument(option, text, min, max));
}

// A number of seconds: digits with an optional fraction ("10", "1.5", ".25"), from 0 to MAX_SECONDS.
double secondsArgument(const std::string& option, const char* text) {
    const char* p = text;
    std::size_t digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
    }
    double seconds = digits > 0 && *p == '\0' ? std::strtod(text, nullptr) : -1.0;
    if (seconds < 0.0 || seconds > MAX_SECONDS)
        badOptionArgument(option, text, "a number of seconds from 0 to 100000000, such as 10 or 1.5 (0: no limit)");
    return seconds;
}

// Each comma-separated piece is a predicate: "p" (every arity) or "p/N" (arity N), stored as
// written but with the arity in its plain decimal form ("p/01" is "p/1").
void addToFilter(const std::string& option, std::unordered_set<std::string>& filter, const char* list) {
    std::vector<std::string> pieces;
    std::string text(list);
    boost::split(pieces, text, boost::is_any_of(","));
    for (std::string& piece : pieces) {
        const std::size_t slash = piece.rfind('/');
        if (slash != std::string::npos) {
            const std::string arity = piece.substr(slash + 1);
            const bool digits = !arity.empty() && arity.size() <= 9 &&
                                arity.find_first_not_of("0123456789") == std::string::npos;
            if (slash == 0 || !digits)
                badOptionArgument(option, piece, "predicates written NAME or NAME/ARITY, separated by commas");
            piece = piece.substr(0, slash + 1) + std::to_string(std::stoul(arity));
        }
        filter.insert(std::move(piece));
    }
}

// The option that getopt_long refused: the element of the command line that holds it, up to any
// '=' for a long option, or the short option's letter.
std::string refusedOption(int argc, char* const* argv) {
    const char* element = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    if (std::strncmp(element, "--", 2) == 0) {
        const char* equals = std::strchr(element, '=');
        return equals ? std::string(element, equals) : std::string(element);
    }
    return std::string("-") + static_cast<char>(optopt);
}

// The long options that begin with NAME (without its dashes), when there is more than one.
std::string candidates(const std::string& name) {
    std::string list;
    int count = 0;
    for (const struct option* o = longOptions; o->name != nullptr; ++o) {
        if (std::strncmp(o->name, name.c_str(), name.size()) != 0) continue;
        list += (count++ ? ", --" : "--") + std::string(o->name);
    }
    return count > 1 ? list : std::string();
}

const char* const UNKNOWN = "'; 'vesk -h' and the manual page list the options";

// Refuses what getopt_long returned as CODE: '?' or ':', or an accepted letter without meaning
// (written as OPTION).
[[noreturn]] void refuse(int code, const std::string& written, int argc, char* const* argv) {
    if (code != '?' && code != ':')
        commandLineError("unknown option '" + written + UNKNOWN);
    const std::string option = refusedOption(argc, argv);
    if (code == ':')
        commandLineError("option '" + option + "' needs an argument");
    const char* element = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    if (optopt != 0 && std::strncmp(element, "--", 2) == 0 && std::strchr(element, '='))
        commandLineError("option '" + option + "' takes no argument");
    if (option.size() > 2 && option[1] == '-') {
        const std::string names = candidates(option.substr(2));
        if (!names.empty())
            commandLineError("ambiguous option '" + option + "': it begins " + names);
    }
    commandLineError("unknown option '" + option + UNKNOWN);
}

// The most searches -t N runs at once.
const long long MAX_PARALLEL_SEARCHES = 64;

}  // namespace

void commandLineError(const std::string& message) {
    std::cout.flush();
    std::cerr << "vesk: " << message << std::endl;
    std::exit(EXIT_FATAL);
}

void badOptionArgument(const std::string& option, const std::string& text, const std::string& expected) {
    commandLineError("bad argument '" + text + "' of option '" + option + "': expected " + expected);
}

long long integerArgument(const std::string& option, const char* text, long long min, long long max) {
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    bool wellFormed = std::isdigit(static_cast<unsigned char>(*p));
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    errno = 0;
    long long value = wellFormed && *p == '\0' ? std::strtoll(text, nullptr, 10) : 0;
    if (!wellFormed || *p != '\0' || errno == ERANGE || value < min || value > max)
        badOptionArgument(option, text,
                          "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return value;
}

std::size_t keywordArgument(const std::string& option, const char* text, const std::vector<std::string>& words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == text) return i;
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    badOptionArgument(option, text, list);
}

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
    heuristic = HEURISTIC_DEFAULT;
    deletionPolicy = DELETE_DEFAULT;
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
    proofFile.clear();
    enumMode = EnumMode::Auto;
    optMode = OptMode::Opt;
    projectMode = ProjectMode::Off;
    outputFormat = 0;
    standardExitCodes = false;
    verbose = false;
    parallelSearches = 1;
}

void Options::parse(int argc, char* const* argv) {
    setDefaults();
    optind = 0;  // full rescan, also when parse runs more than once in a process
    opterr = 0;  // refused options get our own message (refuse)
    bool modelsGiven = false;  // -n on the command line
    int exitCodeChoice = -1;  // --exit-code: 0 default, 1 standard, -1 not given
    int code;
    int index = -1;
    // The leading ':' makes a missing argument come back as ':', not as an unknown option '?'.
    while ((code = getopt_long(argc, argv, ":hn:01t:", longOptions, &index)) != -1) {
        // The option as written by the user, for messages.
        const std::string option = index >= 0 ? std::string("--") + longOptions[index].name
                                              : std::string("-") + static_cast<char>(code);
        index = -1;
        switch (code) {
            case 'h':
                Help::printHelp();
                std::exit(0);
            case 'n':
                modelsGiven = true;
                numberOfModels = intArgument(option, optarg, 0, INT_LIMIT);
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
                polarity = intArgument(option, optarg, 0, 2);
                break;
            case OPT_SILENT:
                silent = true;
                modelSeparator = "";
                break;
            case OPT_STATS:
                printStatistics = true;
                if (optarg)
                    statisticsLevel = intArgument(option, optarg, 1, 2);
                break;
            case OPT_STATS_EXIT:
                printStatisticsAndExit = true;
                if (optarg)
                    statisticsLevel = intArgument(option, optarg, 1, 2);
                break;
            case OPT_DELETE:
                deletionPolicy = intArgument(option, optarg, 0, DELETE_BY_QUALITY);
                break;
            case OPT_HEURISTIC_LOOKAHEAD:
                heuristic = 2;
                break;
            case OPT_HEURISTIC_LOOKAHEAD_BERKMIN:
                heuristic = 3;
                break;
            case OPT_HEURISTIC_BERKMIN:
                if (optarg)
                    berkminParameter = intArgument(option, optarg, 0, INT_LIMIT);
                heuristic = 0;
                break;
            case OPT_HEURISTIC_BERKMINTWO:
                if (optarg)
                    berkminParameter = intArgument(option, optarg, 0, INT_LIMIT);
                heuristic = 6;
                break;
            case OPT_HEURISTIC_BERKMINTWOLIGHT:
                if (optarg)
                    berkminParameter = intArgument(option, optarg, 0, INT_LIMIT);
                heuristic = 5;
                break;
            case OPT_HEURISTIC_BERKMINMOMS:
                heuristic = 4;
                if (optarg)
                    momsSeed = intArgument(option, optarg, 0, INT_LIMIT);
                break;
            case OPT_HEURISTIC_BERKMINBALANCEDMO:
                heuristic = 13;
                if (optarg)
                    intArgument(option, optarg, 0, INT_LIMIT);  // checked, then ignored
                break;
            case OPT_HEURISTIC_FIRSTUNDEFINED:
                heuristic = 1;
                break;
            case OPT_HEURISTIC_RANDOM:
                heuristic = 7;
                if (optarg)
                    randomSeed = intArgument(option, optarg, 0, INT_LIMIT);
                break;
            case OPT_HEURISTIC_PRELOOKAHEAD:
                heuristic = 8;
                if (optarg)
                    lookaheadIterations = intArgument(option, optarg, 0, INT_LIMIT);
                break;
            case OPT_HEURISTIC_PRELOOKAHEADLIGHT:
                heuristic = 9;
                if (optarg)
                    lookaheadIterations = intArgument(option, optarg, 0, INT_LIMIT);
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
                    lookaheadRestarts = intArgument(option, optarg, 0, INT_LIMIT);
                break;
            case OPT_HEURISTIC_BERKMINRANDOM:
                if (optarg)
                    berkminParameter = intArgument(option, optarg, 0, INT_LIMIT);
                heuristic = 14;
                break;
            case OPT_HEURISTIC_BERKMINLIMITEDACTIVITY:
                if (optarg)
                    berkminParameter = intArgument(option, optarg, 0, INT_LIMIT);
                heuristic = 15;
                break;
            case OPT_HEURISTIC_VSIDS:
                heuristic = 16;
                break;
            case OPT_PRINTPROGRAM:
                printProgram = true;
                break;
            case OPT_NEG_FILTER:
                addToFilter(option, negativeFilter, optarg);
                break;
            case OPT_FILTER:
                addToFilter(option, positiveFilter, optarg);
                break;
            case OPT_PARTIAL_MC_OFF:
                partialModelCheckingOff = true;
                break;
            case OPT_MAX_LEARNED_SIZE:
                maxLearnedConstraintSize = intArgument(option, optarg, 0, INT_LIMIT);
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
                restartConflicts = static_cast<unsigned int>(integerArgument(option, optarg, 0, UNSIGNED_LIMIT));
                if (restartConflicts <= 31)
                    restartConflicts = 32;
                break;
            case OPT_GEOMETRIC_RESTARTS:
                geometricRestarts = true;
                if (optarg)
                    restartConflicts = static_cast<unsigned int>(integerArgument(option, optarg, 0, UNSIGNED_LIMIT));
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
                timeLimit = secondsArgument(option, optarg);
                break;
            case OPT_PROOF:
                if (optarg == nullptr || *optarg == '\0') badOptionArgument(option, "", "the name of a file to write");
                proofFile = optarg;
                break;
            case OPT_ENUM_MODE: {
                static const EnumMode modes[] = {EnumMode::Auto, EnumMode::Backtrack, EnumMode::Record,
                                                 EnumMode::Brave, EnumMode::Cautious};
                enumMode = modes[keywordArgument(option, optarg, {"auto", "bt", "record", "brave", "cautious"})];
                break;
            }
            case OPT_OPT_MODE: {
                static const OptMode modes[] = {OptMode::Opt, OptMode::OptN, OptMode::Enum, OptMode::Ignore};
                optMode = modes[keywordArgument(option, optarg, {"opt", "optN", "enum", "ignore"})];
                break;
            }
            case OPT_PROJECT: {
                static const ProjectMode modes[] = {ProjectMode::Auto, ProjectMode::Show, ProjectMode::Project,
                                                    ProjectMode::Off};
                projectMode = optarg ? modes[keywordArgument(option, optarg, {"auto", "show", "project", "no"})]
                                     : ProjectMode::Auto;
                break;
            }
            case OPT_OUTPUT_FORMAT:
                outputFormat = static_cast<int>(keywordArgument(option, optarg, {"0", "1", "2"}));
                if (outputFormat == 1) {
                    competitionOutput = true;
                    silent = true;
                    modelSeparator = "";
                    numberOfModels = 1;
                }
                break;
            case OPT_EXIT_CODE:
                exitCodeChoice = static_cast<int>(keywordArgument(option, optarg, {"default", "standard"}));
                break;
            case OPT_VERBOSE:
                verbose = true;
                break;
            case OPT_PARALLEL:
                parallelSearches = static_cast<unsigned int>(integerArgument(option, optarg, 1, MAX_PARALLEL_SEARCHES));
                break;
            case OPT_PARALLEL_MODE:
                // The searches compete on the whole program; there is no other mode.
                keywordArgument(option, optarg, {"compete"});
                break;
            default:  // '?', ':', and the letters -0 and -1, which mean nothing
                refuse(code, option, argc, argv);
        }
    }
    // The JSON document exits as the competition standard unless --exit-code says otherwise.
    standardExitCodes = exitCodeChoice >= 0 ? exitCodeChoice == 1 : outputFormat == 2;
    // The JSON document carries everything: no banner, no separators.
    if (outputFormat == 2) {
        silent = true;
        modelSeparator = "";
    }
    for (int i = optind; i < argc; ++i)
        inputFiles.push_back(argv[i]);
    if (enumMode == EnumMode::Brave || enumMode == EnumMode::Cautious) {
        // Consequences are final only once every answer set has been seen: the competition
        // formats' implicit limit of one answer set does not apply; an explicit -n is kept.
        if (!modelsGiven)
            numberOfModels = -1;
        else if (numberOfModels != -1)
            std::cerr << "vesk: warning: -n " << numberOfModels
                      << " with --enum-mode: the last answer printed may not be the consequences" << std::endl;
    }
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
         "--delete=<N>                           - Delete learned constraints policy: default(4 with the default heuristic, else 0), 0(delete after learning), 1(delete after a model is found), 2(no delete), 3(restart based), 4(keep the best by quality and activity).",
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
         "--heuristic-vsids                      - Conflict activity with decaying bumps and saved values.",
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
