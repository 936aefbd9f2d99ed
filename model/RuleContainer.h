#pragma once

#include <cstdlib>
#include <new>

// Append-only occurrence list of an atom (T is a pointer type: VeskRule* or ChoiceRule*).
// Compact (one pointer and two 32-bit counters) because every atom carries several.
// Does not own the rules it lists.
template <class T>
class RuleContainer {
public:
    RuleContainer() : data(nullptr), count(0), capacity(0) {}
    ~RuleContainer() { std::free(data); }
    RuleContainer(const RuleContainer&) = delete;
    RuleContainer& operator=(const RuleContainer&) = delete;

    void add(T element) {
        if (count == capacity) {
            unsigned newCapacity = capacity == 0 ? 2 : capacity * 2;
            T* grown = static_cast<T*>(std::realloc(data, sizeof(T) * newCapacity));
            if (grown == nullptr) throw std::bad_alloc();
            data = grown;
            capacity = newCapacity;
        }
        data[count++] = element;
    }

    unsigned size() const { return count; }
    bool empty() const { return count == 0; }
    T& operator[](unsigned i) { return data[i]; }
    const T& operator[](unsigned i) const { return data[i]; }

    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

private:
    T* data;
    unsigned count;
    unsigned capacity;
};
