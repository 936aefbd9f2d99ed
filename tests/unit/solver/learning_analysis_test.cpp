#include <gtest/gtest.h>


#include <sstream>
#include <string>
#include <vector>

#include "engine/ModelGenerator.h"
#include "tests/unit/fixture/InlineEngine.h"

namespace {

// An engine over a program in the gringo numeric format, with the first-undefined heuristic.
InlineEngine buildFromGringo(const std::string& text) { return InlineEngine(text); }

// An engine over n named atoms a1..an and no rules; the tests set the search state by hand.
InlineEngine buildAtoms(unsigned n) {
    std::ostringstream text;
    for (unsigned i = 1; i <= n; ++i) text << "3 1 " << i + 1 << " 0 0\n";
    text << "0\n";
    for (unsigned i = 1; i <= n; ++i) text << i + 1 << " a" << i << "\n";
    text << "0\nB+\n0\nB-\n1\n0\n1\n";
    InlineEngine engine = buildFromGringo(text.str());
    for (unsigned i = 1; i <= n; ++i) EXPECT_EQ(engine->getProgram().names[i], "a" + std::to_string(i));
    return engine;
}

unsigned idOf(ModelGenerator& engine, const std::string& name) {
    for (Atom* atom : engine.getProgram().atoms)
        if (atom != nullptr && engine.getProgram().names[atom->id] == name) return atom->id;
    ADD_FAILURE() << "no atom " << name;
    return 0;
}

// Puts an atom at a level with a value and a reason, as propagation leaves it.
void place(ModelGenerator& engine, unsigned id, unsigned value, int level, Reason reason) {
    engine.interpretation.values[id] = value;
    engine.atomLevels[id] = level;
    engine.atomReasons[id] = reason;
}

// {x}.  b1 :- not x.  b(i+1) :- b(i).  c1 :- not x.  c(i+1) :- c(i).  :- bn, cn.
std::string twoChains(unsigned n) {
    std::ostringstream text;
    // x = 2, b(i) = 2 + i, c(i) = 2 + n + i
    text << "3 1 2 0 0\n";
    text << "1 3 1 1 2\n";
    for (unsigned i = 1; i < n; ++i) text << "1 " << 3 + i << " 1 0 " << 2 + i << "\n";
    text << "1 " << 3 + n << " 1 1 2\n";
    for (unsigned i = 1; i < n; ++i) text << "1 " << 3 + n + i << " 1 0 " << 2 + n + i << "\n";
    text << "1 1 2 0 " << 2 + n << " " << 2 + 2 * n << "\n0\n2 x\n";
    for (unsigned i = 1; i <= n; ++i) text << 2 + i << " b(" << i << ")\n";
    for (unsigned i = 1; i <= n; ++i) text << 2 + n + i << " c(" << i << ")\n";
    text << "0\nB+\n0\nB-\n1\n0\n1\n";
    return text.str();
}

}  // namespace

TEST(LearningAnalysis, ConflictOnTheDecisionAtomIsItsOwnImplicationPoint) {
    auto engine = buildAtoms(2);
    decide(*engine, 1, truth::TRUE_VALUE);
    engine->lastConflictAtom = 1;
    EXPECT_EQ(engine->calculateFirstUIP(), 1u);
    EXPECT_TRUE(engine->pathAtoms.empty());
}

// Two chains of 150000 atoms each lead from the decision to the conflict; a recursive
// search would need a stack frame per atom.
TEST(LearningAnalysis, ImplicationPointOfLongChainsIsTheDecision) {
    const unsigned n = 150000;
    auto engine = buildFromGringo(twoChains(n));
    const unsigned x = idOf(*engine, "x");
    ASSERT_TRUE(engine->initialPropagation());
    decide(*engine, x, truth::FALSE_VALUE);
    ASSERT_FALSE(engine->propagate());
    EXPECT_NE(engine->lastConflictAtom, x);

    const unsigned uip = engine->calculateFirstUIP();
    EXPECT_EQ(uip, x);
    EXPECT_TRUE(engine->connectionFrames.empty());
    EXPECT_TRUE(engine->connectionNeighbours.empty());

    unsigned level = 0;
    VeskRule* rule = engine->learnRule(uip, level);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(level, 1u);
    ASSERT_EQ(rule->literals.size(), 1u);
    EXPECT_EQ(rule->literals[0].getAtom()->id, x);
    EXPECT_TRUE(rule->literals[0].isNegative());  // x was false
    EXPECT_EQ(engine->getProgram().learnedConstraints.size(), 1u);
    EXPECT_EQ(static_cast<LearnedVeskRule*>(rule)->activity, engine->activityIncrement);
}

// Chains that join before the decision: the junction is the implication point.
TEST(LearningAnalysis, JoiningChainsMeetAtTheImplicationPoint) {
    // {x}. j :- not x. p :- j. q :- j. :- p, q.
    auto engine = buildFromGringo(
        "3 1 2 0 0\n1 3 1 1 2\n1 4 1 0 3\n1 5 1 0 3\n1 1 2 0 4 5\n0\n2 x\n3 j\n4 p\n5 q\n0\nB+\n0\nB-\n1\n0\n1\n");
    const unsigned x = idOf(*engine, "x");
    const unsigned j = idOf(*engine, "j");
    ASSERT_TRUE(engine->initialPropagation());
    decide(*engine, x, truth::FALSE_VALUE);
    ASSERT_FALSE(engine->propagate());
    EXPECT_EQ(engine->calculateFirstUIP(), j);
}

// Reason lists that name each other: the search still ends, with the right point.
TEST(LearningAnalysis, CycleAmongReasonListsEnds) {
    auto engine = buildAtoms(4);  // d = 1, a = 2, b = 3, c = 4
    decide(*engine, 1, truth::TRUE_VALUE);
    place(*engine, 1, truth::TRUE_VALUE, 1, Reason(ReasonKind::Decision));
    std::vector<unsigned> aReason{3, 1}, bReason{2}, cReason{2}, clash{3};
    place(*engine, 2, truth::TRUE_VALUE, 1, Reason(&aReason));
    place(*engine, 3, truth::TRUE_VALUE, 1, Reason(&bReason));
    place(*engine, 4, truth::TRUE_VALUE, 1, Reason(&cReason));
    engine->lastConflictAtom = 4;
    engine->conflictReason = Reason(&clash);
    EXPECT_EQ(engine->calculateFirstUIP(), 2u);

    unsigned level = 0;
    VeskRule* rule = engine->learnRule(2, level);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(level, 1u);
    // Reason lists of the test live on this stack: keep the engine from reading them later.
    engine->conflictReason = Reason();
    for (unsigned id = 2; id <= 4; ++id) engine->atomReasons[id] = Reason();
}

// Lower-level antecedents met at levels 2, 5, 5 (and one at level 0): backjump level 5,
// the first level-5 atom moves to the end, the level-0 atom is left out.
TEST(LearningAnalysis, HighestLowerLevelLiteralGoesLast) {
    auto engine = buildAtoms(7);  // p = 1 (2), q = 2 (5), r = 3 (5), z = 4 (0), u = 5, c = 6, d = 7
    for (unsigned l = 0; l < 6; ++l) engine->nextLevel();
    ASSERT_EQ(engine->currentLevel(), 6u);
    place(*engine, 1, truth::TRUE_VALUE, 2, Reason(ReasonKind::Decision));
    place(*engine, 2, truth::FALSE_VALUE, 5, Reason(ReasonKind::Decision));
    place(*engine, 3, truth::TRUE_VALUE, 5, Reason(ReasonKind::Decision));
    place(*engine, 4, truth::TRUE_VALUE, 0, Reason(ReasonKind::Decision));
    place(*engine, 7, truth::TRUE_VALUE, 6, Reason(ReasonKind::Decision));
    std::vector<unsigned> uReason{7};
    place(*engine, 5, truth::FALSE_VALUE, 6, Reason(&uReason));
    // Taken from the back: z, p, q, then r; u is the implication point.
    std::vector<unsigned> cReason{5, 3, 2, 1, 4};
    place(*engine, 6, truth::TRUE_VALUE, 6, Reason(&cReason));
    engine->lastConflictAtom = 6;
    engine->conflictReason = Reason();

    unsigned level = 0;
    VeskRule* rule = engine->learnRule(5, level);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(level, 6u);
    ASSERT_EQ(rule->literals.size(), 4u);
    const unsigned expectedIds[] = {5, 1, 3, 2};
    const bool expectedPositive[] = {false, true, true, false};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(rule->literals[i].getAtom()->id, expectedIds[i]) << "literal " << i;
        EXPECT_EQ(rule->literals[i].isPositive(), expectedPositive[i]) << "literal " << i;
    }
    EXPECT_EQ(rule->firstWatch, 0u);
    EXPECT_EQ(rule->secondWatch, 3u);
    // Watches: "not u" and "not q".
    EXPECT_EQ(engine->constraintWatches[2 * 5].size(), 1u);
    EXPECT_EQ(engine->constraintWatches[2 * 2].size(), 1u);
    for (unsigned id = 5; id <= 6; ++id) engine->atomReasons[id] = Reason();
}

// The pass over the trail against the dominator search, on conflicts at level 2 built by hand:
// atom 1 is of level 1, atom 2 the decision, the others follow in trail order from their lists.
// Where the pass stands in, it gives the same point and bumps a learned reason as often.
TEST(LearningAnalysis, TrailPassAgreesWithTheDominatorSearch) {
    struct Derived {
        unsigned atom;
        std::vector<unsigned> antecedents;
    };
    struct Case {
        const char* name;
        std::vector<Derived> trail;           // after the decision
        unsigned conflict;                     // the last atom of the trail
        std::vector<unsigned> clash;           // the conflict reason
        unsigned learnedReasonOf;              // its reason is a learned constraint (0: none)
        unsigned uip;
        bool byTrail;                          // the pass stands in
    };
    const Case cases[] = {
        {"chains join before the conflict", {{3, {2}}, {4, {2}}, {5, {3, 4}}, {6, {5, 1}}, {7, {6}}}, 7, {5}, 6, 5, true},
        {"branches meet at the decision only", {{3, {2}}, {4, {2}}, {7, {3}}}, 7, {4}, 3, 2, true},
        {"a branch below the point", {{3, {2}}, {4, {3}}, {5, {3}}, {6, {4, 5}}, {7, {6, 4}}}, 7, {5}, 5, 3, true},
        {"nothing of this level behind the conflict", {{7, {1}}}, 7, {1}, 0, 2, true},
        {"an antecedent later in the trail", {{3, {2, 4}}, {4, {2}}, {7, {3}}}, 7, {4}, 3, 2, false},
        {"an atom of this level from lower levels only", {{3, {2}}, {5, {1}}, {7, {3}}}, 7, {5}, 3, 3, false},
        {"the conflict atom beside an antecedent of this level", {{3, {2}}, {7, {3}}, {4, {7, 3}}}, 7, {4}, 4, 3, true},
        {"the conflict atom as the only antecedent of this level", {{3, {2}}, {7, {3}}, {4, {7, 1}}}, 7, {4}, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = buildAtoms(7);
        Program& p = engine->getProgram();
        decide(*engine, 1, truth::TRUE_VALUE);
        engine->atomLevels[1] = 1;
        decide(*engine, 2, truth::TRUE_VALUE);
        engine->atomLevels[2] = 2;
        LearnedVeskRule* learned = nullptr;
        for (const Derived& d : c.trail) {
            Reason reason(const_cast<std::vector<unsigned>*>(&d.antecedents));
            if (d.atom == c.learnedReasonOf) {
                learned = engine->newLearnedConstraint(static_cast<unsigned>(d.antecedents.size()) + 1);
                learned->literals.push_back(Literal(p.atoms[d.atom], false));
                for (unsigned id : d.antecedents) learned->literals.push_back(Literal(p.atoms[id], false));
                learned->secondWatch = static_cast<unsigned>(learned->literals.size()) - 1;
                engine->watchRule(*learned);
                p.learnedConstraints.pushBack(learned);
                reason = Reason(learned);
            }
            place(*engine, d.atom, truth::TRUE_VALUE, 2, reason);
            engine->trail.push_back(d.atom);
        }
        engine->lastConflictAtom = c.conflict;
        engine->conflictReason = Reason(const_cast<std::vector<unsigned>*>(&c.clash));

        EXPECT_EQ(engine->firstUIPFromTrail(c.conflict, 2), c.byTrail ? c.uip : 0u);
        const double byTrail = learned != nullptr ? learned->activity : 0.0;
        EXPECT_EQ(engine->dominatorUIP(c.conflict, 2), c.uip);
        const double byDominators = learned != nullptr ? learned->activity - byTrail : 0.0;
        EXPECT_EQ(byTrail, c.byTrail ? byDominators : 0.0);
        if (learned != nullptr) {
            EXPECT_GT(byDominators, 0.0);
        }
        EXPECT_EQ(engine->calculateFirstUIP(), c.uip);

        engine->conflictReason = Reason();
        for (const Derived& d : c.trail) engine->atomReasons[d.atom] = Reason();
    }
}

TEST(LearningAnalysis, LearnedConstraintAsReasonIsBumpedEachTimeItIsRead) {
    auto engine = buildAtoms(3);
    decide(*engine, 1, truth::TRUE_VALUE);
    place(*engine, 1, truth::TRUE_VALUE, 1, Reason(ReasonKind::Decision));
    LearnedVeskRule* learned = engine->newLearnedConstraint(2);
    Program& p = engine->getProgram();
    learned->literals.push_back(Literal(p.atoms[1], true));
    learned->literals.push_back(Literal(p.atoms[2], true));
    p.learnedConstraints.pushBack(learned);
    learned->secondWatch = static_cast<unsigned>(learned->literals.size()) - 1;
    engine->watchRule(*learned);
    place(*engine, 2, truth::FALSE_VALUE, 1, Reason(learned));
    std::vector<unsigned> cReason{2}, clash{2};
    place(*engine, 3, truth::TRUE_VALUE, 1, Reason(&cReason));
    engine->lastConflictAtom = 3;
    engine->conflictReason = Reason(&clash);

    // The implicants are 2 (twice); the search reads 2's reason once as a new node.
    EXPECT_EQ(engine->calculateFirstUIP(), 2u);
    EXPECT_EQ(learned->activity, 1.0);
    double before = learned->activity;
    unsigned level = 0;
    engine->learnRule(1, level);  // expands 2 through the constraint once more
    EXPECT_EQ(learned->activity, before + 1.0);
    engine->conflictReason = Reason();
    engine->atomReasons[3] = Reason();
}

TEST(LearningAnalysis, ActivityRescalingKeepsTheOrder) {
    auto engine = buildAtoms(2);
    Program& p = engine->getProgram();
    std::vector<LearnedVeskRule*> rules;
    const double activities[] = {1e20 - 1e5, 3.0, 5e19};
    for (double a : activities) {
        LearnedVeskRule* rule = engine->newLearnedConstraint(1);
        rule->literals.push_back(Literal(p.atoms[1], true));
        rule->secondWatch = static_cast<unsigned>(rule->literals.size()) - 1;
        engine->watchRule(*rule);
        rule->activity = a;
        p.learnedConstraints.pushBack(rule);
        rules.push_back(rule);
    }
    engine->activityIncrement = 2e5;
    engine->bumpActivity(*rules[0]);
    EXPECT_DOUBLE_EQ(engine->activityIncrement, 2e-15);
    EXPECT_DOUBLE_EQ(rules[0]->activity, (1e20 + 1e5) * 1e-20);
    EXPECT_DOUBLE_EQ(rules[1]->activity, 3e-20);
    EXPECT_DOUBLE_EQ(rules[2]->activity, 0.5);
    EXPECT_GT(rules[0]->activity, rules[2]->activity);
}

namespace {

// Nine (or ten) learned constraints over atom 1 with the given activities.
std::vector<LearnedVeskRule*> addConstraints(ModelGenerator& engine, const std::vector<double>& activities) {
    Program& p = engine.getProgram();
    std::vector<LearnedVeskRule*> rules;
    for (double a : activities) {
        LearnedVeskRule* rule = engine.newLearnedConstraint(2);
        rule->literals.push_back(Literal(p.atoms[1], true));
        rule->literals.push_back(Literal(p.atoms[2], false));
        rule->secondWatch = static_cast<unsigned>(rule->literals.size()) - 1;
        engine.watchRule(*rule);
        rule->activity = a;
        p.learnedConstraints.pushBack(rule);
        rules.push_back(rule);
    }
    return rules;
}

std::vector<double> remainingActivities(ModelGenerator& engine) {
    std::vector<double> result;
    for (auto node = engine.getProgram().learnedConstraints.first(); node != nullptr; node = node->next)
        result.push_back(static_cast<LearnedVeskRule*>(node->element)->activity);
    return result;
}

}  // namespace

TEST(LearningDeletion, BelowThresholdThenBelowMeanUntilHalf) {
    auto engine = buildAtoms(2);
    addConstraints(*engine, {1, 7, 2, 9, 6, 10, 8, 3, 20});
    engine->activityIncrement = 45.5;  // T = 5, quota 4, mean 66 / 9
    engine->deleteLearnedConstraint();
    EXPECT_EQ(remainingActivities(*engine), (std::vector<double>{9, 6, 10, 8, 20}));
    Program& p = engine->getProgram();
    EXPECT_EQ(p.learnedConstraints.size(), 5u);
    EXPECT_EQ(engine->constraintWatches[2 * 1 + 1].size(), 5u);
    EXPECT_EQ(engine->constraintWatches[2 * 2].size(), 5u);
    // Removed constraints are reused.
    EXPECT_EQ(engine->learnedConstraintStore.free.size(), 4u);
    LearnedVeskRule* reused = engine->newLearnedConstraint(3);
    EXPECT_EQ(engine->learnedConstraintStore.free.size(), 3u);
    EXPECT_TRUE(reused->literals.empty());
    EXPECT_EQ(reused->secondWatch, 2u);
    EXPECT_EQ(reused->activity, 0.0);
    delete reused;
}

// Once most blocks are given back the arena is compacted: the survivor's watches name its
// new block, and it still propagates.
TEST(LearningDeletion, GivenBackBlocksAreReclaimedAndTheSurvivorStillPropagates) {
    auto engine = buildAtoms(2);
    auto rules = addConstraints(*engine, {0, 0, 0, 0, 0, 0, 0, 0, 10});
    LearnedVeskRule* survivor = rules.back();
    engine->activityIncrement = 45;  // T = 5: all but the last go
    engine->deleteLearnedConstraint();
    ASSERT_EQ(engine->getProgram().learnedConstraints.size(), 1u);
    EXPECT_EQ(engine->constraintArena.wastedWords(), 0u);
    EXPECT_EQ(engine->constraintArena.totalWords(), ConstraintArena::HEADER + 2);
    EXPECT_EQ(survivor->blockRef, ConstraintArena::ADDRESS);
    EXPECT_EQ(engine->watchedCode(*survivor, 0), 2u * 1 + 1);  // a1
    EXPECT_EQ(engine->watchedCode(*survivor, 1), 2u * 2);      // not a2
    ASSERT_EQ(engine->constraintWatches[2 * 1 + 1].size(), 1u);
    EXPECT_EQ(engine->constraintWatches[2 * 1 + 1][0].ref, ConstraintArena::ADDRESS);
    EXPECT_EQ(engine->constraintWatches[2 * 2].size(), 1u);
    decide(*engine, 1, truth::TRUE_VALUE);
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(valueOf(*engine, 2), truth::TRUE_VALUE);
    EXPECT_EQ(engine->reason(2).pointer(), static_cast<const void*>(survivor));
}

TEST(LearningDeletion, LockedConstraintsStayAndDoNotCountInTheMean) {
    auto engine = buildAtoms(2);
    auto rules = addConstraints(*engine, {0.5, 1, 7, 2, 9, 6, 10, 8, 3, 20});
    rules[0]->lockCount = 1;
    engine->activityIncrement = 45.5;  // n = 10: T = 4, quota 5; mean over the unlocked 66 / 9
    engine->deleteLearnedConstraint();
    EXPECT_EQ(remainingActivities(*engine), (std::vector<double>{0.5, 9, 10, 8, 20}));
}

// A constraint that propagated stays while the literal it assigned does, without a lock.
TEST(LearningDeletion, AConstraintThatIsAReasonStaysUntilItsLiteralIsUndone) {
    auto engine = buildAtoms(2);
    addConstraints(*engine, {0, 0, 0, 0});
    decide(*engine, 1, truth::TRUE_VALUE);
    ASSERT_TRUE(engine->propagate());
    ASSERT_EQ(engine->reason(2).kind(), ReasonKind::Rule);
    const VeskRule* reason = engine->reason(2).rule();
    engine->activityIncrement = 40;
    engine->deleteLearnedConstraint();
    Program& p = engine->getProgram();
    ASSERT_EQ(p.learnedConstraints.size(), 1u);
    EXPECT_EQ(p.learnedConstraints.first()->element, reason);
    engine->unrollOne();
    engine->deleteLearnedConstraint();
    EXPECT_EQ(p.learnedConstraints.size(), 0u);
    EXPECT_TRUE(engine->constraintWatches[2 * 1 + 1].empty());
    EXPECT_TRUE(engine->constraintWatches[2 * 2].empty());
}

TEST(LearningDeletion, ConstraintsLearnedFromModelsAreNeverRemoved) {
    auto engine = buildAtoms(2);
    decide(*engine, 1, truth::TRUE_VALUE);
    engine->propagate();
    std::vector<unsigned> ids{1};
    LearnedVeskRuleFromModel* fromModel = engine->insertConstraintFromModel(ids);
    ASSERT_NE(fromModel, nullptr);
    fromModel->activity = 0;
    addConstraints(*engine, {0, 0, 0});
    engine->activityIncrement = 100;
    engine->deleteLearnedConstraint();
    ASSERT_EQ(engine->getProgram().learnedConstraints.size(), 1u);
    EXPECT_EQ(engine->getProgram().learnedConstraints.first()->element, fromModel);
}

namespace {

// Learns from the conflict on atom 8 (its reason placed by the test) at level 3, with
// decision a7: the atom ids of the learned constraint, in order; the constraint in `rule`.
std::vector<unsigned> learnFromConflictOnAtom8(ModelGenerator& engine, VeskRule*& rule) {
    engine.lastConflictAtom = 8;
    engine.conflictReason = Reason();
    unsigned level = 0;
    rule = engine.learnRule(7, level);
    EXPECT_EQ(level, 3u);
    std::vector<unsigned> ids;
    if (rule != nullptr)
        for (const Literal& l : rule->literals) ids.push_back(l.getAtom()->id);
    return ids;
}

}  // namespace

// A literal of a lower level whose reason is made of literals of the constraint (directly or
// through other such literals) is dropped; one that needs a decision outside it stays.
TEST(LearningAnalysis, LiteralsImpliedByTheOthersAreDropped) {
    auto engine = buildAtoms(8);
    engine->deletionPolicy = vesk::DELETE_BY_QUALITY;  // which minimises what it keeps
    for (unsigned l = 0; l < 3; ++l) engine->nextLevel();
    std::vector<unsigned> byA1{1}, byA3A1{3, 1}, byA3A6{3, 6};
    place(*engine, 1, truth::TRUE_VALUE, 1, Reason(ReasonKind::Decision));
    place(*engine, 2, truth::TRUE_VALUE, 1, Reason(&byA1));    // implied by a1
    place(*engine, 3, truth::TRUE_VALUE, 2, Reason(ReasonKind::Decision));
    place(*engine, 4, truth::FALSE_VALUE, 2, Reason(&byA3A1));  // implied by a3 and a1
    place(*engine, 6, truth::TRUE_VALUE, 2, Reason(ReasonKind::Decision));
    place(*engine, 5, truth::TRUE_VALUE, 2, Reason(&byA3A6));  // needs a6, not in the constraint
    place(*engine, 7, truth::TRUE_VALUE, 3, Reason(ReasonKind::Decision));
    std::vector<unsigned> conflictReason{7, 1, 2, 3, 4, 5};
    place(*engine, 8, truth::TRUE_VALUE, 3, Reason(&conflictReason));
    VeskRule* rule = nullptr;
    // Met as a5, a4, a3, a2, a1; a4 and a2 go; the first literal of level 2 (a5) goes last.
    EXPECT_EQ(learnFromConflictOnAtom8(*engine, rule), (std::vector<unsigned>{7, 1, 3, 5}));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(static_cast<LearnedVeskRule*>(rule)->lbd, 3u);  // levels 3, 1 and 2
    for (unsigned id = 1; id <= 8; ++id) engine->atomReasons[id] = Reason();
}

// a4 follows from a3 and a2, and a2 from a1: with a1 in the constraint a4 goes (the search
// descends into a2, which is not in it); with a1 left out, what the first constraint proved of
// a2 must not carry over, and a4 stays.
TEST(LearningAnalysis, MinimisationDescendsAndForgetsWhatItProvedBetweenConflicts) {
    auto engine = buildAtoms(8);
    engine->deletionPolicy = vesk::DELETE_BY_QUALITY;
    for (unsigned l = 0; l < 3; ++l) engine->nextLevel();
    std::vector<unsigned> byA1{1}, byA3A2{3, 2};
    place(*engine, 1, truth::TRUE_VALUE, 1, Reason(ReasonKind::Decision));
    place(*engine, 2, truth::TRUE_VALUE, 1, Reason(&byA1));
    place(*engine, 3, truth::TRUE_VALUE, 2, Reason(ReasonKind::Decision));
    place(*engine, 4, truth::TRUE_VALUE, 2, Reason(&byA3A2));
    place(*engine, 7, truth::TRUE_VALUE, 3, Reason(ReasonKind::Decision));
    struct Case {
        std::vector<unsigned> conflictReason;
        std::vector<unsigned> literals;  // atom ids of the learned constraint, in order
    };
    const std::vector<Case> cases = {
        {{7, 1, 3, 4}, {7, 1, 3}},  // a4 dropped through a2
        {{7, 3, 4}, {7, 3, 4}},     // a2 needs a1, now outside: a4 kept
    };
    for (const Case& c : cases) {
        std::vector<unsigned> conflictReason = c.conflictReason;
        place(*engine, 8, truth::TRUE_VALUE, 3, Reason(&conflictReason));
        VeskRule* rule = nullptr;
        EXPECT_EQ(learnFromConflictOnAtom8(*engine, rule), c.literals);
        engine->atomReasons[8] = Reason();
    }
    for (unsigned id = 1; id <= 8; ++id) engine->atomReasons[id] = Reason();
}

// The default policy drops the worse half of the constraints that are no reason and tie more
// than two levels together: more levels first, then less activity.
TEST(LearningDeletion, QualityPolicyDropsTheWorseHalfAndKeepsGlueAndReasons) {
    auto engine = buildAtoms(2);
    auto rules = addConstraints(*engine, {1, 9, 2, 5, 0, 8, 4});
    const unsigned lbds[] = {5, 3, 3, 7, 2, 4, 3};
    for (unsigned i = 0; i < rules.size(); ++i) rules[i]->lbd = lbds[i];
    rules[6]->lockCount = 1;
    // Candidates, worst first: lbd 7 (5), lbd 5 (1), lbd 4 (8), lbd 3 (2), lbd 3 (9): two go.
    engine->deleteWorstLearnedConstraints();
    EXPECT_EQ(remainingActivities(*engine), (std::vector<double>{9, 2, 0, 8, 4}));
    EXPECT_EQ(engine->constraintWatches[2 * 1 + 1].size(), 5u);
    EXPECT_EQ(engine->learnedConstraintStore.free.size(), 2u);
}
