// The view of the search that heuristics read, and the trial propagation they ask of it.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/unit/fixture/InlineEngine.h"
#include "engine/SearchView.h"

namespace {

// p :- not z.  z :- not p.  q :- p.  r :- p.  :- q, r.   p true is contradictory.
const std::string kFailing =
    nativeProgram({"p", "z", "q", "r"}, "1 2 1 -1 -2\n1 2 1 -2 -1\n1 2 1 -3 1\n1 2 1 -4 1\n1 2 0 3 4\n");

TEST(SearchView, ATrialIsUndoneWithItsLevel) {
    InlineEngine engine(kFailing);
    ASSERT_TRUE(engine->initialPropagation());
    SearchView& view = engine->searchView;
    ASSERT_EQ(view.decisionLevel(), 0u);
    const std::size_t trail = view.trailSize();
    for (unsigned id = 1; id <= 4; ++id) ASSERT_TRUE(view.isUndefined(id)) << id;

    view.assume(2, truth::TRUE_VALUE);  // z: p, q and r become false
    EXPECT_EQ(view.decisionLevel(), 1u);
    ASSERT_TRUE(view.propagate());
    EXPECT_EQ(view.value(2), truth::TRUE_VALUE);
    for (unsigned id : {1u, 3u, 4u}) {
        EXPECT_EQ(view.value(id), truth::FALSE_VALUE) << id;
        EXPECT_EQ(view.level(id), 1) << id;
    }
    EXPECT_EQ(engine->atomChosen[2], 1u);
    EXPECT_GT(view.trailSize(), trail);
    // What an undo of level 1 makes undefined again: all four (an atom may come once per
    // change of its value word), the decision first.
    std::vector<unsigned> undone;
    view.forEachAtomUndefinedAgain(view.atomCount(), 1, [&](unsigned id) { undone.push_back(id); });
    ASSERT_FALSE(undone.empty());
    EXPECT_EQ(undone[0], 2u);
    EXPECT_EQ(std::set<unsigned>(undone.begin(), undone.end()), (std::set<unsigned>{1, 2, 3, 4}));
    std::vector<unsigned> none;
    view.forEachAtomUndefinedAgain(view.atomCount(), 2, [&](unsigned id) { none.push_back(id); });
    EXPECT_TRUE(none.empty());

    view.undoLevel();
    EXPECT_EQ(view.decisionLevel(), 0u);
    EXPECT_EQ(view.trailSize(), trail);
    for (unsigned id = 1; id <= 4; ++id) {
        EXPECT_TRUE(view.isUndefined(id)) << id;
        EXPECT_EQ(view.level(id), -1) << id;
    }
    EXPECT_EQ(engine->atomChosen[2], 0u);
}

TEST(SearchView, AFailingTrialLeavesNothingBehind) {
    InlineEngine engine(kFailing);
    ASSERT_TRUE(engine->initialPropagation());
    SearchView& view = engine->searchView;
    view.assume(1, truth::TRUE_VALUE);  // p: q and r true break the constraint
    EXPECT_FALSE(view.propagate());
    view.undoLevel();
    EXPECT_FALSE(view.conflictRecorded());
    EXPECT_FALSE(view.propagationPending());
    for (unsigned id = 1; id <= 4; ++id) EXPECT_TRUE(view.isUndefined(id)) << id;
    // The other value then propagates as before.
    view.assume(1, truth::FALSE_VALUE);
    EXPECT_TRUE(view.propagate());
    EXPECT_EQ(view.value(2), truth::TRUE_VALUE);
}

TEST(SearchView, AFactAtLevelZeroWaitsForPropagation) {
    InlineEngine engine(kFailing);
    ASSERT_TRUE(engine->initialPropagation());
    SearchView& view = engine->searchView;
    EXPECT_FALSE(view.propagationPending());
    view.assertFact(1, truth::FALSE_VALUE);
    EXPECT_TRUE(view.propagationPending());
    EXPECT_EQ(view.queuedAssignments(), 1u);
    EXPECT_TRUE(view.setUnfoundedSetChecks(false));
    EXPECT_FALSE(view.setUnfoundedSetChecks(true));
    ASSERT_TRUE(view.propagate());
    EXPECT_EQ(view.value(2), truth::TRUE_VALUE);
    EXPECT_EQ(view.level(1), 0);
    EXPECT_EQ(engine->atomChosen[1], 0u);  // a fact, not a decision
}

}  // namespace
