#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

class VeskRule;

// The literal codes of every watched rule and constraint, one block after another in one
// array, so that a watch walk reads one block per visit and nothing of the rule object.
// A block: the owning rule's address in two words, a header word (number of codes, and
// flags), then the codes (Literal::code order as the engine arranged them); a reference names
// the header, so that the header and the first codes, what a visit reads, lie together. The
// two watched literals are codes 0 and 1 of the block: a watch entry needs no position of
// its own.
// A rule with one literal has a block of two copies of it, watched twice.
class ConstraintArena {
public:
    static constexpr unsigned HEADER = 3;   // words of a block beside its codes
    static constexpr unsigned ADDRESS = 2;  // words of the rule's address, before the header
    static constexpr unsigned SIZE_MASK = 0x3FFFFFFFu;
    static constexpr unsigned DELETED = 0x40000000u;  // given back; its watches are being dropped

    // References stay below this bit: a watch entry keeps a flag there (Watch::BINARY).
    static constexpr std::size_t REF_LIMIT = 0x80000000u;
    // In an old header during compact(): the block is copied, the rest is its new reference.
    static constexpr unsigned MOVED = 0x80000000u;

    // Appends a block for `rule` with the n >= 2 codes; returns its reference.
    unsigned add(VeskRule* rule, const unsigned* codes, unsigned n) {
        if (words.size() + HEADER + n >= REF_LIMIT) throw std::bad_alloc();
        const unsigned ref = static_cast<unsigned>(words.size()) + ADDRESS;
        words.resize(words.size() + HEADER + n);
        unsigned* block = words.data() + ref;
        std::memcpy(block - ADDRESS, &rule, sizeof rule);
        block[0] = n;
        std::memcpy(block + 1, codes, sizeof(unsigned) * n);
        return ref;
    }
    // Marks the block given back; compact() drops it once no watch names it.
    void release(unsigned ref) {
        words[ref] |= DELETED;
        wasted += HEADER + (words[ref] & SIZE_MASK);
    }

    unsigned* block(unsigned ref) { return words.data() + ref; }
    const unsigned* block(unsigned ref) const { return words.data() + ref; }
    static unsigned size(const unsigned* block) { return block[0] & SIZE_MASK; }
    static unsigned* codes(unsigned* block) { return block + 1; }
    static const unsigned* codes(const unsigned* block) { return block + 1; }
    static VeskRule* rule(const unsigned* block) {
        VeskRule* rule;
        std::memcpy(&rule, block - ADDRESS, sizeof rule);
        return rule;
    }
    bool isDeleted(unsigned ref) const { return (words[ref] & DELETED) != 0; }

    // Words of given-back blocks, and all words.
    std::size_t wastedWords() const { return wasted; }
    std::size_t totalWords() const { return words.size(); }
    std::size_t liveWords() const { return words.size() - wasted; }
    // The words of a block of n codes.
    static std::size_t blockWords(unsigned n) { return HEADER + (n < 2 ? 2 : n); }
    // Room for that many more words, so that the program's blocks take no growth slack.
    void reserve(std::size_t more) { words.reserve(words.size() + more); }
    // Given-back blocks are copied away (compact) once they are a quarter of the array: the
    // learned blocks are bounded, and a large program's blocks alone would otherwise let
    // the waste grow to their size.
    bool wasteful() const { return wasted > words.size() / 4; }

    // Copies the live blocks to a fresh array and leaves in each old header the new reference,
    // for forward(); the old array stays readable until finishCompaction(). The blocks go in
    // the order order(move) hands them to move(ref) (the order the watch walks read them in,
    // so that a walk reads neighbouring blocks), each the first time; the ones not handed
    // over follow in array order.
    template <class Order>
    void compact(Order&& order) {
        std::vector<unsigned> live;
        live.reserve(words.size() - wasted + (words.size() - wasted) / 4);
        const auto move = [&](unsigned ref) {
            const unsigned header = words[ref];
            if ((header & (MOVED | DELETED)) != 0) return;
            const std::size_t start = ref - ADDRESS;
            const unsigned moved = static_cast<unsigned>(live.size()) + ADDRESS;
            live.insert(live.end(), words.begin() + static_cast<std::ptrdiff_t>(start),
                        words.begin() + static_cast<std::ptrdiff_t>(start + HEADER + (header & SIZE_MASK)));
            words[ref] = moved | MOVED;
        };
        order(move);
        for (std::size_t start = 0; start < words.size();) {
            const unsigned ref = static_cast<unsigned>(start + ADDRESS);
            const unsigned header = words[ref];
            // A moved block's size is read at its new place.
            const unsigned size = (header & MOVED) != 0 ? live[header & ~MOVED] & SIZE_MASK : header & SIZE_MASK;
            move(ref);
            start += HEADER + size;
        }
        old.swap(words);
        words.swap(live);
        wasted = 0;
    }
    void compact() {
        compact([](auto&&) {});
    }
    // The new reference of a live block during a compaction.
    unsigned forward(unsigned ref) const { return old[ref] & ~MOVED; }
    void finishCompaction() { std::vector<unsigned>().swap(old); }
    // Calls f(rule, ref) for every live block.
    template <class F>
    void forEachLive(F&& f) const {
        for (std::size_t start = 0; start < words.size();) {
            const std::size_t ref = start + ADDRESS;
            const unsigned header = words[ref];
            if ((header & DELETED) == 0) f(rule(words.data() + ref), static_cast<unsigned>(ref));
            start += HEADER + (header & SIZE_MASK);
        }
    }

private:
    std::vector<unsigned> words;
    std::vector<unsigned> old;  // the array before compact(), until finishCompaction()
    std::size_t wasted = 0;
};

// One watch on a literal: the block of the rule, and a literal of it (its other watched one
// when the entry was written) whose breaking makes the rule satisfied: while the blocker is
// broken the walk keeps the entry without reading the block.
// An input constraint of two literals has the BINARY bit in its entries' ref: its blocker is
// always its other literal, and the walk forces it without reading the block (the reason is
// the literal, not the constraint).
struct Watch {
    static constexpr unsigned BINARY = 0x80000000u;

    unsigned ref;
    unsigned blocker;

    // The block's reference, without the flag.
    unsigned block() const { return ref & ~BINARY; }
    bool isBinary() const { return (ref & BINARY) != 0; }
};

// The watches on one literal, in one array, compacted in place by the walk. Four of these
// per atom: a pointer and two 32-bit counters, and no block while empty.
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
        if (count == capacity) grow();
        entries[count++] = watch;
    }
    void pop_back() { --count; }
    Watch& back() { return entries[count - 1]; }
    Watch& operator[](std::size_t i) { return entries[i]; }
    const Watch& operator[](std::size_t i) const { return entries[i]; }
    unsigned size() const { return count; }
    bool empty() const { return count == 0; }
    Watch* data() { return entries; }
    // Keeps the first n entries.
    void shrink(unsigned n) { count = n; }
    // Drops every entry e with drop(e), keeping the order of the others.
    template <class F>
    void removeIf(F&& drop) {
        unsigned j = 0;
        for (unsigned i = 0; i < count; ++i)
            if (!drop(entries[i])) entries[j++] = entries[i];
        count = j;
    }
    const Watch* begin() const { return entries; }
    const Watch* end() const { return entries + count; }

private:
    void grow() {
        const unsigned grown = capacity == 0 ? 2 : 2 * capacity;
        Watch* moved = static_cast<Watch*>(std::realloc(entries, sizeof(Watch) * grown));
        if (moved == nullptr) throw std::bad_alloc();
        entries = moved;
        capacity = grown;
    }

    Watch* entries;
    unsigned count;
    unsigned capacity;
};
