#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

// The engine's undo stack: every change of search state is recorded here, before it is made,
// as (address of the word, old value); unroll(level) writes the old values back.
//
// T is the word type (unsigned int). Besides T words it records int words (atom level and
// support counter) and 64-bit words (aggregate sums): push() picks the width from the pointer
// type, and bit 0 of the stored address marks a 64-bit word.
//
// levelStarts[i] is the size of `entries` when decision level i began; it starts as [0], so
// the current decision level is levelStarts.size() - 1. Opening a level is
// `levelStarts.push_back(entries.size())` (or nextLevel()).
template <class T>
class Stack {
    static_assert(sizeof(T) == sizeof(unsigned), "Stack records 32-bit words");

public:
    struct Entry {
        // Built in place by emplace_back: a temporary stored in two words and then copied in
        // one 16-byte move stalls on every push (the load cannot take the two stores).
        Entry() = default;
        Entry(std::uintptr_t address, std::uint64_t oldValue) : address(address), oldValue(oldValue) {}
        std::uintptr_t address;  // bit 0 set: a 64-bit word
        std::uint64_t oldValue;
    };

    std::vector<Entry> entries;
    std::vector<unsigned> levelStarts;

    Stack() : levelStarts(1, 0) {}

    void push(T* word) { entries.emplace_back(reinterpret_cast<std::uintptr_t>(word), *word); }
    void push(int* word) { push(reinterpret_cast<T*>(word)); }
    // A 32-bit enum word (such as a rule's support status).
    template <class E, class = typename std::enable_if<std::is_enum<E>::value && sizeof(E) == sizeof(T)>::type>
    void push(E* word) {
        push(reinterpret_cast<T*>(word));
    }
    void push(std::uint64_t* word) {
        entries.emplace_back(reinterpret_cast<std::uintptr_t>(word) | 1u, *word);
    }

    void nextLevel() { levelStarts.push_back(static_cast<unsigned>(entries.size())); }
    unsigned currentLevel() const { return static_cast<unsigned>(levelStarts.size()) - 1; }

    // Undoes every change recorded since decision level `level` began; afterwards the
    // current level is level - 1. Nothing happens when the level does not exist.
    void unroll(unsigned level) {
        if (level >= levelStarts.size()) return;
        std::size_t start = levelStarts[level];
        for (std::size_t i = entries.size(); i > start; --i) {
            const Entry& e = entries[i - 1];
            if (e.address & 1u)
                *reinterpret_cast<std::uint64_t*>(e.address & ~std::uintptr_t(1)) = e.oldValue;
            else
                *reinterpret_cast<T*>(e.address) = static_cast<T>(e.oldValue);
        }
        entries.resize(start);
        levelStarts.resize(level);
    }
};
