#pragma once

#include <cstddef>
#include <vector>

namespace heuristics {

// A binary heap of atom ids that knows the position of each id, ordered by the owner's
// `precedes(a, b)` (a before b). The ids range over [0, capacity).
template <class Precedes>
class IndexedHeap {
public:
    static constexpr unsigned ABSENT = ~0u;

    explicit IndexedHeap(Precedes precedes) : precedes(precedes) {}

    // Empties the heap and takes ids below `capacity`.
    void reset(unsigned capacity) {
        heap.clear();
        heap.reserve(capacity);
        position.assign(capacity, ABSENT);
    }

    bool empty() const { return heap.empty(); }
    unsigned size() const { return static_cast<unsigned>(heap.size()); }
    unsigned top() const { return heap[0]; }
    // The id at a heap position (children of p at 2p + 1 and 2p + 2).
    unsigned at(unsigned p) const { return heap[p]; }
    bool contains(unsigned id) const { return position[id] != ABSENT; }

    // Adds an id in its place.
    void insert(unsigned id) {
        pushUnordered(id);
        siftUp(position[id]);
    }
    // Adds an id at the end, out of order: heapify() restores the order.
    void pushUnordered(unsigned id) {
        position[id] = static_cast<unsigned>(heap.size());
        heap.push_back(id);
    }
    // Moves an id that is in the heap towards the top, after its priority rose.
    void moveUp(unsigned id) { siftUp(position[id]); }
    void popTop() {
        position[heap[0]] = ABSENT;
        const unsigned last = heap.back();
        heap.pop_back();
        if (heap.empty()) return;
        heap[0] = last;
        position[last] = 0;
        siftDown(0);
    }
    // Orders the whole heap again, after priorities changed anywhere.
    void heapify() {
        for (unsigned p = static_cast<unsigned>(heap.size()) / 2; p-- > 0;) siftDown(p);
    }

private:
    void siftUp(unsigned p) {
        const unsigned id = heap[p];
        while (p > 0) {
            const unsigned parent = (p - 1) / 2;
            if (!precedes(id, heap[parent])) break;
            heap[p] = heap[parent];
            position[heap[p]] = p;
            p = parent;
        }
        heap[p] = id;
        position[id] = p;
    }

    void siftDown(unsigned p) {
        const unsigned id = heap[p];
        const unsigned n = static_cast<unsigned>(heap.size());
        for (;;) {
            unsigned child = 2 * p + 1;
            if (child >= n) break;
            if (child + 1 < n && precedes(heap[child + 1], heap[child])) ++child;
            if (!precedes(heap[child], id)) break;
            heap[p] = heap[child];
            position[heap[p]] = p;
            p = child;
        }
        heap[p] = id;
        position[id] = p;
    }

    Precedes precedes;
    std::vector<unsigned> heap;
    std::vector<unsigned> position;  // per id: its index in heap, ABSENT when out
};

}  // namespace heuristics
