// Failed-literal look-ahead and the mixed heuristics.

#include <gtest/gtest.h>

#include "tests/unit/fixture/InlineEngine.h"
#include "heuristics/MixedHeuristic.h"
#include "heuristics/PrelookaheadHeuristic.h"

namespace {

// p :- not z.  z :- not p.  q :- p.  r :- p.  :- q, r.   p true is contradictory.
const std::string kFailing =
    nativeProgram({"p", "z", "q", "r"}, "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -3 1\n1 2 1 -4 1\n1 2 0 3 4\n");
// a :- not b.  b :- not a.  c :- not b.
const std::string kThree = nativeProgram({"a", "b", "c"}, "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -3 -2\n");

// Assuming p true derives q and r, which the constraint forbids, so p must be false; z then
// follows from not p, and q loses its only rule. The look-ahead runs within initialPropagation, so
// these values stand before any choice.
TEST(HeuristicsLookahead, FailedLiteralIsAssertedAtLevelZeroWithAReason) {
    for (int code : {8, 9, 11}) {
        SCOPED_TRACE(code);
        auto engine = InlineEngine(kFailing, code);
        if (code == 9) {
            // The light variant only looks at atoms with more than 30 occurrences.
            ASSERT_TRUE(engine->initialPropagation());
            // With five rules no atom passes that threshold, so p is not tried and stays undefined
            // (1).
            EXPECT_EQ(valueOf(*engine, 1), 1u);
            continue;
        }
        ASSERT_TRUE(engine->initialPropagation());
        EXPECT_EQ(engine->currentLevel(), 0u);
        EXPECT_EQ(valueOf(*engine, 1), 4u);
        EXPECT_EQ(valueOf(*engine, 2), 2u);
        EXPECT_EQ(valueOf(*engine, 3), 4u);
        const Atom& p = *engine->getProgram().atoms[1];
        // p has to be recorded as derived, with a reason and no choice mark, although it was found
        // by trying the opposite value.
        EXPECT_NE(engine->reason(p.id).kind(), ReasonKind::None);
        EXPECT_EQ(engine->level(p.id), 0);
        EXPECT_EQ(engine->atomChosen[p.id], 0u);
        EXPECT_TRUE(engine->propagationStack.empty());
        EXPECT_TRUE(engine->callComputeGUS);
    }
}

TEST(HeuristicsLookahead, WithoutActivityTheBestRecordDecides) {
    auto engine = InlineEngine(kThree, 8);
    ASSERT_TRUE(engine->initialPropagation());
    engine->updateInterpretationWatch();
    PrelookaheadHeuristic& h = dynamic_cast<PrelookaheadHeuristic&>(*engine->decisionHeuristic);
    ASSERT_FALSE(h.lookaheadResults.empty());
    const PrelookaheadHeuristic::LookaheadResult* best = &h.lookaheadResults[0];
    // The strict comparison keeps the earliest of equal scores, so on a tie the heuristic has to
    // prefer the earlier record too.
    for (const auto& record : h.lookaheadResults)
        if (record.score > best->score) best = &record;
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, best->atomId);
    EXPECT_EQ(h.choiceValue, best->value);
}

TEST(HeuristicsLookahead, MixedSwitchesAtRestartsThatAreMultiplesOfFour) {
    auto engine = InlineEngine(kThree, 10);
    ASSERT_TRUE(engine->initialPropagation());
    engine->updateInterpretationWatch();
    MixedHeuristic& h = dynamic_cast<MixedHeuristic&>(*engine->decisionHeuristic);
    h.makeAChoice();
    EXPECT_EQ(h.choiceAtom, 1u);  // first undefined, false
    EXPECT_EQ(h.choiceValue, 4u);
    EXPECT_TRUE(h.onRestart(2));
    EXPECT_EQ(h.currentHeuristic, 0u);
    // Restart 2 left the index at 0; 4 moves it to 1 and 8 back to 0, so it toggles rather than
    // counts up.
    EXPECT_TRUE(h.onRestart(4));
    EXPECT_EQ(h.currentHeuristic, 1u);
    h.makeAChoice();
    // b occurs in all three rules, a in two and c in one.
    EXPECT_EQ(h.choiceAtom, 2u);  // Berkmin: most occurrences
    EXPECT_TRUE(h.onRestart(8));
    EXPECT_EQ(h.currentHeuristic, 0u);
}

TEST(HeuristicsLookahead, RestartVariantLooksAheadOnceAtItsRestart) {
    InlineSettings settings;
    settings.lookaheadRestarts = 3;
    InlineEngine engine(kFailing, 12, settings);
    ASSERT_TRUE(engine->initialPropagation());
    // Unlike codes 8 and 11, this one leaves p open after the initial propagation. With
    // lookaheadRestarts at 3, restart 2 changes nothing and restart 3 makes p false.
    EXPECT_EQ(valueOf(*engine, 1), 1u);
    EXPECT_TRUE(engine->decisionHeuristic->onRestart(2));
    EXPECT_EQ(valueOf(*engine, 1), 1u);
    EXPECT_TRUE(engine->decisionHeuristic->onRestart(3));
    EXPECT_EQ(valueOf(*engine, 1), 4u);
}

}  // namespace
