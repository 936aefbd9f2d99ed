#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class Program;

namespace vesk {

// Learned constraints passed between searches that run at the same time on one program (the
// processes of a parallel run, each with its own engine). Every search writes the short
// constraints it learns into a ring in memory they all share, and reads the others' when it
// is back at level 0. A constraint is written as the codes of its literals (atom id << 1,
// | 1 for "the atom is true"): the searches number the atoms alike, which the fingerprint
// of the program checks.
//
// Only constraints that every answer set of the program satisfies may be written: those
// learned from conflicts of a search for one answer set. A search that excludes answer sets
// it found, or searches under a cost bound, takes no part.

// One constraint of the ring. A writer marks the slot odd while it fills it; a reader copies
// it and keeps the copy only when the mark was the same even number before and after.
struct ExchangeSlot {
    static constexpr unsigned MAX_LITERALS = 30;
    std::atomic<std::uint64_t> sequence;  // 2t + 1 while ticket t is written, 2t + 2 once written
    std::atomic<std::uint32_t> busy;      // a writer holds the slot: another one drops its constraint
    std::atomic<std::uint32_t> source;    // the search that wrote it
    std::atomic<std::uint32_t> length;
    std::atomic<std::uint32_t> lbd;
    std::atomic<std::uint32_t> codes[MAX_LITERALS];
};

// The shared ring: fixed size, no pointer inside, valid in every process that maps it. Made
// in zeroed memory (a fresh memory file) before any search exists; with fingerprint 0 it
// admits no search.
struct ExchangeRing {
    static constexpr unsigned CAPACITY = 1u << 13;
    std::atomic<std::uint64_t> fingerprint;  // of the program the searches share
    std::atomic<std::uint64_t> head;         // tickets handed out: the next constraint's
    ExchangeSlot slots[CAPACITY];

    // `zeroed` holds sizeof(ExchangeRing) zero bytes.
    static ExchangeRing* create(void* zeroed, std::uint64_t programFingerprint);
};

// A hash of what the search reads of the program: atoms, rules, choice rules, aggregates,
// weak constraints and the facts. Two programs with the same one number their atoms alike.
// Never 0.
std::uint64_t programFingerprint(const Program& program);

// One search's side of the ring.
class LearnedExchange {
public:
    // Takes part only when `fingerprint` is the ring's and not 0; without `receiving` it only
    // offers.
    LearnedExchange(ExchangeRing& ring, unsigned source, std::uint64_t fingerprint, bool receiving = true);

    bool active() const { return taking; }
    // Whether a constraint of `size` literals on `lbd` decision levels is worth the others'
    // time: a short one, or one that ties few levels together.
    static bool worthSharing(std::size_t size, unsigned lbd) {
        return size <= ExchangeSlot::MAX_LITERALS && (size <= 8 || lbd <= 2);
    }
    // Writes the constraint; false when it is not taken (inactive, too long, slot busy).
    bool offer(const unsigned* codes, unsigned n, unsigned lbd);
    // The constraints the others wrote since the last call, in the order written, as
    // [n, lbd, code 1 ... code n] one after another; those overwritten before they were read
    // are lost.
    const std::vector<unsigned>& receive();

    std::uint64_t offered = 0;   // constraints written
    std::uint64_t received = 0;  // constraints read from the others
    std::uint64_t lost = 0;      // overwritten before this search read them

private:
    ExchangeRing& ring;
    const unsigned source;
    const bool taking;
    const bool receiving;
    std::uint64_t cursor;  // the next ticket to read
    std::vector<unsigned> incoming;
};

}  // namespace vesk
