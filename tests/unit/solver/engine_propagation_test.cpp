#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/fixture/InlineEngine.h"

namespace {

// Atoms given here count as freely choosable (unconditionally supported).
void supportFreely(ModelGenerator& engine, std::initializer_list<unsigned> ids) {
    for (unsigned id : ids) engine.atomSupportCounts[id] = -1;
}

}  // namespace

TEST(EnginePropagation, RuleFiresWhenItsBodyBecomesTrue) {
    // a :- b.
    auto engine = InlineEngine(nativeProgram({"a", "b"}, "1 2 1 -1 2\n"));
    supportFreely(*engine, {2});
    Program& p = engine->getProgram();
    decide(*engine, 2, 2);
    ASSERT_TRUE(engine->propagate());
    Atom& a = *p.atoms[1];
    EXPECT_EQ(valueOf(*engine, 1), 2u);
    EXPECT_EQ(engine->reason(a.id).kind(), ReasonKind::Rule);
    EXPECT_EQ(engine->reason(a.id).pointer(), static_cast<const void*>(p.rules[0]));
    EXPECT_EQ(engine->supportCount(a.id), -1);
    EXPECT_EQ(engine->level(a.id), 1);
}

TEST(EnginePropagation, LastSupportingRuleForcesItsBodyWithAReasonList) {
    // a :- b.  a :- c.
    auto engine = InlineEngine(nativeProgram({"a", "b", "c"}, "1 2 1 -1 2\n1 2 1 -1 3\n"));
    supportFreely(*engine, {2, 3});
    Program& p = engine->getProgram();
    decide(*engine, 3, 4);
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(p.rules[1]->supportStatus, 3u);
    EXPECT_EQ(engine->supportCount(p.atoms[1]->id), 1);
    EXPECT_EQ(valueOf(*engine, 1), 1u);
    EXPECT_EQ(valueOf(*engine, 2), 1u);

    decide(*engine, 1, 2);
    ASSERT_TRUE(engine->propagate());
    Atom& b = *p.atoms[2];
    EXPECT_EQ(valueOf(*engine, 2), 2u);
    ASSERT_EQ(engine->reason(b.id).kind(), ReasonKind::AtomList);
    EXPECT_EQ(*engine->reason(b.id).list(), (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(engine->supportCount(p.atoms[1]->id), -1);
    ASSERT_EQ(engine->reasonPool.size(), 1u);
    EXPECT_EQ(engine->reasonPool[0], engine->reason(b.id).pointer());
}

TEST(EnginePropagation, AtomWithoutSupportBecomesFalse) {
    auto engine = InlineEngine(nativeProgram({"a", "b", "c"}, "1 2 1 -1 2\n1 2 1 -1 3\n"));
    supportFreely(*engine, {2, 3});
    decide(*engine, 3, 4);
    ASSERT_TRUE(engine->propagate());
    decide(*engine, 2, 4);
    ASSERT_TRUE(engine->propagate());
    Atom& a = *engine->getProgram().atoms[1];
    EXPECT_EQ(valueOf(*engine, 1), 4u);
    EXPECT_EQ(engine->reason(a.id).kind(), ReasonKind::NoSupport);
    EXPECT_EQ(engine->supportCount(a.id), 0);
}

TEST(EnginePropagation, TrueAtomWithoutSupportIsAConflict) {
    // a :- b.  b decided false, then a asked true in the same propagation.
    auto engine = InlineEngine(nativeProgram({"a", "b"}, "1 2 1 -1 2\n"));
    supportFreely(*engine, {2});
    decide(*engine, 1, 2);
    engine->pushAtomInStack(*engine->getProgram().atoms[2], 4);
    EXPECT_FALSE(engine->propagate());
    EXPECT_TRUE(engine->propagationStack.empty());
    EXPECT_NE(engine->lastConflictAtom, 0u);
}

TEST(EnginePropagation, DisjunctiveRuleStatesFollowTrueHeads) {
    // a | b :- c.  a :- e.  b :- d.
    auto engine = InlineEngine(
        nativeProgram({"a", "b", "c", "d", "e"}, "1 3 2 -1 -2 3\n1 2 1 -1 5\n1 2 1 -2 4\n"));
    supportFreely(*engine, {3, 4, 5});
    Program& p = engine->getProgram();
    ASSERT_EQ(engine->supportCount(p.atoms[1]->id), 2);
    ASSERT_EQ(engine->supportCount(p.atoms[2]->id), 2);

    decide(*engine, 1, 2);
    ASSERT_TRUE(engine->propagate());
    VeskRule& r = *p.rules[0];
    EXPECT_EQ(r.supportStatus, 1u);
    EXPECT_EQ(r.supportAtom, 1u);
    EXPECT_EQ(engine->supportCount(p.atoms[2]->id), 1);
    EXPECT_EQ(valueOf(*engine, 2), 1u);

    decide(*engine, 2, 2);
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(r.supportStatus, 7u);
    EXPECT_EQ(r.secondSupportAtom, 2u);
    // a lost this rule's support too: its last rule a :- e fired.
    EXPECT_EQ(engine->supportCount(p.atoms[1]->id), -1);
    EXPECT_EQ(valueOf(*engine, 5), 2u);
    EXPECT_EQ(valueOf(*engine, 4), 2u);
}

TEST(EnginePropagation, ConstraintBreaksItsLastOpenLiteral) {
    // An input constraint of two literals gives its other atom as the reason, a longer one
    // gives itself.
    struct Case {
        const char* rules;
        std::vector<unsigned> decisions;
    };
    for (const Case& c : {Case{"1 2 0 1 -2\n", {1}},           // :- a, not b.
                          Case{"1 3 0 1 3 -2\n", {1, 3}}}) {  // :- a, c, not b.
        SCOPED_TRACE(c.rules);
        auto engine = InlineEngine(nativeProgram({"a", "b", "c"}, c.rules));
        supportFreely(*engine, {1, 2, 3});
        Program& p = engine->getProgram();
        for (unsigned id : c.decisions) {
            decide(*engine, id, 2);
            ASSERT_TRUE(engine->propagate());
        }
        EXPECT_EQ(valueOf(*engine, 2), 2u);
        const Reason reason = engine->reason(p.atoms[2]->id);
        if (c.decisions.size() == 1) {
            ASSERT_EQ(reason.kind(), ReasonKind::Atom);
            EXPECT_EQ(reason.atom(), 1u);
            std::vector<unsigned> antecedents;
            engine->appendAntecedents(antecedents, 2, reason);
            EXPECT_EQ(antecedents, (std::vector<unsigned>{1}));
        } else {
            EXPECT_EQ(reason.kind(), ReasonKind::Rule);
            EXPECT_EQ(reason.pointer(), static_cast<const void*>(p.rules[0]));
        }
    }
}

// The blocks are copied away when most of the arena is given back: the entries of a
// two-literal constraint keep their mark and name the moved block, and it still propagates.
TEST(EnginePropagation, TwoLiteralConstraintPropagatesAfterItsBlockMoved) {
    // :- c, d, e.  :- a, b.
    auto engine = InlineEngine(nativeProgram({"a", "b", "c", "d", "e"}, "1 3 0 3 4 5\n1 2 0 1 2\n"));
    supportFreely(*engine, {1, 2, 3, 4, 5});
    Program& p = engine->getProgram();
    VeskRule& binary = *p.rules[1];
    const unsigned before = binary.blockRef;
    engine->unwatchRule(*p.rules[0]);
    ASSERT_NE(binary.blockRef, before);
    EXPECT_EQ(engine->constraintArena.wastedWords(), 0u);
    for (unsigned code : {2u * 1 + 1, 2u * 2 + 1}) {
        ASSERT_EQ(engine->constraintWatches[code].size(), 1u);
        EXPECT_TRUE(engine->constraintWatches[code][0].isBinary());
        EXPECT_EQ(engine->constraintWatches[code][0].block(), binary.blockRef);
    }
    decide(*engine, 2, 2);
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(valueOf(*engine, 1), truth::FALSE_VALUE);
    EXPECT_EQ(engine->reason(1).kind(), ReasonKind::Atom);
    EXPECT_EQ(engine->reason(1).atom(), 2u);
}

TEST(EnginePropagation, OnlyTheFirstOfTwoContradictionsIsRecorded) {
    // :- a, b.  :- a, c.   with b and c waiting true when a is propagated true.
    auto engine = InlineEngine(nativeProgram({"a", "b", "c"}, "1 2 0 1 2\n1 2 0 1 3\n"));
    supportFreely(*engine, {1, 2, 3});
    Program& p = engine->getProgram();
    decide(*engine, 2, 2);
    engine->pushAtomInStack(*p.atoms[3], 2);
    engine->pushAtomInStack(*p.atoms[1], 2);
    // a is taken first (last in), breaks into both constraints, which both clash.
    EXPECT_FALSE(engine->propagate());
    EXPECT_TRUE(engine->propagationStack.empty());
    const unsigned conflict = engine->lastConflictAtom;
    EXPECT_TRUE(conflict == 2u || conflict == 3u);
    EXPECT_EQ(valueOf(*engine, conflict), 2u);
    EXPECT_EQ(engine->conflictReason.kind(), ReasonKind::Atom);
    EXPECT_EQ(engine->conflictReason.atom(), 1u);
}

TEST(EnginePropagation, MovedWatchSkipsHoldingLiteralsAndTheBlockerSparesTheVisit) {
    // :- a, b, c, d.   The builder draws the watched positions.
    auto engine = InlineEngine(nativeProgram({"a", "b", "c", "d"}, "1 4 0 1 2 3 4\n"));
    Program& p = engine->getProgram();
    VeskRule& r = *p.rules[0];
    const unsigned w0 = engine->watchedCode(r, 0), w1 = engine->watchedCode(r, 1);
    std::vector<unsigned> unwatched;
    for (unsigned id = 1; id <= 4; ++id)
        if (2 * id + 1 != w0 && 2 * id + 1 != w1) unwatched.push_back(2 * id + 1);
    ASSERT_EQ(unwatched.size(), 2u);
    unsigned* v = engine->interpretation.values;
    v[unwatched[0] >> 1] = truth::TRUE_VALUE;   // holds: cannot take the watch
    v[unwatched[1] >> 1] = truth::TRUE_QUEUED;  // waits to hold: counts as not holding
    v[w1 >> 1] = truth::TRUE_VALUE;
    engine->updateWatches<true>(engine->constraintWatches[w1], w1);
    EXPECT_TRUE(engine->constraintWatches[w1].empty());
    EXPECT_EQ(engine->watchedCode(r, 0), w0);
    EXPECT_EQ(engine->watchedCode(r, 1), unwatched[1]);
    ASSERT_EQ(engine->constraintWatches[unwatched[1]].size(), 1u);
    EXPECT_EQ(engine->constraintWatches[unwatched[1]][0].blocker, w0);
    EXPECT_TRUE(engine->propagationStack.empty());

    // All but w0 hold: the constraint is unit, w0's atom becomes false with it as reason.
    v[unwatched[1] >> 1] = truth::TRUE_VALUE;
    engine->updateWatches<true>(engine->constraintWatches[unwatched[1]], unwatched[1]);
    EXPECT_EQ(valueOf(*engine, w0 >> 1), truth::FALSE_QUEUED);
    EXPECT_EQ(engine->reason(w0 >> 1).pointer(), static_cast<const void*>(&r));
    ASSERT_EQ(engine->propagationStack.size(), 1u);
    EXPECT_EQ(engine->constraintWatches[unwatched[1]].size(), 1u);

    // With the blocker broken a second walk leaves everything as it is.
    v[w0 >> 1] = truth::FALSE_VALUE;
    engine->propagationStack.clear();
    engine->updateWatches<true>(engine->constraintWatches[unwatched[1]], unwatched[1]);
    EXPECT_TRUE(engine->propagationStack.empty());
    EXPECT_EQ(engine->constraintWatches[unwatched[1]].size(), 1u);
    EXPECT_EQ(engine->watchedCode(r, 1), unwatched[1]);
}

TEST(EnginePropagation, PlacedRuleWatchesMoveAndStayAfterBackjump) {
    // :- a, b, c.   decide the literals one at a time, then undo.
    auto engine = InlineEngine(nativeProgram({"a", "b", "c"}, "1 3 0 1 2 3\n"));
    supportFreely(*engine, {1, 2, 3});
    Program& p = engine->getProgram();
    VeskRule& r = *p.rules[0];
    const unsigned w0 = engine->watchedCode(r, 0), w1 = engine->watchedCode(r, 1);
    const unsigned free = 2 * (6 - (w0 >> 1) - (w1 >> 1)) + 1;  // the unwatched literal
    decide(*engine, w0 >> 1, 2);
    ASSERT_TRUE(engine->propagate());
    // The moved watch now sits on the formerly unwatched literal.
    const unsigned first = engine->watchedCode(r, 0), second = engine->watchedCode(r, 1);
    EXPECT_TRUE(first == free || second == free);
    EXPECT_TRUE(first == w1 || second == w1);
    engine->unrollOne();
    EXPECT_EQ(engine->watchedCode(r, 0), first);
    EXPECT_EQ(engine->watchedCode(r, 1), second);
    std::size_t entries = 0;
    for (Atom* a : p.atoms) entries += engine->constraintWatches[2 * a->id + 1].size();
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(engine->constraintWatches[free].size(), 1u);
    EXPECT_EQ(engine->constraintWatches[w1].size(), 1u);
}
