#include "heuristics/RandomHeuristic.h"

#include <cstdlib>

#include "engine/ModelGenerator.h"

RandomHeuristic::RandomHeuristic(ModelGenerator* engine, unsigned numberOfAtoms)
    : DecisionHeuristic(engine), cacheSize(5) {
    candidates.reserve(numberOfAtoms);
    cache.reserve(cacheSize);
}

void RandomHeuristic::makeAChoice() {
    const Interpretation& interpretation = engine->interpretation;
    const unsigned* values = interpretation.values;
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
        unsigned last = interpretation.lastUndefined;
        if (last >= interpretation.size) last = interpretation.size - 1;
        for (unsigned i = interpretation.firstUndefined; i <= last && i != 0; ++i)
            if (truth::isUndefined(values[i])) candidates.push_back(i);
        const unsigned n = static_cast<unsigned>(candidates.size());
        if (n == 0) {
            choiceAtom = 0;  // nothing left to decide; the engine never asks in that state
        } else {
            if (cacheSize != 0 && cacheSize < n)
                for (unsigned k = 0; k < cacheSize; ++k)
                    cache.push_back(candidates[static_cast<unsigned>(rand()) % n]);
            choiceAtom = candidates[static_cast<unsigned>(rand()) % n];
        }
    }
    choiceValue = (rand() & 1) ? truth::TRUE_VALUE : truth::FALSE_VALUE;
    candidates.clear();
}
