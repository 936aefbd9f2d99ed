#pragma once

#include <climits>
#include <vector>

namespace heuristics {

// The Berkmin conflict counts per atom: how often the atom took part in conflicts, per side,
// divided by 4 every 100 conflicts; and, never divided, the side it took part on most.
struct ConflictCounts {
    explicit ConflictCounts(unsigned numberOfAtoms)
        : positive(numberOfAtoms, 0), negative(numberOfAtoms, 0), total(numberOfAtoms, 0),
          positiveLiteral(numberOfAtoms, 0), negativeLiteral(numberOfAtoms, 0) {}

    // Counts the atom on the side of its value; false for an atom outside the counts.
    bool count(unsigned atomId, bool isTrue) {
        if (atomId >= total.size()) return false;
        ++total[atomId];
        if (isTrue) {
            ++positive[atomId];
            if (positiveLiteral[atomId] != UINT_MAX) ++positiveLiteral[atomId];
        } else {
            ++negative[atomId];
            if (negativeLiteral[atomId] != UINT_MAX) ++negativeLiteral[atomId];
        }
        return true;
    }

    void decay() {
        unsigned* p = positive.data();
        unsigned* n = negative.data();
        unsigned* t = total.data();
        for (unsigned i = 1, size = static_cast<unsigned>(total.size()); i < size; ++i) {
            p[i] >>= 2;
            n[i] >>= 2;
            t[i] = p[i] + n[i];
        }
    }

    // 2 when the atom was counted more often true than false, else 4.
    unsigned polarity(unsigned i) const { return negativeLiteral[i] < positiveLiteral[i] ? 2u : 4u; }

    std::vector<unsigned> positive;
    std::vector<unsigned> negative;
    std::vector<unsigned> total;  // positive + negative, kept in step
    std::vector<unsigned> positiveLiteral;
    std::vector<unsigned> negativeLiteral;
};

}  // namespace heuristics
