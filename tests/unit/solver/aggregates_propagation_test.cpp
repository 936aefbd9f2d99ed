#include <gtest/gtest.h>

#include "unfounded_support.h"

using namespace unfounded_support;

namespace {

// {a; b; c}.  g :- 5 [a=1, b=2, c=4].
const char* SUM_124 =
    "3 3 2 3 4 0 0\n5 5 5 3 0 2 3 4 1 2 4\n0\n2 a\n3 b\n4 c\n5 g\n0\nB+\n0\nB-\n0\n1\n";

TEST(AggregatePropagation, TrueAggregateForcesOnlyTheIndispensableLiteral) {
    auto mg = engine(SUM_124);
    ASSERT_TRUE(mg->initialPropagation());
    decide(*mg, "g", truth::TRUE_VALUE);
    ASSERT_TRUE(mg->propagate());
    EXPECT_EQ(valueOf(*mg, "c"), truth::TRUE_VALUE);  // 7 - 4 < 5
    EXPECT_EQ(valueOf(*mg, "b"), truth::UNDEFINED);   // 7 - 2 = 5 is not below 5
    EXPECT_EQ(valueOf(*mg, "a"), truth::UNDEFINED);
}

TEST(AggregatePropagation, FalseAggregateForcesTheLiteralsThatWouldReachTheBound) {
    auto mg = engine(SUM_124);
    ASSERT_TRUE(mg->initialPropagation());
    decide(*mg, "g", truth::FALSE_VALUE);
    ASSERT_TRUE(mg->propagate());
    EXPECT_EQ(valueOf(*mg, "c"), truth::UNDEFINED);  // 4 alone does not reach 5
    mg->unroll(1);
    decide(*mg, "c", truth::TRUE_VALUE);
    decide(*mg, "g", truth::FALSE_VALUE);
    ASSERT_TRUE(mg->propagate());
    Atom& a = *mg->getProgram().atoms[idOf(*mg, "a")];
    Atom& b = *mg->getProgram().atoms[idOf(*mg, "b")];
    EXPECT_EQ(valueOf(*mg, "a"), truth::FALSE_VALUE);
    EXPECT_EQ(valueOf(*mg, "b"), truth::FALSE_VALUE);
    EXPECT_EQ(mg->reason(a.id).kind(), ReasonKind::AtomList);
    EXPECT_EQ(mg->reason(a.id).pointer(), mg->reason(b.id).pointer());  // one reason list per call
}

// Every reason names only its causes: the side of the set that makes the inference (true
// literals for a true or a false-forcing aggregate, false ones otherwise), heaviest first,
// and only as much of it as the inference needs.
TEST(AggregatePropagation, ReasonsNameOnlyTheLiteralsThatForce) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, unsigned>> decisions;  // in order, one level each
        const char* explained;         // the atom whose reason is read ("" the aggregate atom)
        unsigned value;                // the value it must have
        std::set<std::string> reason;  // "" names the aggregate atom (g :- it)
    };
    const unsigned T = truth::TRUE_VALUE, F = truth::FALSE_VALUE;
    const std::vector<Case> cases = {
        // g true and b false: without a at most 7 - 2 - 1 < 5 is reachable; c is true and no cause.
        {"forced true by the false ones", {{"c", T}, {"b", F}, {"g", T}}, "a", T, {"", "b"}},
        // g false and c true: b would lift 4 to 6; a is false and no cause.
        {"forced false by the true ones", {{"a", F}, {"c", T}, {"g", F}}, "b", F, {"", "c"}},
        // 4 + 2 reach 5 already: a (true as well) is not named.
        {"true by enough true ones", {{"a", T}, {"b", T}, {"c", T}}, "", T, {"c", "b"}},
        // c false leaves 3 < 5: the false a is not needed.
        {"false by enough false ones", {{"a", F}, {"c", F}}, "", F, {"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mg = engine(SUM_124);
        ASSERT_TRUE(mg->initialPropagation());
        for (const auto& d : c.decisions) {
            if (valueOf(*mg, d.first) != truth::UNDEFINED) continue;  // already forced
            decide(*mg, d.first, d.second);
            ASSERT_TRUE(mg->propagate());
        }
        const unsigned aggregateAtom = mg->getProgram().aggregates.at(0)->aggregateAtomId;
        const unsigned explained = *c.explained ? idOf(*mg, c.explained) : aggregateAtom;
        ASSERT_EQ(mg->interpretation.values[explained], c.value);
        const Atom& atom = *mg->getProgram().atoms[explained];
        ASSERT_EQ(mg->reason(atom.id).kind(), ReasonKind::AtomList);
        std::set<std::string> names;
        for (unsigned id : *mg->reason(atom.id).list())
            names.insert(std::string(mg->getProgram().names[id]));
        EXPECT_EQ(names, c.reason);
    }
}

TEST(AggregatePropagation, CountBecomesFalseWithTheFalseLiteralsAsReason) {
    // {a; b; c}.  g :- 2 {a, b, c}.
    auto mg = engine("3 3 2 3 4 0 0\n2 5 3 0 2 2 3 4\n0\n2 a\n3 b\n4 c\n5 g\n0\nB+\n0\nB-\n0\n1\n");
    ASSERT_TRUE(mg->initialPropagation());
    decide(*mg, "a", truth::FALSE_VALUE);
    ASSERT_TRUE(mg->propagate());
    decide(*mg, "b", truth::FALSE_VALUE);
    ASSERT_TRUE(mg->propagate());
    EXPECT_EQ(valueOf(*mg, "g"), truth::FALSE_VALUE);
    const Aggregate& aggregate = *mg->getProgram().aggregates.at(0);
    const Atom& aggregateAtom = *mg->getProgram().atoms[aggregate.aggregateAtomId];
    ASSERT_EQ(mg->reason(aggregateAtom.id).kind(), ReasonKind::AtomList);
    const auto& reason = *mg->reason(aggregateAtom.id).list();
    EXPECT_EQ(std::set<unsigned>(reason.begin(), reason.end()),
              (std::set<unsigned>{idOf(*mg, "a"), idOf(*mg, "b")}));
    // Backjumping restores the sums.
    mg->unroll(1);
    EXPECT_EQ(aggregate.possibleSum, 3u);
    EXPECT_EQ(aggregate.trueSum, 0u);
}

TEST(AggregatePropagation, SumsBeyondThirtyTwoBits) {
    // The readers keep weights small; the weak-constraint aggregate does not. Widen them here.
    auto mg = engine(SUM_124);
    Aggregate& aggregate = *mg->getProgram().aggregates.at(0);
    for (auto& w : aggregate.weights) w = 3000000000ull;
    aggregate.possibleSum = 9000000000ull;
    aggregate.lowerBound = 5000000000ull;
    ASSERT_TRUE(mg->initialPropagation());
    const unsigned g = aggregate.aggregateAtomId;
    EXPECT_EQ(mg->interpretation.values[g], truth::UNDEFINED);
    decide(*mg, "a", truth::TRUE_VALUE);
    ASSERT_TRUE(mg->propagate());
    EXPECT_EQ(mg->interpretation.values[g], truth::UNDEFINED);
    decide(*mg, "b", truth::FALSE_VALUE);
    ASSERT_TRUE(mg->propagate());
    // 6e9 left reachable: with g true, c is indispensable.
    EXPECT_EQ(aggregate.possibleSum, 6000000000ull);
    decide(*mg, "g", truth::TRUE_VALUE);
    ASSERT_TRUE(mg->propagate());
    EXPECT_EQ(valueOf(*mg, "c"), truth::TRUE_VALUE);
    EXPECT_EQ(aggregate.trueSum, 6000000000ull);
}

TEST(AggregatePropagation, AggregateOnAPositiveLoopIsNotSelfSupporting) {
    // d :- 2 [e=2, c=1].  e :- d.  {c}.   Answer sets: {} and {c}.
    const char* loop = "5 2 2 2 0 3 4 2 1\n1 3 1 0 2\n3 1 4 0 0\n0\n2 d\n3 e\n4 c\n0\nB+\n0\nB-\n0\n1\n";
    std::multiset<std::set<std::string>> expected{{}, {"c"}};
    EXPECT_EQ(answerSets(loop), expected);
    // The same loop through a count, with an external way in: d :- 2 {e, c}. e :- d. {c}. e :- c.
    const char* count =
        "2 2 2 0 2 3 4\n1 3 1 0 2\n3 1 4 0 0\n1 3 1 0 4\n0\n2 d\n3 e\n4 c\n0\nB+\n0\nB-\n0\n1\n";
    std::multiset<std::set<std::string>> expectedCount{{}, {"c", "d", "e"}};
    EXPECT_EQ(answerSets(count), expectedCount);
}

}  // namespace
