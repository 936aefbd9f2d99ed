/*
 * Feeds conflict events into one set of counts and uses them to choose within learned constraints.
 * Periodic decay lowers old activity, and unrolls are passed on to the scanner.
 */
#pragma once

#include "engine/DecisionHeuristic.h"
#include "heuristics/ConflictCounts.h"
#include "heuristics/HeuristicSettings.h"
#include "heuristics/LearnedConstraintScan.h"

// The learned-constraint stage of the Berkmin choice; otherwise the first undefined atom,
// made false.
class BerkminRandomHeuristic : public DecisionHeuristic {
public:
    BerkminRandomHeuristic(SearchView& search, const vesk::HeuristicSettings& settings);

    void makeAChoice() override;
    // Atoms beyond the counts are ignored, as the false result is dropped.
    void onUIPComputationTraversal(unsigned atomId, bool isTrue) override { counts.count(atomId, isTrue); }
    bool followsUIPTraversal() const override { return true; }
    void onLearnedVeskRule(unsigned atomId, bool isTrue) override { counts.count(atomId, isTrue); }
    void onReachedANumberOfConflicts() override { counts.decay(); }
    void onUnroll(unsigned level) override { learnedScan.onUnroll(level); }

    virtual bool pickLiteralFromLearnedConstraints();
    bool topMostUndefinedLearnedConstraint();

    heuristics::ConflictCounts counts;

private:
    // Held by reference, so the settings object must outlive the heuristic, and a changed
    // berkminParameter applies from the next choice.
    const vesk::HeuristicSettings& settings;  // berkminParameter: passes over at most this + 1
    heuristics::LearnedConstraintScanner learnedScan;
};
