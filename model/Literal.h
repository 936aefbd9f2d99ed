#pragma once

#include <cstdint>
#include <functional>

#include "model/Atom.h"

// An atom with a sign in one word: the Atom* with bit 0 set for the positive literal a and
// clear for the negative literal "not a". Build one with Literal(atom, positive) or
// Literal::positive(atom) / Literal::negative(atom); getAtom() clears the bit.
// Comparing and hashing a literal compares and hashes the word.
//
// Value tests (on the current interpretation):
//   isTrue()            holds or will hold   (positive: atom value 2/3, negative: 4/5)
//   isFalse()           broken or will be broken
//   isTruePropagated()  holds, propagated    (positive: 2, negative: 4)
//   isFalsePropagated() broken, propagated   (positive: 4, negative: 2)
//   isUndefined()       the atom's undefined bit is set
class Literal {
public:
    Literal() : word(0) {}
    Literal(Atom* atom, bool isPositiveLiteral)
        : word(reinterpret_cast<std::uintptr_t>(atom) | (isPositiveLiteral ? 1u : 0u)) {}

    static Literal positive(Atom* atom) { return Literal(atom, true); }
    static Literal negative(Atom* atom) { return Literal(atom, false); }

    Atom* getAtom() const { return reinterpret_cast<Atom*>(word & ~std::uintptr_t(1)); }
    unsigned getAtomId() const { return getAtom()->id; }
    bool isPositive() const { return (word & 1u) != 0; }
    bool isNegative() const { return (word & 1u) == 0; }
    Literal getOpposite() const {
        Literal l;
        l.word = word ^ 1u;
        return l;
    }

    bool isTrue() const {
        unsigned v = getAtom()->getValue();
        return isPositive() ? truth::isTrue(v) : truth::isFalse(v);
    }
    bool isFalse() const {
        unsigned v = getAtom()->getValue();
        return isPositive() ? truth::isFalse(v) : truth::isTrue(v);
    }
    bool isTruePropagated() const {
        unsigned v = getAtom()->getValue();
        return isPositive() ? truth::isTruePropagated(v) : truth::isFalsePropagated(v);
    }
    bool isFalsePropagated() const {
        unsigned v = getAtom()->getValue();
        return isPositive() ? truth::isFalsePropagated(v) : truth::isTruePropagated(v);
    }
    bool isUndefined() const { return getAtom()->isUndefined(); }

    // The literal as a code: atom id << 1, | 1 for a positive literal (the index of its watch
    // lists in the engine).
    unsigned code() const { return (getAtom()->id << 1) | (isPositive() ? 1u : 0u); }

    bool operator==(const Literal& other) const { return word == other.word; }
    bool operator!=(const Literal& other) const { return word != other.word; }
    bool operator<(const Literal& other) const { return word < other.word; }

    std::uintptr_t word;
};

namespace std {
template <>
struct hash<Literal> {
    size_t operator()(const Literal& l) const { return hash<uintptr_t>()(l.word); }
};
}  // namespace std
