#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

// Insertion-ordered set of small non-negative integers (atom ids): a vector of the members
// plus a flat array from element to its position (-1 when absent or removed).
// Removing moves the last member into the freed position (the order is not kept then).
// Iterate by position, 0 .. size()-1.
template <class T>
class UnorderedSet {
    static_assert(std::is_integral<T>::value, "UnorderedSet holds integers");

public:
    // The position table: at(element) is its position, -1 when it is not a member.
    struct Positions {
        std::vector<int> table;
        int at(const T& element) const {
            std::size_t i = static_cast<std::size_t>(element);
            return i < table.size() ? table[i] : -1;
        }
    };

    std::vector<T> elements;
    Positions positions;

    void insert(const T& element) {
        std::size_t i = static_cast<std::size_t>(element);
        if (i >= positions.table.size()) positions.table.resize(i + 1, -1);
        if (positions.table[i] != -1) return;
        positions.table[i] = static_cast<int>(elements.size());
        elements.push_back(element);
    }

    void remove(const T& element) {
        std::size_t i = static_cast<std::size_t>(element);
        if (i >= positions.table.size() || positions.table[i] == -1) return;
        int position = positions.table[i];
        T lastElement = elements.back();
        elements[position] = lastElement;
        positions.table[static_cast<std::size_t>(lastElement)] = position;
        positions.table[i] = -1;
        elements.pop_back();
    }

    bool contains(const T& element) const {
        std::size_t i = static_cast<std::size_t>(element);
        return i < positions.table.size() && positions.table[i] != -1;
    }

    void clear() {
        for (const T& e : elements) positions.table[static_cast<std::size_t>(e)] = -1;
        elements.clear();
    }

    unsigned size() const { return static_cast<unsigned>(elements.size()); }
    bool empty() const { return elements.empty(); }
    const T& operator[](unsigned i) const { return elements[i]; }
    typename std::vector<T>::const_iterator begin() const { return elements.begin(); }
    typename std::vector<T>::const_iterator end() const { return elements.end(); }
};
