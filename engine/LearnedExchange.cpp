// The learned constraints the searches of a parallel run pass to each other.

#include "engine/LearnedExchange.h"

#include <algorithm>
#include <new>

#include "model/Program.h"

namespace vesk {

// Passes learned constraints between concurrent searches through a fixed ring in shared memory,
// where no writer waits for another. The ring is set up once with a program fingerprint, and a
// LearnedExchange takes part only if its own fingerprint equals it. Its offer draws a ticket from
// head, which picks the slot and the sequence values stored there. Its receive moves a private
// cursor towards head and keeps a copy only if the slot's sequence belongs to that ticket both
// before and after copying.
ExchangeRing* ExchangeRing::create(void* zeroed, std::uint64_t programFingerprint) {
    // Zero bytes are the empty ring: every slot waits for ticket 0 (sequence 0 < 2).
    ExchangeRing* ring = static_cast<ExchangeRing*>(zeroed);
    ring->fingerprint.store(programFingerprint, std::memory_order_relaxed);
    ring->head.store(0, std::memory_order_release);
    return ring;
}

namespace {

struct Hash {
    std::uint64_t value = 0x9e3779b97f4a7c15ull;
    void add(std::uint64_t x) {
        value ^= x + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2);
        value *= 0xff51afd7ed558ccdull;
        value ^= value >> 33;
    }
    void add(const std::vector<Literal>& literals) {
        // The length goes in first so that list boundaries count: {1,2},{3} and {1},{2,3} feed
        // different sequences.
        add(literals.size());
        for (const Literal& l : literals) add(l.code());
    }
    void add(const std::vector<Atom*>& atoms) {
        add(atoms.size());
        // Ids, not addresses, are hashed, since pointers differ between processes.
        for (const Atom* a : atoms) add(a->id);
    }
};

}  // namespace

// Mixes the containers in stored order, so the searches must build the program in the same order
// to get equal values.
std::uint64_t programFingerprint(const Program& program) {
    Hash h;
    h.add(program.atoms.size());
    h.add(program.rules.size());
    for (const VeskRule* rule : program.rules) {
        h.add(rule->headSize);
        h.add(rule->literals);
    }
    h.add(program.choiceRules.size());
    for (const ChoiceRule* rule : program.choiceRules) {
        h.add(rule->heads);
        h.add(rule->body);
    }
    h.add(program.aggregates.size());
    for (const Aggregate* aggregate : program.aggregates) {
        h.add(aggregate->aggregateAtomId);
        h.add(aggregate->aggregateType);
        h.add(aggregate->lowerBound);
        h.add(aggregate->literals);
        for (std::uint64_t w : aggregate->weights) h.add(w);
    }
    h.add(program.weakConstraints.size());
    for (const WeakConstraint* weak : program.weakConstraints) {
        h.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(weak->weight)));
        h.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(weak->level)));
        h.add(weak->literals);
    }
    h.add(program.trueSupportedAtoms);
    h.add(program.trueUnsupportedAtoms);
    h.add(program.falseAtoms);
    h.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(program.queryType)));
    h.add(program.incoherent ? 1 : 0);
    return h.value != 0 ? h.value : 1;  // 0 is the ring that admits no search
}

LearnedExchange::LearnedExchange(ExchangeRing& ring, unsigned source, std::uint64_t fingerprint, bool receiving)
    : ring(ring),
      source(source),
      taking(fingerprint != 0 && ring.fingerprint.load(std::memory_order_relaxed) == fingerprint),
      receiving(receiving),
      cursor(0) {}

bool LearnedExchange::offer(const unsigned* codes, unsigned n, unsigned lbd) {
    if (!taking || n == 0 || n > ExchangeSlot::MAX_LITERALS) return false;
    // The ticket is used up even if the constraint is dropped below, and head moves before the
    // slot is filled, so readers can meet tickets whose slot is not written.
    const std::uint64_t ticket = ring.head.fetch_add(1, std::memory_order_relaxed);
    ExchangeSlot& slot = ring.slots[ticket % ExchangeRing::CAPACITY];
    // Two writers on one slot are a ring gone round while one of them stalled: the later
    // constraint is dropped rather than waited for.
    if (slot.busy.exchange(1, std::memory_order_acquire) != 0) return false;
    // With 8192 slots, tickets 5 and 8197 share slot 5; if 8197 finished first, the sequence is
    // 16396, above 10, and ticket 5 must not overwrite it.
    if (slot.sequence.load(std::memory_order_relaxed) > 2 * ticket) {
        // A later ticket has had the slot already.
        slot.busy.store(0, std::memory_order_release);
        return false;
    }
    slot.sequence.store(2 * ticket + 1, std::memory_order_relaxed);
    // Keeps the odd mark ahead of the payload: a reader that copied any new field then sees a
    // changed sequence at its second check.
    std::atomic_thread_fence(std::memory_order_release);
    slot.source.store(source, std::memory_order_relaxed);
    slot.length.store(n, std::memory_order_relaxed);
    slot.lbd.store(lbd, std::memory_order_relaxed);
    for (unsigned i = 0; i < n; ++i) slot.codes[i].store(codes[i], std::memory_order_relaxed);
    slot.sequence.store(2 * ticket + 2, std::memory_order_release);
    slot.busy.store(0, std::memory_order_release);
    ++offered;
    return true;
}

const std::vector<unsigned>& LearnedExchange::receive() {
    // The result is this member buffer, so the next call overwrites what the caller was given.
    incoming.clear();
    if (!taking || !receiving) return incoming;
    // A slot whose writer has not finished holds the reader back this long, no longer: its
    // writer may have dropped it or died.
    const std::uint64_t PATIENCE = 256;
    const std::uint64_t head = ring.head.load(std::memory_order_acquire);
    // Skips tickets whose slots have been handed out again: with head 10000 and cursor 1000, 808
    // are lost and reading resumes at 1808.
    if (head - cursor > ExchangeRing::CAPACITY) {
        lost += head - ExchangeRing::CAPACITY - cursor;
        cursor = head - ExchangeRing::CAPACITY;
    }
    unsigned codes[ExchangeSlot::MAX_LITERALS];
    for (; cursor < head; ++cursor) {
        const ExchangeSlot& slot = ring.slots[cursor % ExchangeRing::CAPACITY];
        const std::uint64_t written = 2 * cursor + 2;
        const std::uint64_t before = slot.sequence.load(std::memory_order_acquire);
        if (before < written) {
            // Stopping leaves the cursor on this ticket, so the next call retries it and order is
            // kept.
            if (head - cursor <= PATIENCE) break;
            ++lost;
            continue;
        }
        if (before > written) {  // overwritten by a later ticket
            ++lost;
            continue;
        }
        const unsigned from = slot.source.load(std::memory_order_relaxed);
        const unsigned n = slot.length.load(std::memory_order_relaxed);
        const unsigned lbd = slot.lbd.load(std::memory_order_relaxed);
        // The length may be read during an overwrite, so it is clamped to the local buffer; the
        // check after the copy rejects bad values.
        const unsigned copied = std::min(n, ExchangeSlot::MAX_LITERALS);
        for (unsigned i = 0; i < copied; ++i) codes[i] = slot.codes[i].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.sequence.load(std::memory_order_relaxed) != before || n == 0 || n > ExchangeSlot::MAX_LITERALS) {
            ++lost;
            continue;
        }
        // This search's own constraints are passed over without counting as received or lost.
        if (from == source) continue;
        incoming.push_back(n);
        incoming.push_back(lbd);
        incoming.insert(incoming.end(), codes, codes + n);
        ++received;
    }
    return incoming;
}

}  // namespace vesk
