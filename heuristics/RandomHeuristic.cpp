/*
 * Decides on a random undefined atom, taking it from the atoms drawn earlier while one is still
 * undefined and scanning the window otherwise. The value is drawn anew at each decision.
 */
#include "heuristics/RandomHeuristic.h"

#include <cstdlib>

RandomHeuristic::RandomHeuristic(SearchView& search) : DecisionHeuristic(search), cacheSize(5) {
    candidates.reserve(search.atomCount());
    cache.reserve(cacheSize);
}

void RandomHeuristic::makeAChoice() {
    const unsigned* values = search.values();
    bool found = false;
    while (!cache.empty()) {
        unsigned atom = cache.back();
        cache.pop_back();
        if (truth::isUndefined(values[atom])) {
            choiceAtom = atom;
            found = true;
            break;
        }
    }
    if (!found) {
        unsigned last = search.lastUndefined();
        if (last >= search.valueCount()) last = search.valueCount() - 1;
        for (unsigned i = search.firstUndefined(); i <= last && i != 0; ++i)
            if (truth::isUndefined(values[i])) candidates.push_back(i);
        const unsigned n = static_cast<unsigned>(candidates.size());
        if (n == 0) {
            choiceAtom = 0;  // nothing left to decide; the engine never asks in that state
        } else {
            // Draws are with replacement, so the cache may repeat an atom or hold the one chosen
            // now; the undefined test above discards such entries later. With cacheSize 5, six
            // candidates fill the cache and five leave it empty.
            if (cacheSize != 0 && cacheSize < n)
                for (unsigned k = 0; k < cacheSize; ++k)
                    cache.push_back(candidates[static_cast<unsigned>(rand()) % n]);
            choiceAtom = candidates[static_cast<unsigned>(rand()) % n];
        }
    }
    choiceValue = (rand() & 1) ? truth::TRUE_VALUE : truth::FALSE_VALUE;
    // The scan appends, so the scratch list must be empty before the next one.
    candidates.clear();
}
