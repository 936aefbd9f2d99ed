#include "driver/options.h"

#include "driver/Fatal.h"
#include "model/ExitStatus.h"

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

namespace {

// Limits of the numeric arguments.
constexpr long long INT_LIMIT = 2147483647LL;           // fits an int
constexpr long long UNSIGNED_LIMIT = 4294967295LL;      // fits an unsigned int
constexpr double MAX_SECONDS = 100000000.0;              // a little over three years
// The most searches -t N runs at once.
constexpr long long MAX_PARALLEL_SEARCHES = 64;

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

// One option being applied: the record, the option as the user wrote it (for messages) and its
// argument (nullptr when an optional argument is absent), and what parse decides at the end.
struct Parsing {
    Options& o;
    std::string option;
    const char* text;
    bool modelsGiven;   // -n on the command line
    int exitCodeChoice; // --exit-code: 0 default, 1 standard, -1 not given

    int integer(long long min, long long max) const { return intArgument(option, text, min, max); }
    unsigned int count() const { return static_cast<unsigned int>(integerArgument(option, text, 0, UNSIGNED_LIMIT)); }
    std::size_t keyword(const std::vector<std::string>& words) const { return keywordArgument(option, text, words); }
};

enum class Argument { None, Required, Optional };

// Where an option appears on the help screen: not at all, in the lines under the banner, or in
// one of the titled sections (in this order).
enum class Section { Hidden, Main, Learning, ModelChecker, Output, Heuristics };

const char* const SECTION_TITLES[] = {"", "", "Learning options", "Model Checker options", "Output options",
                                      "Heuristics options"};

// One option of the command line. The table below is the only list of the options: the getopt
// table, the dispatch of parse, the candidates of an ambiguous prefix and the help screen all
// come from it.
struct OptionEntry {
    const char* name;          // long name without dashes; nullptr: short form only
    char letter;               // short form; 0: none
    Argument argument;
    Section section;
    const char* helpArgument;  // written "=<...>" after the name on the help screen; nullptr: none
    const char* help;
    void (*apply)(Parsing&);
};

// A heuristic option: its code, and the setting its optional number goes to (nullptr: the number
// is checked and ignored).
void chooseHeuristic(Parsing& p, int code, int HeuristicSettings::*parameter) {
    if (p.text) {
        const int value = p.integer(0, INT_LIMIT);
        if (parameter) p.o.*parameter = value;
    }
    p.o.heuristic = code;
}

// Output without banner and separators; the competition formats also stop at one answer set.
void beSilent(Options& o) {
    o.silent = true;
    o.modelSeparator = "";
}
void competitionFormat(Options& o) {
    beSilent(o);
    o.numberOfModels = 1;
}

void noOperation(Parsing&) {}

// The order of the table is the order of the candidates of an ambiguous prefix and, within each
// section, of the help screen.
const OptionEntry OPTIONS[] = {
    {"help", 'h', Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing&) { Help::printHelp(); std::exit(EXIT_DONE); }},
    {nullptr, 'n', Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         p.modelsGiven = true;
         p.o.numberOfModels = p.integer(0, INT_LIMIT);
         if (p.o.numberOfModels == 0) p.o.numberOfModels = -1;
     }},
    // Accepted for old command lines; they trace nothing.
    {"trace-parser", 0, Argument::Required, Section::Hidden, nullptr, nullptr, noOperation},
    {"trace-std", 0, Argument::Required, Section::Hidden, nullptr, nullptr, noOperation},
    {"trace-mg", 0, Argument::Required, Section::Hidden, nullptr, nullptr, noOperation},
    {"trace-mc", 0, Argument::Required, Section::Hidden, nullptr, nullptr, noOperation},
    {"trace-us", 0, Argument::Required, Section::Hidden, nullptr, nullptr, noOperation},
    {"stdin", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.o.inputFiles.push_back("--"); }},
    {"det", 0, Argument::None, Section::Main, nullptr, "Compute the deterministic consequences and exit.",
     [](Parsing& p) { p.o.deterministic = true; }},
    {"wf", 0, Argument::None, Section::Main, nullptr, "Compute the well-founded model and exit.",
     [](Parsing& p) { p.o.wellFounded = true; }},
    {"polarity", 0, Argument::Required, Section::ModelChecker, "N",
     "Minisat polarity mode: default(false), 1(true), 2(random).",
     [](Parsing& p) { p.o.polarity = p.integer(0, 2); }},
    {"printprogram", 0, Argument::None, Section::Output, nullptr, "Print the input program and exit.",
     [](Parsing& p) { p.o.printProgram = true; }},
    {"neg-filter", 0, Argument::Required, Section::Output, "pred1,...,predN", "Do not print predicates pred1,...,predN.",
     [](Parsing& p) { addToFilter(p.option, p.o.negativeFilter, p.text); }},
    {"filter", 0, Argument::Required, Section::Output, "pred1,...,predN", "Print predicates pred1,...,predN.",
     [](Parsing& p) { addToFilter(p.option, p.o.positiveFilter, p.text); }},
    {"silent", 0, Argument::None, Section::Output, nullptr, "Print nothing.",
     [](Parsing& p) { beSilent(p.o); }},
    {"stats", 0, Argument::Optional, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         p.o.printStatistics = true;
         if (p.text) p.o.statisticsLevel = p.integer(1, 2);
     }},
    {"stats-exit", 0, Argument::Optional, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         p.o.printStatisticsAndExit = true;
         if (p.text) p.o.statisticsLevel = p.integer(1, 2);
     }},
    {"heuristic-lookahead", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_LOOKAHEAD, nullptr); }},
    {"heuristic-lookahead-berkmin", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_LOOKAHEAD_BERKMIN, nullptr); }},
    {"heuristic-berkmin", 0, Argument::Optional, Section::Heuristics, nullptr, "Berkmin-like with look ahead.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_BERKMIN, &HeuristicSettings::berkminParameter); }},
    {"heuristic-berkmintwo", 0, Argument::Optional, Section::Heuristics, nullptr, "Berkmin with two function.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_BERKMIN_TWO, &HeuristicSettings::berkminParameter); }},
    {"heuristic-berkmintwolight", 0, Argument::Optional, Section::Heuristics, nullptr,
     "Berkmin-like with a light version of two function.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_BERKMIN_TWO_LIGHT, &HeuristicSettings::berkminParameter); }},
    {"heuristic-berkminmoms", 0, Argument::Optional, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_BERKMIN_MOMS, &HeuristicSettings::momsSeed); }},
    {"heuristic-berkminbalancedmo", 0, Argument::Optional, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_BERKMIN_BALANCED_MO, nullptr); }},
    {"heuristic-firstundefined", 0, Argument::None, Section::Heuristics, nullptr,
     "Berkmin-like with first undefined heuristic.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_FIRST_UNDEFINED, nullptr); }},
    {"heuristic-random", 0, Argument::Optional, Section::Heuristics, "N", "Use random heuristic. Optional N is the seed.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_RANDOM, &HeuristicSettings::randomSeed); }},
    {"heuristic-prelookahead", 0, Argument::Optional, Section::Heuristics, "N", "Use prelookahead for N iterations.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_PRELOOKAHEAD, &HeuristicSettings::lookaheadIterations); }},
    {"heuristic-prelookaheadlight", 0, Argument::Optional, Section::Heuristics, "N",
     "Use a light version of prelookahead for N iterations.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_PRELOOKAHEAD_LIGHT, &HeuristicSettings::lookaheadIterations); }},
    {"heuristic-mixed", 0, Argument::None, Section::Heuristics, nullptr, "Use a mixed heuristic.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_MIXED, nullptr); }},
    {"heuristic-mixedprelookahead", 0, Argument::None, Section::Heuristics, nullptr,
     "Use a mixed heuristic with initial prelookahead step.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_MIXED_PRELOOKAHEAD, nullptr); }},
    {"heuristic-mixedrestartlookahead", 0, Argument::Optional, Section::Heuristics, "N",
     "Use a mixed heuristic with a lookahead after N restarts.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_MIXED_RESTART_LOOKAHEAD, &HeuristicSettings::lookaheadRestarts); }},
    {"heuristic-berkminrandom", 0, Argument::Optional, Section::Heuristics, nullptr,
     "Berkmin-like with random choice instead of maximum activity.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_BERKMIN_RANDOM, &HeuristicSettings::berkminParameter); }},
    {"heuristic-berkminlimitedactivity", 0, Argument::Optional, Section::Heuristics, nullptr,
     "Berkmin-like with limited number of choices with maximum activity.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_BERKMIN_LIMITED_ACTIVITY, &HeuristicSettings::berkminParameter); }},
    {"heuristic-vsids", 0, Argument::Optional, Section::Heuristics, "N",
     "Conflict activity with decaying bumps and saved values. Optional N is the seed of the order among equals.",
     [](Parsing& p) { chooseHeuristic(p, HEURISTIC_VSIDS, &HeuristicSettings::vsidsSeed); }},
    {"partial-mc-off", 0, Argument::None, Section::ModelChecker, nullptr, "Disable partial model checking.",
     [](Parsing& p) { p.o.partialModelCheckingOff = true; }},
    {"max-learnedconstraints-size", 0, Argument::Required, Section::Learning, "N",
     "Drop learned constraints with more than N literals.",
     [](Parsing& p) {
         p.o.maxLearnedConstraintSize = p.integer(0, INT_LIMIT);
         if (p.o.maxLearnedConstraintSize <= 31) p.o.maxLearnedConstraintSize = 32;
     }},
    {"competition-output", 0, Argument::None, Section::Output, nullptr,
     "Print models according to the fourth competition output.",
     [](Parsing& p) {
         p.o.competitionOutput = true;
         competitionFormat(p.o);
     }},
    {"third-competition-output", 0, Argument::None, Section::Output, nullptr,
     "Print models according to the third competition output.",
     [](Parsing& p) {
         p.o.thirdCompetitionOutput = true;
         competitionFormat(p.o);
     }},
    {"subsumption", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.o.subsumption = true; }},
    {"no-subsumption", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.o.subsumption = false; }},
    {"restarts", 0, Argument::Required, Section::Learning, "N", "Luby et al. sequence using N as number of conflicts.",
     [](Parsing& p) {
         p.o.restartConflicts = p.count();
         if (p.o.restartConflicts <= 31) p.o.restartConflicts = 32;
         p.o.restartScheduleGiven = true;
     }},
    {"geometric-restarts", 0, Argument::Optional, Section::Learning, "N", "Geometric restarts.",
     [](Parsing& p) {
         p.o.geometricRestarts = true;
         p.o.restartScheduleGiven = true;
         if (p.text) p.o.restartConflicts = p.count();
         if (p.o.restartConflicts <= 99) p.o.restartConflicts = 100;
     }},
    {"delete", 0, Argument::Required, Section::Learning, "N",
     "Delete learned constraints policy: default(4 with the default heuristic, else 0), 0(delete after "
     "learning), 1(delete after a model is found), 2(no delete), 3(restart based), 4(keep the best by quality "
     "and activity).",
     [](Parsing& p) { p.o.deletionPolicy = p.integer(0, DELETE_BY_QUALITY); }},
    {"no-heuristic-aggregates", 0, Argument::None, Section::Heuristics, nullptr,
     "Disable the heuristic for the aggregates.",
     [](Parsing& p) { p.o.aggregatesHeuristic = false; }},
    {"gringo", 0, Argument::None, Section::Main, nullptr, "Read gringo numeric format.",
     [](Parsing& p) { p.o.gringoInput = true; }},
    {"opt-strategy", 0, Argument::Required, Section::Main, "S",
     "Optimisation strategy: bb(branch and bound, the default), usc(unsatisfiable cores).",
     [](Parsing& p) {
         static const OptStrategy strategies[] = {OptStrategy::BranchAndBound, OptStrategy::CoreGuided};
         p.o.optStrategy = strategies[p.keyword({"bb", "usc"})];
     }},
    {"simplify-program", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.o.simplifyProgram = true; }},
    {"version", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing&) {
         std::cout << VERSION_LINE << std::endl;
         std::exit(EXIT_DONE);
     }},
    {"time-limit", 0, Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.o.timeLimit = secondsArgument(p.option, p.text); }},
    {"enum-mode", 0, Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         static const EnumMode modes[] = {EnumMode::Auto, EnumMode::Backtrack, EnumMode::Record, EnumMode::Brave,
                                          EnumMode::Cautious};
         p.o.enumMode = modes[p.keyword({"auto", "bt", "record", "brave", "cautious"})];
     }},
    {"opt-mode", 0, Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         static const OptMode modes[] = {OptMode::Opt, OptMode::OptN, OptMode::Enum, OptMode::Ignore};
         p.o.optMode = modes[p.keyword({"opt", "optN", "enum", "ignore"})];
     }},
    {"project", 0, Argument::Optional, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         static const ProjectMode modes[] = {ProjectMode::Auto, ProjectMode::Show, ProjectMode::Project,
                                             ProjectMode::Off};
         p.o.projectMode = p.text ? modes[p.keyword({"auto", "show", "project", "no"})] : ProjectMode::Auto;
     }},
    {"proof", 0, Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         if (*p.text == '\0') badOptionArgument(p.option, "", "the name of a file to write");
         p.o.proofFile = p.text;
     }},
    {"outf", 0, Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         p.o.outputFormat = static_cast<int>(p.keyword({"0", "1", "2"}));
         if (p.o.outputFormat == 1) {
             p.o.competitionOutput = true;
             competitionFormat(p.o);
         }
     }},
    {"exit-code", 0, Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.exitCodeChoice = static_cast<int>(p.keyword({"default", "standard"})); }},
    {"verbose", 0, Argument::None, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.o.verbose = true; }},
    {"parallel", 't', Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) {
         p.o.parallelSearches = static_cast<unsigned int>(integerArgument(p.option, p.text, 1, MAX_PARALLEL_SEARCHES));
     }},
    // The searches compete on the whole program; there is no other mode.
    {"parallel-mode", 0, Argument::Required, Section::Hidden, nullptr, nullptr,
     [](Parsing& p) { p.keyword({"compete"}); }},
};

constexpr std::size_t OPTION_COUNT = sizeof OPTIONS / sizeof OPTIONS[0];

// getopt_long's value of an option without a short form: past every character.
constexpr int LONG_ONLY_BASE = 256;

// The getopt_long table of the options with a long name, ended by the null entry.
std::vector<struct option> longOptionTable() {
    std::vector<struct option> table;
    for (std::size_t i = 0; i < OPTION_COUNT; ++i) {
        const OptionEntry& entry = OPTIONS[i];
        if (entry.name == nullptr) continue;
        const int has = entry.argument == Argument::None       ? no_argument
                        : entry.argument == Argument::Required ? required_argument
                                                              : optional_argument;
        table.push_back({entry.name, has, nullptr, entry.letter ? entry.letter : LONG_ONLY_BASE + static_cast<int>(i)});
    }
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// The short options for getopt_long; the leading ':' makes a missing argument come back as ':',
// not as an unknown option '?'.
std::string shortOptionString() {
    std::string letters = ":";
    for (const OptionEntry& entry : OPTIONS) {
        if (entry.letter == 0) continue;
        letters += entry.letter;
        if (entry.argument == Argument::Required) letters += ':';
    }
    return letters;
}

// The option getopt_long returned as CODE; nullptr for a refusal ('?', ':').
const OptionEntry* optionOfCode(int code) {
    if (code >= LONG_ONLY_BASE && code < LONG_ONLY_BASE + static_cast<int>(OPTION_COUNT))
        return &OPTIONS[code - LONG_ONLY_BASE];
    for (const OptionEntry& entry : OPTIONS)
        if (entry.letter != 0 && entry.letter == code) return &entry;
    return nullptr;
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
    for (const OptionEntry& entry : OPTIONS) {
        if (entry.name == nullptr || std::strncmp(entry.name, name.c_str(), name.size()) != 0) continue;
        list += (count++ ? ", --" : "--") + std::string(entry.name);
    }
    return count > 1 ? list : std::string();
}

const char* const UNKNOWN = "'; 'vesk -h' and the manual page list the options";

// Refuses what getopt_long returned as CODE, '?' or ':'.
[[noreturn]] void refuse(int code, int argc, char* const* argv) {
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

// The help screen: the banner, the main options, then each titled section; an option's line is
// its name (and argument) in a column of HELP_COLUMN characters, then "- " and its text.
constexpr std::size_t HELP_COLUMN = 39;

std::string padded(std::string text) {
    if (text.size() < HELP_COLUMN) text.resize(HELP_COLUMN, ' ');
    return text;
}

void printSection(Section section) {
    for (const OptionEntry& entry : OPTIONS) {
        if (entry.section != section) continue;
        std::string name = std::string("--") + entry.name;
        if (entry.helpArgument) name += std::string("=<") + entry.helpArgument + ">";
        std::cout << padded(name) << "- " << entry.help << std::endl;
    }
}

}  // namespace

void commandLineError(const std::string& message) {
    fatalError(message);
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

void Options::parse(int argc, char* const* argv) {
    *this = Options();
    modelSeparator = "\n";
    static const std::vector<struct option> longOptions = longOptionTable();
    static const std::string letters = shortOptionString();
    optind = 0;  // full rescan, also when parse runs more than once in a process
    opterr = 0;  // refused options get our own message (refuse)
    Parsing p{*this, std::string(), nullptr, false, -1};
    int code;
    int index = -1;
    while ((code = getopt_long(argc, argv, letters.c_str(), longOptions.data(), &index)) != -1) {
        const OptionEntry* entry = optionOfCode(code);
        if (entry == nullptr) refuse(code, argc, argv);
        p.option = index >= 0 ? std::string("--") + longOptions[index].name
                              : std::string("-") + static_cast<char>(code);
        p.text = optarg;
        index = -1;
        entry->apply(p);
    }
    // The JSON document exits as the competition standard unless --exit-code says otherwise.
    standardExitCodes = p.exitCodeChoice >= 0 ? p.exitCodeChoice == 1 : outputFormat == 2;
    // The JSON document carries everything: no banner, no separators.
    if (outputFormat == 2) beSilent(*this);
    for (int i = optind; i < argc; ++i)
        inputFiles.push_back(argv[i]);
    if (optStrategy == OptStrategy::CoreGuided) {
        // The cores give one optimal answer set; these modes need the bound of every answer
        // set found, or a proof of steps the log does not know.
        const char* refused = optMode == OptMode::OptN                                          ? "--opt-mode=optN"
                              : enumMode == EnumMode::Brave || enumMode == EnumMode::Cautious ? "--enum-mode"
                              : projectMode != ProjectMode::Off                               ? "--project"
                              : !proofFile.empty()                                            ? "--proof"
                                                                                              : nullptr;
        if (refused != nullptr)
            commandLineError(std::string("option '--opt-strategy=usc' cannot be combined with '") + refused + "'");
    }
    if (enumMode == EnumMode::Brave || enumMode == EnumMode::Cautious) {
        // Consequences are final only once every answer set has been seen: the competition
        // formats' implicit limit of one answer set does not apply; an explicit -n is kept.
        if (!p.modelsGiven)
            numberOfModels = -1;
        else if (numberOfModels != -1)
            std::cerr << "vesk: warning: -n " << numberOfModels
                      << " with --enum-mode: the last answer printed may not be the consequences" << std::endl;
    }
}

}  // namespace vesk

void Help::printHelp() {
    using vesk::Section;
    std::cout << vesk::BANNER << "\n" << std::endl;
    vesk::printSection(Section::Main);
    for (Section section : {Section::Learning, Section::ModelChecker, Section::Output, Section::Heuristics}) {
        std::cout << "\n---------------------------\n" << std::endl;
        std::cout << vesk::padded(vesk::SECTION_TITLES[static_cast<int>(section)]) << "\n" << std::endl;
        vesk::printSection(section);
    }
}
