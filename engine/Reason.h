#pragma once

#include <cstdint>
#include <vector>

class VeskRule;

// What makes an atom take its value.
enum class ReasonKind : unsigned {
    None = 0,       // no reason recorded
    Rule = 1,       // a rule or constraint (VeskRule*) became unit
    AtomList = 2,   // the atoms of a list (std::vector<unsigned>* of atom ids)
    NoSupport = 3,  // no rule can support the atom any more: its head rules say why
    Atom = 4,       // an input constraint of two literals: its other atom (the id above the kind bits)
    Decision = 5,   // a decision or a level-0 fact: nothing before it
};

// A reason in one word: the pointer (at least 8-aligned), or an atom id, with the kind in the
// low three bits.
class Reason {
public:
    Reason() : word(0) {}
    explicit Reason(ReasonKind kind) : word(static_cast<std::uint64_t>(kind)) {}
    explicit Reason(VeskRule* rule) : word(reinterpret_cast<std::uintptr_t>(rule) | 1u) {}
    explicit Reason(std::vector<unsigned>* list) : word(reinterpret_cast<std::uintptr_t>(list) | 2u) {}
    static Reason ofAtom(unsigned id) {
        Reason reason;
        reason.word = (static_cast<std::uint64_t>(id) << 3) | static_cast<std::uint64_t>(ReasonKind::Atom);
        return reason;
    }

    ReasonKind kind() const { return static_cast<ReasonKind>(word & 7u); }
    bool isNone() const { return word == 0; }
    // The pointer of a Rule or AtomList reason (null for the other kinds).
    const void* pointer() const { return reinterpret_cast<const void*>(word & ~std::uint64_t(7)); }
    VeskRule* rule() const { return reinterpret_cast<VeskRule*>(word & ~std::uint64_t(7)); }
    std::vector<unsigned>* list() const { return reinterpret_cast<std::vector<unsigned>*>(word & ~std::uint64_t(7)); }
    // The antecedent of an Atom reason.
    unsigned atom() const { return static_cast<unsigned>(word >> 3); }

    bool operator==(const Reason& other) const { return word == other.word; }
    bool operator!=(const Reason& other) const { return word != other.word; }

    std::uint64_t word;
};
static_assert(alignof(std::vector<unsigned>) >= 8, "reason pointers leave three low bits free");
