#pragma once

#include <memory>

#include "engine/SearchView.h"

// Chooses the next decision of the search. The engine owns one and calls the hooks below;
// the heuristic reads the search, and asks for trial propagation, through its view.
class DecisionHeuristic {
public:
    explicit DecisionHeuristic(SearchView& search) : choiceAtom(0), choiceValue(4), search(search) {}
    virtual ~DecisionHeuristic() {}
    DecisionHeuristic(const DecisionHeuristic&) = delete;
    DecisionHeuristic& operator=(const DecisionHeuristic&) = delete;

    // Leaves an undefined atom in choiceAtom and 2 (true) or 4 (false) in choiceValue.
    virtual void makeAChoice() = 0;
    // An edge followed by the first-UIP search: the atom reached, true and propagated or not.
    virtual void onUIPComputationTraversal(unsigned /*atomId*/, bool /*isTrue*/) {}
    // Whether the heuristic overrides onUIPComputationTraversal: without it the analysis finds
    // the implication point by a pass over the trail, which follows no edges one by one.
    virtual bool followsUIPTraversal() const { return false; }
    // A literal of a constraint being learned, before it is stored.
    virtual void onLearnedVeskRule(unsigned /*atomId*/, bool /*isTrue*/) {}
    // An atom of the conflict's level resolved away by the analysis, between the conflict
    // and the implication point.
    virtual void onConflictAtomResolved(unsigned /*atomId*/) {}
    // Every 100 conflicts.
    virtual void onReachedANumberOfConflicts() {}
    // At each restart; false ends the search.
    virtual bool onRestart(unsigned /*restartCount*/) { return true; }
    // After the level-0 propagation; false: no answer set.
    virtual bool onInit() { return true; }
    virtual void onProgramReduction() {}
    // The engine is about to undo the decision levels from `level` on (the view still shows
    // what they assigned).
    virtual void onUnroll(unsigned /*level*/) {}
    // Whether the search keeps its learned constraints by their quality when no deletion
    // policy is asked for: it pays where decisions do not read the learned constraints.
    virtual bool prefersQualityDeletion() const { return false; }
    // Whether the search, when no restart schedule is asked for, alternates phases of Luby
    // restarts with phases that restart on the quality of what is learned: it pays where the
    // decisions follow the conflicts (the saved values bring the search back after a restart).
    virtual bool prefersAlternatingRestarts() const { return false; }
    // The alternating schedule enters its quality phase (true) or its Luby phase (false);
    // the search begins in a Luby phase.
    virtual void onQualityPhase(bool /*entered*/) {}

    // The undefined atom with the smallest id in the window; 0 when there is none.
    unsigned firstUndefinedAtom() const {
        unsigned last = search.lastUndefined();
        if (last >= search.valueCount()) last = search.valueCount() - 1;
        for (unsigned i = search.firstUndefined(); i <= last && i != 0; ++i)
            if (search.isUndefined(i)) return i;
        return 0;
    }

    unsigned choiceAtom;
    unsigned choiceValue;  // 2 true, 4 false

protected:
    SearchView& search;
};
