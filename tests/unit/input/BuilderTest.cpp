/*
 * Feeds small programs through the builder calls and checks what ends up in the `Program`. The
 * fixture shares one program and one builder; its helpers turn signed numbers into builder calls,
 * and `finish()` closes the input and runs the preparation. Tests without `finish()` look at the
 * state right after building, such as watches, occurrence lists, support counts and atoms fixed by
 * one-literal rules. Tests with it look at what the preparation derives: cost levels, the cost
 * aggregate, components and their flat rule relations. The last tests need no builder and check
 * the dependency graph and the literal encoding directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "input/VeskProgramBuilder.h"
#include "model/AggregateAtomGreater.h"
#include "model/AtomInAnAggregateSet.h"
#include "model/Preparation.h"
#include "model/Program.h"
#include "model/ProgramText.h"
#include "model/RecursiveAggregateTranslation.h"

namespace {

// Builds programs over the atoms 1..n named a, b, c, ... ; literal l > 0 is atom l, l < 0 "not -l".
class BuilderTest : public ::testing::Test {
protected:
    // Atom 0 is added first so that every id equals its position in `program.atoms`, which
    // `atom(i)` relies on. Names are single letters counted from 'a', so n should stay within 26.
    void atoms(unsigned n, bool inAggregateSets = false) {
        builder.startProgram();
        builder.addAtom(0, "");
        for (unsigned i = 1; i <= n; ++i) {
            std::string name(1, static_cast<char>('a' + i - 1));
            if (inAggregateSets) builder.addAtomInAnAggregateSet(i, name);
            else builder.addAtom(i, name);
        }
    }
    // The sizes are announced before the literals: first the total number, then the heads, so
    // `rule({1, 2}, {3, -4})` starts with 4 and 2. Heads are added before the body. With no head,
    // the body goes through the constraint call, which keeps the rule out of the atoms' occurrence
    // lists.
    VeskRule* rule(std::vector<unsigned> head, std::vector<int> body) {
        VeskRule* r = builder.startVeskRule(static_cast<unsigned>(head.size() + body.size()),
                                            static_cast<unsigned>(head.size()));
        for (unsigned h : head) builder.addHeadAtom(r, h);
        for (int l : body) {
            unsigned id = static_cast<unsigned>(l < 0 ? -l : l);
            if (head.empty()) builder.addBodyLiteralInConstraint(r, id, l > 0);
            else builder.addBodyLiteral(r, id, l > 0);
        }
        builder.endVeskRule(r);
        return r;
    }
    // Unlike in `rule`, the first size is that of the body alone, not the total.
    ChoiceRule* choice(std::vector<unsigned> head, std::vector<int> body) {
        ChoiceRule* r = builder.startChoiceRule(static_cast<unsigned>(body.size()), static_cast<unsigned>(head.size()));
        for (unsigned h : head) builder.addHeadAtomInChoiceRule(r, h);
        for (int l : body) builder.addBodyLiteralInChoiceRule(r, static_cast<unsigned>(l < 0 ? -l : l), l > 0);
        builder.endChoiceRule(r);
        return r;
    }
    // The auxiliary atom is created before the constraint and added as its first literal, hence
    // the size `body.size() + 1`. Each call therefore also adds one atom behind those made by
    // `atoms()`.
    WeakConstraint* weak(int weight, int level, std::vector<int> body) {
        unsigned aux = builder.addAuxAtomForWeakConstraint();
        WeakConstraint* w = builder.startWeakConstraint(static_cast<unsigned>(body.size() + 1), weight, level);
        builder.addAuxAtomInWeakConstraint(w, aux);
        for (int l : body) builder.addLiteralInWeakConstraint(w, static_cast<unsigned>(l < 0 ? -l : l), l > 0);
        builder.endWeakConstraint(w);
        return w;
    }
    // The end of the input and the preparation that follows it.
    void finish() {
        // Must come after the last builder call of a test, because the preparation works on the
        // complete program.
        builder.endProgram();
        prepareProgram(program, PreparationSettings());
    }
    Atom* atom(unsigned i) { return program.atoms[i]; }
    unsigned componentOf(unsigned i) { return atom(i)->componentId; }

    // The flat relations of the unfounded-set computation, read back.
    std::vector<Rule*> rulesOf(unsigned begin, unsigned end) {
        // `begin` and `end` form a half-open range of positions in `componentRuleRefs`; equal
        // values give an empty result.
        std::vector<Rule*> out;
        for (unsigned i = begin; i < end; ++i) out.push_back(program.componentRuleRefs[i].rule);
        return out;
    }
    std::vector<Rule*> externalRules(unsigned id) {
        // External rules are stored as plain rule pointers, so they are copied directly instead of
        // being looked up through `componentRuleRefs` as in `rulesOf`.
        const Program::ComponentAtomIndex& x = program.componentAtomIndex[id];
        return std::vector<Rule*>(program.componentExternalRules.begin() + x.externalBegin,
                                  program.componentExternalRules.begin() + x.externalEnd);
    }
    std::vector<unsigned> atomsOf(unsigned begin, unsigned end) {
        return std::vector<unsigned>(program.componentRuleAtoms.begin() + begin, program.componentRuleAtoms.begin() + end);
    }

    // Declared before `builder`, which takes its address on construction; members are destroyed in
    // reverse order, so the program also outlives the builder.
    Program program;
    VeskProgramBuilder builder{&program};
};

// A rule is stored as a set of literals that must not all be true, so its heads are kept negated:
// `a | b :- c, not d` becomes not a, not b, c, not d.
TEST_F(BuilderTest, RuleOccurrencesWatchesAndSupport) {
    atoms(4);
    VeskRule* r = rule({1, 2}, {3, -4});
    // Fatal on failure, because the next checks index into the literals.
    ASSERT_EQ(r->literals.size(), 4u);
    EXPECT_EQ(r->literals[0], Literal::negative(atom(1)));
    EXPECT_EQ(r->literals[3], Literal::negative(atom(4)));
    EXPECT_EQ(atom(1)->supportCount, 1);
    EXPECT_EQ(atom(1)->headRules.size(), 1u);
    EXPECT_EQ(atom(3)->positiveBodyRules.size(), 1u);
    EXPECT_EQ(atom(4)->negativeBodyRules.size(), 1u);
    // The watched positions are drawn at random, so the test asks only that they differ and that
    // the second is in range, not which ones they are.
    EXPECT_NE(r->firstWatch, r->secondWatch);
    ASSERT_LT(r->secondWatch, 4u);
    EXPECT_EQ(program.watchedRules, (std::vector<VeskRule*>{r}));
    EXPECT_EQ(program.rules, (std::vector<VeskRule*>{r}));
}

// With positions 0 and 1 only, two different watches add up to 1 in either order, while 0+0 or 1+1
// would show the same position drawn twice. Twenty rounds give the random draw many chances to go
// wrong.
TEST_F(BuilderTest, TwoLiteralRulesWatchBothPositions) {
    atoms(2);
    for (int i = 0; i < 20; ++i) {
        VeskRule* r = rule({1}, {2});
        EXPECT_EQ(r->firstWatch + r->secondWatch, 1u);
    }
}

TEST_F(BuilderTest, WatchesDependOnlyOnTheRandomSequence) {
    // Reseeds and starts from an empty program on each call, so two calls see the same random
    // sequence and the same input. Each pair of positions is packed into one number: watches 3 and
    // 5 give 35, which is unambiguous because positions run from 0 to 5.
    auto draw = []() {
        std::srand(1);
        Program p;
        VeskProgramBuilder b(&p);
        for (unsigned i = 0; i < 7; ++i) b.addAtom(i, "");
        std::vector<unsigned> watches;
        for (int k = 0; k < 10; ++k) {
            VeskRule* r = b.startVeskRule(6, 1);
            b.addHeadAtom(r, 1);
            for (unsigned j = 2; j <= 6; ++j) b.addBodyLiteral(r, j, true);
            b.endVeskRule(r);
            watches.push_back(r->firstWatch * 10 + r->secondWatch);
        }
        return watches;
    };
    EXPECT_EQ(draw(), draw());
}

TEST_F(BuilderTest, IntegrityConstraintIsInNoOccurrenceList) {
    atoms(2);
    VeskRule* c = rule({}, {1, -2});
    // These are the two lists an ordinary rule with the body `a, not b` would enter. Both sizes
    // are unsigned, so a sum of 0 means both are empty, although the constraint is still watched.
    EXPECT_EQ(atom(1)->positiveBodyRules.size() + atom(2)->negativeBodyRules.size(), 0u);
    EXPECT_EQ(program.watchedRules, (std::vector<VeskRule*>{c}));
}

// A rule with a single literal decides an atom at once: the fact makes a true and supported, `:-
// b` makes b false, and `:- not c` makes c true without giving it support.
TEST_F(BuilderTest, RulesWithFewerThanTwoLiterals) {
    atoms(3);
    VeskRule* fact = rule({1}, {});
    VeskRule* never = rule({}, {2});
    VeskRule* must = rule({}, {-3});
    // With one literal there is no second position to watch, so both watches stay at 0.
    EXPECT_EQ(fact->firstWatch, 0u);
    EXPECT_EQ(fact->secondWatch, 0u);
    EXPECT_EQ(program.trueSupportedAtoms, (std::vector<Atom*>{atom(1)}));
    EXPECT_TRUE(atom(1)->trueSupported);
    EXPECT_EQ(program.falseAtoms, (std::vector<Atom*>{atom(2)}));
    EXPECT_EQ(program.trueUnsupportedAtoms, (std::vector<Atom*>{atom(3)}));
    EXPECT_FALSE(program.incoherent);
    // Deciding an atom does not remove the rule that decided it.
    EXPECT_EQ(program.rules.size(), 3u);
    (void)never;
    (void)must;

    // A rule with neither head nor body can never be satisfied, so the program becomes incoherent.
    // It has nothing to watch, and `watchedRules` stays at the three one-literal rules above.
    VeskRule* empty = rule({}, {});
    EXPECT_TRUE(program.incoherent);
    EXPECT_FALSE(empty->isWatched());
    EXPECT_EQ(program.watchedRules.size(), 3u);
    EXPECT_EQ(program.veskRuleToString(*empty), ".\n");
}

// Choice rules are numbered from 0 in the order they are added, and the undefined body count
// starts at the body size. Atom c occurs in the body of one and the head of the other, so it must
// appear in both kinds of occurrence list.
TEST_F(BuilderTest, ChoiceRules) {
    atoms(3);
    ChoiceRule* c0 = choice({1, 2}, {3});
    ChoiceRule* c1 = choice({3}, {});
    EXPECT_EQ(c0->id, 0u);
    EXPECT_EQ(c1->id, 1u);
    EXPECT_EQ(c0->undefinedBodyCount, 1u);
    EXPECT_EQ(c1->undefinedBodyCount, 0u);
    EXPECT_EQ(atom(1)->supportCount, 1);
    EXPECT_EQ(atom(3)->positiveBodyChoiceRules.size(), 1u);
    EXPECT_EQ(atom(3)->headChoiceRules.size(), 1u);
}

TEST_F(BuilderTest, AggregatesAndSetAtoms) {
    builder.addAtom(0, "");
    for (unsigned i = 1; i <= 3; ++i) builder.addAtomInAnAggregateSet(i, std::string(1, static_cast<char>('a' + i - 1)));
    builder.addAggregateAtomGreater(4, "");
    builder.addAggregateAtomGreater(5, "");
    Aggregate* sum = builder.startAggregateSum(4, 5, 10, 3);
    builder.addAtomInTheAggregate(1, 1, sum, 0);
    // The negative weight is turned into a positive one on the opposite literal: -2 on b is stored
    // as 2 on `not b`, as the printed set shows.
    builder.addAtomInTheAggregate(2, -2, sum, 1);
    builder.addAtomInTheAggregate(3, 4, sum, 2);
    builder.endAggregateSum(sum);
    Aggregate* count = builder.startAggregateCount(5, 1, 2147483647u, 2);
    builder.addAtomInTheAggregate(1, 1, count, 0);
    builder.addAtomInTheAggregate(3, 1, count, 1);
    builder.endAggregateCount(count);
    finish();

    // All three literals are still undefined, so the possible sum is 1 + 2 + 4 = 7 and the true
    // sum is 0.
    EXPECT_EQ(sum->possibleSum, 7u);
    EXPECT_EQ(sum->trueSum, 0u);
    EXPECT_EQ(sum->firstUndefinedPosition, 0u);
    EXPECT_EQ(sum->lastUndefinedPosition, 2u);
    EXPECT_EQ(static_cast<AggregateAtomGreater*>(atom(4))->getAggregate(), sum);
    std::ostringstream out;
    out << *atom(4) << " " << *atom(5);
    EXPECT_EQ(out.str(), "#sum{ <1:a>,<2:not b>,<4:c> } >= 5 #count{ <1:a>,<1:c> } >= 1");
    // `aggregates` and `positions` run in parallel: entry i of `positions` is the atom's place
    // inside entry i of `aggregates`. Atom a is first in both sets; c is third in the sum and
    // second in the count, giving 2 and 1.
    AtomInAnAggregateSet* a = static_cast<AtomInAnAggregateSet*>(atom(1));
    EXPECT_EQ(a->aggregates, (std::vector<Aggregate*>{sum, count}));
    EXPECT_EQ(a->positions, (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(static_cast<AtomInAnAggregateSet*>(atom(3))->positions, (std::vector<unsigned>{2, 1}));
    EXPECT_EQ(program.aggregates, (std::vector<Aggregate*>{sum, count}));
    for (unsigned i = 1; i <= 5; ++i) {
        EXPECT_EQ(atom(i)->getPositiveOccurrencesAggregates(), 0u);
        EXPECT_EQ(atom(i)->getNegativeOccurrencesAggregates(), 0u);
    }
    EXPECT_EQ(program.weakConstraintAggregate, nullptr);
}

// Levels are folded into one sum by scaling each level so that it outweighs everything below it.
// Level 1 can cost at most 1, so level 2 is multiplied by 1 + 1 = 2. Level 2 can cost 3 + 1 = 4,
// so the next multiplier is 2 * (4 + 1) = 10.
TEST_F(BuilderTest, WeakConstraintsBecomeOneSumAggregate) {
    atoms(2);
    WeakConstraint* w1 = weak(3, 2, {1});
    WeakConstraint* w2 = weak(1, 1, {});
    WeakConstraint* w3 = weak(1, 2, {-2});
    // Without a body the constraint holds only its auxiliary atom, so both watches fall on
    // position 0.
    EXPECT_EQ(w2->firstWatch, 0u);
    EXPECT_EQ(w2->secondWatch, 0u);
    EXPECT_EQ(w1->secondWatch, 1u);
    // Before the preparation the levels stand in the order they were first used; afterwards they
    // are sorted ascending.
    EXPECT_EQ(program.weakConstraintLevels, (std::vector<int>{2, 1}));
    const List<WeakConstraint*>& level2 = program.weakConstraintsByLevel.at(2);
    ASSERT_EQ(level2.size(), 2u);
    EXPECT_EQ(level2.first()->element, w1);
    EXPECT_EQ(level2.last()->element, w3);
    EXPECT_TRUE(program.rules.empty());
    // Puts an entry into `falseAtoms` ahead of the preparation, so that the check on the last
    // entry below shows the aggregate's atom being appended.
    builder.addFalseAtom(2);
    finish();

    EXPECT_EQ(program.weakConstraintLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(program.levelMultipliers, (std::vector<std::int64_t>{1, 2, 10}));
    // Linear weight is the weight times its level's multiplier: 1 * 1, 3 * 2 and 1 * 2.
    EXPECT_EQ(w2->linearWeight, 1);
    EXPECT_EQ(w1->linearWeight, 6);
    EXPECT_EQ(w3->linearWeight, 2);
    Aggregate* g = program.weakConstraintAggregate;
    ASSERT_NE(g, nullptr);
    Atom* last = program.atoms.back();
    EXPECT_EQ(g->aggregateAtomId, last->id);
    // The aggregate's atom starts out false: its bound of 10 is above the largest possible sum, 1
    // + 2 + 6 = 9, so the sum restricts nothing yet.
    EXPECT_EQ(program.falseAtoms.back(), last);
    EXPECT_EQ(program.aggregates.back(), g);
    EXPECT_EQ(g->lowerBound, 10u);
    EXPECT_EQ(g->upperBound, 2147483647u);
    // The literals are ordered by ascending weight, not by input order: w2, w3, w1.
    EXPECT_EQ(g->weights, (std::vector<std::uint64_t>{1, 2, 6}));
    EXPECT_EQ(g->literals[0].getAtom(), w2->getAuxAtom());
    EXPECT_EQ(g->literals[2].getAtom(), w1->getAuxAtom());
    EXPECT_TRUE(g->literals[0].isPositive());
}

// A weight of -4 is counted as 4 on the negated auxiliary atom, with a constant of -4 added back
// when the cost is read. A sum of 0 therefore means cost -4, and a sum of 4 means -4 + 4 = 0.
TEST_F(BuilderTest, NegativeWeightCountsTheNegatedAuxAtom) {
    atoms(1);
    WeakConstraint* w = weak(-4, 0, {1});
    finish();
    Aggregate* g = program.weakConstraintAggregate;
    ASSERT_EQ(g->literals.size(), 1u);
    EXPECT_EQ(g->literals[0], Literal::negative(w->getAuxAtom()));
    EXPECT_EQ(g->weights[0], 4u);
    EXPECT_EQ(program.getCostOfLevel(0, 0), -4);  // body true: aux true, negated literal false
    EXPECT_EQ(program.getCostOfLevel(0, 4), 0);
}

TEST_F(BuilderTest, LevelsThatCannotCostStayLevels) {
    // Weight 0 at level 0, a declared level -2 without constraints, weight 2 at level 1: three
    // levels; only the weight-2 constraint enters the sum.
    atoms(2);
    weak(0, 0, {1});
    builder.addWeakConstraintLevel(-2);
    WeakConstraint* w = weak(2, 1, {2});
    // Level 1 is already known from the constraint above; declaring it again must not list it
    // twice.
    builder.addWeakConstraintLevel(1);
    finish();
    EXPECT_EQ(program.weakConstraintLevels, (std::vector<int>{-2, 0, 1}));
    Aggregate* g = program.weakConstraintAggregate;
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->literals.size(), 1u);
    EXPECT_EQ(g->literals[0].getAtom(), w->getAuxAtom());
    // The first argument is the index in the sorted levels, not the level itself: index 2 is level
    // 1, and index 0 is level -2, which has no cost.
    EXPECT_EQ(program.getCostOfLevel(2, 2), 2);
    EXPECT_EQ(program.getCostOfLevel(0, 2), 0);

    // Only weights 0: levels, but no sum aggregate and no extra atom.
    Program zeros;
    // A separate program is used because the fixture's one has already been prepared and has a
    // cost aggregate.
    VeskProgramBuilder zeroBuilder{&zeros};
    zeroBuilder.addAtom(0, "");
    zeroBuilder.addAtom(1, "a");
    unsigned aux = zeroBuilder.addAuxAtomForWeakConstraint();
    // Size 2 counts the auxiliary atom and the one body literal; weight 0 and level 1 follow.
    WeakConstraint* z = zeroBuilder.startWeakConstraint(2, 0, 1);
    zeroBuilder.addAuxAtomInWeakConstraint(z, aux);
    zeroBuilder.addLiteralInWeakConstraint(z, 1, true);
    zeroBuilder.endWeakConstraint(z);
    zeroBuilder.endProgram();
    prepareProgram(zeros, PreparationSettings());
    EXPECT_EQ(zeros.weakConstraintLevels, (std::vector<int>{1}));
    EXPECT_EQ(zeros.weakConstraintAggregate, nullptr);
    EXPECT_TRUE(zeros.aggregates.empty());
}

// An aggregate is translated exactly when its atom is on a positive cycle with a set atom:
// through a rule, a choice rule, or only through the sets of other aggregates.
// Atoms: a (1), b (2) in sets, c (3) plain, aggregates p (4) and q (5).
TEST_F(BuilderTest, RecursiveAggregatesAreFoundThroughRulesAndSets) {
    struct Case {
        const char* name;
        unsigned pCounts;                // p = #count{a} >= 1 (1) or #count{q} >= 1 (5)
        unsigned qCounts;                // q = #count{b} >= 1 (2) or #count{p} >= 1 (4)
        // A head of 0 marks a constraint, so `{0, 4}` stands for `:- p` and `{1, -4}` for `a :-
        // not p`.
        std::vector<std::vector<int>> rules;  // head first, then the body
        bool choiceAOverP;               // {a} :- p.
        unsigned translated;
    };
    // The expected number counts the aggregates on a cycle. In the case with `a :- q`, a feeds p,
    // p feeds q and q leads back to a, so both are translated. With `c :- q` instead, nothing
    // leads back to a and the result is 0.
    const std::vector<Case> cases = {
        {"no dependant of an aggregate atom", 1, 2, {{3, 4}}, false, 0},
        {"p in a constraint only", 1, 2, {{0, 4}}, false, 0},
        {"a :- p closes p's cycle", 1, 2, {{1, 4}}, false, 1},
        {"a :- not p does not", 1, 2, {{1, -4}}, false, 0},
        {"{a} :- p closes p's cycle", 1, 2, {}, true, 1},
        {"q counts p, p counts a, a :- q", 1, 4, {{1, 5}}, false, 2},
        {"q counts p, nothing depends on q", 1, 4, {{3, 5}}, false, 0},
        {"p and q count each other, no rule", 5, 4, {}, false, 2},
    };
    for (const Case& c : cases) {
        // These locals hide the fixture's members, so each case starts from an empty program.
        Program program;
        VeskProgramBuilder builder{&program};
        builder.addAtom(0, "");
        builder.addAtomInAnAggregateSet(1, "a");
        builder.addAtomInAnAggregateSet(2, "b");
        builder.addAtom(3, "c");
        // Both aggregate atoms exist before either aggregate is filled, because p may count q and
        // q may count p.
        builder.addAggregateAtomGreater(4, "");
        builder.addAggregateAtomGreater(5, "");
        Aggregate* p = builder.startAggregateCount(4, 1, 2147483647u, 1);
        builder.addAtomInTheAggregate(static_cast<int>(c.pCounts), 1, p, 0);
        builder.endAggregateCount(p);
        Aggregate* q = builder.startAggregateCount(5, 1, 2147483647u, 1);
        builder.addAtomInTheAggregate(static_cast<int>(c.qCounts), 1, q, 0);
        builder.endAggregateCount(q);
        for (const std::vector<int>& r : c.rules) {
            bool constraint = r[0] == 0;
            // The marker 0 is no literal and is subtracted: `{0, 4}` gives size 1 with no head,
            // `{1, 4}` gives size 2 with one head.
            VeskRule* rule = builder.startVeskRule(static_cast<unsigned>(r.size() - (constraint ? 1 : 0)), constraint ? 0 : 1);
            if (!constraint) builder.addHeadAtom(rule, static_cast<unsigned>(r[0]));
            for (std::size_t i = 1; i < r.size(); ++i) {
                unsigned id = static_cast<unsigned>(r[i] < 0 ? -r[i] : r[i]);
                if (constraint) builder.addBodyLiteralInConstraint(rule, id, r[i] > 0);
                else builder.addBodyLiteral(rule, id, r[i] > 0);
            }
            builder.endVeskRule(rule);
        }
        if (c.choiceAOverP) {
            ChoiceRule* choice = builder.startChoiceRule(1, 1);
            builder.addHeadAtomInChoiceRule(choice, 1);
            builder.addBodyLiteralInChoiceRule(choice, 4, true);
            builder.endChoiceRule(choice);
        }
        builder.endProgram();
        // The translation is called directly rather than through `prepareProgram`, so that its
        // count can be compared.
        EXPECT_EQ(translateRecursiveAggregates(program), c.translated) << c.name;
    }
}

TEST_F(BuilderTest, NoWeakConstraintsNoExtraAtom) {
    atoms(2);
    rule({1}, {2});
    finish();
    // Atom 0, a and b; a cost aggregate would have brought a fourth.
    EXPECT_EQ(program.atoms.size(), 3u);
    EXPECT_TRUE(program.aggregates.empty());
    EXPECT_TRUE(program.weakConstraintLevels.empty());
}

TEST_F(BuilderTest, FixedAtomsQueriesAndMessages) {
    atoms(3);
    builder.addTrueSupportedAtom(2);
    builder.addTrueUnsupportedAtom(3);
    builder.addFalseAtom(1);
    builder.setQueryType(0);
    EXPECT_EQ(program.queryType, 0);
    // The first argument replaces the query type set above, and the second is the answer found
    // while grounding.
    builder.setMessageFromGrounding(1, 0);
    EXPECT_EQ(program.queryType, 1);
    EXPECT_TRUE(program.queryAnsweredByGrounding);
    EXPECT_EQ(program.queryAnswerFromGrounding, 0);
    builder.setErrorFromGrounding(42);
    EXPECT_TRUE(program.errorFromGrounding);
    EXPECT_TRUE(atom(2)->trueSupported);
    choice({1, 2}, {-3});
    rule({}, {1, 2});
    std::ostringstream out;
    program.printProgram(out);
    // The output is grouped by kind, not by input order: rules, choice rules, true supported atoms
    // as facts, false atoms, then true unsupported atoms. The constraint comes first although the
    // choice rule was added before it.
    EXPECT_EQ(out.str(), " :- a, b.\n{ a ; b} :- not c.\nb.\n:- a.\n:- not c.\n");
}

// Dependency graph and components.

TEST_F(BuilderTest, NoPositiveRecursion) {
    // Only positive body atoms create dependencies. `a :- b, not c` links a to b but not to c, and
    // the disjunctive fact has no body, so atoms 0 to 3 each form a component of their own.
    atoms(3);
    rule({1}, {2, -3});
    rule({1, 2}, {});
    finish();
    EXPECT_TRUE(program.allComponentsHeadCycleFree);
    EXPECT_TRUE(program.headCycleFreeComponents.empty());
    EXPECT_EQ(program.numberOfComponents, 4u);
    for (unsigned c = 0; c < program.numberOfComponents; ++c) EXPECT_FALSE(program.components[c].cyclic);
    EXPECT_EQ(program.components[0].atoms, (std::vector<unsigned>{0}));
    // a depends on b: b's component is finished first.
    EXPECT_LT(componentOf(2), componentOf(1));
}

// A component with a single atom counts as cyclic only through a self loop, here a in both head
// and body of `{a} :- a, b`.
TEST_F(BuilderTest, LoopThroughAChoiceRuleIsCyclicAndHeadCycleFree) {
    atoms(2);
    choice({1}, {1, 2});
    finish();
    unsigned c = componentOf(1);
    EXPECT_TRUE(program.components[c].cyclic);
    EXPECT_TRUE(program.components[c].headCycleFree);
    EXPECT_EQ(program.headCycleFreeComponents, (std::vector<unsigned>{c}));
    EXPECT_TRUE(program.dependencyGraph.existSelfLoop(1));
}

// Atoms a and b support each other. The rule from c feeds the loop from outside, and d only hangs
// off it. Component ids follow the dependencies, so c's comes before the loop's and d's after it.
TEST_F(BuilderTest, PositiveLoopRelations) {
    atoms(4);  // a b c d
    VeskRule* ab = rule({1}, {2});
    VeskRule* ba = rule({2}, {1});
    VeskRule* ac = rule({1}, {3});
    rule({4}, {1});  // d :- a.
    finish();
    unsigned c = componentOf(1);
    ASSERT_EQ(c, componentOf(2));
    EXPECT_NE(c, componentOf(3));
    EXPECT_LT(c, componentOf(4));
    EXPECT_GT(c, componentOf(3));
    EXPECT_EQ(program.components[c].atoms, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(program.headCycleFreeComponents, (std::vector<unsigned>{c}));
    // Internal rules of an atom have it in the head and rely on the atom's own component. `a :- c`
    // relies only on c, so it is external and can support a without the loop.
    EXPECT_EQ(rulesOf(program.componentAtomIndex[1].internalBegin, program.componentAtomIndex[1].internalEnd),
              (std::vector<Rule*>{ab}));
    EXPECT_EQ(externalRules(1), (std::vector<Rule*>{ac}));
    EXPECT_EQ(rulesOf(program.componentAtomIndex[2].spreadingBegin, program.componentAtomIndex[2].spreadingEnd),
              (std::vector<Rule*>{ab}));
    // d :- a heads no atom of the component: a spreads its support through ba only.
    EXPECT_EQ(rulesOf(program.componentAtomIndex[1].spreadingBegin, program.componentAtomIndex[1].spreadingEnd),
              (std::vector<Rule*>{ba}));
    // Reading only the first entry is enough here, since the checks above show that each of the
    // two ranges holds exactly one rule.
    const Program::ComponentRuleRef& abRef = program.componentRuleRefs[program.componentAtomIndex[1].internalBegin];
    EXPECT_EQ(atomsOf(abRef.headsBegin, abRef.headsEnd), (std::vector<unsigned>{1}));
    EXPECT_EQ(atomsOf(abRef.bodyBegin, abRef.bodyEnd), (std::vector<unsigned>{2}));
    const Program::ComponentRuleRef& baRef = program.componentRuleRefs[program.componentAtomIndex[1].spreadingBegin];
    EXPECT_EQ(atomsOf(baRef.headsBegin, baRef.headsEnd), (std::vector<unsigned>{2}));
    EXPECT_EQ(atomsOf(baRef.bodyBegin, baRef.bodyEnd), (std::vector<unsigned>{1}));
    // Atoms outside head-cycle-free components have no relations.
    EXPECT_EQ(program.componentAtomIndex[3].spreadingEnd, program.componentAtomIndex[3].spreadingBegin);
    EXPECT_TRUE(externalRules(4).empty());
}

// Atoms a and b share a disjunctive head and also lie on one positive cycle through c, which is
// what breaks head-cycle freedom. The component is cyclic, yet it must stay out of
// `headCycleFreeComponents`.
TEST_F(BuilderTest, DisjunctiveLoopIsNotHeadCycleFree) {
    atoms(3);
    rule({1, 2}, {3});
    rule({3}, {1});
    rule({3}, {2});
    finish();
    unsigned c = componentOf(1);
    EXPECT_EQ(program.components[c].atoms, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_TRUE(program.components[c].cyclic);
    EXPECT_FALSE(program.components[c].headCycleFree);
    EXPECT_FALSE(program.allComponentsHeadCycleFree);
    EXPECT_TRUE(program.headCycleFreeComponents.empty());
}

// The same loop as in the disjunctive test, but with a choice head: its atoms can be chosen
// independently, so the component stays head-cycle-free.
TEST_F(BuilderTest, ChoiceRulesDoNotBreakHeadCycleFreedom) {
    atoms(3);
    choice({1, 2}, {3});
    rule({3}, {1});
    rule({3}, {2});
    builder.addTrueSupportedAtom(2);
    finish();
    unsigned c = componentOf(1);
    EXPECT_TRUE(program.components[c].headCycleFree);
    EXPECT_TRUE(program.allComponentsHeadCycleFree);
    // b is declared true: it needs no support, but spreads its own.
    EXPECT_TRUE(externalRules(2).empty());
    EXPECT_EQ(program.componentAtomIndex[2].internalEnd, program.componentAtomIndex[2].internalBegin);
    // The one spreading rule is `c :- b`.
    EXPECT_EQ(program.componentAtomIndex[2].spreadingEnd - program.componentAtomIndex[2].spreadingBegin, 1u);
}

}  // namespace

namespace {

// The vertex count follows the largest id used, so edges touching 0, 1 and 2 give three vertices,
// and vertex 1 exists without an outgoing edge. A self loop is kept among the ordinary edges and
// also recorded separately.
TEST(DependencyGraphTest, EdgesSelfLoopsAndPrint) {
    DependencyGraph graph;
    graph.addEdge(0, 0);
    graph.addEdge(2, 0);
    graph.addEdge(2, 1);
    graph.addEdge(2, 1);  // parallel edges are kept
    EXPECT_EQ(graph.numberOfVertices(), 3u);
    EXPECT_EQ(graph.outEdges(2), (std::vector<unsigned>{0, 1, 1}));
    EXPECT_TRUE(graph.existSelfLoop(0));
    EXPECT_FALSE(graph.existSelfLoop(2));
    testing::internal::CaptureStdout();
    graph.printAdjacencyList();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0: 0\n1: NO CONNECTION.\n2: 0, 1, 1\n");
    Component* components = graph.componentsStrongConnected();
    // Fatal on failure, because `components` is a bare pointer whose length is known only from
    // this count.
    ASSERT_EQ(graph.numberOfComponents, 3u);
    EXPECT_EQ(components[0].atoms, (std::vector<unsigned>{0}));
    EXPECT_EQ(components[1].atoms, (std::vector<unsigned>{1}));
    EXPECT_EQ(components[2].atoms, (std::vector<unsigned>{2}));
    // The edges are given back; the self loops stay.
    EXPECT_EQ(graph.numberOfVertices(), 0u);
    EXPECT_TRUE(graph.existSelfLoop(0));
}

// The code is twice the atom id, plus 1 for a positive literal: atom 5 gives 11 and 10.
TEST(LiteralCodeTest, AtomIdAndSign) {
    Atom a(5);
    EXPECT_EQ(Literal::positive(&a).code(), 11u);
    EXPECT_EQ(Literal::negative(&a).code(), 10u);
}

}  // namespace
