#pragma once

#include <unordered_map>
#include <vector>

// Insertion-ordered set: a vector of the members plus a map from element to its position.
// Removing moves the last member into the freed position (the order is not kept then);
// a removed element's map entry becomes -1. Iterate by position, 0 .. size()-1.
template <class T>
class UnorderedSet {
public:
    std::vector<T> elements;
    std::unordered_map<T, int> positions;

    void insert(const T& element) {
        auto it = positions.find(element);
        if (it != positions.end()) {
            if (it->second != -1) return;
            // Re-inserting a removed element.
            it->second = static_cast<int>(elements.size());
            elements.push_back(element);
            return;
        }
        positions.emplace(element, static_cast<int>(elements.size()));
        elements.push_back(element);
    }

    void remove(const T& element) {
        auto it = positions.find(element);
        if (it == positions.end() || it->second == -1) return;
        int position = it->second;
        T lastElement = elements.back();
        elements[position] = lastElement;
        positions[lastElement] = position;
        it->second = -1;
        elements.pop_back();
    }

    bool contains(const T& element) const {
        auto it = positions.find(element);
        return it != positions.end() && it->second != -1;
    }

    void clear() {
        elements.clear();
        positions.clear();
    }

    unsigned size() const { return static_cast<unsigned>(elements.size()); }
    bool empty() const { return elements.empty(); }
    const T& operator[](unsigned i) const { return elements[i]; }
    typename std::vector<T>::const_iterator begin() const { return elements.begin(); }
    typename std::vector<T>::const_iterator end() const { return elements.end(); }
};
