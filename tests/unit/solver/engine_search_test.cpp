/*
 * Feeds small ground programs to the solver binary on standard input and compares its exact output
 * text and exit status. Each test builds a program, runs it with command-line options and looks at
 * the captured result, either whole or reduced to its answer-set lines. Together they cover
 * enumeration and its limit, incoherence, the output modes, a rejected heuristic and a timed stop.
 * The tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/fixture/InlineEngine.h"
#include "tests/unit/fixture/RunBinary.h"

namespace {

// Runs the solver binary on a native-format program given on standard input.
BinaryRun runVesk(const std::string& input, const std::string& args = "") { return runBinary(args, input); }

// Keeps the lines that begin with '{', so the banner, the empty separators and a verdict such as
// INCOHERENT never count as answer sets.
std::vector<std::string> answerSets(const std::string& out) {
    std::vector<std::string> sets;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '{') sets.push_back(line);
    return sets;
}

const std::string banner = "VESK 1.0[ BETA ]\n\n";

// a1 | ... | a5.  (five answer sets, each decided by the search)
std::string fiveWay() {
    // A rule record gives 1, the number of literals, how many of them are head atoms, then the
    // literals. Head atoms come first and are written negated, so "1 5 5 -1 ... -5" has five head
    // atoms and no body.
    return nativeProgram({"a1", "a2", "a3", "a4", "a5"}, "1 5 5 -1 -2 -3 -4 -5\n");
}

// a | b.  c | d.  and every combination forbidden: needs search, then fails.
std::string searchIncoherent() {
    // With 0 head atoms a record is a constraint: "1 2 0 1 3" forbids a together with c. The four
    // constraints cover both choices of a or b against both of c or d.
    return nativeProgram({"a", "b", "c", "d"},
                                  "1 2 2 -1 -2\n1 2 2 -3 -4\n1 2 0 1 3\n1 2 0 1 4\n1 2 0 2 3\n1 2 0 2 4\n");
}

}  // namespace

TEST(EngineSearch, RoadOfOneInput) {
    // a :- b.  b true and supported.
    BinaryRun run = runVesk(nativeProgram({"a", "b"}, "1 2 1 -1 2\n2 1 2\n"));
    EXPECT_EQ(run.out, banner + "{a, b}\n");
    EXPECT_EQ(run.status, 0);
}

TEST(EngineSearch, PlaceholderOnlyPrintsOneEmptyAnswerSetWithoutBanner) {
    BinaryRun run = runVesk("0 2 0\n-2\n0\n-4\n1\n");
    EXPECT_EQ(run.out, "{}\n");
}

TEST(EngineSearch, EnumeratesEveryAnswerSetOnceWithSeparators) {
    for (const char* heuristic : {"", "--heuristic-firstundefined", "--heuristic-random"}) {
        BinaryRun run = runVesk(fiveWay(), std::string("-n 0 ") + heuristic);
        std::vector<std::string> sets = answerSets(run.out);
        std::set<std::string> distinct(sets.begin(), sets.end());
        EXPECT_EQ(sets.size(), 5u) << heuristic;
        EXPECT_EQ(distinct.size(), 5u) << heuristic;
        // A comma would mean two atoms in one set; minimality allows just one atom of the
        // disjunction.
        for (const std::string& s : sets) EXPECT_EQ(std::count(s.begin(), s.end(), ','), 0) << s;
        EXPECT_EQ(run.out.compare(0, banner.size(), banner), 0);
        // Each answer set line is followed by an empty line.
        std::string expectedTail = sets.empty() ? "" : sets.back() + "\n\n";
        EXPECT_EQ(run.out.substr(run.out.size() - expectedTail.size()), expectedTail);
    }
}

TEST(EngineSearch, StopsAfterTheRequestedNumber) {
    BinaryRun run = runVesk(fiveWay(), "-n 2");
    EXPECT_EQ(answerSets(run.out).size(), 2u);
    // Stopping at the limit must not be reported as a failed search.
    EXPECT_EQ(run.out.find("INCOHERENT"), std::string::npos);
}

TEST(EngineSearch, IncoherentAfterSearch) {
    BinaryRun run = runVesk(searchIncoherent());
    EXPECT_EQ(run.out, banner + "INCOHERENT\n");
    EXPECT_EQ(run.status, 0);

    BinaryRun competition = runVesk(searchIncoherent(), "--competition-output");
    EXPECT_EQ(competition.out, "INCONSISTENT\n");
    EXPECT_EQ(competition.status, 20);
}

TEST(EngineSearch, SilentPrintsNoBannerNoSeparator) {
    BinaryRun run = runVesk(fiveWay(), "--silent -n 2");
    std::vector<std::string> sets = answerSets(run.out);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(run.out, sets[0] + "\n" + sets[1] + "\n");
    EXPECT_EQ(runVesk(searchIncoherent(), "--silent").out, "");
}

TEST(EngineSearch, PrintProgramPrintsOnlyTheProgram) {
    BinaryRun run = runVesk(nativeProgram({"a", "b", "c"}, "1 3 2 -1 -2 -3\n2 1 3\n"), "--printprogram");
    // The body keeps "not c" although c is a fact, so the rule is expected unsimplified.
    EXPECT_EQ(run.out, "a | b :- not c.\nc.\n");
}

TEST(EngineSearch, DeterministicModePrintsTheLevelZeroState) {
    BinaryRun run = runVesk(nativeProgram({"a", "b", "c"}, "1 2 2 -1 -2\n2 1 3\n"), "--det");
    // The fact c is settled without a choice, while a | b needs one and so stays undefined.
    EXPECT_EQ(run.out, "true: {c}\nundefined: {a, b}\n");
    EXPECT_EQ(runVesk(nativeProgram({"a"}, "2 1 1\n4 1 1\n"), "--det").out,
              "");
}

TEST(EngineSearch, UnsupportedHeuristicExitsFatally) {
    BinaryRun run = runVesk(fiveWay(), "--heuristic-lookahead");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 65);
}

TEST(EngineSearch, TimeLimitStopsTheSearchCleanly) {
    // 24 independent choices a_i | b_i: far more answer sets than one second prints.
    std::vector<std::string> atomNames;
    for (int i = 1; i <= 48; ++i) atomNames.push_back("x" + std::to_string(i));
    std::string text = "0 2 0\n-2\n0\n";
    for (int i = 1; i <= 48; ++i) text += std::to_string(i) + "  " + atomNames[i - 1] + "\n";
    text += "-4\n49\n";
    // The step of 2 pairs x1 with x2, x3 with x4 and so on, which gives 2^24 = 16777216 answer
    // sets.
    for (int i = 1; i <= 48; i += 2) text += "1 2 2 -" + std::to_string(i) + " -" + std::to_string(i + 1) + "\n";

    // The pipe in the argument string relies on a shell running the command. The pipeline's status
    // would be that of tail, so the exit status is checked in a separate test.
    const BinaryRun run = runVesk(text, "--time-limit=1 | tail -n 2");
    const std::string& tail = run.out;

    EXPECT_EQ(run.err, "INTERRUPTED\n");
    // The last answer set printed is complete and followed by its separator; no verdict.
    ASSERT_GE(tail.size(), 3u);
    EXPECT_EQ(tail.substr(tail.size() - 3), "}\n\n");
    EXPECT_EQ(tail.find("INCOHERENT"), std::string::npos);
}

TEST(EngineSearch, TimeLimitExitStatus) {
    std::string text = "0 2 0\n-2\n0\n";
    for (int i = 1; i <= 48; ++i) text += std::to_string(i) + "  x" + std::to_string(i) + "\n";
    text += "-4\n49\n";
    for (int i = 1; i <= 48; i += 2) text += "1 2 2 -" + std::to_string(i) + " -" + std::to_string(i + 1) + "\n";
    // Redirecting instead of piping keeps the solver's own exit status.
    BinaryRun run = runVesk(text, "--time-limit=1 --silent -n 0 > /dev/null");
    EXPECT_EQ(run.status, 1);
}
