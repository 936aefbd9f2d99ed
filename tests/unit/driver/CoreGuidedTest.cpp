// The search by cores beside other searches: the lower bounds it publishes, and its end once
// another search has found an answer set as cheap as its bound.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "checker/ModelChecker.h"
#include "driver/CoreGuided.h"
#include "driver/ProgramInput.h"
#include "driver/SearchParts.h"
#include "driver/options.h"
#include "engine/ModelGenerator.h"
#include "engine/SearchCompanion.h"
#include "output/Printers.h"

namespace {

// A cover of the cycle 1..6 by in/1, fewest nodes first (level 2), then the nodes above 3 at
// weight 2 (level 1): optimum 3@2 2@1, e.g. {1,3,5}. Every 3-cover alternates, and each has a
// node above 3, so both levels have cores.
const char* const CYCLE_COVER =
    "1 2 0 0\n3 1 14 0 0\n3 1 15 0 0\n3 1 16 0 0\n3 1 17 0 0\n3 1 18 0 0\n3 1 19 0 0\n"
    "1 1 2 2 14 15\n1 1 2 2 15 16\n1 1 2 2 16 17\n1 1 2 2 17 18\n1 1 2 2 18 19\n1 1 2 2 19 14\n"
    "6 0 3 0 17 18 19 2 2 2\n6 0 6 0 14 15 16 17 18 19 1 1 1 1 1 1\n0\n"
    "14 in(1)\n15 in(2)\n16 in(3)\n17 in(4)\n18 in(5)\n19 in(6)\n0\nB+\n0\nB-\n1\n0\n1\n";

// The other searches: one found an answer set of cost `elsewhere` (UINT64_MAX: none); keeps
// the highest lower bound published and the costs printed here.
struct Companion : SearchCompanion {
    std::uint64_t elsewhere = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t floor = 0;
    std::vector<std::uint64_t> costs;
    void answerSetBegins() override {}
    void answerSetEnds(std::uint64_t cost) override { costs.push_back(cost); }
    std::uint64_t cheapestCostElsewhere() override { return elsewhere; }
    void costLowerBoundProven(std::uint64_t bound) override {
        EXPECT_GE(bound, floor);
        floor = bound;
    }
    std::uint64_t costLowerBound() override { return floor; }
};

struct Outcome {
    std::string output;
    bool readAgain;           // the run ended on an engine of its own (after a relaxation)
    std::uint64_t decisions;  // of all its searches
};

Outcome runByCores(Companion& companion) {
    vesk::Options saved = vesk::options;
    vesk::options.gringoInput = true;
    vesk::options.optStrategy = vesk::OptStrategy::CoreGuided;
    vesk::adoptInputText(CYCLE_COVER);
    std::unique_ptr<AnswerSink> printer = newPrinter(OutputFormat::Vesk, false, PrinterSettings());
    ModelGenerator first(vesk::readInputProgram, vesk::options);
    ModelChecker checker(&first.program, vesk::options.polarity);
    vesk::fitSearchParts(first, vesk::options.heuristic, vesk::options, *printer, checker);
    std::ostringstream captured;
    std::streambuf* standardOutput = std::cout.rdbuf(captured.rdbuf());
    ModelGenerator& last = vesk::runCoreGuided(first, *printer, &companion);
    std::cout.rdbuf(standardOutput);
    vesk::releaseInputText();
    vesk::options = saved;
    return {captured.str(), &last != &first, last.statistics.decisions};
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Alone, the run proves the optimum itself; each bound it publishes is below every cost
// printed, and the last, on the least important level, is the optimum's linear cost.
TEST(CoreGuidedBeside, PublishedBoundsStayBelowTheCostsAndEndAtTheOptimum) {
    Companion companion;
    const Outcome outcome = runByCores(companion);
    ASSERT_FALSE(companion.costs.empty());
    for (std::uint64_t cost : companion.costs) EXPECT_GE(cost, companion.floor);
    EXPECT_EQ(companion.floor, companion.costs.back());
    EXPECT_TRUE(outcome.readAgain);
    EXPECT_NE(outcome.output.find("COST 3@2 2@1\n"), std::string::npos) << outcome.output;
    EXPECT_TRUE(endsWith(outcome.output, "OPTIMUM\n")) << outcome.output;
}

// Another search has found an answer set at the optimum: the run ends with OPTIMUM as soon as
// its bound reaches that cost, without the last search, which would show that the
// assumptions left hold; a cost above the optimum leaves the run to the end.
TEST(CoreGuidedBeside, EndsOnceTheBoundMeetsTheCostFoundElsewhere) {
    Companion alone;
    const Outcome whole = runByCores(alone);
    const std::uint64_t optimum = alone.costs.back();
    for (std::uint64_t elsewhere : {optimum, optimum + 1}) {
        SCOPED_TRACE(elsewhere);
        Companion companion;
        companion.elsewhere = elsewhere;
        const Outcome outcome = runByCores(companion);
        EXPECT_TRUE(endsWith(outcome.output, "OPTIMUM\n")) << outcome.output;
        EXPECT_EQ(outcome.output.find("INCOHERENT"), std::string::npos) << outcome.output;
        EXPECT_EQ(companion.floor, optimum);
        if (elsewhere == optimum) EXPECT_LT(outcome.decisions, whole.decisions);
        else EXPECT_EQ(outcome.decisions, whole.decisions);
    }
}
