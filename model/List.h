#pragma once

#include "model/NodePool.h"

template <class T>
struct ListNode {
    T element;
    ListNode* previous;
    ListNode* next;
};

// Doubly linked list that keeps its element count. The count is maintained by the
// operations themselves: pushBack/pushFront add one, unlink subtracts one (callers never
// adjust it). Nodes come from a shared pool; unlink() frees the node.
//
// Walk: for (auto n = list.first(); n; n = n->next) ...
// To unlink the current node during a walk, read n->next first. Nodes appended during a
// walk are reached by it (appending to the tail sets the old tail's next).
template <class T>
class List {
public:
    typedef ListNode<T> Node;

    List() : head(nullptr), tail(nullptr), count(0) {}
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    List(List&& other) noexcept : head(other.head), tail(other.tail), count(other.count) {
        other.head = other.tail = nullptr;
        other.count = 0;
    }

    Node* pushBack(T element) {
        Node* node = NodePool<Node>::allocate();
        node->element = element;
        node->previous = tail;
        node->next = nullptr;
        if (tail != nullptr) tail->next = node;
        else head = node;
        tail = node;
        ++count;
        return node;
    }

    Node* pushFront(T element) {
        Node* node = NodePool<Node>::allocate();
        node->element = element;
        node->previous = nullptr;
        node->next = head;
        if (head != nullptr) head->previous = node;
        else tail = node;
        head = node;
        ++count;
        return node;
    }

    // Removes the node from the list and frees it.
    void unlink(Node* node) {
        if (node->previous != nullptr) node->previous->next = node->next;
        else head = node->next;
        if (node->next != nullptr) node->next->previous = node->previous;
        else tail = node->previous;
        --count;
        NodePool<Node>::release(node);
    }

    Node* first() const { return head; }
    Node* last() const { return tail; }
    unsigned size() const { return count; }
    bool empty() const { return count == 0; }

    void clear() {
        while (head != nullptr) {
            Node* next = head->next;
            NodePool<Node>::release(head);
            head = next;
        }
        tail = nullptr;
        count = 0;
    }

private:
    Node* head;
    Node* tail;
    unsigned count;
};
