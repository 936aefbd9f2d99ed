#pragma once

#include <cstdint>
#include <vector>

#include "engine/DecisionHeuristic.h"
#include "heuristics/IndexedHeap.h"

// Conflict-driven activity with progress saving. A conflict gives activity, once each, to the
// atoms its analysis resolves away (of the conflict's level, between the conflict and the
// implication point) and to the literals of the constraint it learns; the atoms the search
// for the implication point walks beyond that point, down to the decision, took no part in
// the conflict and gain nothing (bumping them too, several times on every path, cost
// pigeonhole 9 into 8 45.8k conflicts instead of 16.8k). The bump grows by a constant factor
// with every conflict, so the activity of an atom decays with the conflicts since it last
// took part. The decision is the undefined atom of highest activity (the lowest id among
// equals, or an order drawn from a seed), with the value it had when the search last undid
// it: the search returns to the part of the assignment it had already made consistent. An
// atom never assigned is tried false.
//
// In the quality phase of the alternating restart schedule (long runs between restarts) the
// value is instead the one the atom had in the longest consistent assignment the search has
// met (the levels below a conflict's level), where it had one: the search heads for the
// assignment closest to an answer set instead of the last one it left. The Luby phase keeps the
// saved values, whose variety the frequent restarts need (used throughout, the best values
// cost pigeonhole 9 into 8 1.6 times the conflicts; in the quality phase only, 3-colouring of
// 500 nodes over 80 renumberings went from a geometric mean of 6263 conflicts to 5786, over
// 40 seeds from 7088 to 5173, Hamiltonian cycles of 1200 nodes over 6 seeds from 11140 to 4828).
//
// Before the first bump, the atoms of long aggregates (LONG_AGGREGATE literals or more) come
// first, in an order drawn from their ids, and the others follow by id. A grounder numbers the
// elements of an aggregate one after the other: decided false in that order, each group of
// "exactly one of these" leaves its true element at its end, and on a board (queens) every row
// pushes its queen into the last free column (queens 300: 1821 conflicts in id order, 75 to
// 266 scattered). Short groups keep the id order, which the grounder's numbering makes a good
// one (Hamiltonian cycles, pigeons: scattered, they take 1.3 to 3.4 times the conflicts).
class VsidsHeuristic : public DecisionHeuristic {
public:
    // seed 0: atoms of equal activity are decided by id, those of long aggregates first in a
    // scattered order; another seed orders them all by a hash of the id with the seed (the
    // same program met in another order).
    explicit VsidsHeuristic(SearchView& search, int seed = 0);

    void makeAChoice() override;
    void onLearnedVeskRule(unsigned atomId, bool isTrue) override;
    void onConflictAtomResolved(unsigned atomId) override;
    void onUnroll(unsigned level) override;
    void onQualityPhase(bool entered) override { qualityPhase = entered; }
    bool prefersQualityDeletion() const override { return true; }
    bool prefersAlternatingRestarts() const override { return true; }

    double activityOf(unsigned atomId) const { return atomId < activity.size() ? activity[atomId] : 0.0; }
    unsigned savedValueOf(unsigned atomId) const { return atomId < savedValue.size() ? savedValue[atomId] : 0; }
    unsigned bestValueOf(unsigned atomId) const { return atomId < bestValue.size() ? bestValue[atomId] : 0; }

    // The bump grows by 1 / DECAY per conflict.
    static constexpr double DECAY = 0.95;
    // The aggregates whose atoms are scattered at first under seed 0: at least this many
    // literals (the weak-constraint aggregate never).
    static constexpr unsigned LONG_AGGREGATE = 16;

private:
    void bump(unsigned atomId);
    // Below any bump: a tie-break that only orders atoms of equal activity.
    static double scatteredActivity(unsigned atomId, int seed);
    // Gives the atoms of long aggregates a scattered activity; false when there are none.
    bool scatterLongAggregates();
    struct ByActivity {
        const std::vector<double>* activity;
        bool operator()(unsigned a, unsigned b) const {
            const double x = (*activity)[a], y = (*activity)[b];
            return x > y || (x == y && a < b);
        }
    };

    unsigned numberOfAtoms;
    std::vector<double> activity;
    std::vector<unsigned> savedValue;  // 2 true, 4 false, 0 never assigned
    std::vector<unsigned char> bestValue;  // in the longest consistent assignment: 2 true, 4 false, 0 none
    std::size_t bestLength = 0;             // its length in assigned atoms
    // Positions of the assigned atoms below this one are as they were when bestValue was last
    // written: a longer assignment is copied from here on.
    std::size_t unchangedSinceBest = 0;
    bool qualityPhase = false;              // the decisions take bestValue
    double increment = 1.0;
    std::uint64_t conflictsSeen = 0;   // the search's conflict count at the last bump
    // Atoms by activity; atoms assigned are dropped lazily from the top and come back when an
    // unroll makes them undefined.
    heuristics::IndexedHeap<ByActivity> heap{ByActivity{&activity}};
};
