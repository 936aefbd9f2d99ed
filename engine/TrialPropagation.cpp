// The trials a look-ahead heuristic asks for through its SearchView, run on the engine.
#include "engine/ModelGenerator.h"

#include "engine/ProofLog.h"

void ModelGenerator::Trials::assume(unsigned atom, unsigned value) {
    engine.nextLevel();
    engine.markChosen(atom);
    engine.setDecisionReason(*engine.program.atoms[atom]);
    engine.pushAtomInStack(atom, value);
}

void ModelGenerator::Trials::assertFact(unsigned atom, unsigned value) {
    // A failed trial at level 0 proves the other value; the proof gets it as a unit step,
    // which the checker confirms by propagating the failed value to a conflict.
    if (ProofLog::active && engine.currentLevel() == 0) ProofLog::active->fact(atom, value == truth::TRUE_VALUE);
    engine.setDecisionReason(*engine.program.atoms[atom]);
    engine.pushAtomInStack(atom, value);
}

bool ModelGenerator::Trials::propagate() { return engine.propagate(); }

std::size_t ModelGenerator::Trials::trailSize() const { return engine.undoSize(); }

bool ModelGenerator::Trials::propagationPending() const {
    return !engine.propagationStack.empty() || engine.conflictAtom != 0;
}

std::size_t ModelGenerator::Trials::queuedAssignments() const { return engine.propagationStack.size(); }

bool ModelGenerator::Trials::conflictRecorded() const { return engine.conflictAtom != 0; }

void ModelGenerator::Trials::undoLevel() { engine.unrollOne(); }

bool ModelGenerator::Trials::setUnfoundedSetChecks(bool on) {
    const bool old = engine.callComputeGUS;
    engine.callComputeGUS = on;
    return old;
}

bool ModelGenerator::Trials::computeUnfoundedSets() {
    engine.computeGUS();
    return engine.conflictAtom == 0;
}

unsigned ModelGenerator::Trials::shortRulePropagationEstimate(const Literal& literal) const {
    return engine.estimateShortVeskRulesPropagation(literal);
}
