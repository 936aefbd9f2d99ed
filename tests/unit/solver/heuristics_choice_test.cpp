// Decisions of the heuristics on small programs in the native format.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/unit/fixture/InlineEngine.h"
#include "heuristics/BerkminHeuristic.h"
#include "heuristics/BerkminHeuristicBalancedMO.h"
#include "heuristics/BerkminHeuristicLimitedActivity.h"
#include "heuristics/BerkminHeuristicMoms.h"
#include "heuristics/BerkminHeuristicTwo.h"
#include "heuristics/BerkminHeuristicWeakConstraints.h"
#include "heuristics/BerkminRandomHeuristic.h"
#include "heuristics/FirstUndefinedHeuristic.h"
#include "heuristics/RandomHeuristic.h"
#include "heuristics/VsidsHeuristic.h"
#include "heuristics/VsidsHeuristicWeakConstraints.h"
#include "model/LearnedVeskRule.h"

namespace {

// a :- not b.  b :- not a.  c :- not b.
// Occurrences (positive, negative): a (0, 2), b (0, 3), c (0, 1).
const std::string kThree = nativeProgram({"a", "b", "c"}, "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -3 -2\n");

InlineEngine ready(const std::string& text, int code) {
    InlineEngine engine(text, code);
    EXPECT_TRUE(engine->initialPropagation());
    engine->updateInterpretationWatch();
    return engine;
}

template <class H>
H& heuristicOf(ModelGenerator& engine) {
    H* h = dynamic_cast<H*>(engine.decisionHeuristic);
    EXPECT_NE(h, nullptr);
    return *h;
}

// The heuristic's next choice is `atom` with `value`; the choice is then made and propagated.
template <class H>
void expectChoiceAndTakeIt(ModelGenerator& engine, H& h, unsigned atom, unsigned value) {
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, atom);
    EXPECT_EQ(h.choiceValue, value);
    decide(engine, atom, value);
    ASSERT_TRUE(engine.propagate());
    engine.updateInterpretationWatch();
}

// A learned constraint over (atom id, recorded true) pairs, owned by the program.
LearnedVeskRule* learn(ModelGenerator& engine, std::vector<std::pair<unsigned, bool>> literals) {
    LearnedVeskRule* rule = new LearnedVeskRule(static_cast<unsigned>(literals.size()));
    for (auto& l : literals) rule->literals.push_back(Literal(engine.getProgram().atoms[l.first], l.second));
    rule->secondWatch = static_cast<unsigned>(literals.size()) - 1;
    engine.watchRule(*rule);
    engine.getProgram().learnedConstraints.pushBack(rule);
    ++engine.getProgram().learnedConstraintsVersion;
    return rule;
}

// Removes a learned constraint as the deletion does.
void forget(ModelGenerator& engine, VeskRule* rule) {
    Program& program = engine.getProgram();
    for (auto node = program.learnedConstraints.first(); node != nullptr; node = node->next) {
        if (node->element != rule) continue;
        program.learnedConstraints.unlink(node);
        ++program.learnedConstraintsVersion;
        engine.unwatchRule(*rule);
        delete rule;
        return;
    }
    ADD_FAILURE() << "not a learned constraint";
}

// Five pairs x :- not y. y :- not x.: ten undefined atoms.
std::string tenAtoms() {
    std::string records;
    for (unsigned i = 1; i <= 10; i += 2)
        records += "1 2 1 -" + std::to_string(i) + " -" + std::to_string(i + 1) + "\n1 2 1 -" +
                   std::to_string(i + 1) + " -" + std::to_string(i) + "\n";
    return nativeProgram({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, records);
}

TEST(HeuristicsChoice, FirstUndefinedTakesTheSmallestUndefinedAtomFalse) {
    auto engine = ready(tenAtoms(), 1);
    FirstUndefinedHeuristic& h = heuristicOf<FirstUndefinedHeuristic>(*engine);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(h.choiceValue, 4u);
    // a true makes b false; with the window narrowed, c follows.
    decide(*engine, 1, 2);
    ASSERT_TRUE(engine->propagate());
    engine->updateInterpretationWatch();
    EXPECT_FALSE(engine->isInterpretationTotal());
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 3u);
}

TEST(HeuristicsChoice, BerkminWithoutActivityTakesMostOccurrences) {
    auto engine = ready(kThree, 0);
    BerkminHeuristic& h = heuristicOf<BerkminHeuristic>(*engine);
    EXPECT_EQ(h.negativeOccurrences[2], 3u);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 2u);
    EXPECT_EQ(h.choiceValue, 4u);  // fewer positive than negative occurrences
    // Equal counts: the lower id wins; not fewer positive occurrences: true.
    h.negativeOccurrences[2] = 0;
    h.positiveOccurrences[1] = h.negativeOccurrences[1] = 5;
    h.positiveOccurrences[3] = 10;
    h.negativeOccurrences[3] = 0;
    h.occurrencesChanged();
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(h.choiceValue, 2u);
}

TEST(HeuristicsChoice, BerkminWithoutCountsStillChoosesAnUndefinedAtom) {
    auto engine = ready(kThree, 0);
    BerkminHeuristic& h = heuristicOf<BerkminHeuristic>(*engine);
    // As for atoms that occur only in choice-rule heads.
    for (unsigned i = 0; i < h.numberOfAtoms; ++i) h.positiveOccurrences[i] = h.negativeOccurrences[i] = 0;
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(valueOf(*engine, h.choiceAtom), 1u);
    EXPECT_EQ(h.choiceValue, 2u);
}

TEST(HeuristicsChoice, BerkminPrefersTheHighestActivityAndDecays) {
    auto engine = ready(kThree, 0);
    BerkminHeuristic& h = heuristicOf<BerkminHeuristic>(*engine);
    for (int i = 0; i < 7; ++i) h.onLearnedVeskRule(3, true);
    h.onUIPComputationTraversal(1, false);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 3u);
    h.onReachedANumberOfConflicts();
    EXPECT_EQ(h.counts.positive[3], 1u);
    EXPECT_EQ(h.counts.negative[1], 0u);
    EXPECT_EQ(h.counts.positiveLiteral[3], 7u);  // polarity counts do not decay
    EXPECT_EQ(h.counts.negativeLiteral[1], 1u);
}

TEST(HeuristicsChoice, LearnedConstraintStageAndItsLimit) {
    auto engine = ready(kThree, 0);
    BerkminHeuristic& h = heuristicOf<BerkminHeuristic>(*engine);
    // Older: (c false, b true); newer: (a false) alone, which is passed over.
    learn(*engine, {{3, false}, {2, true}});
    learn(*engine, {{1, false}});
    h.onLearnedVeskRule(3, true);
    h.onLearnedVeskRule(3, true);
    h.onLearnedVeskRule(2, false);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 3u);
    EXPECT_EQ(h.choiceValue, 2u);  // by literal activity: counted true more often
    // With the limit 0 only the newest constraint is examined: the activity stage decides.
    engine.heuristicSettings().berkminParameter = 0;
    h.onLearnedVeskRule(1, false);
    h.onLearnedVeskRule(1, false);
    h.onLearnedVeskRule(1, false);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
}

TEST(HeuristicsChoice, LearnedConstraintWithContradictedWatchIsPassedOver) {
    auto engine = ready(tenAtoms(), 0);
    BerkminHeuristic& h = heuristicOf<BerkminHeuristic>(*engine);
    learn(*engine, {{5, true}, {7, true}});
    learn(*engine, {{1, true}, {3, true}});
    decide(*engine, 1, 4);  // contradicts the first watch of the newer one
    ASSERT_TRUE(engine->propagate());
    engine->updateInterpretationWatch();
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 5u);
    EXPECT_EQ(h.choiceValue, 2u);
    // Limit 0: after passing over the newest, the activity stage takes the first atom with
    // most occurrences.
    engine.heuristicSettings().berkminParameter = 0;
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 3u);
    EXPECT_EQ(h.choiceValue, 4u);
}

// The stage remembers what it passed over: it must see constraints added and removed between
// two choices, and constraints opened again by an undone level.
TEST(HeuristicsChoice, LearnedConstraintStageFollowsChangesBetweenChoices) {
    for (int code : {0, 14}) {
        SCOPED_TRACE(code);
        auto engine = ready(tenAtoms(), code);
        auto pick = [&]() {
            if (code == 0) return heuristicOf<BerkminHeuristic>(*engine).pickLiteralFromLearnedConstraints();
            return heuristicOf<BerkminRandomHeuristic>(*engine).pickLiteralFromLearnedConstraints();
        };
        DecisionHeuristic& h = *engine->decisionHeuristic;
        learn(*engine, {{1, true}, {3, true}});
        LearnedVeskRule* passed = learn(*engine, {{1, true}, {5, true}});
        decide(*engine, 1, 4);  // contradicts the first watch of both
        ASSERT_TRUE(engine->propagate());
        engine->updateInterpretationWatch();
        EXPECT_FALSE(pick());
        // The passed-over one is replaced by an open one in the same place of the list.
        forget(*engine, passed);
        LearnedVeskRule* open = learn(*engine, {{5, true}, {7, true}});
        ASSERT_TRUE(pick());
        EXPECT_TRUE(h.choiceAtom == 5 || h.choiceAtom == 7) << h.choiceAtom;
        forget(*engine, open);
        EXPECT_FALSE(pick());
        // Undoing the decision opens the oldest again.
        engine->unroll(1);
        engine->trimChoices(1);
        engine->updateInterpretationWatch();
        ASSERT_TRUE(pick());
        EXPECT_TRUE(h.choiceAtom == 1 || h.choiceAtom == 3) << h.choiceAtom;
    }
}

TEST(HeuristicsChoice, FirstUndefinedAtomListedTwiceConsultsTieBreak) {
    auto engine = ready(kThree, 0);
    BerkminHeuristic& h = heuristicOf<BerkminHeuristic>(*engine);
    // a and b, both without activity: a is listed twice, b once; tieBreak counts for b
    // two open rules with "not b" (k = 2) and chooses b true.
    learn(*engine, {{1, true}, {2, true}});
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 2u);
    EXPECT_EQ(h.choiceValue, 2u);
    // a alone keeps the best score, listed twice: tieBreak (k(a) = 1) makes it true, where its
    // literal activity alone would make it false.
    h.onLearnedVeskRule(1, false);
    learn(*engine, {{1, true}, {3, true}});
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(h.choiceValue, 2u);
}

// p :- not z.  z :- not p.  q :- not p.  r :- not p.  :- q, r.  w1..w4 :- p.
// p false makes q and r true, a conflict. Occurrences of p: 4 positive, 4 negative, so the
// preferred polarity is true and false is tried first.
const std::string kLookAhead = nativeProgram(
    {"p", "z", "q", "r", "w1", "w2", "w3", "w4"},
    "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -3 -1\n1 2 1 -4 -1\n1 2 0 3 4\n"
    "1 2 1 -5 1\n1 2 1 -6 1\n1 2 1 -7 1\n1 2 1 -8 1\n");

TEST(HeuristicsChoice, LookAheadTakesTheFailingPolarityAndRestoresTheState) {
    auto engine = ready(kLookAhead, 0);
    BerkminHeuristic& h = heuristicOf<BerkminHeuristic>(*engine);
    ASSERT_EQ(h.positiveOccurrences[1], 4u);
    ASSERT_EQ(h.negativeOccurrences[1], 4u);
    h.onLearnedVeskRule(1, true);
    std::vector<unsigned> before(engine->interpretation.values, engine->interpretation.values + 9);
    const std::size_t trail = engine->backtrackingStack.entries.size();
    const std::size_t levels = engine->backtrackingStack.levelStarts.size();
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(h.choiceValue, 4u);
    EXPECT_EQ(std::vector<unsigned>(engine->interpretation.values, engine->interpretation.values + 9), before);
    EXPECT_EQ(engine->backtrackingStack.entries.size(), trail);
    EXPECT_EQ(engine->backtrackingStack.levelStarts.size(), levels);
    EXPECT_TRUE(engine->propagationStack.empty());
    EXPECT_EQ(engine->atomChosen[engine->getProgram().atoms[1]->id], 0u);
}

TEST(HeuristicsChoice, BerkminRandomFallsBackToFirstUndefinedFalse) {
    auto engine = ready(kThree, 14);
    BerkminRandomHeuristic& h = heuristicOf<BerkminRandomHeuristic>(*engine);
    h.onLearnedVeskRule(3, true);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(h.choiceValue, 4u);
    // In a learned constraint: the first undefined atom, then strictly higher activity.
    learn(*engine, {{1, false}, {2, false}, {3, false}});
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 3u);
    EXPECT_EQ(h.choiceValue, 2u);
}

TEST(HeuristicsChoice, RandomFillsTheCacheOnlyWhenMoreAtomsThanItsSize) {
    auto small = ready(kThree, 7);
    RandomHeuristic& hs = heuristicOf<RandomHeuristic>(*small);
    hs.makeAChoice();
    EXPECT_TRUE(hs.cache.empty());
    EXPECT_TRUE(hs.candidates.empty());
    EXPECT_GE(hs.choiceAtom, 1u);
    EXPECT_LE(hs.choiceAtom, 3u);

    auto large = ready(tenAtoms(), 7);
    RandomHeuristic& hl = heuristicOf<RandomHeuristic>(*large);
    hl.makeAChoice();
    EXPECT_EQ(hl.cache.size(), 5u);
    hl.makeAChoice();
    EXPECT_EQ(hl.cache.size(), 4u);
}

TEST(HeuristicsChoice, RandomRepeatsItsDecisionsForTheSameSeed) {
    std::vector<std::pair<unsigned, unsigned>> runs[2];
    for (auto& run : runs) {
        auto engine = ready(tenAtoms(), 7);
        for (int i = 0; i < 8; ++i) {
            engine->decisionHeuristic->makeAChoice();
            run.emplace_back(engine->decisionHeuristic->choiceAtom, engine->decisionHeuristic->choiceValue);
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(HeuristicsChoice, LimitedActivityGivesTheFirstChoicesAfterARestartToActivity) {
    auto engine = ready(kThree, 15);
    BerkminHeuristicLimitedActivity& h = heuristicOf<BerkminHeuristicLimitedActivity>(*engine);
    h.onLearnedVeskRule(3, true);
    for (unsigned i = 0; i <= BerkminHeuristicLimitedActivity::maximumActivityChoices; ++i) {
        h.makeAChoice();
        EXPECT_EQ(h.choiceAtom, 3u);
    }
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(h.choiceValue, 4u);  // by occurrences
    EXPECT_TRUE(h.onRestart(2));
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 3u);
}

TEST(HeuristicsChoice, MomsPolarities) {
    auto engine = ready(kThree, 4);
    BerkminHeuristicMoms& h = heuristicOf<BerkminHeuristicMoms>(*engine);
    // One atom of highest activity: a defined polarity, counted in momsChoices.
    h.onLearnedVeskRule(2, true);
    h.choiceValue = 2;
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 2u);
    EXPECT_EQ(h.choiceValue, 4u);
    EXPECT_EQ(h.momsChoices, 1u);
    // Two atoms of equal activity: one of them, false.
    h.onLearnedVeskRule(3, false);
    for (int i = 0; i < 6; ++i) {
        h.choiceValue = 2;
        h.makeAChoice();
        EXPECT_TRUE(h.choiceAtom == 2u || h.choiceAtom == 3u);
        EXPECT_EQ(h.choiceValue, 4u);
    }
    EXPECT_TRUE(h.onRestart(2));
    EXPECT_EQ(h.momsChoices, 0u);
}

TEST(HeuristicsChoice, BalancedMOPrefersAtomsOnBothSides) {
    auto engine = ready(kThree, 13);
    BerkminHeuristicBalancedMO& h = heuristicOf<BerkminHeuristicBalancedMO>(*engine);
    h.positiveOccurrences[1] = 0;
    h.negativeOccurrences[1] = 100;
    h.positiveOccurrences[2] = 1;
    h.negativeOccurrences[2] = 1;
    h.positiveOccurrences[3] = h.negativeOccurrences[3] = 0;
    EXPECT_EQ(h.balancedScore(2), 1026u);
    EXPECT_EQ(h.balancedScore(1), 100u);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 2u);
}

TEST(HeuristicsChoice, TwoWithAFullFalseCountDoesNotRecompute) {
    auto engine = ready(kThree, 6);
    BerkminHeuristicTwo& h = heuristicOf<BerkminHeuristicTwo>(*engine);
    h.binaryCountIfFalse[2] = 101;
    h.binaryCountIfTrue[1] = 7;
    h.choosePolarity(2);
    EXPECT_EQ(h.choiceValue, 4u);
    EXPECT_EQ(h.binaryCountIfTrue[1], 7u);
    // Recomputed: a :- not b and b :- not a are binary rules over "not b" (b false -> counts).
    h.binaryCountIfFalse[2] = 0;
    h.choosePolarity(2);
    EXPECT_EQ(h.binaryCountIfTrue[1], 0u);
    EXPECT_GT(h.binaryCountIfFalse[2], 0u);
    EXPECT_EQ(h.choiceValue, 4u);
}

TEST(HeuristicsChoice, WeakConstraintsDecideTheDearestOpenCostFirst) {
    // :~ a. [3@1]   :~ b. [1@1]   :~ c. [2@1]; a or b, c or d.
    auto engine = ready(nativeProgram({"a", "b", "c", "d"},
                                               "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -3 -4\n1 2 1 -4 -3\n"
                                               "15 3 1 1 1\n15 1 1 1 2\n15 2 1 1 3\n"),
                        0);
    BerkminHeuristicWeakConstraints& h = heuristicOf<BerkminHeuristicWeakConstraints>(*engine);
    Program& program = engine->getProgram();
    ASSERT_EQ(program.weakConstraints.size(), 3u);
    const unsigned auxA = program.weakConstraints[0]->getAuxAtom()->id;
    const unsigned auxB = program.weakConstraints[1]->getAuxAtom()->id;
    const unsigned auxC = program.weakConstraints[2]->getAuxAtom()->id;
    expectChoiceAndTakeIt(*engine, h, auxA, 4);
    // a false, so b and auxB are true; the dearest open cost is then auxC (2), not paid.
    ASSERT_EQ(valueOf(*engine, auxB), 2u);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, auxC);
    EXPECT_EQ(h.choiceValue, 4u);
    // A negative weight puts "not aux" in the aggregate: avoiding its cost makes aux true.
    Aggregate& aggregate = *program.weakConstraintAggregate;
    for (Literal& literal : aggregate.literals)
        if (literal.getAtom()->id == auxC) literal = literal.getOpposite();
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, auxC);
    EXPECT_EQ(h.choiceValue, 2u);
}

TEST(HeuristicsChoice, SeveralLevelsDecideTheUpperLevelsThenFollowTheConflicts) {
    // :~ a. [1@2]   :~ b. [5@1]   :~ c. [1@1]; a or b, c or d. The default heuristic.
    auto engine = ready(nativeProgram({"a", "b", "c", "d"},
                                      "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -3 -4\n1 2 1 -4 -3\n"
                                      "15 1 2 1 1\n15 5 1 1 2\n15 1 1 1 3\n"),
                        vesk::HEURISTIC_DEFAULT);
    VsidsHeuristicWeakConstraints& h = heuristicOf<VsidsHeuristicWeakConstraints>(*engine);
    Program& program = engine->getProgram();
    ASSERT_EQ(program.weakConstraints.size(), 3u);
    const unsigned auxA = program.weakConstraints[0]->getAuxAtom()->id;
    const unsigned auxC = program.weakConstraints[2]->getAuxAtom()->id;
    EXPECT_EQ(h.upperLevelsWeight(), 7u);  // one unit of level 2 outweighs the lowest level (5 + 1)
    EXPECT_EQ(engine->deletionPolicy, vesk::DELETE_AFTER_LEARNING);
    // An atom with activity does not come before the upper level's cost.
    h.onLearnedVeskRule(4, false);
    expectChoiceAndTakeIt(*engine, h, auxA, 4);
    // The lowest level is left to the activity: d, although auxC (weight 1) is open.
    ASSERT_TRUE(truth::isUndefined(valueOf(*engine, auxC)));
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 4u);
    EXPECT_EQ(h.choiceValue, 4u);
}

}  // namespace

namespace {

// Opens a level, assigns the atom and propagates.
void assign(ModelGenerator& engine, unsigned id, unsigned value) {
    engine.nextLevel();
    engine.pushAtomInStack(*engine.getProgram().atoms[id], value);
    ASSERT_TRUE(engine.propagate());
}

}  // namespace

TEST(HeuristicsChoice, VsidsTakesTheMostActiveAtomWithItsSavedValue) {
    auto engine = ready(tenAtoms(), 16);
    auto& h = heuristicOf<VsidsHeuristic>(*engine);
    h.makeAChoice();  // no activity: the lowest id, never assigned: false
    EXPECT_EQ(h.choiceAtom, 1u);
    EXPECT_EQ(h.choiceValue, truth::FALSE_VALUE);

    h.onLearnedVeskRule(3, true);
    h.onLearnedVeskRule(7, false);
    h.onConflictAtomResolved(7);
    h.onUIPComputationTraversal(3, true);  // the implication point's search bumps nothing
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 7u);
    EXPECT_EQ(h.choiceValue, truth::FALSE_VALUE);

    // Undone, a7 keeps the value it had (and a8, made false by it, keeps false).
    assign(*engine, 7, truth::TRUE_VALUE);
    engine->unroll(1);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 7u);
    EXPECT_EQ(h.choiceValue, truth::TRUE_VALUE);
    EXPECT_EQ(h.savedValueOf(8), truth::FALSE_VALUE);

    // Bumps after 20 more conflicts weigh 1 / 0.95^20 = 2.8: one of them puts a3 ahead of a7.
    engine->statistics.conflicts += 20;
    h.onLearnedVeskRule(3, true);
    EXPECT_GT(h.activityOf(3), h.activityOf(7));
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 3u);

    // An assigned atom is never chosen.
    assign(*engine, 3, truth::FALSE_VALUE);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 7u);
}

// With a seed the atoms of equal activity come in an order of the seed's own (the same for the
// same seed, another for another), and a bump still puts an atom ahead of every unbumped one.
TEST(HeuristicsChoice, SeededVsidsOrdersEqualAtomsBySeed) {
    auto firstChoices = [](int seed) {
        auto engine = ready(tenAtoms(), vesk::HEURISTIC_VSIDS);
        engine.heuristicSettings().vsidsSeed = seed;
        engine->setHeuristic(vesk::heuristicFor(vesk::HEURISTIC_VSIDS, *engine, engine.heuristicSettings()));
        auto& h = heuristicOf<VsidsHeuristic>(*engine);
        std::vector<unsigned> order;
        for (int k = 0; k < 5; ++k) {
            h.makeAChoice();
            order.push_back(h.choiceAtom);
            EXPECT_EQ(h.choiceValue, truth::FALSE_VALUE);
            assign(*engine, h.choiceAtom, truth::FALSE_VALUE);
        }
        engine->unroll(1);
        h.onLearnedVeskRule(order.back(), false);
        h.makeAChoice();
        EXPECT_EQ(h.choiceAtom, order.back()) << "seed " << seed;
        return order;
    };
    EXPECT_EQ(firstChoices(0), (std::vector<unsigned>{1, 3, 5, 7, 9}));  // each false decision makes its pair true
    const std::vector<unsigned> seven = firstChoices(7);
    EXPECT_EQ(firstChoices(7), seven);
    EXPECT_NE(seven, firstChoices(0));
    EXPECT_NE(seven, firstChoices(8));
}

// {a1; ...; ak}.  :- 2 {a1; ...; ak}.  x :- not y.  y :- not x.  In smodels, numbered as the
// grounder numbers it: atom 1 false, a1..ak 2..k+1, the aggregate's atom k+2, x and y after.
std::string choiceOfAtMostOne(unsigned k) {
    std::string elements, names;
    for (unsigned i = 1; i <= k; ++i) {
        elements += " " + std::to_string(i + 1);
        names += std::to_string(i + 1) + " a" + std::to_string(i) + "\n";
    }
    const std::string g = std::to_string(k + 2), x = std::to_string(k + 3), y = std::to_string(k + 4);
    return "3 " + std::to_string(k) + elements + " 0 0\n" + "2 " + g + " " + std::to_string(k) + " 0 2" + elements +
           "\n1 1 1 0 " + g + "\n1 " + x + " 1 1 " + y + "\n1 " + y + " 1 1 " + x + "\n0\n" + names + x + " x\n" + y +
           " y\n0\nB+\n0\nB-\n1\n0\n1\n";
}

// Before any conflict, the atoms of an aggregate of 16 literals or more come first and out of
// id order (decided false in id order, such a group would leave its true atom at its end);
// shorter aggregates keep the id order. Atoms outside come after, by id.
TEST(HeuristicsChoice, VsidsDecidesTheAtomsOfLongAggregatesFirstOutOfIdOrder) {
    for (unsigned k : {15u, 16u, 40u}) {
        auto engine = ready(choiceOfAtMostOne(k), vesk::HEURISTIC_VSIDS);
        auto& h = heuristicOf<VsidsHeuristic>(*engine);
        const Program& program = engine->getProgram();
        // The reader numbers a1..ak 1..k, then the aggregate's atom, x and y.
        ASSERT_EQ(program.names[k], "a" + std::to_string(k));
        ASSERT_EQ(program.names[k + 2], "x");
        std::vector<unsigned> order, idOrder;
        for (unsigned i = 0; i < k; ++i) {
            h.makeAChoice();
            EXPECT_EQ(h.choiceValue, truth::FALSE_VALUE);
            order.push_back(h.choiceAtom);
            idOrder.push_back(i + 1);
            assign(*engine, h.choiceAtom, truth::FALSE_VALUE);
        }
        h.makeAChoice();
        EXPECT_EQ(h.choiceAtom, k + 2) << k;
        if (k < VsidsHeuristic::LONG_AGGREGATE) {
            EXPECT_EQ(order, idOrder) << k;
            continue;
        }
        EXPECT_NE(order, idOrder) << k;
        std::vector<unsigned> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, idOrder) << k;
        // A bump still puts any atom ahead of the scattered ones.
        engine->unroll(1);
        h.onLearnedVeskRule(k + 2, false);
        h.makeAChoice();
        EXPECT_EQ(h.choiceAtom, k + 2) << k;
    }
}

// A conflict bumps the atoms that its analysis resolves away and the literals of the learned
// constraint; the decision beyond the implication point takes no part.
TEST(HeuristicsChoice, VsidsBumpsTheResolvedAtomsAndTheLearnedLiterals) {
    // {x}. j :- not x. p :- j. q :- j. :- p, q.
    auto engine = ready("3 1 2 0 0\n1 3 1 1 2\n1 4 1 0 3\n1 5 1 0 3\n1 1 2 0 4 5\n0\n2 x\n3 j\n4 p\n5 q\n0\nB+\n0\nB-\n1\n0\n1\n",
                        vesk::HEURISTIC_VSIDS);
    auto& h = heuristicOf<VsidsHeuristic>(*engine);
    const unsigned x = 1, j = 2, p = 3, q = 4;
    ASSERT_EQ(engine->getProgram().names[x], "x");
    ASSERT_EQ(engine->getProgram().names[q], "q");
    decide(*engine, x, truth::FALSE_VALUE);
    ASSERT_FALSE(engine->propagate());
    ++engine->statistics.conflicts;
    // The conflict is on p or q; the other one is resolved away on the way to j.
    const unsigned conflict = engine->lastConflictAtom;
    ASSERT_TRUE(conflict == p || conflict == q);
    const unsigned resolved = conflict == p ? q : p;
    const unsigned uip = engine->calculateFirstUIP();
    ASSERT_EQ(uip, j);
    EXPECT_EQ(h.activityOf(x), 0.0);  // the implication point's search walks on to x
    unsigned level = 0;
    VeskRule* rule = engine->learnRule(uip, level);
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(rule->literals.size(), 1u);
    EXPECT_GT(h.activityOf(j), 0.0);
    EXPECT_EQ(h.activityOf(resolved), h.activityOf(j));
    EXPECT_EQ(h.activityOf(x), 0.0);
}

// In the quality phase a decision takes the value of the longest consistent assignment met:
// the levels below the top one of each undo (the top one may hold a conflict). A longer one
// replaces it, rewritten from the lowest position any undo changed since, not from its end.
TEST(HeuristicsChoice, VsidsTakesTheLongestConsistentAssignmentInTheQualityPhase) {
    // Six pairs: x :- not y. y :- not x. Deciding x true makes y false.
    std::string records;
    for (unsigned i = 1; i <= 12; i += 2)
        records += "1 2 1 -" + std::to_string(i) + " -" + std::to_string(i + 1) + "\n1 2 1 -" +
                   std::to_string(i + 1) + " -" + std::to_string(i) + "\n";
    auto engine = ready(nativeProgram({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, records),
                        vesk::HEURISTIC_VSIDS);
    auto& h = heuristicOf<VsidsHeuristic>(*engine);
    const unsigned a = 1, c = 3, e = 5, g = 7, i = 9, k = 11;
    const unsigned T = truth::TRUE_VALUE, F = truth::FALSE_VALUE;
    const auto decideAll = [&](std::vector<std::pair<unsigned, unsigned>> decisions) {
        for (auto& d : decisions) assign(*engine, d.first, d.second);
    };

    // Levels a, c, e: undone from e's level, a and c (and b, d) are the record; e is not.
    decideAll({{a, T}, {c, T}, {e, T}});
    engine->unroll(3);
    EXPECT_EQ(h.bestValueOf(a), T);
    EXPECT_EQ(h.bestValueOf(c), T);
    EXPECT_EQ(h.bestValueOf(c + 1), F);  // d, made false by c
    EXPECT_EQ(h.bestValueOf(e), 0u);

    // Longer, over the kept levels: e false and g true are added, a and c stay.
    decideAll({{e, F}, {g, T}, {i, T}});
    engine->unroll(2);
    EXPECT_EQ(h.bestValueOf(a), T);
    EXPECT_EQ(h.bestValueOf(c), T);
    EXPECT_EQ(h.bestValueOf(e), F);
    EXPECT_EQ(h.bestValueOf(g), T);
    EXPECT_EQ(h.bestValueOf(i), 0u);

    // A shorter one changes nothing.
    decideAll({{c, F}, {e, T}});
    engine->unroll(2);
    EXPECT_EQ(h.bestValueOf(c), T);
    EXPECT_EQ(h.bestValueOf(e), F);

    // Longer again after an undo down to c's level: c is rewritten though it lies below the
    // end of the previous record.
    decideAll({{c, F}, {e, T}, {g, F}, {i, T}, {k, T}});
    engine->unroll(2);
    EXPECT_EQ(h.bestValueOf(a), T);
    EXPECT_EQ(h.bestValueOf(c), F);
    EXPECT_EQ(h.bestValueOf(e), T);
    EXPECT_EQ(h.bestValueOf(g), F);
    EXPECT_EQ(h.bestValueOf(i), T);
    EXPECT_EQ(h.bestValueOf(k), 0u);

    // e saved false, its record value true: the phase decides which one a decision takes.
    engine->unroll(1);
    decideAll({{a, T}, {e, F}});
    engine->unroll(2);  // e saved false, the record keeps e true
    ASSERT_EQ(h.savedValueOf(e), F);
    ASSERT_EQ(h.bestValueOf(e), T);
    ++engine->statistics.conflicts;
    h.onLearnedVeskRule(e, true);
    h.makeAChoice();
    ASSERT_EQ(h.choiceAtom, e);
    EXPECT_EQ(h.choiceValue, F);  // the Luby phase: the saved value
    h.onQualityPhase(true);
    h.makeAChoice();
    EXPECT_EQ(h.choiceValue, T);  // the quality phase: the record's value
    ++engine->statistics.conflicts;
    h.onLearnedVeskRule(k, true);
    h.onLearnedVeskRule(k, true);
    h.makeAChoice();
    ASSERT_EQ(h.choiceAtom, k);
    EXPECT_EQ(h.choiceValue, h.savedValueOf(k));  // outside the record: the saved value
    h.onQualityPhase(false);
    h.onLearnedVeskRule(e, true);
    h.onLearnedVeskRule(e, true);
    h.onLearnedVeskRule(e, true);
    h.makeAChoice();
    ASSERT_EQ(h.choiceAtom, e);
    EXPECT_EQ(h.choiceValue, F);
}
