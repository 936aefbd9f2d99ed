#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// Occurrence list of an atom (T is a pointer type: VeskRule* or ChoiceRule*).
// One pointer wide, because every atom carries several and most are empty: the count and
// the capacity sit in the heap block just before the elements; an empty list has no block.
// Does not own the rules it lists.
template <class T>
class RuleContainer {
public:
    RuleContainer() : data(nullptr) {}
    ~RuleContainer() {
        if (data != nullptr) std::free(header());
    }
    RuleContainer(const RuleContainer&) = delete;
    RuleContainer& operator=(const RuleContainer&) = delete;

    void add(T element) {
        const unsigned count = size();
        const unsigned capacity = data == nullptr ? 0 : header()[1];
        if (count == capacity) {
            const unsigned newCapacity = capacity == 0 ? 2 : capacity * 2;
            void* grown = std::realloc(data == nullptr ? nullptr : header(), HEADER + sizeof(T) * newCapacity);
            if (grown == nullptr) throw std::bad_alloc();
            data = reinterpret_cast<T*>(static_cast<char*>(grown) + HEADER);
            header()[0] = count;
            header()[1] = newCapacity;
        }
        data[count] = element;
        header()[0] = count + 1;
    }

    // Drops the elements for which `drop` holds, keeping the order of the others; one pass,
    // so that removing many rules from a long list stays linear.
    template <class Predicate>
    void removeIf(Predicate drop) {
        const unsigned count = size();
        unsigned kept = 0;
        for (unsigned i = 0; i < count; ++i)
            if (!drop(data[i])) data[kept++] = data[i];
        if (data != nullptr) header()[0] = kept;
    }

    unsigned size() const { return data == nullptr ? 0 : header()[0]; }
    bool empty() const { return size() == 0; }
    T& operator[](unsigned i) { return data[i]; }
    const T& operator[](unsigned i) const { return data[i]; }

    T* begin() { return data; }
    T* end() { return data + size(); }
    const T* begin() const { return data; }
    const T* end() const { return data + size(); }

private:
    // Count and capacity, padded so that the elements keep their alignment.
    static constexpr std::size_t HEADER = alignof(T) > 2 * sizeof(unsigned) ? alignof(T) : 2 * sizeof(unsigned);
    unsigned* header() const { return reinterpret_cast<unsigned*>(reinterpret_cast<char*>(data) - HEADER); }
    T* data;  // the first element; null for an empty list
};
