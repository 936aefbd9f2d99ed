/*
 * Checks how vesk::Options turns a command line into a record, which lines it refuses, and what
 * the help screen looks like. Accepted lines go through parsed(), which builds an Argv and runs
 * parse() with standard error captured; expectSame() then compares the record with an altered
 * default one. Refused lines, and the flags that print and stop, end the process, so those tests
 * call parse() in a death test's child and look at its exit status and standard error. The help
 * tests share one reference text, which expectedHelp() reads from the end-to-end case table.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "driver/options.h"
#include "model/ExitStatus.h"

namespace {

// getopt_long permutes its argument vector, so every parse gets fresh copies.
class Argv {
public:
    // Slot 0 holds a program name because getopt_long starts scanning at index 1. The pointers are
    // taken only after the strings are all in place: a later insertion could reallocate the vector
    // and leave them dangling. For example {"-n", "3"} gives an argc of 3 and the pointers vesk,
    // -n, 3 and null.
    explicit Argv(const std::vector<std::string>& args) : storage{"vesk"} {
        storage.insert(storage.end(), args.begin(), args.end());
        for (std::string& s : storage)
            pointers.push_back(&s[0]);
        // argv[argc] has to be null, as it is in main(). argc() counts the strings alone, so this
        // entry is not part of the count.
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(storage.size()); }
    char* const* argv() { return pointers.data(); }

private:
    std::vector<std::string> storage;
    // Points into the strings of storage, so a copied Argv would still refer to the characters of
    // the original.
    std::vector<char*> pointers;
};

// inputFiles points into the argument vector, so the vectors outlive the records.
std::deque<std::unique_ptr<Argv>> argvs;

// Meant for lines that are accepted; a refused one would exit the test process itself. The
// arguments stay in argvs until the program ends, so a returned record can be kept and compared
// with later ones. Text on standard error is dropped unless the caller passes errors.
vesk::Options parsed(const std::vector<std::string>& args, std::string* errors = nullptr) {
    argvs.push_back(std::make_unique<Argv>(args));
    Argv& a = *argvs.back();
    vesk::Options o;
    // The capture has to be closed by GetCapturedStderr before another begins, as gtest allows one
    // capture of a stream at a time.
    testing::internal::CaptureStderr();
    o.parse(a.argc(), a.argv());
    std::string err = testing::internal::GetCapturedStderr();
    if (errors)
        *errors = err;
    return o;
}

// Two parses hold the same file name at different addresses, so comparing the pointers would fail.
// The copies compare by text and keep the order of the operands.
std::vector<std::string> files(const vesk::Options& o) {
    return std::vector<std::string>(o.inputFiles.begin(), o.inputFiles.end());
}

// The checks are EXPECT and not ASSERT, so a failing row reports all the compared fields that
// differ, not just the first.
void expectSame(const vesk::Options& want, const vesk::Options& got) {
    EXPECT_EQ(want.polarity, got.polarity);
    EXPECT_EQ(want.numberOfModels, got.numberOfModels);
    EXPECT_EQ(want.silent, got.silent);
    EXPECT_EQ(want.wellFounded, got.wellFounded);
    EXPECT_EQ(want.deterministic, got.deterministic);
    EXPECT_EQ(want.printStatistics, got.printStatistics);
    EXPECT_EQ(want.printStatisticsAndExit, got.printStatisticsAndExit);
    EXPECT_EQ(want.heuristic, got.heuristic);
    EXPECT_EQ(want.deletionPolicy, got.deletionPolicy);
    EXPECT_EQ(want.printProgram, got.printProgram);
    EXPECT_EQ(want.statisticsLevel, got.statisticsLevel);
    EXPECT_EQ(files(want), files(got));
    // The filters are hash sets, so entries given twice or in another order compare equal:
    // --neg-filter a --neg-filter=b,a matches {"a", "b"}.
    EXPECT_EQ(want.negativeFilter, got.negativeFilter);
    EXPECT_EQ(want.positiveFilter, got.positiveFilter);
    EXPECT_EQ(want.partialModelCheckingOff, got.partialModelCheckingOff);
    EXPECT_EQ(want.competitionOutput, got.competitionOutput);
    EXPECT_EQ(want.thirdCompetitionOutput, got.thirdCompetitionOutput);
    EXPECT_EQ(want.maxLearnedConstraintSize, got.maxLearnedConstraintSize);
    EXPECT_EQ(want.lookaheadIterations, got.lookaheadIterations);
    EXPECT_EQ(want.subsumption, got.subsumption);
    EXPECT_EQ(want.restartConflicts, got.restartConflicts);
    EXPECT_EQ(want.randomSeed, got.randomSeed);
    EXPECT_EQ(want.momsSeed, got.momsSeed);
    EXPECT_EQ(want.lookaheadRestarts, got.lookaheadRestarts);
    EXPECT_EQ(want.aggregatesHeuristic, got.aggregatesHeuristic);
    EXPECT_EQ(want.geometricRestarts, got.geometricRestarts);
    EXPECT_EQ(want.restartScheduleGiven, got.restartScheduleGiven);
    EXPECT_EQ(want.modelSeparator, got.modelSeparator);
    EXPECT_EQ(want.gringoInput, got.gringoInput);
    EXPECT_EQ(want.simplifyProgram, got.simplifyProgram);
    EXPECT_EQ(want.berkminParameter, got.berkminParameter);
    // Exact comparison works here because the fractions used in the table, 1.5 and 0.25, have
    // exact binary forms.
    EXPECT_EQ(want.timeLimit, got.timeLimit);
    EXPECT_EQ(want.outputFormat, got.outputFormat);
    EXPECT_EQ(want.standardExitCodes, got.standardExitCodes);
    EXPECT_EQ(want.verbose, got.verbose);
    EXPECT_EQ(want.parallelSearches, got.parallelSearches);
}

// One accepted command line and its effect. A case names only the fields that differ from a parse
// without arguments, so an empty function says that the line leaves the defaults as they are.
struct Case {
    std::vector<std::string> args;
    std::function<void(vesk::Options&)> change;  // applied to the defaults
};

// The values are written out because the table test starts its expected records from parsed({}): a
// default changed by accident would change both sides there and go unseen.
TEST(Options, DefaultsWithoutArguments) {
    vesk::Options o = parsed({});
    EXPECT_EQ(0, o.polarity);
    // -n 0 ends with this same value, which is why its row in the table has an empty change.
    EXPECT_EQ(-1, o.numberOfModels);
    EXPECT_FALSE(o.silent);
    EXPECT_FALSE(o.wellFounded);
    EXPECT_FALSE(o.deterministic);
    EXPECT_FALSE(o.printStatistics);
    EXPECT_FALSE(o.printStatisticsAndExit);
    EXPECT_EQ(vesk::HEURISTIC_DEFAULT, o.heuristic);
    EXPECT_EQ(vesk::DELETE_DEFAULT, o.deletionPolicy);
    EXPECT_FALSE(o.printProgram);
    EXPECT_EQ(-1, o.statisticsLevel);
    EXPECT_TRUE(o.inputFiles.empty());
    EXPECT_TRUE(o.negativeFilter.empty());
    EXPECT_TRUE(o.positiveFilter.empty());
    EXPECT_FALSE(o.partialModelCheckingOff);
    EXPECT_FALSE(o.competitionOutput);
    EXPECT_FALSE(o.thirdCompetitionOutput);
    EXPECT_EQ(-1, o.maxLearnedConstraintSize);
    EXPECT_EQ(-1, o.lookaheadIterations);
    EXPECT_FALSE(o.subsumption);
    // This is also the smallest value --restarts can set: the table expects 0, 10 and 31 to be
    // raised to 32, and 33 to be kept.
    EXPECT_EQ(32u, o.restartConflicts);
    EXPECT_EQ(37, o.randomSeed);
    EXPECT_EQ(1231023, o.momsSeed);
    EXPECT_EQ(40, o.lookaheadRestarts);
    EXPECT_FALSE(o.aggregatesHeuristic);
    EXPECT_FALSE(o.geometricRestarts);
    // parse() sets this one; a record that has only been constructed has an empty separator, as
    // the next test shows.
    EXPECT_EQ("\n", o.modelSeparator);
    EXPECT_FALSE(o.gringoInput);
    EXPECT_FALSE(o.simplifyProgram);
    EXPECT_EQ(-1, o.berkminParameter);
    // Zero stands for no limit, so --time-limit 0 yields the same record as no option at all.
    EXPECT_EQ(0.0, o.timeLimit);
}

// Looks at the work of the constructor alone, before parse() has touched the record.
TEST(Options, FreshRecordHasEmptySeparatorAndSmallFilterTables) {
    vesk::Options o;
    EXPECT_EQ("", o.modelSeparator);
    // A hash set may round the requested bucket count up, by amounts that differ between standard
    // libraries, so the checks set a lower bound and no exact figure.
    EXPECT_GE(o.positiveFilter.bucket_count(), 10u);
    EXPECT_GE(o.negativeFilter.bucket_count(), 10u);
    EXPECT_TRUE(o.inputFiles.empty());
}

// Later options build on what earlier ones left. --restarts=500 followed by a bare
// --geometric-restarts stays at 500, since only values below 100 are raised to 100.
// --geometric-restarts=500 followed by --restarts=40 ends at 40, which is above the floor of 32
// for --restarts, with the geometric flag still on. Likewise -n 5 after --competition-output gives
// 5, but in front of it the count goes back to 1.
TEST(Options, TableOfArguments) {
    using O = vesk::Options;
    // A complete option name wins over longer names that begin with it, so --heuristic-mixed works
    // although --heuristic-mixedprelookahead exists, and an unambiguous beginning such as --time
    // is taken for --time-limit. Filter lists split at commas and keep empty entries: p,,q gives
    // p, q and the empty string. An arity loses its leading zeros, so q/02 is stored as q/2.
    // --stdin is recorded as the file name "--", while a "--" on the line itself turns what
    // follows into operands.
    const std::vector<Case> cases = {
        {{"-n", "0"}, [](O&) {}},
        {{"-n", "3"}, [](O& o) { o.numberOfModels = 3; }},
        {{"-n", "2147483647"}, [](O& o) { o.numberOfModels = 2147483647; }},
        {{"-n", "+7"}, [](O& o) { o.numberOfModels = 7; }},
        {{"-n3"}, [](O& o) { o.numberOfModels = 3; }},
        {{"--competition-output", "-n", "5"},
         [](O& o) { o.competitionOutput = o.silent = true; o.modelSeparator = ""; o.numberOfModels = 5; }},
        {{"-n", "5", "--competition-output"},
         [](O& o) { o.competitionOutput = o.silent = true; o.modelSeparator = ""; o.numberOfModels = 1; }},
        {{"--third-competition-output"},
         [](O& o) { o.thirdCompetitionOutput = o.silent = true; o.modelSeparator = ""; o.numberOfModels = 1; }},
        {{"--silent"}, [](O& o) { o.silent = true; o.modelSeparator = ""; }},
        {{"--restarts=10"}, [](O& o) { o.restartScheduleGiven = true; o.restartConflicts = 32; }},
        {{"--restarts", "31"}, [](O& o) { o.restartScheduleGiven = true; o.restartConflicts = 32; }},
        {{"--restarts=33"}, [](O& o) { o.restartScheduleGiven = true; o.restartConflicts = 33; }},
        {{"--restarts=4294967295"}, [](O& o) { o.restartScheduleGiven = true; o.restartConflicts = 4294967295u; }},
        {{"--restarts=0"}, [](O& o) { o.restartScheduleGiven = true; o.restartConflicts = 32; }},
        {{"--geometric-restarts"}, [](O& o) { o.restartScheduleGiven = true; o.geometricRestarts = true; o.restartConflicts = 100; }},
        {{"--geometric-restarts=500"}, [](O& o) { o.restartScheduleGiven = true; o.geometricRestarts = true; o.restartConflicts = 500; }},
        {{"--geometric-restarts=99"}, [](O& o) { o.restartScheduleGiven = true; o.geometricRestarts = true; o.restartConflicts = 100; }},
        {{"--restarts=500", "--geometric-restarts"},
         [](O& o) { o.restartScheduleGiven = true; o.geometricRestarts = true; o.restartConflicts = 500; }},
        {{"--geometric-restarts=500", "--restarts=40"},
         [](O& o) { o.restartScheduleGiven = true; o.geometricRestarts = true; o.restartConflicts = 40; }},
        {{"--delete=3"}, [](O& o) { o.deletionPolicy = 3; }},
        {{"--delete=1"}, [](O& o) { o.deletionPolicy = 1; }},
        {{"--delete=2", "--delete=0"}, [](O& o) { o.deletionPolicy = 0; }},
        {{"--delete=0", "--delete=4"}, [](O& o) { o.deletionPolicy = vesk::DELETE_BY_QUALITY; }},
        {{"--max-learnedconstraints-size=0"}, [](O& o) { o.maxLearnedConstraintSize = 32; }},
        {{"--max-learnedconstraints-size=31"}, [](O& o) { o.maxLearnedConstraintSize = 32; }},
        {{"--max-learnedconstraints-size=40"}, [](O& o) { o.maxLearnedConstraintSize = 40; }},
        {{"--polarity=2"}, [](O& o) { o.polarity = 2; }},
        {{"--polarity", "1"}, [](O& o) { o.polarity = 1; }},
        {{"--det"}, [](O& o) { o.deterministic = true; }},
        {{"--det", "--wf"}, [](O& o) { o.deterministic = o.wellFounded = true; }},
        {{"--stats"}, [](O& o) { o.printStatistics = true; }},
        {{"--stats=2"}, [](O& o) { o.printStatistics = true; o.statisticsLevel = 2; }},
        {{"--stats-exit=1"}, [](O& o) { o.printStatisticsAndExit = true; o.statisticsLevel = 1; }},
        {{"--heuristic-lookahead"}, [](O& o) { o.heuristic = 2; }},
        {{"--heuristic-lookahead-berkmin"}, [](O& o) { o.heuristic = 3; }},
        {{"--heuristic-random", "--heuristic-berkmin"}, [](O& o) { o.heuristic = 0; }},
        {{"--heuristic-berkmin=7"}, [](O& o) { o.heuristic = 0; o.berkminParameter = 7; }},
        {{"--heuristic-berkmintwo"}, [](O& o) { o.heuristic = 6; }},
        {{"--heuristic-berkmintwo=3"}, [](O& o) { o.heuristic = 6; o.berkminParameter = 3; }},
        {{"--heuristic-berkmintwolight=4"}, [](O& o) { o.heuristic = 5; o.berkminParameter = 4; }},
        {{"--heuristic-berkminmoms"}, [](O& o) { o.heuristic = 4; }},
        {{"--heuristic-berkminmoms=9"}, [](O& o) { o.heuristic = 4; o.momsSeed = 9; }},
        {{"--heuristic-berkminbalancedmo=9"}, [](O& o) { o.heuristic = 13; }},
        {{"--heuristic-firstundefined"}, [](O& o) { o.heuristic = 1; }},
        {{"--heuristic-random"}, [](O& o) { o.heuristic = 7; }},
        {{"--heuristic-random=5"}, [](O& o) { o.heuristic = 7; o.randomSeed = 5; }},
        // An optional argument must be attached with '='; otherwise it is an operand.
        {{"--heuristic-random", "5"}, [](O& o) { o.heuristic = 7; o.inputFiles = {"5"}; }},
        {{"--heuristic-prelookahead=6"}, [](O& o) { o.heuristic = 8; o.lookaheadIterations = 6; }},
        {{"--heuristic-prelookaheadlight"}, [](O& o) { o.heuristic = 9; }},
        {{"--heuristic-prelookaheadlight=2"}, [](O& o) { o.heuristic = 9; o.lookaheadIterations = 2; }},
        {{"--heuristic-mixed"}, [](O& o) { o.heuristic = 10; }},
        {{"--heuristic-mixedprelookahead"}, [](O& o) { o.heuristic = 11; }},
        {{"--heuristic-mixedrestartlookahead=8"}, [](O& o) { o.heuristic = 12; o.lookaheadRestarts = 8; }},
        {{"--heuristic-berkminrandom=2"}, [](O& o) { o.heuristic = 14; o.berkminParameter = 2; }},
        {{"--heuristic-berkminlimitedactivity"}, [](O& o) { o.heuristic = 15; }},
        {{"--heuristic-vsids"}, [](O& o) { o.heuristic = 16; }},
        {{"--heuristic-vsids=9"}, [](O& o) { o.heuristic = 16; o.vsidsSeed = 9; }},
        {{"--printprogram"}, [](O& o) { o.printProgram = true; }},
        {{"--partial-mc-off"}, [](O& o) { o.partialModelCheckingOff = true; }},
        {{"--subsumption"}, [](O& o) { o.subsumption = true; }},
        {{"--subsumption", "--no-subsumption"}, [](O&) {}},
        {{"--no-heuristic-aggregates"}, [](O&) {}},
        {{"--gringo"}, [](O& o) { o.gringoInput = true; }},
        {{"--simplify-program"}, [](O& o) { o.simplifyProgram = true; }},
        {{"--filter=p,,q"}, [](O& o) { o.positiveFilter = {"p", "q", ""}; }},
        {{"--filter=p,q", "--neg-filter=q"},
         [](O& o) { o.positiveFilter = {"p", "q"}; o.negativeFilter = {"q"}; }},
        {{"--neg-filter", "a", "--neg-filter=b,a"}, [](O& o) { o.negativeFilter = {"a", "b"}; }},
        {{"--filter="}, [](O& o) { o.positiveFilter = {""}; }},
        {{"--filter=p/1,q/02,r/0,-s/3", "--neg-filter=t/10"},
         [](O& o) { o.positiveFilter = {"p/1", "q/2", "r/0", "-s/3"}; o.negativeFilter = {"t/10"}; }},
        {{"--trace-mg", "3", "--trace-parser=1", "--trace-std", "x", "--trace-mc", "1", "--trace-us", "1"},
         [](O&) {}},
        {{"--stdin"}, [](O& o) { o.inputFiles = {"--"}; }},
        {{"a.lp", "--gringo", "b.lp"}, [](O& o) { o.gringoInput = true; o.inputFiles = {"a.lp", "b.lp"}; }},
        {{"--stdin", "c.lp"}, [](O& o) { o.inputFiles = {"--", "c.lp"}; }},
        {{"--", "--det"}, [](O& o) { o.inputFiles = {"--det"}; }},
        {{"-"}, [](O& o) { o.inputFiles = {"-"}; }},
        {{"--time-limit=10"}, [](O& o) { o.timeLimit = 10; }},
        {{"--time-limit", "0"}, [](O&) {}},
        {{"--time-limit=1.5"}, [](O& o) { o.timeLimit = 1.5; }},
        {{"--time-limit=.25"}, [](O& o) { o.timeLimit = 0.25; }},
        {{"--time-limit=2."}, [](O& o) { o.timeLimit = 2; }},
        {{"--time-limit=100000000"}, [](O& o) { o.timeLimit = 1e8; }},
        {{"--time=3"}, [](O& o) { o.timeLimit = 3; }},
        {{"-t", "4"}, [](O& o) { o.parallelSearches = 4; }},
        {{"--parallel=64", "--parallel-mode=compete"}, [](O& o) { o.parallelSearches = 64; }},
        {{"-t4", "-t", "1"}, [](O&) {}},
        {{"--det", "--restarts=100", "--det"},
         [](O& o) { o.restartScheduleGiven = true; o.deterministic = true; o.restartConflicts = 100; }},
        {{"--outf=2"},
         [](O& o) { o.outputFormat = 2; o.standardExitCodes = o.silent = true; o.modelSeparator = ""; }},
        // An explicit --exit-code wins over the default of --outf=2, in either order.
        {{"--outf=2", "--exit-code=default"},
         [](O& o) { o.outputFormat = 2; o.silent = true; o.modelSeparator = ""; }},
        {{"--exit-code=default", "--outf", "2"},
         [](O& o) { o.outputFormat = 2; o.silent = true; o.modelSeparator = ""; }},
        {{"--outf=2", "--outf=0"}, [](O&) {}},
        {{"--outf=1"},
         [](O& o) {
             // --outf=1 leaves the same record as -n 5 --competition-output does, apart from
             // outputFormat.
             o.outputFormat = 1;
             o.competitionOutput = o.silent = true;
             o.modelSeparator = "";
             o.numberOfModels = 1;
         }},
        {{"--exit-code=standard"}, [](O& o) { o.standardExitCodes = true; }},
        {{"--verbose"}, [](O& o) { o.verbose = true; }},
    };
    // Both records come from parsed(), so a row tests the effect of its arguments and nothing
    // else.
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        // Stays active to the end of the iteration. Without it, a mismatch inside expectSame()
        // would not tell which row it came from.
        SCOPED_TRACE(joined);
        std::string errors;
        vesk::Options got = parsed(c.args, &errors);
        // Accepted options must be silent: a warning on standard error fails the row even if the
        // record is right.
        EXPECT_EQ("", errors);
        // Built anew for each row because change modifies it; a shared record would carry the
        // changes of one row into the next.
        vesk::Options want = parsed({});
        c.change(want);
        expectSame(want, got);
    }
}

// The text as a regular expression that matches exactly that text.
std::string literal(const std::string& text) {
    // Puts a backslash before each character that has a meaning in a pattern, so that 1.5 becomes
    // 1\.5 and no longer matches 1x5.
    std::string pattern;
    for (char c : text) {
        // strchr also finds the terminating null of its list, so a null character in the text
        // would be escaped too; the messages used here contain none.
        if (std::strchr("\\^$.|?*+()[]{}", c)) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// A bad option ends the process with status 65 before anything else happens; the one line on
// standard error names the option and says what it takes.
TEST(Options, BadOptionsAreFatal) {
    // Starts with the quote that closes the option name, so a row supplies the message only up to
    // the end of that name.
    const std::string unknown = "'; 'vesk -h' and the manual page list the options";
    // Both ends belong to the range: the table above accepts 0 and 100000000, while 100000000.5 is
    // refused here. Exponents are refused as well, so 1e3 has to be written as 1000.
    const std::string seconds = "a number of seconds from 0 to 100000000, such as 10 or 1.5 (0: no limit)";
    // Each row pairs the arguments with the message, less the leading program name and the final
    // newline, which the check adds. A bad number is quoted as typed: 4294967297 is 2^32 + 1 and
    // would turn into 1 if cut to 32 bits, and the long row of nines does not fit in 64 bits
    // either. In a filter list only the faulty entry is quoted, q/x out of p,q/x. The option
    // appears in the form that was used, -t or --parallel, though both set the same field.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--heuristc-random"}, "unknown option '--heuristc-random" + unknown},
        {{"-0", "--det"}, "unknown option '-0" + unknown},
        {{"--det", "-1"}, "unknown option '-1" + unknown},
        {{"-x", "-n", "2"}, "unknown option '-x" + unknown},
        {{"--bogus=3"}, "unknown option '--bogus" + unknown},
        {{"--heuristic-mix"},
         "ambiguous option '--heuristic-mix': it begins --heuristic-mixed, --heuristic-mixedprelookahead, "
         "--heuristic-mixedrestartlookahead"},
        {{"--gringo", "--delete"}, "option '--delete' needs an argument"},
        {{"-n"}, "option '-n' needs an argument"},
        {{"--det=1"}, "option '--det' takes no argument"},
        {{"--time-limit=abc", "--det"}, "bad argument 'abc' of option '--time-limit': expected " + seconds},
        {{"--time-limit=-3"}, "bad argument '-3' of option '--time-limit': expected " + seconds},
        {{"--time-limit=5s"}, "bad argument '5s' of option '--time-limit': expected " + seconds},
        {{"--time-limit=1e3"}, "bad argument '1e3' of option '--time-limit': expected " + seconds},
        {{"--time-limit=inf"}, "bad argument 'inf' of option '--time-limit': expected " + seconds},
        {{"--time-limit=."}, "bad argument '.' of option '--time-limit': expected " + seconds},
        {{"--time-limit="}, "bad argument '' of option '--time-limit': expected " + seconds},
        {{"--time-limit=100000000.5"}, "bad argument '100000000.5' of option '--time-limit': expected " + seconds},
        {{"-t", "0"}, "bad argument '0' of option '-t': expected a whole number from 1 to 64"},
        {{"--parallel=65"}, "bad argument '65' of option '--parallel': expected a whole number from 1 to 64"},
        {{"-t", "4x"}, "bad argument '4x' of option '-t': expected a whole number from 1 to 64"},
        {{"-t"}, "option '-t' needs an argument"},
        {{"--parallel-mode=split"}, "bad argument 'split' of option '--parallel-mode': expected compete"},
        {{"-n", "4294967297"}, "bad argument '4294967297' of option '-n': expected a whole number from 0 to 2147483647"},
        {{"-n", "99999999999999999999999"},
         "bad argument '99999999999999999999999' of option '-n': expected a whole number from 0 to 2147483647"},
        {{"-n", "-4"}, "bad argument '-4' of option '-n': expected a whole number from 0 to 2147483647"},
        {{"-n", "abc"}, "bad argument 'abc' of option '-n': expected a whole number from 0 to 2147483647"},
        {{"-n", " 3"}, "bad argument ' 3' of option '-n': expected a whole number from 0 to 2147483647"},
        {{"-n", "-"}, "bad argument '-' of option '-n': expected a whole number from 0 to 2147483647"},
        {{"--delete=7"}, "bad argument '7' of option '--delete': expected a whole number from 0 to 4"},
        {{"--polarity", "3"}, "bad argument '3' of option '--polarity': expected a whole number from 0 to 2"},
        {{"--stats=0"}, "bad argument '0' of option '--stats': expected a whole number from 1 to 2"},
        {{"--stats-exit=x"}, "bad argument 'x' of option '--stats-exit': expected a whole number from 1 to 2"},
        {{"--restarts=-1"}, "bad argument '-1' of option '--restarts': expected a whole number from 0 to 4294967295"},
        {{"--geometric-restarts=4294967296"},
         "bad argument '4294967296' of option '--geometric-restarts': expected a whole number from 0 to 4294967295"},
        {{"--max-learnedconstraints-size=-5"},
         "bad argument '-5' of option '--max-learnedconstraints-size': expected a whole number from 0 to 2147483647"},
        {{"--heuristic-random=x"},
         "bad argument 'x' of option '--heuristic-random': expected a whole number from 0 to 2147483647"},
        {{"--heuristic-berkmin=2147483648"},
         "bad argument '2147483648' of option '--heuristic-berkmin': expected a whole number from 0 to 2147483647"},
        {{"--heuristic-berkminmoms=-1"},
         "bad argument '-1' of option '--heuristic-berkminmoms': expected a whole number from 0 to 2147483647"},
        {{"--filter=p,q/x"},
         "bad argument 'q/x' of option '--filter': expected predicates written NAME or NAME/ARITY, separated by commas"},
        {{"--neg-filter=/1"},
         "bad argument '/1' of option '--neg-filter': expected predicates written NAME or NAME/ARITY, separated by commas"},
        {{"--filter=p/"},
         "bad argument 'p/' of option '--filter': expected predicates written NAME or NAME/ARITY, separated by commas"},
        {{"--filter=p/1234567890"},
         "bad argument 'p/1234567890' of option '--filter': expected predicates written NAME or NAME/ARITY, separated by commas"},
        {{"--heuristic-berkminbalancedmo=x"},
         "bad argument 'x' of option '--heuristic-berkminbalancedmo': expected a whole number from 0 to 2147483647"},
        {{"--heuristic-prelookahead=1.5"},
         "bad argument '1.5' of option '--heuristic-prelookahead': expected a whole number from 0 to 2147483647"},
        {{"--heuristic-mixedrestartlookahead=z"},
         "bad argument 'z' of option '--heuristic-mixedrestartlookahead': expected a whole number from 0 to 2147483647"},
        {{"--outf=7"}, "bad argument '7' of option '--outf': expected 0, 1 or 2"},
        {{"--outf=2x"}, "bad argument '2x' of option '--outf': expected 0, 1 or 2"},
        {{"--verbose", "--exit-code=loud"}, "bad argument 'loud' of option '--exit-code': expected default or standard"},
        {{"--verbose=1"}, "option '--verbose' takes no argument"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.first)
            joined += a + " ";
        // The expected messages differ only slightly between many rows, so the trace gives the
        // full command line.
        SCOPED_TRACE(joined);
        // gtest runs the block in a child process, since parse() is expected to exit. Status 7
        // marks a parse() that returned and cannot be mistaken for the wanted 65. The anchors make
        // the pattern cover the whole of standard error, so an additional line or a missing
        // newline fails as well.
        EXPECT_EXIT(
            {
                Argv a(c.first);
                vesk::Options o;
                o.parse(a.argc(), a.argv());
                std::exit(7);  // not reached
            },
            testing::ExitedWithCode(65), "^" + literal("vesk: " + c.second + "\n") + "$");
    }
}

// The checks other code calls for option values it checks itself.
TEST(Options, ArgumentChecksForOtherCode) {
    // The caller chooses the bounds, which may be negative, and gets the converted number back
    // when the text lies within them.
    EXPECT_EQ(-3, vesk::integerArgument("--x", "-3", -5, 5));
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold, so the value has to stay in a
    // wider type all the way.
    EXPECT_EQ(4294967296LL, vesk::integerArgument("--x", "4294967296", 0, 1LL << 40));
    // The result is the position in the caller's list, counted from 0, so "c" in a, b, c gives 2.
    // Reordering such a list changes the numbers its caller receives.
    EXPECT_EQ(2u, vesk::keywordArgument("--mode", "c", {"a", "b", "c"}));
    // The message is put together from the same list: commas between the words and "or" before the
    // last one.
    EXPECT_EXIT(vesk::keywordArgument("--mode", "d", {"a", "b", "c"}), testing::ExitedWithCode(65),
                "^" + literal("vesk: bad argument 'd' of option '--mode': expected a, b or c\n") + "$");
    EXPECT_EXIT(vesk::integerArgument("--x", "6", -5, 5), testing::ExitedWithCode(65),
                "^" + literal("vesk: bad argument '6' of option '--x': expected a whole number from -5 to 5\n") + "$");
    // The caller passes the bare message; the program name in front, the newline and status 65
    // come from commandLineError().
    EXPECT_EXIT(vesk::commandLineError("option '--x' cannot be used with '--y'"), testing::ExitedWithCode(65),
                "^" + literal("vesk: option '--x' cannot be used with '--y'\n") + "$");
}

// One record parses two lines in turn, and nothing of the first may remain. getopt_long keeps its
// position in a global variable, so parse() has to rewind that as well: the first line leaves it
// at 5, past the end of the second vector with its 2 entries, and --wf would go unread.
TEST(Options, ParsingTwiceStartsFromTheDefaults) {
    Argv first({"--det", "-n", "4", "--restarts=77"});
    Argv second({"--wf"});
    vesk::Options o;
    o.parse(first.argc(), first.argv());
    o.parse(second.argc(), second.argv());
    EXPECT_FALSE(o.deterministic);
    EXPECT_TRUE(o.wellFounded);
    // The 4 and the 77 of the first line have to give way to the defaults, although the second
    // line mentions neither option.
    EXPECT_EQ(-1, o.numberOfModels);
    EXPECT_EQ(32u, o.restartConflicts);
}

// The help screen as the end-to-end case [help] expects it: its stdout, a multi-line literal
// string of the case table.
std::string expectedHelp() {
    // A small line scanner and not a TOML parser: the case header, the opening of the stdout entry
    // and the closing quotes must each stand alone on a line, spelled exactly as below.
    std::ifstream in(std::string(VESK_SOURCE_DIR) + "/tests/e2e/cases.toml", std::ios::binary);
    std::string line, text;
    bool inCase = false, inText = false;
    while (std::getline(in, line)) {
        // Tested before the header check, so a help line that begins with a bracket is kept as
        // text and does not end the case.
        if (inText) {
            if (line == "'''") return text;
            // getline drops the newline; it is put back because the screen is compared byte for
            // byte.
            text += line + "\n";
        } else if (!line.empty() && line[0] == '[') {
            // Each header outside the text sets the flag afresh, so the stdout entry of another
            // case is not picked up.
            inCase = line == "[help]";
        } else if (inCase && line == "stdout = '''") {
            inText = true;
        }
    }
    // Reached when the file cannot be opened, the case or its stdout entry is absent, or the text
    // is not closed. Callers have to treat the empty string as a failure, otherwise a help screen
    // that prints nothing would match it.
    return "";
}

// Calls printHelp() directly, without option parsing. It returns to its caller, so capturing
// standard output in this process is enough and no death test is needed.
TEST(Help, ScreenIsExact) {
    std::string want = expectedHelp();
    ASSERT_FALSE(want.empty());
    testing::internal::CaptureStdout();
    Help::printHelp();
    EXPECT_EQ(want, testing::internal::GetCapturedStdout());
}

// The first line that is not blank after a row of exactly 27 dashes counts as a title. getline
// keeps trailing blanks, so the measured length includes the padding.
TEST(Help, SectionTitlesArePaddedTo39Characters) {
    std::istringstream lines(expectedHelp());
    std::string line, previous;
    int titles = 0;
    bool afterDashes = false;
    while (std::getline(lines, line)) {
        if (afterDashes && !line.empty()) {
            EXPECT_EQ(39u, line.size()) << line;
            ++titles;
            afterDashes = false;
        }
        // Has to come after the title check: if the flag were set first, the row of dashes would
        // count as its own title, with 27 characters where 39 are wanted.
        if (line == std::string(27, '-'))
            afterDashes = true;
    }
    // Guards against passing by absence: without a reference text, or with rows of another length,
    // the loop would check nothing and titles would stay 0.
    EXPECT_EQ(4, titles);
}

// Either flag prints the screen of [help] byte for byte and exits 0, before a bad option later
// on the line is looked at. The screen goes to a file named in the environment, which a
// death test's child inherits.
TEST(Help, DashHAndHelpPrintTheScreenAndExitZero) {
    const std::string want = expectedHelp();
    ASSERT_FALSE(want.empty());
    // The process id keeps test programs that run at the same time from sharing a file.
    const std::string path = testing::TempDir() + "vesk-help-" + std::to_string(::getpid()) + ".out";
    ::setenv("VESK_HELP_SCREEN", path.c_str(), 1);
    for (const char* flag : {"-h", "--help"}) {
        SCOPED_TRACE(flag);
        // Otherwise the file left by -h could satisfy the check for --help even if the second
        // child wrote nothing.
        std::remove(path.c_str());
        // EXPECT_EXIT looks only at the status and standard error, so the child sends its standard
        // output to a file for the parent to read. --bogus would give status 65 if parsing went on
        // past the flag.
        EXPECT_EXIT(
            {
                std::freopen(std::getenv("VESK_HELP_SCREEN"), "w", stdout);
                Argv a({"--det", flag, "--bogus"});
                vesk::Options o;
                o.parse(a.argc(), a.argv());
                std::exit(7);  // not reached
            },
            testing::ExitedWithCode(0), "^$");
        // EXPECT_EXIT returns after the child has ended, so nothing is still being written to the
        // file.
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(want, got);
    }
    std::remove(path.c_str());
    ::unsetenv("VESK_HELP_SCREEN");
}

// Standard output goes to /dev/null, so the death test covers the exit status and the silence on
// standard error, not the text that is printed.
TEST(Options, VersionPrintsAndExitsZero) {
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "w", stdout);
            Argv a({"--version"});
            vesk::Options o;
            o.parse(a.argc(), a.argv());
            std::exit(7);
        },
        testing::ExitedWithCode(0), "^$");
    // Compares characters; EXPECT_NE would only compare two pointers.
    EXPECT_STRNE("", vesk::VERSION_LINE);
}

}  // namespace
