/*
 * Collects the undefined atoms with more than 30 occurrences, sorts them by ascending count, and
 * tests just these instead of the whole window. The base onInit calls back into lookaheadInitial,
 * so the candidates must be complete before it runs.
 */
#include "heuristics/PrelookaheadHeuristicLight.h"

#include <algorithm>

bool PrelookaheadHeuristicLight::onInit() {
    unsigned last = search.lastUndefined();
    if (last >= numberOfAtoms) last = numberOfAtoms - 1;
    for (unsigned i = search.firstUndefined() == 0 ? 1 : search.firstUndefined(); i <= last; ++i) {
        if (!search.isUndefined(i)) continue;
        const unsigned count = occurrences(i);
        if (count > 30) lookaheadCandidates.emplace_back(i, count);
    }
    std::stable_sort(lookaheadCandidates.begin(), lookaheadCandidates.end(),
                     [](const std::pair<unsigned, unsigned>& a, const std::pair<unsigned, unsigned>& b) {
                         return a.second < b.second;
                     });
    return PrelookaheadHeuristic::onInit();
}

bool PrelookaheadHeuristicLight::lookaheadInitial() {
    const unsigned* values = search.values();
    bool productive;
    do {
        productive = false;
        for (const std::pair<unsigned, unsigned>& candidate : lookaheadCandidates) {
            if (!truth::isUndefined(values[candidate.first])) continue;
            const int result = performLookahead(candidate.first);
            if (result == 0) return false;
            // An asserted value can make further tests fail, so the list is walked again, unless
            // lookaheadIterations is 0, which allows a single pass. Atoms assigned meanwhile are
            // skipped through values.
            if (result == -1) productive = true;
        }
    } while (productive && settings.lookaheadIterations != 0);
    return true;
}
