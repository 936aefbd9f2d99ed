/*
 * Implements failed-literal tests at level 0 and the start-up phase built on them. A value is
 * tried on a temporary level and undone; if it fails, the opposite value is asserted for good and
 * propagated.
 */
#include "heuristics/Lookahead.h"

namespace lookahead {

bool tryValue(SearchView& search, unsigned atom, unsigned value, std::size_t& trail) {
    const bool ok = probe(search, atom, value, trail);
    search.countLookaheadProbe(!ok);
    return ok;
}

int assertAndPropagate(SearchView& search, unsigned atom, unsigned value) {
    if (atom != 0) search.assertFact(atom, value);
    if (!search.propagationPending()) return 1;
    // The call hands back the former setting, restored after success and conflict alike, so passes
    // that run with the checks off carry on that way.
    const bool unfoundedSets = search.setUnfoundedSetChecks(true);
    const bool ok = search.propagate();
    search.setUnfoundedSetChecks(unfoundedSets);
    return ok ? -1 : 0;
}

int testAtom(SearchView& search, unsigned atom, unsigned first, std::size_t& trailFirst, std::size_t& trailSecond) {
    const unsigned second = first == truth::TRUE_VALUE ? truth::FALSE_VALUE : truth::TRUE_VALUE;
    // When the first value fails, the second is not tried and trailSecond keeps its old content.
    if (!tryValue(search, atom, first, trailFirst)) return assertAndPropagate(search, atom, second);
    if (!tryValue(search, atom, second, trailSecond)) return assertAndPropagate(search, atom, first);
    return BOTH_PROPAGATE;
}

namespace {
// The look-ahead passes with unfounded sets off, then one unfounded-set computation.
bool lookaheadAndUnfoundedSets(SearchView& search, const std::function<bool()>& initial) {
    search.setUnfoundedSetChecks(false);
    const bool ok = initial();
    search.setUnfoundedSetChecks(true);
    if (!ok) return false;
    return search.computeUnfoundedSets();
}
}  // namespace

bool initPhase(SearchView& search, unsigned numberOfAtoms, const std::function<bool()>& initial) {
    if (!lookaheadAndUnfoundedSets(search, initial)) return false;
    if (search.queuedAssignments() == 0) return true;
    // Read before propagate(), which works the queue off.
    const std::size_t queued = search.queuedAssignments();
    if (!search.propagate()) return false;
    if (queued <= 100) return true;
    // With 1000 atoms, 900 queued assignments stop here and 901 lead to a second round.
    if (queued <= static_cast<std::size_t>(9) * numberOfAtoms / 10) return true;
    if (!lookaheadAndUnfoundedSets(search, initial)) return false;
    return search.queuedAssignments() == 0 || search.propagate();
}

}  // namespace lookahead
