#pragma once

#include <cstdint>
#include <vector>

#include "engine/DecisionHeuristic.h"
#include "heuristics/IndexedHeap.h"

// Conflict-driven activity with progress saving. Every atom met by conflict analysis (the
// first-UIP search and the literals of the learned constraint) gains activity; the bump
// grows by a constant factor with every conflict, so the activity of an atom decays with the
// conflicts since it last took part. The decision is the undefined atom of highest activity
// (the lowest id among equals), with the value it had when the search last undid it: the
// search returns to the part of the assignment it had already made consistent. An atom
// never assigned is tried false.
class VsidsHeuristic : public DecisionHeuristic {
public:
    explicit VsidsHeuristic(SearchView& search);

    void makeAChoice() override;
    void onUIPComputationTraversal(unsigned atomId, bool isTrue) override;
    void onLearnedVeskRule(unsigned atomId, bool isTrue) override;
    void onUnroll(unsigned level) override;
    bool prefersQualityDeletion() const override { return true; }
    bool prefersAlternatingRestarts() const override { return true; }

    double activityOf(unsigned atomId) const { return atomId < activity.size() ? activity[atomId] : 0.0; }
    unsigned savedValueOf(unsigned atomId) const { return atomId < savedValue.size() ? savedValue[atomId] : 0; }

    // The bump grows by 1 / DECAY per conflict.
    static constexpr double DECAY = 0.95;

private:
    void bump(unsigned atomId);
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
    double increment = 1.0;
    std::uint64_t conflictsSeen = 0;   // the search's conflict count at the last bump
    // Atoms by activity; atoms assigned are dropped lazily from the top and come back when an
    // unroll makes them undefined.
    heuristics::IndexedHeap<ByActivity> heap{ByActivity{&activity}};
};
