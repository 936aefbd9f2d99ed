#include <gtest/gtest.h>

#include "checker/ModelChecker.h"
#include "unfounded_support.h"

using namespace unfounded_support;

namespace {

// a | b | c.  a :- b.  b :- a.   ({a, b} is not head-cycle-free.)
const char* DISJUNCTIVE = "8 3 2 3 4 0 0\n1 2 1 0 3\n1 3 1 0 2\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n0\n1\n";

TEST(ModelChecker, MinimalModelIsStable) {
    auto mg = engine(DISJUNCTIVE);
    ASSERT_FALSE(mg->getProgram().allComponentsHeadCycleFree);
    ASSERT_TRUE(mg->initialPropagation());
    decide(*mg, "a", truth::TRUE_VALUE);
    ASSERT_TRUE(mg->propagate());
    ASSERT_EQ(valueOf(*mg, "b"), truth::TRUE_VALUE);
    ASSERT_EQ(valueOf(*mg, "c"), truth::FALSE_VALUE);
    EXPECT_TRUE(mg->stabilityCheck->isStable(mg->interpretation));
}

TEST(ModelChecker, NonMinimalModelYieldsAnUnfoundedSetAndALoopNogood) {
    // Support counting never lets a, b and c be true together; write that model directly,
    // with the rule states propagation would give it, one atom per decision level.
    auto mg = engine(DISJUNCTIVE);
    ASSERT_TRUE(mg->initialPropagation());
    Program& program = mg->getProgram();
    const unsigned a = idOf(*mg, "a"), b = idOf(*mg, "b"), c = idOf(*mg, "c");
    unsigned level = 0;
    for (unsigned id : {c, a, b}) {
        mg->nextLevel();
        mg->choices.push_back(AtomValue(id, truth::TRUE_VALUE));
        mg->choiceLevels.push_back(++level);
        mg->interpretation.values[id] = truth::TRUE_VALUE;
        mg->atomLevels[id] = static_cast<int>(level);
    }
    for (VeskRule* r : program.rules) {
        r->supportStatus = r->headSize == 3 ? VeskRule::SUPPORT_TWO_HEADS : VeskRule::SUPPORT_ONE_HEAD;
        r->supportAtom = r->headSize == 3 ? c : r->literals[0].getAtomId();
        r->secondSupportAtom = r->headSize == 3 ? a : 0u;
    }
    ModelChecker& checker = static_cast<ModelChecker&>(*mg->stabilityCheck);
    ASSERT_FALSE(checker.isStable(mg->interpretation));
    std::set<unsigned> found(checker.unfoundedSet.begin(), checker.unfoundedSet.end());
    ASSERT_TRUE(found == std::set<unsigned>({c}) || found == std::set<unsigned>({a, b}));

    ASSERT_TRUE(mg->learnRuleModelCheckerFailure());
    const VeskRule& learned = *mg->getProgram().learnedConstraints.last()->element;
    std::set<unsigned> atoms;
    for (const Literal& l : learned.literals) {
        EXPECT_TRUE(l.isPositive());  // every literal records a true atom
        atoms.insert(l.getAtomId());
    }
    // {c}: c and a are not true together (a is the true head outside); {a, b}: a, b, c.
    if (found.count(c)) EXPECT_EQ(atoms, std::set<unsigned>({c, a}));
    else EXPECT_EQ(atoms, std::set<unsigned>({a, b, c}));
    // The nogood is violated: the search is back at its highest level (a's for {c, a}, b's
    // for {a, b, c}), where propagation reports it as the conflict to analyse.
    const unsigned top = found.count(c) ? a : b;
    EXPECT_EQ(mg->currentLevel(), static_cast<unsigned>(mg->atomLevels[top]));
    EXPECT_TRUE(mg->interpretation.values[top] == truth::TRUE_VALUE);
    EXPECT_FALSE(mg->propagate());
    EXPECT_EQ(mg->lastConflictAtom, top);
}

TEST(ModelChecker, RepeatedChecksFollowTheAssignment) {
    // The same checker, and so the same incremental solver, on a, b, c true (unstable), on
    // a, b true (stable), and on a, b, c again: nothing of one check holds over to the next.
    auto mg = engine(DISJUNCTIVE);
    ASSERT_TRUE(mg->initialPropagation());
    Program& program = mg->getProgram();
    const unsigned a = idOf(*mg, "a"), b = idOf(*mg, "b"), c = idOf(*mg, "c");
    auto assign = [&](bool cTrue) {
        for (unsigned id : {a, b}) mg->interpretation.values[id] = truth::TRUE_VALUE;
        mg->interpretation.values[c] = cTrue ? truth::TRUE_VALUE : truth::FALSE_VALUE;
        for (VeskRule* r : program.rules) {
            r->supportStatus = r->headSize == 3 ? VeskRule::SUPPORT_TWO_HEADS : VeskRule::SUPPORT_ONE_HEAD;
            r->supportAtom = r->headSize == 3 ? (cTrue ? c : a) : r->literals[0].getAtomId();
            r->secondSupportAtom = r->headSize == 3 ? (cTrue ? a : b) : 0u;
        }
    };
    ModelChecker& checker = static_cast<ModelChecker&>(*mg->stabilityCheck);
    for (bool cTrue : {true, false, true, false}) {
        assign(cTrue);
        EXPECT_EQ(checker.isStable(mg->interpretation), !cTrue) << "c " << cTrue;
    }
}

TEST(ModelChecker, PartialAssignmentsFreeOnlyWhatIsFalse) {
    // a | b :- d.  a :- b.  b :- a.  {d}.   With a and b true, {a, b} is unfounded once d is
    // false; while d is undefined the disjunctive rule may still support them. Then d is
    // false at level 0, which the component's solver takes in for good instead of assuming
    // it: the checks after that see it all the same.
    auto mg = engine("8 2 2 3 1 0 4\n1 2 1 0 3\n1 3 1 0 2\n3 1 4 0 0\n0\n2 a\n3 b\n4 d\n0\nB+\n0\nB-\n0\n1\n");
    ASSERT_FALSE(mg->getProgram().allComponentsHeadCycleFree);
    ASSERT_TRUE(mg->initialPropagation());
    Program& program = mg->getProgram();
    const unsigned a = idOf(*mg, "a"), b = idOf(*mg, "b"), d = idOf(*mg, "d");
    ModelChecker& checker = static_cast<ModelChecker&>(*mg->stabilityCheck);
    // Whether the assignment is stable; a and b true at level 1, d as given.
    auto stable = [&](unsigned dValue, int dLevel) {
        for (unsigned id : {a, b}) {
            mg->interpretation.values[id] = truth::TRUE_VALUE;
            mg->atomLevels[id] = 1;
        }
        mg->interpretation.values[d] = dValue;
        mg->atomLevels[d] = dLevel;
        for (VeskRule* r : program.rules) {
            if (r->headSize == 2) {
                r->supportStatus = VeskRule::SUPPORT_TWO_HEADS;
                r->supportAtom = a;
                r->secondSupportAtom = b;
            } else {
                r->supportStatus = VeskRule::SUPPORT_ONE_HEAD;
                r->supportAtom = r->literals[0].getAtomId();
            }
        }
        return checker.isStable(mg->interpretation);
    };
    const std::set<unsigned> ab({a, b});
    for (int level : {1, 0, 0}) {
        EXPECT_TRUE(level == 0 || stable(truth::UNDEFINED, -1));
        ASSERT_FALSE(stable(truth::FALSE_VALUE, level)) << level;
        EXPECT_EQ(std::set<unsigned>(checker.unfoundedSet.begin(), checker.unfoundedSet.end()), ab);
    }
}

TEST(ModelChecker, EnumerationAgreesWithTheDefinition) {
    struct Case {
        const char* program;
        std::multiset<std::set<std::string>> expected;
    };
    const Case cases[] = {
        {DISJUNCTIVE, {{"c"}, {"a", "b"}}},
        // {a}.  a | b :- c.  c :- a.  c :- b.   a is supported by the choice rule only.
        {"3 1 2 0 0\n8 2 2 4 1 0 3\n1 3 1 0 2\n1 3 1 0 4\n0\n2 a\n3 c\n4 b\n0\nB+\n0\nB-\n0\n1\n", {{}, {"a", "c"}}},
        // a | b.  a :- b.  b :- a.  c :- not a.   only {a, b}
        {"8 2 2 3 0 0\n1 2 1 0 3\n1 3 1 0 2\n1 4 1 1 2\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n0\n1\n", {{"a", "b"}}},
        // d | x :- 2 [e=2, c=1].  e :- d.  {c}.  x :- e.  e :- x.  An aggregate on a loop
        // that is not head-cycle-free: no answer set but {} and {c}.
        {"5 6 2 2 0 3 4 2 1\n8 2 2 5 1 0 6\n1 3 1 0 2\n3 1 4 0 0\n1 5 1 0 3\n1 3 1 0 5\n0\n2 d\n3 e\n4 c\n5 x\n0\n"
         "B+\n0\nB-\n0\n1\n",
         {{}, {"c"}}},
        // a | b | c.  a :- b.  b :- a.  d | e :- c.  d :- e.  e :- d.  f | g :- a.  f :- g.  g :- f.
        // d :- f.   Three components that are not head-cycle-free, one above the other, each
        // checked by a solver of its own across the whole search.
        {"8 3 2 3 4 0 0\n1 2 1 0 4\n1 4 1 0 2\n8 2 5 6 1 0 4\n1 5 1 0 6\n1 6 1 0 5\n1 7 1 0 6\n8 2 8 7 1 0 3\n"
         "1 7 1 0 8\n1 8 1 0 7\n0\n2 b\n3 c\n4 a\n5 g\n6 f\n7 d\n8 e\n0\nB+\n0\nB-\n1\n0\n1\n",
         {{"c", "d", "e"}, {"a", "b", "d", "e", "f", "g"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answerSets(c.program), c.expected) << c.program;
        EXPECT_EQ(answerSets(c.program, "--polarity=1"), c.expected) << c.program;
        EXPECT_EQ(answerSets(c.program, "--polarity=2 --partial-mc-off"), c.expected) << c.program;
    }
}

}  // namespace
