#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

class VeskRule;

// One watch of a rule on a literal. otherId / brokenValue: a hint kept by the watch updates,
// the rule's other watched literal as (atom id, value of the atom that breaks it: 4 for a,
// 2 for "not a"); brokenValue 8 (no value matches) means unknown.
struct Watch {
    VeskRule* rule;
    unsigned otherId;
    unsigned short brokenValue;
    unsigned short which;  // 0: the rule's first watch, 1: its second
};

// The watches on one literal, in one array. A rule keeps the index of each of its two
// entries (VeskRule::watchIndex); removing an entry moves the last one into its place.
// Four of these per atom: a pointer and two 32-bit counters, and no block while empty.
class WatchList {
public:
    WatchList() : entries(nullptr), count(0), capacity(0) {}
    ~WatchList() { std::free(entries); }
    WatchList(const WatchList&) = delete;
    WatchList& operator=(const WatchList&) = delete;
    WatchList(WatchList&& other) noexcept : entries(other.entries), count(other.count), capacity(other.capacity) {
        other.entries = nullptr;
        other.count = other.capacity = 0;
    }

    void push_back(const Watch& watch) {
        if (count == capacity) {
            const unsigned grown = capacity == 0 ? 2 : 2 * capacity;
            Watch* moved = static_cast<Watch*>(std::realloc(entries, sizeof(Watch) * grown));
            if (moved == nullptr) throw std::bad_alloc();
            entries = moved;
            capacity = grown;
        }
        entries[count++] = watch;
    }
    void pop_back() { --count; }
    Watch& back() { return entries[count - 1]; }
    Watch& operator[](std::size_t i) { return entries[i]; }
    const Watch& operator[](std::size_t i) const { return entries[i]; }
    unsigned size() const { return count; }
    bool empty() const { return count == 0; }
    const Watch* begin() const { return entries; }
    const Watch* end() const { return entries + count; }

private:
    Watch* entries;
    unsigned count;
    unsigned capacity;
};
