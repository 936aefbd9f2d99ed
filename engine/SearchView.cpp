#include "engine/SearchView.h"

#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"

void SearchView::assume(unsigned atom, unsigned value) {
    engine->nextLevel();
    engine->markChosen(atom);
    engine->setDecisionReason(*program->atoms[atom]);
    engine->pushAtomInStack(atom, value);
}

void SearchView::assertFact(unsigned atom, unsigned value) {
    // A failed trial at level 0 proves the other value; the proof gets it as a unit step,
    // which the checker confirms by propagating the failed value to a conflict.
    if (ProofLog::active && engine->currentLevel() == 0) ProofLog::active->fact(atom, value == truth::TRUE_VALUE);
    engine->setDecisionReason(*program->atoms[atom]);
    engine->pushAtomInStack(atom, value);
}

bool SearchView::propagate() { return engine->propagate(); }

std::size_t SearchView::trailSize() const { return engine->undoSize(); }

bool SearchView::propagationPending() const {
    return !engine->propagationStack.empty() || engine->conflictAtom != 0;
}

std::size_t SearchView::queuedAssignments() const { return engine->propagationStack.size(); }

bool SearchView::conflictRecorded() const { return engine->conflictAtom != 0; }

void SearchView::undoLevel() { engine->unrollOne(); }

bool SearchView::setUnfoundedSetChecks(bool on) {
    const bool old = engine->callComputeGUS;
    engine->callComputeGUS = on;
    return old;
}

bool SearchView::computeUnfoundedSets() {
    engine->computeGUS();
    return engine->conflictAtom == 0;
}

unsigned SearchView::shortRulePropagationEstimate(const Literal& literal) const {
    return engine->estimateShortVeskRulesPropagation(literal);
}
