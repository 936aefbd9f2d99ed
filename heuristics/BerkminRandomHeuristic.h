#pragma once

#include <vector>

#include "heuristics/DecisionHeuristic.h"
#include "heuristics/LearnedConstraintScan.h"

// The learned-constraint stage of the Berkmin choice; otherwise the first undefined atom,
// made false.
class BerkminRandomHeuristic : public DecisionHeuristic {
public:
    BerkminRandomHeuristic(ModelGenerator* engine, unsigned numberOfAtoms);
    ~BerkminRandomHeuristic() override {}

    void makeAChoice() override;
    void onUIPComputationTraversal(unsigned atomId, bool isTrue) override;
    void onLearnedVeskRule(unsigned atomId, bool isTrue) override;
    void onReachedANumberOfConflicts() override;
    void onProgramReduction() override {}
    void onUnroll(unsigned level) override { learnedScan.onUnroll(level); }

    virtual bool pickLiteralFromLearnedConstraints();
    bool topMostUndefinedLearnedConstraint();

    std::vector<unsigned> positiveActivity;
    std::vector<unsigned> negativeActivity;
    std::vector<unsigned> positiveLiteralActivity;
    std::vector<unsigned> negativeLiteralActivity;
    unsigned numberOfAtoms;

private:
    void countActivity(unsigned atomId, bool isTrue);
    heuristics::LearnedConstraintScanner learnedScan;
};
