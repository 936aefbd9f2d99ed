#pragma once

#include <cstddef>
#include <vector>

#include "model/NodePool.h"

template <class T>
class WatchedList;
template <class T>
struct WatchedListSlot;

// An entry of a WatchedList. Read `element`; do not write it.
// otherId / brokenValue: a hint kept by the watch updates, the rule's other watched literal
// as (atom id, value of the atom that breaks it: 4 for a, 2 for "not a"). brokenValue 8
// (no value matches) means unknown. add() sets it unknown.
template <class T>
struct WatchedListNode {
    T element;
    unsigned otherId;
    unsigned brokenValue;
    WatchedListSlot<T>* slot;  // the entry's handle, which follows it when it moves
};

// The stable handle of an entry: where the entry is now. Slots come from a shared pool.
template <class T>
struct WatchedListSlot {
    WatchedList<T>* list;
    unsigned index;
};

// Watch list with an element count, stored as one contiguous array so that a walk over it
// reads memory in order (the propagation loop walks these lists more than anything else).
//
// add(element) appends and returns the Position of the new entry; the rule keeps it
// (firstWatchPosition / secondWatchPosition) and later passes it to remove() to leave the
// list in constant time. A Position stays valid until removed, however the list changes
// around it: removing an entry moves the last entry into its place, and the moved entry's
// handle follows it. `position->field` reaches the entry; a default Position is null.
//
// Walk without removals: for (const auto& entry : list) use(entry.element);
// A walk that removes the entry in hand (the watch updates) indexes the list and does not
// advance after a removal: the entry moved into the place is the next one to visit.
template <class T>
class WatchedList {
public:
    typedef WatchedListNode<T> Node;
    typedef WatchedListSlot<T> Slot;

    class Position {
    public:
        Position() : slot(nullptr) {}
        Position(std::nullptr_t) : slot(nullptr) {}
        explicit Position(Slot* slot) : slot(slot) {}
        Node* operator->() const { return &slot->list->entries[slot->index]; }
        Node& operator*() const { return slot->list->entries[slot->index]; }
        bool operator==(const Position& other) const { return slot == other.slot; }
        bool operator!=(const Position& other) const { return slot != other.slot; }
        bool operator==(std::nullptr_t) const { return slot == nullptr; }
        bool operator!=(std::nullptr_t) const { return slot != nullptr; }
        explicit operator bool() const { return slot != nullptr; }
        Slot* slot;
    };

    WatchedList() = default;
    ~WatchedList() { clear(); }
    WatchedList(const WatchedList&) = delete;
    WatchedList& operator=(const WatchedList&) = delete;

    Position add(T element) {
        Slot* slot = NodePool<Slot>::allocate();
        slot->list = this;
        slot->index = static_cast<unsigned>(entries.size());
        entries.push_back(Node{element, 0, 8, slot});
        return Position(slot);
    }

    void remove(Position position) {
        Slot* slot = position.slot;
        const unsigned i = slot->index;
        if (i + 1 != entries.size()) {
            entries[i] = entries.back();
            entries[i].slot->index = i;
        }
        entries.pop_back();
        NodePool<Slot>::release(slot);
    }

    // The position of the entry at index i (0 <= i < size()).
    Position at(std::size_t i) const { return Position(entries[i].slot); }
    Node& operator[](std::size_t i) { return entries[i]; }
    const Node& operator[](std::size_t i) const { return entries[i]; }
    // The first entry's position; null when the list is empty.
    Position first() const { return entries.empty() ? Position() : Position(entries[0].slot); }
    unsigned size() const { return static_cast<unsigned>(entries.size()); }
    bool empty() const { return entries.empty(); }
    typename std::vector<Node>::const_iterator begin() const { return entries.begin(); }
    typename std::vector<Node>::const_iterator end() const { return entries.end(); }

    void clear() {
        for (Node& node : entries) NodePool<Slot>::release(node.slot);
        entries.clear();
    }

private:
    std::vector<Node> entries;
};
