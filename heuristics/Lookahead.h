#pragma once

#include <cstddef>
#include <functional>

#include "engine/SearchView.h"

// Failed-literal look-ahead, shared by the Berkmin polarity, the look-ahead and the mixed
// heuristics.
namespace lookahead {

// Tries `value` for the undefined atom on a level of its own: true when propagation succeeds.
// `trail` receives the trail size after the propagation; the level is undone.
inline bool probe(SearchView& search, unsigned atom, unsigned value, std::size_t& trail) {
    search.assume(atom, value);
    const bool ok = search.propagate();
    trail = search.trailSize();
    search.undoLevel();
    return ok;
}

// probe(), counted in the look-ahead statistics.
bool tryValue(SearchView& search, unsigned atom, unsigned value, std::size_t& trail);

// Asserts the value left by a failed trial at level 0, as a level-0 fact (it needs a reason
// when conflict analysis meets it), and propagates it with unfounded sets on, since candidate
// lists of level 0 would be lost at the next trial's undo; atom 0 asserts nothing and only
// propagates. 1: nothing to propagate; -1: propagated; 0: a conflict at level 0.
int assertAndPropagate(SearchView& search, unsigned atom, unsigned value);

// The failed-literal test of an atom at level 0: tries `first`, then the other value. The
// first one that fails gives the atom the other value (the result of assertAndPropagate).
// BOTH_PROPAGATE when neither fails: `trailFirst` and `trailSecond` then hold the trail
// sizes of the two trials, and nothing is asserted.
constexpr int BOTH_PROPAGATE = 2;
int testAtom(SearchView& search, unsigned atom, unsigned first, std::size_t& trailFirst, std::size_t& trailSecond);

// Passes over the window: `step(j)` for each undefined atom j from firstUndefined up to the
// bound (the first bound is lastUndefined, later ones the last productive atom). False on a
// result 0; another pass after a productive one while fewer than `maxPasses` passes ran.
template <class Step>
bool windowPasses(const SearchView& search, unsigned maxPasses, Step step) {
    unsigned bound = search.lastUndefined();
    unsigned passes = 0;
    for (;;) {
        bool productive = false;
        unsigned lastProductive = 0;
        const unsigned first = search.firstUndefined() == 0 ? 1 : search.firstUndefined();
        for (unsigned j = first; j <= bound && j < search.valueCount(); ++j) {
            if (j > search.lastUndefined()) break;
            if (!search.isUndefined(j)) continue;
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
bool initPhase(SearchView& search, unsigned numberOfAtoms, const std::function<bool()>& initial);

// Whether the search is at level 0 (the only level where look-ahead asserts values).
inline bool atLevelZero(const SearchView& search) { return search.decisionLevel() == 0; }

}  // namespace lookahead
