#include "heuristics/PrelookaheadHeuristicLight.h"

#include <algorithm>

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"

bool PrelookaheadHeuristicLight::onInit() {
    const Interpretation& interpretation = engine->interpretation;
    unsigned last = interpretation.lastUndefined;
    if (last >= numberOfAtoms) last = numberOfAtoms - 1;
    for (unsigned i = interpretation.firstUndefined == 0 ? 1 : interpretation.firstUndefined; i <= last; ++i) {
        if (!truth::isUndefined(interpretation.values[i])) continue;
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
    Program& program = engine->program;
    const unsigned* values = engine->interpretation.values;
    bool productive;
    do {
        productive = false;
        for (const std::pair<unsigned, unsigned>& candidate : lookaheadCandidates) {
            if (!truth::isUndefined(values[candidate.first])) continue;
            const int result =
                performLookahead(candidate.first, program, engine->propagationStack, engine->backtrackingStack);
            if (result == 0) return false;
            if (result == -1) productive = true;
        }
    } while (productive && vesk::settings.lookaheadIterations != 0);
    return true;
}
