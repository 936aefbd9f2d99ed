#include <gtest/gtest.h>


#include <cstdint>
#include <string>
#include <vector>

#include "engine/ModelGenerator.h"
#include "tests/unit/fixture/InlineEngine.h"

namespace {

struct WeakSpec {
    int weight;
    int level;
};

// Weak constraints (in input order) in a bare program, then the linear costs.
void fillWeakConstraints(Program& program, const std::vector<WeakSpec>& specs) {
    for (const WeakSpec& s : specs) {
        WeakConstraint* c = new WeakConstraint(1, s.weight, s.level);
        program.weakConstraints.push_back(c);
        auto it = program.weakConstraintsByLevel.find(s.level);
        if (it == program.weakConstraintsByLevel.end()) {
            program.weakConstraintLevels.push_back(s.level);
            it = program.weakConstraintsByLevel.emplace(s.level, List<WeakConstraint*>()).first;
        }
        it->second.pushBack(c);
    }
    program.computeLinearCostsForWeakConstraints();
}

std::vector<std::int64_t> linearWeights(const Program& program) {
    std::vector<std::int64_t> result;
    for (const WeakConstraint* c : program.weakConstraints) result.push_back(c->linearWeight);
    return result;
}

}  // namespace

TEST(OptimisationCosts, MultiplierTablesAndReadBack) {
    const struct {
        std::vector<WeakSpec> specs;
        std::vector<std::int64_t> multipliers;
        std::vector<std::int64_t> weights;
        std::int64_t cost;
        std::vector<std::int64_t> levelCosts;  // by ascending level position
    } cases[] = {
        {{{1, 1}, {1, 2}}, {1, 2, 4}, {1, 2}, 3, {1, 1}},
        {{{2, 1}, {3, 1}, {1, 2}}, {1, 6, 12}, {2, 3, 6}, 11, {5, 1}},
        // Levels given out of order are sorted; the higher level gets the larger radix.
        {{{1, 2}, {4, 1}, {2, 2}}, {1, 5, 20}, {5, 4, 10}, 19, {4, 3}},
        // A level of weights 0 has radix 1; a negative level sorts below level 0.
        {{{0, 0}, {1, -3}, {2, 5}}, {1, 2, 2, 6}, {0, 1, 4}, 5, {1, 0, 2}},
    };
    for (const auto& c : cases) {
        Program program;
        fillWeakConstraints(program, c.specs);
        EXPECT_EQ(program.levelMultipliers, c.multipliers);
        EXPECT_EQ(linearWeights(program), c.weights);
        for (std::size_t k = 0; k < c.levelCosts.size(); ++k)
            EXPECT_EQ(program.getCostOfLevel(static_cast<int>(k), c.cost), c.levelCosts[k]) << "level position " << k;
    }
}

TEST(OptimisationCosts, LinearCostsBeyond32Bits) {
    // Radix 2^31 per level: the second level's digit alone is worth more than 2^32.
    Program program;
    const int w = 2147483647;
    fillWeakConstraints(program, {{w, 1}, {w, 2}});
    const std::int64_t m1 = 1 + static_cast<std::int64_t>(w);
    ASSERT_EQ(program.levelMultipliers.size(), 3u);
    EXPECT_EQ(program.levelMultipliers[1], m1);
    EXPECT_EQ(program.levelMultipliers[2], m1 * m1);
    EXPECT_EQ(linearWeights(program), (std::vector<std::int64_t>{w, m1 * w}));
    const std::int64_t cost = 5 + 7 * m1;
    EXPECT_EQ(program.getCostOfLevel(0, cost), 5);
    EXPECT_EQ(program.getCostOfLevel(1, cost), 7);

    // Three levels of radix 2^20 + 1.
    Program three;
    fillWeakConstraints(three, {{1 << 20, 3}, {1 << 20, 1}, {1 << 20, 2}});
    const std::int64_t r = 1 + (1 << 20);
    EXPECT_EQ(three.levelMultipliers, (std::vector<std::int64_t>{1, r, r * r, r * r * r}));
    const std::int64_t total = 3 + 4 * r + 1048576 * r * r;
    EXPECT_EQ(three.getCostOfLevel(0, total), 3);
    EXPECT_EQ(three.getCostOfLevel(1, total), 4);
    EXPECT_EQ(three.getCostOfLevel(2, total), 1048576);
}

TEST(OptimisationCosts, NegativeWeightReadsBackAsTheTrueCost) {
    // :~ a. [-3@1] and :~ b. [2@1]: the aggregate holds "not aux_a" with weight 3.
    Program program;
    fillWeakConstraints(program, {{-3, 1}, {2, 1}});
    EXPECT_EQ(linearWeights(program), (std::vector<std::int64_t>{3, 2}));
    EXPECT_EQ(program.getCostOfLevel(0, 0), -3);  // a violated, b not
    EXPECT_EQ(program.getCostOfLevel(0, 3), 0);   // neither
    EXPECT_EQ(program.getCostOfLevel(0, 5), 2);   // b only
}

TEST(OptimisationCosts, CostVectorsToLinearBounds) {
    // Level 1: weights 2, 3; level 2: weight 1: m = [1, 6, 12]; vectors highest level first.
    Program two;
    fillWeakConstraints(two, {{2, 1}, {3, 1}, {1, 2}});
    EXPECT_EQ(two.costVector(11), (std::vector<std::int64_t>{1, 5}));
    // Level 1 with weights -3 and 2: costs -3..2, digit = cost + 3, m = [1, 6].
    Program negative;
    fillWeakConstraints(negative, {{-3, 1}, {2, 1}});
    const struct {
        const Program* program;
        std::vector<std::int64_t> costs;
        bool atMost;
        std::uint64_t bound;
    } cases[] = {
        {&two, {1, 5}, false, 11},
        {&two, {1, 5}, true, 12},
        {&two, {0, 0}, false, 0},
        {&two, {1, 9}, false, 12},   // every cost with 1 at level 2 is below
        {&two, {1, 9}, true, 12},
        {&two, {0, -1}, true, 0},    // none with 0 at level 2 is at most -1 at level 1
        {&two, {2}, false, 12},      // above level 2's range: everything
        {&two, {1}, false, 6},       // padded with level 1's lowest cost, 0
        {&two, {1}, true, 7},
        {&negative, {-3}, false, 0},
        {&negative, {-3}, true, 1},
        {&negative, {0}, false, 3},
        {&negative, {-4}, true, 0},
        {&negative, {3}, false, 6},
    };
    for (const auto& c : cases) {
        std::string costs;
        for (std::int64_t x : c.costs) costs += std::to_string(x) + " ";
        EXPECT_EQ(c.program->linearCostBound(c.costs, c.atMost), c.bound) << costs << (c.atMost ? "at most" : "below");
    }
}

namespace {

InlineEngine buildFromGringo(const std::string& text) { return InlineEngine(text); }

// {a}. {b}. #minimize { a = 1, b = 2 }.  a = 1, b = 2 (engine ids).
const char* const TWO_CHOICES =
    "3 1 2 0 0\n3 1 3 0 0\n6 0 2 0 2 3 1 2\n0\n2 a\n3 b\n0\nB+\n0\nB-\n1\n0\n1\n";

}  // namespace

TEST(OptimisationBound, ImprovementBacktracksUntilACheaperCostIsReachable) {
    auto engine = buildFromGringo(TWO_CHOICES);
    Aggregate* aggregate = engine->getProgram().weakConstraintAggregate;
    ASSERT_NE(aggregate, nullptr);
    ASSERT_TRUE(engine->initialPropagation());
    decide(*engine, 1, truth::TRUE_VALUE);
    ASSERT_TRUE(engine->propagate());
    decide(*engine, 2, truth::TRUE_VALUE);
    ASSERT_TRUE(engine->propagate());
    ASSERT_EQ(aggregate->trueSum, 3u);

    // Undoing b leaves cost 1, but b's weight could bring it back to 3: undo a as well.
    EXPECT_TRUE(engine->updateAggregateRepresentingWeakConstraints());
    EXPECT_EQ(aggregate->lowerBound, 3u);
    EXPECT_TRUE(engine->choices.empty());
    EXPECT_EQ(engine->currentLevel(), 0u);
    EXPECT_EQ(aggregate->trueSum, 0u);

    // The bound survives the backjump; b true, a false gives cost 2 < 3.
    decide(*engine, 2, truth::TRUE_VALUE);
    ASSERT_TRUE(engine->propagate());
    // a + b would reach 3: a is forced false.
    EXPECT_TRUE(engine->getProgram().atoms[1]->isFalse());
    EXPECT_EQ(aggregate->trueSum, 2u);
    EXPECT_TRUE(engine->updateAggregateRepresentingWeakConstraints());
    EXPECT_EQ(aggregate->lowerBound, 2u);
    // Below the new bound only cost 0 or 1 remain: b is forced false at level 0.
    ASSERT_TRUE(engine->propagate());
    EXPECT_TRUE(engine->getProgram().atoms[2]->isFalse());
}

TEST(OptimisationBound, NoCheaperAnswerSetEndsTheSearch) {
    auto engine = buildFromGringo(TWO_CHOICES);
    Aggregate* aggregate = engine->getProgram().weakConstraintAggregate;
    ASSERT_TRUE(engine->initialPropagation());
    decide(*engine, 1, truth::FALSE_VALUE);
    ASSERT_TRUE(engine->propagate());
    decide(*engine, 2, truth::FALSE_VALUE);
    ASSERT_TRUE(engine->propagate());
    ASSERT_EQ(aggregate->trueSum, 0u);
    EXPECT_FALSE(engine->updateAggregateRepresentingWeakConstraints());
    EXPECT_EQ(aggregate->lowerBound, 0u);
    EXPECT_TRUE(engine->choices.empty());
}

TEST(OptimisationBound, ImposedBoundsTightenTheSearch) {
    auto engine = buildFromGringo(TWO_CHOICES);
    Program& program = engine->getProgram();
    ASSERT_TRUE(engine->initialPropagation());
    // A bound above the current one changes nothing.
    engine->imposeCostBound({5}, false);
    ASSERT_TRUE(engine->hasPendingCostBound());
    EXPECT_TRUE(engine->applyPendingCostBound());
    EXPECT_FALSE(engine->hasPendingCostBound());
    EXPECT_TRUE(program.atoms[2]->isUndefined());
    // Below 2: b (weight 2) can no longer be true, at level 0. The tighter of two pending
    // bounds is the one applied.
    engine->imposeCostBound({2}, false);
    engine->imposeCostBound({4}, true);
    EXPECT_TRUE(engine->applyPendingCostBound());
    ASSERT_TRUE(engine->propagate());
    EXPECT_TRUE(program.atoms[2]->isFalse());
    EXPECT_TRUE(program.atoms[1]->isUndefined());
    // At most 0: a goes as well; below 0 leaves nothing.
    engine->imposeCostBound({0}, true);
    EXPECT_TRUE(engine->applyPendingCostBound());
    ASSERT_TRUE(engine->propagate());
    EXPECT_TRUE(program.atoms[1]->isFalse());
    EXPECT_FALSE(engine->costBoundExhausted);
    engine->imposeCostBound({0}, false);
    EXPECT_FALSE(engine->applyPendingCostBound());
    EXPECT_TRUE(engine->costBoundExhausted);
}

// {a}. {b}. {c}. #minimize { a = 1, b = 1, c = 1 }.  a, b, c = engine ids 1, 2, 3.
TEST(OptimisationBound, ForcedCostLiteralIsExplainedByTheCostAlone) {
    auto engine = buildFromGringo(
        "3 1 2 0 0\n3 1 3 0 0\n3 1 4 0 0\n6 0 3 0 2 3 4 1 1 1\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n1\n0\n1\n");
    Aggregate* aggregate = engine->getProgram().weakConstraintAggregate;
    ASSERT_NE(aggregate, nullptr);
    ASSERT_TRUE(engine->initialPropagation());
    aggregate->lowerBound = 2;  // an answer set of cost 2 was found
    decide(*engine, 3, truth::FALSE_VALUE);
    ASSERT_TRUE(engine->propagate());
    decide(*engine, 1, truth::TRUE_VALUE);
    ASSERT_TRUE(engine->propagate());

    // Cost 1 with a: b's cost literal would reach the bound. c's is false, but takes no
    // part in that. (Equal weights keep input order: the literals are a's, b's, c's.)
    ASSERT_EQ(aggregate->literals.size(), 3u);
    const Atom& costOfA = *aggregate->literals[0].getAtom();
    const Atom& costOfB = *aggregate->literals[1].getAtom();
    ASSERT_TRUE(costOfB.isFalse());
    ASSERT_EQ(engine->reason(costOfB.id).kind(), ReasonKind::AtomList);
    const auto& reason = *engine->reason(costOfB.id).list();
    EXPECT_EQ(reason, (std::vector<unsigned>{aggregate->aggregateAtomId, costOfA.id}));
    EXPECT_TRUE(engine->getProgram().atoms[2]->isFalse());
}

TEST(OptimisationEnumeration, BlockingConstraintFlipsTheLastDecision) {
    auto engine = buildFromGringo("3 1 2 0 0\n3 1 3 0 0\n0\n2 a\n3 b\n0\nB+\n0\nB-\n1\n0\n1\n");
    ASSERT_TRUE(engine->initialPropagation());
    decide(*engine, 1, truth::TRUE_VALUE);
    ASSERT_TRUE(engine->propagate());
    decide(*engine, 2, truth::FALSE_VALUE);
    ASSERT_TRUE(engine->propagate());

    engine->learnRuleModelFound();
    Program& p = engine->getProgram();
    ASSERT_EQ(p.learnedConstraints.size(), 1u);
    VeskRule* rule = p.learnedConstraints.first()->element;
    ASSERT_EQ(rule->literals.size(), 2u);
    // The last decision first, recorded as it was: not b, then a.
    EXPECT_EQ(rule->literals[0], Literal(p.atoms[2], false));
    EXPECT_EQ(rule->literals[1], Literal(p.atoms[1], true));
    EXPECT_EQ(engine->choices.size(), 1u);
    EXPECT_EQ(engine->currentLevel(), 1u);
    EXPECT_EQ(engine->currentChoice, AtomValue(1, truth::TRUE_VALUE));
    // b takes the other value with the constraint as its reason.
    EXPECT_EQ(engine->interpretation.values[2], truth::TRUE_QUEUED);
    EXPECT_EQ(engine->reason(p.atoms[2]->id).kind(), ReasonKind::Rule);
    EXPECT_EQ(engine->reason(p.atoms[2]->id).pointer(), rule);
    EXPECT_TRUE(static_cast<LearnedVeskRule*>(rule)->isLocked());

    // One decision left: a one-literal constraint, and a turns false at level 0.
    ASSERT_TRUE(engine->propagate());
    engine->learnRuleModelFound();
    EXPECT_TRUE(engine->choices.empty());
    EXPECT_EQ(engine->currentLevel(), 0u);
    EXPECT_EQ(engine->interpretation.values[1], truth::FALSE_QUEUED);
}
