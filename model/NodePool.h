#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Process-wide free list for the nodes of the linked containers (WatchedList, List).
// Nodes are carved from chunks; released nodes are reused. The chunks live until exit.
template <class Node>
class NodePool {
public:
    static Node* allocate() {
        State& s = state();
        if (s.freeList == nullptr) grow(s);
        Slot* slot = s.freeList;
        s.freeList = slot->nextFree;
        return reinterpret_cast<Node*>(slot);
    }

    static void release(Node* node) {
        State& s = state();
        Slot* slot = reinterpret_cast<Slot*>(node);
        slot->nextFree = s.freeList;
        s.freeList = slot;
    }

private:
    union Slot {
        Slot* nextFree;
        alignas(Node) unsigned char storage[sizeof(Node)];
    };
    struct State {
        Slot* freeList = nullptr;
        std::vector<std::unique_ptr<Slot[]>> chunks;
    };
    static constexpr std::size_t CHUNK = 4096;

    // Never destroyed: lists that outlive static destruction can still release nodes.
    static State& state() {
        static State* s = new State;
        return *s;
    }

    static void grow(State& s) {
        std::unique_ptr<Slot[]> chunk(new Slot[CHUNK]);
        for (std::size_t i = 0; i + 1 < CHUNK; ++i) chunk[i].nextFree = &chunk[i + 1];
        chunk[CHUNK - 1].nextFree = s.freeList;
        s.freeList = &chunk[0];
        s.chunks.push_back(std::move(chunk));
    }
};
