// A search that runs beside others: the cost found elsewhere, and the answer-set hooks.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/SearchCompanion.h"
#include "tests/unit/fixture/InlineEngine.h"

namespace {

// Another search has found an answer set of cost `elsewhere` (UINT64_MAX: none).
struct FakeCompanion : SearchCompanion {
    std::uint64_t elsewhere;
    std::uint64_t floor = 0;           // the lower bound another search proved
    std::vector<std::uint64_t> costs;  // of the answer sets this search printed
    int open = 0;                      // answerSetBegins without answerSetEnds
    explicit FakeCompanion(std::uint64_t elsewhere) : elsewhere(elsewhere) {}
    void answerSetBegins() override { ++open; }
    void answerSetEnds(std::uint64_t cost) override {
        --open;
        costs.push_back(cost);
    }
    std::uint64_t cheapestCostElsewhere() override { return elsewhere; }
    std::uint64_t costLowerBound() override { return floor; }
};

// {a}. {b}. {c}. :- not a, not b, not c. #minimize { a = 1, b = 2, c = 4 }: every non-empty
// subset, cost 1 to 7; the optimum is {a}.
const char* const THREE_CHOICES =
    "3 1 2 0 0\n3 1 3 0 0\n3 1 4 0 0\n1 1 3 3 2 3 4\n6 0 3 0 2 3 4 1 2 4\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n1\n0\n1\n";

std::string runSearch(ModelGenerator& engine) {
    std::ostringstream captured;
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    engine.mg();
    std::cout.rdbuf(saved);
    return captured.str();
}

// A run that ends with OPTIMUM, never INCOHERENT: with the answer set {a} at cost 1 when it
// prints one, with none otherwise.
void expectEndsWithOptimum(const std::string& out, const FakeCompanion& companion, bool printsAnswerSet) {
    if (printsAnswerSet) {
        EXPECT_NE(out.find("{a}\nCOST 1@1\n"), std::string::npos) << out;
    } else {
        EXPECT_TRUE(companion.costs.empty());
        EXPECT_EQ(out.find('{'), std::string::npos) << out;
    }
    EXPECT_EQ(out.find("INCOHERENT"), std::string::npos) << out;
    const std::string tail = "OPTIMUM\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace

TEST(SearchCompanion, SearchAimsBelowTheCostFoundElsewhere) {
    const std::uint64_t none = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t elsewhere;
        bool printsAnswerSet;  // one cheaper than `elsewhere` exists
    } cases[] = {{none, true}, {5, true}, {2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elsewhere);
        for (int heuristic : {0, 1}) {
            auto engine = InlineEngine(THREE_CHOICES, heuristic);
            FakeCompanion companion(c.elsewhere);
            engine->companion = &companion;
            const std::string out = runSearch(*engine);
            EXPECT_EQ(companion.open, 0);
            // What was printed is cheaper than the cost found elsewhere, improves strictly,
            // and ends at the optimum; the run ends with OPTIMUM either way, never INCOHERENT.
            for (std::size_t i = 0; i < companion.costs.size(); ++i) {
                EXPECT_LT(companion.costs[i], c.elsewhere);
                if (i > 0) {
                    EXPECT_LT(companion.costs[i], companion.costs[i - 1]);
                }
            }
            if (c.printsAnswerSet) {
                ASSERT_FALSE(companion.costs.empty());
                EXPECT_EQ(companion.costs.back(), 1u);
            }
            expectEndsWithOptimum(out, companion, c.printsAnswerSet);
            EXPECT_EQ(engine->answerSetFoundElsewhere, c.elsewhere != none);
        }
    }
}

// An answer set found elsewhere as cheap as the lower bound proven elsewhere ends the search
// with OPTIMUM at once; a lower bound below it leaves the search to find the optimum. (A
// floor of 3 is no true bound here: the search stopping short of {a} shows that the floor
// is what ended it.)
TEST(SearchCompanion, SearchEndsWhenTheCostFoundElsewhereMeetsTheLowerBound) {
    struct Case {
        std::uint64_t elsewhere, floor;
        bool printsAnswerSet;
    } cases[] = {{3, 3, false}, {3, 5, false}, {3, 2, true}, {3, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elsewhere << " " << c.floor);
        for (int heuristic : {0, 1}) {
            auto engine = InlineEngine(THREE_CHOICES, heuristic);
            FakeCompanion companion(c.elsewhere);
            companion.floor = c.floor;
            engine->companion = &companion;
            const std::string out = runSearch(*engine);
            EXPECT_EQ(engine->optimumFoundElsewhere, !c.printsAnswerSet);
            expectEndsWithOptimum(out, companion, c.printsAnswerSet);
        }
    }
}
