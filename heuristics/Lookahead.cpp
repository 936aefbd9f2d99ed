#include "heuristics/Lookahead.h"

#include "engine/ModelGenerator.h"

namespace lookahead {

bool tryValue(ModelGenerator& engine, Atom& atom, unsigned value, std::size_t& trail) {
    engine.nextLevel();
    engine.markChosen(atom.id);
    engine.setDecisionReason(atom);
    engine.pushAtomInStack(atom, value);
    const bool ok = engine.propagate();
    ++engine.statistics.lookaheadProbes;
    engine.statistics.lookaheadFailed += !ok;
    trail = engine.backtrackingStack.entries.size();
    engine.unrollOne();
    return ok;
}

int assertAndPropagate(ModelGenerator& engine, Atom* atom, unsigned value) {
    if (atom != nullptr) {
        engine.setDecisionReason(*atom);
        engine.pushAtomInStack(*atom, value);
    }
    if (engine.propagationStack.empty() && engine.conflictAtom == 0) return 1;
    const bool gus = engine.callComputeGUS;
    engine.callComputeGUS = true;
    const bool ok = engine.propagate();
    engine.callComputeGUS = gus;
    return ok ? -1 : 0;
}

namespace {
// The look-ahead passes with unfounded sets off, then one unfounded-set computation.
bool lookaheadAndUnfoundedSets(ModelGenerator& engine, const std::function<bool()>& initial) {
    engine.callComputeGUS = false;
    const bool ok = initial();
    engine.callComputeGUS = true;
    if (!ok) return false;
    engine.computeGUS();
    return engine.conflictAtom == 0;
}
}  // namespace

bool initPhase(ModelGenerator& engine, unsigned numberOfAtoms, const std::function<bool()>& initial) {
    if (!lookaheadAndUnfoundedSets(engine, initial)) return false;
    if (engine.propagationStack.empty()) return true;
    const std::size_t queued = engine.propagationStack.size();
    if (!engine.propagate()) return false;
    if (queued <= 100) return true;
    if (queued <= static_cast<std::size_t>(9) * numberOfAtoms / 10) return true;
    if (!lookaheadAndUnfoundedSets(engine, initial)) return false;
    return engine.propagationStack.empty() || engine.propagate();
}

bool atLevelZero(const ModelGenerator& engine) { return engine.currentLevel() == 0; }

}  // namespace lookahead
