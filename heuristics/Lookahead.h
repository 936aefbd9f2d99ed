#pragma once

#include <cstddef>
#include <functional>

#include "model/Interpretation.h"

class Atom;
class ModelGenerator;

// Failed-literal look-ahead at level 0, shared by the look-ahead and mixed heuristics.
namespace lookahead {

// Tries `value` for the atom on a level of its own: true when propagation succeeds.
// `trail` receives the size of the undo stack after the propagation; the level is undone.
bool tryValue(ModelGenerator& engine, Atom& atom, unsigned value, std::size_t& trail);

// Asserts the value left by a failed trial at level 0, as a level-0 fact (it needs a reason
// when conflict analysis meets it), and propagates it with unfounded sets on, since candidate
// lists of level 0 would be lost at the next trial's undo. 1: nothing asserted; -1: propagated;
// 0: a conflict at level 0.
int assertAndPropagate(ModelGenerator& engine, Atom* atom, unsigned value);

// Passes over the window: `step(j)` for each undefined atom j from firstUndefined up to the
// bound (the first bound is lastUndefined, later ones the last productive atom). False on a
// result 0; another pass after a productive one while fewer than `maxPasses` passes ran.
template <class Step>
bool windowPasses(const Interpretation& interpretation, unsigned maxPasses, Step step) {
    unsigned bound = interpretation.lastUndefined;
    unsigned passes = 0;
    for (;;) {
        bool productive = false;
        unsigned lastProductive = 0;
        const unsigned first = interpretation.firstUndefined == 0 ? 1 : interpretation.firstUndefined;
        for (unsigned j = first; j <= bound && j < interpretation.size; ++j) {
            if (j > interpretation.lastUndefined) break;
            if (!truth::isUndefined(interpretation.values[j])) continue;
            const int result = step(j);
            if (result == 0) return false;
            if (result == -1) {
                productive = true;
                lastProductive = j;
            }
        }
        ++passes;
        if (!productive || passes >= maxPasses) return true;
        bound = lastProductive;
    }
}

// The look-ahead phase of onInit: `initial()` with unfounded sets off, then one unfounded-set
// computation and the propagation of its result; repeated once when that propagation was
// large. False: no answer set.
bool initPhase(ModelGenerator& engine, unsigned numberOfAtoms, const std::function<bool()>& initial);

// Whether the engine is at level 0 (the only level where look-ahead asserts values).
bool atLevelZero(const ModelGenerator& engine);

}  // namespace lookahead
