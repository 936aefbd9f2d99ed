/*
 * Drives an engine built from a short program text through giving atoms values, reporting clashes,
 * undoing levels, printing the assignment and choosing a heuristic class. An atom's value is 1
 * while undefined, 2 when true and 4 when false, with 3 and 5 for true and false that still wait
 * in the propagation stack. pushAtomInStack writes the waiting value and queues the atom;
 * propagate() then settles it or reports the recorded conflict. The tests that decide atoms run
 * initialPropagation() first, so that level 0 is complete before further levels open on top of it.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "tests/unit/fixture/InlineEngine.h"
#include "output/OutputBuilder.h"
#include "heuristics/BerkminHeuristic.h"
#include "heuristics/BerkminHeuristicBalancedMO.h"
#include "heuristics/BerkminHeuristicWeakConstraints.h"
#include "heuristics/BerkminRandomHeuristic.h"
#include "heuristics/FirstUndefinedHeuristic.h"
#include "heuristics/MixedHeuristic.h"
#include "heuristics/RandomHeuristic.h"

// The waiting value is the pushed one plus 1 (2 is stored as 3, 4 as 5), while the stack entry
// keeps the plain value. Pushing the same value again must neither queue a second entry, which
// would propagate the atom twice, nor count as a clash.
TEST(EngineAssignment, PushOnUndefinedQueuesOnceAndRepeatIsNoOp) {
    auto engine = InlineEngine(nativeProgram({"a", "b"}, ""));
    Program& p = engine->getProgram();
    engine->pushAtomInStack(*p.atoms[1], 2);
    engine->pushAtomInStack(*p.atoms[2], 4);
    EXPECT_EQ(valueOf(*engine, 1), 3u);
    EXPECT_EQ(valueOf(*engine, 2), 5u);
    ASSERT_EQ(engine->propagationStack.size(), 2u);
    EXPECT_EQ(engine->propagationStack[0], AtomValue(1, 2));
    EXPECT_EQ(engine->propagationStack[1], AtomValue(2, 4));
    // Same value again: nothing changes.
    engine->pushAtomInStack(*p.atoms[1], 2);
    engine->pushAtomInStack(*p.atoms[2], 4);
    EXPECT_EQ(engine->propagationStack.size(), 2u);
    EXPECT_EQ(engine->conflictAtom, 0u);
}

// A clash leaves the atom's value and the queue as they are and only fills conflictAtom and
// conflictType. Atom ids start at 1, so 0 in conflictAtom means that there is no conflict.
// propagate() moves the atom to lastConflictAtom and clears both fields for the next round.
TEST(EngineAssignment, ClashesRecordOnlyTheFirstConflict) {
    auto engine = InlineEngine(nativeProgram({"a", "b"}, ""));
    Program& p = engine->getProgram();
    engine->pushAtomInStack(*p.atoms[1], 2);
    engine->pushAtomInStack(*p.atoms[2], 4);
    engine->pushAtomInStack(*p.atoms[1], 4);  // false asked for a waiting true
    EXPECT_EQ(engine->conflictAtom, 1u);
    EXPECT_EQ(engine->conflictType, ConflictKind::QueuedTrue);
    // Atom 2 waits as false, so this would be a clash of its own if atom 1 were not recorded
    // already.
    engine->pushAtomInStack(*p.atoms[2], 2);  // a second clash is ignored
    EXPECT_EQ(engine->conflictAtom, 1u);
    EXPECT_EQ(engine->conflictType, ConflictKind::QueuedTrue);
    EXPECT_EQ(engine->propagationStack.size(), 2u);
    EXPECT_EQ(valueOf(*engine, 1), 3u);

    // Reported: the queue is emptied and the atom keeps its first value, propagated.
    EXPECT_FALSE(engine->propagate());
    EXPECT_TRUE(engine->propagationStack.empty());
    EXPECT_EQ(valueOf(*engine, 1), 2u);
    EXPECT_EQ(engine->lastConflictAtom, 1u);
    EXPECT_EQ(engine->conflictAtom, 0u);
    EXPECT_EQ(engine->conflictType, ConflictKind::Propagated);
}

TEST(EngineAssignment, UnrollToLevelOneRestoresTheLevelZeroState) {
    // a :- b.  a :- c.  d | e.   b and c may be chosen freely.
    auto engine = InlineEngine(
        nativeProgram({"a", "b", "c", "d", "e"}, "1 2 1 -1 2\n1 2 1 -1 3\n1 2 2 -4 -5\n"));
    Program& p = engine->getProgram();
    // b and c head no rule, so without the -1 initialPropagation() would make them false for lack
    // of support and leave nothing to decide.
    engine->atomSupportCounts[2] = -1;
    engine->atomSupportCounts[3] = -1;
    ASSERT_TRUE(engine->initialPropagation());
    // Brings the window up to date before the snapshot, so that the bounds compared at the end
    // belong to the level 0 values.
    engine->updateInterpretationWatch();
    const unsigned n = engine->interpretation.size;
    // A copy is needed because the engine changes this array in place.
    std::vector<unsigned> values(engine->interpretation.values, engine->interpretation.values + n);
    std::vector<int> counts, levels;
    std::vector<unsigned> states;
    for (Atom* a : p.atoms) {
        // Filled in the order of p.atoms but read back by id below, which relies on each atom
        // standing at the index equal to its id, the placeholder at 0 included.
        counts.push_back(engine->supportCount(a->id));
        levels.push_back(engine->level(a->id));
    }
    for (VeskRule* r : p.rules) states.push_back(r->supportStatus);
    // Level 0 may have left undo entries of its own, so the size after the unroll is compared with
    // this one and not with zero.
    const std::size_t undoSize = engine->backtrackingStack.entries.size();
    const unsigned first = engine->interpretation.firstUndefined;
    const unsigned last = engine->interpretation.lastUndefined;

    decide(*engine, 3, 4);  // c false: a keeps one support
    ASSERT_TRUE(engine->propagate());
    decide(*engine, 1, 2);  // a true: its last rule fires, b true with a reason list
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(valueOf(*engine, 2), 2u);
    // With d false, d | e leaves only e, which becomes true at level 3.
    decide(*engine, 4, 4);
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(valueOf(*engine, 5), 2u);
    EXPECT_EQ(engine->currentLevel(), 3u);
    // Only b's reason, built when a's last rule fired, takes a place in the pool; e's does not.
    EXPECT_EQ(engine->reasonPool.size(), 1u);

    // The argument is the lowest level to undo: levels 3, 2 and 1 go and level 0 stays. The
    // choices are cut back by a call of their own.
    engine->unroll(1);
    engine->trimChoices(1);
    EXPECT_EQ(engine->backtrackingStack.levelStarts.size(), 1u);
    EXPECT_EQ(engine->reasonPoolLevelMarks.size(), 1u);
    EXPECT_EQ(engine->reasonPool.size(), 0u);
    EXPECT_EQ(engine->backtrackingStack.entries.size(), undoSize);
    EXPECT_TRUE(engine->choices.empty());
    EXPECT_EQ(std::vector<unsigned>(engine->interpretation.values, engine->interpretation.values + n), values);
    EXPECT_EQ(engine->interpretation.firstUndefined, first);
    EXPECT_EQ(engine->interpretation.lastUndefined, last);
    for (Atom* a : p.atoms) {
        EXPECT_EQ(engine->supportCount(a->id), counts[a->id]) << a->id;
        EXPECT_EQ(engine->level(a->id), levels[a->id]) << a->id;
        EXPECT_EQ(engine->atomChosen[a->id], 0u);
        EXPECT_EQ(engine->reason(a->id).kind(), ReasonKind::None) << a->id;
    }
    for (std::size_t i = 0; i < p.rules.size(); ++i) EXPECT_EQ(p.rules[i]->supportStatus, states[i]);
}

// b heads no rule and turns false, which takes away a's only support, so a turns false as well. c
// has no rule either, but the input record makes it true.
TEST(EngineAssignment, UnsupportedAtomBecomesFalseAtLevelZero) {
    // a :- b.  b has no rule, c is given true; a follows b.
    auto engine = InlineEngine(nativeProgram({"a", "b", "c"}, "1 2 1 -1 2\n2 1 3\n"));
    ASSERT_TRUE(engine->initialPropagation());
    EXPECT_EQ(valueOf(*engine, 2), 4u);
    EXPECT_EQ(engine->reason(engine->getProgram().atoms[2]->id).kind(), ReasonKind::Decision);
    EXPECT_EQ(valueOf(*engine, 1), 4u);
    EXPECT_EQ(valueOf(*engine, 3), 2u);
}

// The record has no literals and no heads: a constraint whose empty body holds under any
// assignment, so it is violated from the start.
TEST(EngineAssignment, EmptyConstraintMakesTheProgramIncoherent) {
    auto engine = InlineEngine(nativeProgram({"a"}, "1 0 0\n"));
    EXPECT_FALSE(engine->initialPropagation());
}

TEST(EngineAssignment, AtomTrueAndFalseByInputIsAConflictAtLevelZero) {
    auto engine = InlineEngine(nativeProgram({"a", "b"}, "1 2 2 -1 -2\n2 1 1\n4 1 1\n"));
    EXPECT_FALSE(engine->initialPropagation());
}

TEST(EngineAssignment, PrintsTrueAndUndefinedAtoms) {
    // a | b.  c.  hidden atom 4 is true too.
    auto engine = InlineEngine("0 2 0\n-2\n0\n1  a\n2  b\n3  c\n-4\n5\n1 2 2 -1 -2\n2 2 3 4\n");
    ASSERT_TRUE(engine->initialPropagation());
    testing::internal::CaptureStdout();
    VeskOutputBuilder().onPartialInterpretation(engine->interpretation, engine->getProgram());
    // Atom 4 is true but has no entry in the name table, so it is left out. a | b alone forces
    // neither of its heads, so both stay undefined.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "true: {c}\nundefined: {a, b}\n");
    // every name of an atom
    engine->getProgram().moreNames = {{1, {"a2"}}, {3, {"c2", "c3"}}};
    testing::internal::CaptureStdout();
    VeskOutputBuilder().onPartialInterpretation(engine->interpretation, engine->getProgram());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "true: {c, c2, c3}\nundefined: {a, a2, b}\n");
}

TEST(EngineAssignment, PrintsEmptyBracesForThePlaceholderOnly) {
    auto engine = InlineEngine("0 2 0\n-2\n0\n-4\n1\n");
    testing::internal::CaptureStdout();
    VeskOutputBuilder().onPartialInterpretation(engine->interpretation, engine->getProgram());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "true: {}\nundefined: {}\n");
}

// Both bounds are inclusive: with atoms 1 and 4 set, the window shrinks from 1..4 to 2..3.
// nextLevel() must come before the update, so that the old bounds belong to a level that
// unrollOne() can undo.
TEST(EngineAssignment, WindowNarrowsAndIsRestoredOnUnroll) {
    auto engine = InlineEngine(nativeProgram({"a", "b", "c", "d"}, ""));
    Interpretation& in = engine->interpretation;
    engine->nextLevel();
    in.values[1] = 4;
    in.values[4] = 2;
    engine->updateInterpretationWatch();
    EXPECT_EQ(in.firstUndefined, 2u);
    EXPECT_EQ(in.lastUndefined, 3u);
    EXPECT_FALSE(engine->isInterpretationTotal());
    engine->unrollOne();
    EXPECT_EQ(in.firstUndefined, 1u);
    EXPECT_EQ(in.lastUndefined, 4u);
}

TEST(EngineAssignmentDeath, UnsupportedHeuristicCodes) {
    const std::string text = nativeProgram({"a"}, "");
    for (int code : {2, 3, 99, -1}) {
        // The engine is built in a child process, so its exit does not end the loop. The brackets
        // are escaped because the text is matched as a regular expression.
        EXPECT_EXIT(InlineEngine(text, code), testing::ExitedWithCode(65),
                    "VESK 1.0\\[ BETA \\]\n\nThis heuristic is not supported.")
            << code;
    }
}

TEST(EngineAssignment, HeuristicCodesBuildTheirClasses) {
    const std::string plain = nativeProgram({"a", "b"}, "1 2 2 -1 -2\n");
    struct Case {
        int code;
        bool (*is)(DecisionHeuristic*);
    };
    // typeid compares the exact class, where a dynamic_cast would also accept a class derived from
    // the expected one.
    const Case cases[] = {
        {0, [](DecisionHeuristic* h) { return typeid(*h) == typeid(BerkminHeuristic); }},
        {1, [](DecisionHeuristic* h) { return typeid(*h) == typeid(FirstUndefinedHeuristic); }},
        {7, [](DecisionHeuristic* h) { return typeid(*h) == typeid(RandomHeuristic); }},
        {10, [](DecisionHeuristic* h) { return typeid(*h) == typeid(MixedHeuristic); }},
        {13, [](DecisionHeuristic* h) { return typeid(*h) == typeid(BerkminHeuristicBalancedMO); }},
        {14, [](DecisionHeuristic* h) { return typeid(*h) == typeid(BerkminRandomHeuristic); }},
    };
    for (const Case& c : cases) {
        auto engine = InlineEngine(plain, c.code);
        EXPECT_TRUE(c.is(engine->decisionHeuristic)) << c.code;
    }
    // With weak constraints the default is the weak-constraint variant.
    auto weak = InlineEngine(nativeProgram({"a", "b"}, "1 2 2 -1 -2\n15 1 1 1 1\n"), 0);
    EXPECT_EQ(typeid(*weak->decisionHeuristic), typeid(BerkminHeuristicWeakConstraints));
}
