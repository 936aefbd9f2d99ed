#pragma once

#include <vector>

#include "engine/DecisionHeuristic.h"

// Two heuristics taking turns: the current one changes at every restart whose count is a
// multiple of 4.
class MixedHeuristic : public DecisionHeuristic {
public:
    // Takes ownership of both.
    MixedHeuristic(SearchView& search, DecisionHeuristic* first, DecisionHeuristic* second);
    ~MixedHeuristic() override;

    void makeAChoice() override;
    void onUIPComputationTraversal(unsigned atomId, bool isTrue) override;
    bool followsUIPTraversal() const override {
        for (const DecisionHeuristic* h : heuristics)
            if (h->followsUIPTraversal()) return true;
        return false;
    }
    void onLearnedVeskRule(unsigned atomId, bool isTrue) override;
    void onReachedANumberOfConflicts() override;
    bool onRestart(unsigned restartCount) override;
    bool onInit() override;
    void onProgramReduction() override;
    void onUnroll(unsigned level) override;

    std::vector<DecisionHeuristic*> heuristics;  // owned
    unsigned currentHeuristic;
    unsigned numberOfAtoms;
};
