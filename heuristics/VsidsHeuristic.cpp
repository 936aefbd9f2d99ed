#include "heuristics/VsidsHeuristic.h"

#include "engine/ModelGenerator.h"
#include "heuristics/UnrollScan.h"

VsidsHeuristic::VsidsHeuristic(ModelGenerator* engine, unsigned numberOfAtoms)
    : DecisionHeuristic(engine),
      numberOfAtoms(numberOfAtoms),
      activity(numberOfAtoms, 0.0),
      savedValue(numberOfAtoms, 0),
      heapIndex(numberOfAtoms, NOT_IN_HEAP) {
    heap.reserve(numberOfAtoms);
    for (unsigned i = 1; i < numberOfAtoms; ++i) {
        heapIndex[i] = static_cast<unsigned>(heap.size());
        heap.push_back(i);  // equal activities: id order is already a heap
    }
}

void VsidsHeuristic::bump(unsigned atomId) {
    if (atomId == 0 || atomId >= numberOfAtoms) return;
    const std::uint64_t conflicts = engine->statistics.conflicts;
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
    if (heapIndex[atomId] != NOT_IN_HEAP) siftUp(heapIndex[atomId]);
}

void VsidsHeuristic::onUIPComputationTraversal(unsigned atomId, bool) { bump(atomId); }
void VsidsHeuristic::onLearnedVeskRule(unsigned atomId, bool) { bump(atomId); }

void VsidsHeuristic::onUnroll(unsigned level) {
    const unsigned* values = engine->interpretation.values;
    heuristics::forEachAtomUndefinedAgain(engine->backtrackingStack, engine->interpretation, numberOfAtoms, level,
                                          [&](unsigned id) {
                                              savedValue[id] = truth::isTrue(values[id]) ? truth::TRUE_VALUE
                                                                                          : truth::FALSE_VALUE;
                                              if (heapIndex[id] == NOT_IN_HEAP) insert(id);
                                          });
}

void VsidsHeuristic::makeAChoice() {
    const unsigned* values = engine->interpretation.values;
    while (!heap.empty() && !truth::isUndefined(values[heap[0]])) popTop();
    choiceAtom = heap.empty() ? firstUndefinedAtom() : heap[0];
    const unsigned saved = choiceAtom < numberOfAtoms ? savedValue[choiceAtom] : 0;
    choiceValue = saved == truth::TRUE_VALUE ? truth::TRUE_VALUE : truth::FALSE_VALUE;
}

void VsidsHeuristic::insert(unsigned atomId) {
    heapIndex[atomId] = static_cast<unsigned>(heap.size());
    heap.push_back(atomId);
    siftUp(heapIndex[atomId]);
}

void VsidsHeuristic::popTop() {
    heapIndex[heap[0]] = NOT_IN_HEAP;
    const unsigned last = heap.back();
    heap.pop_back();
    if (heap.empty()) return;
    heap[0] = last;
    heapIndex[last] = 0;
    siftDown(0);
}

void VsidsHeuristic::siftUp(unsigned position) {
    const unsigned id = heap[position];
    while (position > 0) {
        const unsigned parent = (position - 1) / 2;
        if (!precedes(id, heap[parent])) break;
        heap[position] = heap[parent];
        heapIndex[heap[position]] = position;
        position = parent;
    }
    heap[position] = id;
    heapIndex[id] = position;
}

void VsidsHeuristic::siftDown(unsigned position) {
    const unsigned id = heap[position];
    const unsigned size = static_cast<unsigned>(heap.size());
    for (;;) {
        unsigned child = 2 * position + 1;
        if (child >= size) break;
        if (child + 1 < size && precedes(heap[child + 1], heap[child])) ++child;
        if (!precedes(heap[child], id)) break;
        heap[position] = heap[child];
        heapIndex[heap[position]] = position;
        position = child;
    }
    heap[position] = id;
    heapIndex[id] = position;
}
