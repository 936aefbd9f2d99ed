#include "heuristics/VsidsHeuristic.h"

#include <algorithm>

#include "model/Aggregate.h"

VsidsHeuristic::VsidsHeuristic(SearchView& search, int seed)
    : DecisionHeuristic(search),
      numberOfAtoms(search.atomCount()),
      activity(numberOfAtoms, 0.0),
      savedValue(numberOfAtoms, 0) {
    heap.reset(numberOfAtoms);
    for (unsigned i = 1; i < numberOfAtoms; ++i) heap.pushUnordered(i);  // equal activities: id order is a heap
    if (seed == 0) {
        if (!scatterLongAggregates()) return;
    } else {
        for (unsigned i = 1; i < numberOfAtoms; ++i) activity[i] = scatteredActivity(i, seed);
    }
    heap.heapify();
}

bool VsidsHeuristic::scatterLongAggregates() {
    // A salt of its own: a search run beside this one with seed 1 (-t 2) meets these atoms in
    // another order too.
    constexpr int SALT = 0x2545F491;
    bool any = false;
    for (const Aggregate* aggregate : search.aggregates()) {
        if (aggregate == search.weakConstraintAggregate() || aggregate->size() < LONG_AGGREGATE) continue;
        for (unsigned id : aggregate->atomIds)
            if (id != 0 && id < numberOfAtoms) activity[id] = scatteredActivity(id, SALT);
        any = true;
    }
    return any;
}

// A splitmix64 hash of the id and the seed, scaled below 1e-3: the first bump (1) outweighs it.
double VsidsHeuristic::scatteredActivity(unsigned atomId, int seed) {
    std::uint64_t z = (static_cast<std::uint64_t>(static_cast<unsigned>(seed)) << 32 | atomId) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1e-3 / 9007199254740992.0);
}

void VsidsHeuristic::bump(unsigned atomId) {
    if (atomId == 0 || atomId >= numberOfAtoms) return;
    const std::uint64_t conflicts = search.conflicts();
    if (conflicts != conflictsSeen) {
        // A new conflict: later bumps weigh more, which decays everything bumped before.
        for (std::uint64_t k = conflictsSeen; k < conflicts; ++k) increment /= DECAY;
        conflictsSeen = conflicts;
    }
    activity[atomId] += increment;
    if (activity[atomId] > 1e100) {
        for (double& a : activity) a *= 1e-100;
        increment *= 1e-100;
    }
    if (heap.contains(atomId)) heap.moveUp(atomId);
}

void VsidsHeuristic::onLearnedVeskRule(unsigned atomId, bool) { bump(atomId); }
void VsidsHeuristic::onConflictAtomResolved(unsigned atomId) { bump(atomId); }

void VsidsHeuristic::onUnroll(unsigned level) {
    const unsigned* values = search.values();
    // Every level below the current one was propagated to a fixpoint before the next
    // decision: that much of the assignment is consistent (the current level may hold the
    // conflict).
    const std::size_t consistent = search.levelStart(search.decisionLevel());
    if (consistent > bestLength) {
        if (bestValue.empty()) bestValue.assign(numberOfAtoms, 0);
        const std::vector<unsigned>& assigned = search.assignedAtoms();
        // Only what changed since the last copy: a copy of the whole assignment at each new
        // record is quadratic on a program of a million atoms.
        for (std::size_t i = std::min(unchangedSinceBest, bestLength); i < consistent; ++i) {
            const unsigned id = assigned[i];
            if (id < numberOfAtoms)
                bestValue[id] = truth::isTrue(values[id]) ? truth::TRUE_VALUE : truth::FALSE_VALUE;
        }
        bestLength = consistent;
        unchangedSinceBest = consistent;
    }
    unchangedSinceBest = std::min(unchangedSinceBest, search.levelStart(level));
    search.forEachAtomUndefinedAgain(numberOfAtoms, level, [&](unsigned id) {
        savedValue[id] = truth::isTrue(values[id]) ? truth::TRUE_VALUE : truth::FALSE_VALUE;
        if (!heap.contains(id)) heap.insert(id);
    });
}

void VsidsHeuristic::makeAChoice() {
    const unsigned* values = search.values();
    while (!heap.empty() && !truth::isUndefined(values[heap.top()])) heap.popTop();
    choiceAtom = heap.empty() ? firstUndefinedAtom() : heap.top();
    unsigned saved = choiceAtom < numberOfAtoms ? savedValue[choiceAtom] : 0;
    if (qualityPhase && choiceAtom < bestValue.size() && bestValue[choiceAtom] != 0) saved = bestValue[choiceAtom];
    choiceValue = saved == truth::TRUE_VALUE ? truth::TRUE_VALUE : truth::FALSE_VALUE;
}
