/*
 * Lets one of two owned heuristics decide while conflict, reduction and unroll events go to both,
 * so the idle one is up to date when its turn comes. Restarts only switch the turn and are not
 * passed on.
 */
#include "heuristics/MixedHeuristic.h"

MixedHeuristic::MixedHeuristic(SearchView& search, DecisionHeuristic* first, DecisionHeuristic* second)
    : DecisionHeuristic(search), heuristics{first, second}, currentHeuristic(0), numberOfAtoms(search.atomCount()) {}

MixedHeuristic::~MixedHeuristic() {
    for (DecisionHeuristic* h : heuristics) delete h;
}

void MixedHeuristic::makeAChoice() {
    DecisionHeuristic& current = *heuristics[currentHeuristic];
    current.makeAChoice();
    // The choice is read from this object, so the delegate's result has to be copied out.
    choiceAtom = current.choiceAtom;
    choiceValue = current.choiceValue;
}

void MixedHeuristic::onUIPComputationTraversal(unsigned atomId, bool isTrue) {
    for (DecisionHeuristic* h : heuristics) h->onUIPComputationTraversal(atomId, isTrue);
}

void MixedHeuristic::onLearnedVeskRule(unsigned atomId, bool isTrue) {
    for (DecisionHeuristic* h : heuristics) h->onLearnedVeskRule(atomId, isTrue);
}

void MixedHeuristic::onReachedANumberOfConflicts() {
    for (DecisionHeuristic* h : heuristics) h->onReachedANumberOfConflicts();
}

bool MixedHeuristic::onRestart(unsigned restartCount) {
    // Count 4 moves from index 0 to 1, count 8 back to 0; counts 5 to 7 change nothing.
    if (restartCount % 4 == 0) currentHeuristic = (currentHeuristic + 1) % 2;
    return true;
}

bool MixedHeuristic::onInit() { return true; }

void MixedHeuristic::onProgramReduction() {
    for (DecisionHeuristic* h : heuristics) h->onProgramReduction();
}

void MixedHeuristic::onUnroll(unsigned level) {
    for (DecisionHeuristic* h : heuristics) h->onUnroll(level);
}
