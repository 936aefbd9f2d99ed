#pragma once

#include "model/NodePool.h"

// A node of a WatchedList. Read `element` and `next`; do not write them.
// otherId / brokenValue: a hint kept by the watch updates, the rule's other watched literal
// as (atom id, value of the atom that breaks it: 4 for a, 2 for "not a"). brokenValue 8
// (no value matches) means unknown. add() sets it unknown.
template <class T>
struct WatchedListNode {
    T element;
    WatchedListNode* previous;
    WatchedListNode* next;
    unsigned otherId;
    unsigned brokenValue;
};

// Doubly linked watch list with an element count.
//
// add(rule) inserts at the front and returns the Position of the new node; the rule keeps it
// (firstWatchPosition / secondWatchPosition) and later passes it to remove() to leave the
// list in constant time. A Position is a node pointer: it stays valid until removed, however
// the list changes around it. Nodes come from a shared pool, so add/remove do not hit the heap.
//
// Plain walk (no removals):  for (auto p = list.first(); p; p = p->next) use(p->element);
//
// Walk that may remove entries (the watch updates): a rule that watches the same literal twice
// has two nodes in one list, and handling one may remove the other, which may be the node the
// walk visits next. Use the safe walk; remove() keeps it consistent:
//   for (auto p = list.startSafeWalk(); p; p = list.nextSafeWalk()) { ... list.remove(q) ... }
// Nodes added at the front during a walk are not visited. The walk's cursor is shared by all
// lists of one element type (it keeps the list at two words): safe walks must not nest.
template <class T>
class WatchedList {
public:
    typedef WatchedListNode<T> Node;
    typedef Node* Position;

    WatchedList() : head(nullptr), count(0) {}
    ~WatchedList() { clear(); }
    WatchedList(const WatchedList&) = delete;
    WatchedList& operator=(const WatchedList&) = delete;

    Position add(T element) {
        Node* node = NodePool<Node>::allocate();
        node->element = element;
        node->previous = nullptr;
        node->next = head;
        node->otherId = 0;
        node->brokenValue = 8;
        if (head != nullptr) head->previous = node;
        head = node;
        ++count;
        return node;
    }

    void remove(Position node) {
        if (node == walkNext) walkNext = node->next;
        if (node->previous != nullptr) node->previous->next = node->next;
        else head = node->next;
        if (node->next != nullptr) node->next->previous = node->previous;
        --count;
        NodePool<Node>::release(node);
    }

    Position first() const { return head; }
    unsigned size() const { return count; }
    bool empty() const { return count == 0; }

    Position startSafeWalk() {
        walkNext = head != nullptr ? head->next : nullptr;
        return head;
    }
    Position nextSafeWalk() {
        Node* current = walkNext;
        walkNext = current != nullptr ? current->next : nullptr;
        return current;
    }

    void clear() {
        while (head != nullptr) {
            Node* next = head->next;
            NodePool<Node>::release(head);
            head = next;
        }
        count = 0;
    }

private:
    Node* head;
    unsigned count;
    static inline Node* walkNext = nullptr;
};
