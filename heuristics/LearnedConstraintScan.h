#pragma once

#include <cstdint>
#include <vector>

#include "engine/SearchView.h"
#include "model/Interpretation.h"
#include "model/List.h"
#include "model/VeskRule.h"

namespace heuristics {

// A nogood literal, as a code (atom id << 1 | 1 when positive), is contradicted when its atom
// has the other value, propagated.
inline bool contradicted(unsigned code, const unsigned* values) {
    const unsigned v = values[code >> 1];
    return (code & 1u) != 0 ? truth::isFalsePropagated(v) : truth::isTruePropagated(v);
}

// The choice of the first Berkmin stage: the newest learned constraint whose two watched
// literals are not contradicted, that has more than one literal and an undefined one, walking
// newest first and passing over at most limit + 1 constraints.
//
// The scanner remembers the constraints it passed over. A constraint is passed over
// for as long as the assignments that made it so stand: a contradicted watch never moves
// while it is contradicted, and "no undefined literal" or "one literal" only grow. So each
// passed-over constraint waits under the decision level that keeps it so (the lowest level of
// a contradicted watch, the highest level of its literals, or 0) and comes back when that
// level is undone; the walk skips the waiting ones through a two-level bitset over the list
// positions. New constraints are taken from the end of the list; a removal (seen through the
// list's version) rebuilds everything.
class LearnedConstraintScanner {
public:
    // Null when there is none; else `firstUndefined` receives the index of its first literal
    // with an undefined atom and `codes` the constraint's literal codes.
    VeskRule* top(const SearchView& search, unsigned limit, unsigned& firstUndefined, const unsigned*& codes) {
        sync(search.learnedConstraints(), search.learnedConstraintsVersion());
        const unsigned* values = search.values();
        const unsigned n = static_cast<unsigned>(nodes.size());
        if (n == 0) return nullptr;
        // When position i is examined, the n - 1 - i newer ones have been passed over.
        const unsigned lowest = limit >= n - 1 ? 0 : n - 1 - limit;
        unsigned position = n;
        for (;;) {
            const long found = findBefore(position);
            if (found < 0 || static_cast<unsigned>(found) < lowest) return nullptr;
            position = static_cast<unsigned>(found);
            VeskRule& rule = *nodes[position]->element;
            const unsigned size = static_cast<unsigned>(rule.literals.size());
            if (size <= 1) {
                wait(position, 0);
                continue;
            }
            const unsigned* c = rule.getCodes();
            const unsigned a = search.watchedCode(rule, 0), b = search.watchedCode(rule, 1);
            const bool brokenA = contradicted(a, values), brokenB = contradicted(b, values);
            if (brokenA || brokenB) {
                int level = brokenA ? search.level(a >> 1) : search.level(b >> 1);
                if (brokenA && brokenB && search.level(b >> 1) < level) level = search.level(b >> 1);
                wait(position, level);
                continue;
            }
            int level = 0;
            unsigned i = 0;
            for (; i < size; ++i) {
                const unsigned id = c[i] >> 1;
                if (truth::isUndefined(values[id])) break;
                if (search.level(id) > level) level = search.level(id);
            }
            if (i < size) {
                firstUndefined = i;
                codes = c;
                return &rule;
            }
            wait(position, level);
        }
    }

    // The levels from `level` on are about to be undone.
    void onUnroll(unsigned level) {
        while (waitingTop > level) {
            std::vector<unsigned>& bucket = waiting[--waitingTop];
            for (unsigned position : bucket) mark(position);
            bucket.clear();
        }
    }

private:
    void sync(const List<VeskRule*>& constraints, std::uint64_t version) {
        const unsigned size = constraints.size();
        const std::uint64_t added = size >= nodes.size() ? size - nodes.size() : ~std::uint64_t(0);
        // Every change bumps the version: only appends when it moved by the growth.
        if (!built || version - seenVersion != added) {
            rebuild(constraints);
        } else if (added != 0) {
            ListNode<VeskRule*>* node = constraints.last();
            for (std::uint64_t k = 1; k < added; ++k) node = node->previous;
            if (node->previous != (nodes.empty() ? nullptr : nodes.back())) {
                rebuild(constraints);
            } else {
                for (; node != nullptr; node = node->next) append(node);
            }
        }
        seenVersion = version;
    }

    void rebuild(const List<VeskRule*>& constraints) {
        nodes.clear();
        open.clear();
        summary.clear();
        for (unsigned l = 0; l < waitingTop; ++l) waiting[l].clear();
        waitingTop = 0;
        for (ListNode<VeskRule*>* node = constraints.first(); node != nullptr; node = node->next) append(node);
        built = true;
    }

    void append(ListNode<VeskRule*>* node) {
        const unsigned position = static_cast<unsigned>(nodes.size());
        nodes.push_back(node);
        if ((position >> 6) >= open.size()) open.push_back(0);
        if ((position >> 12) >= summary.size()) summary.push_back(0);
        mark(position);
    }

    void mark(unsigned position) {
        const unsigned w = position >> 6;
        open[w] |= std::uint64_t(1) << (position & 63u);
        summary[w >> 6] |= std::uint64_t(1) << (w & 63u);
    }

    void wait(unsigned position, int level) {
        // An assigned atom always has a level; without one the constraint is just examined again.
        if (level < 0) return;
        const unsigned w = position >> 6;
        open[w] &= ~(std::uint64_t(1) << (position & 63u));
        if (open[w] == 0) summary[w >> 6] &= ~(std::uint64_t(1) << (w & 63u));
        const unsigned l = static_cast<unsigned>(level);
        if (l >= waiting.size()) waiting.resize(l + 1);
        waiting[l].push_back(position);
        if (l >= waitingTop) waitingTop = l + 1;
    }

    static unsigned highestBit(std::uint64_t x) { return 63u - static_cast<unsigned>(__builtin_clzll(x)); }

    // The highest open position below `position`, or -1.
    long findBefore(unsigned position) const {
        if (position == 0) return -1;
        const unsigned i = position - 1;
        unsigned w = i >> 6;
        std::uint64_t bits = open[w] & (~std::uint64_t(0) >> (63u - (i & 63u)));
        if (bits != 0) return long(w) * 64 + highestBit(bits);
        if (w == 0) return -1;
        --w;
        unsigned s = w >> 6;
        std::uint64_t words = summary[s] & (~std::uint64_t(0) >> (63u - (w & 63u)));
        while (words == 0) {
            if (s == 0) return -1;
            words = summary[--s];
        }
        w = s * 64 + highestBit(words);
        return long(w) * 64 + highestBit(open[w]);
    }

    std::vector<ListNode<VeskRule*>*> nodes;  // list order
    std::vector<std::uint64_t> open;          // bit per position: to be examined
    std::vector<std::uint64_t> summary;       // bit per word of `open`: nonzero
    std::vector<std::vector<unsigned>> waiting;  // passed-over positions by level
    unsigned waitingTop = 0;                     // waiting[l] is empty from here on
    std::uint64_t seenVersion = 0;
    bool built = false;
};

}  // namespace heuristics
