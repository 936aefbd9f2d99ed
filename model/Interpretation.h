#pragma once

// Truth values, one unsigned per atom: bit 0 undefined, bit 1 true, bit 2 false.
//   1 undefined, 3 true waiting for propagation, 5 false waiting, 2 true, 4 false.
// An atom waiting for propagation (3, 5) still counts as undefined.
namespace truth {
constexpr unsigned UNDEFINED = 1;
constexpr unsigned TRUE_QUEUED = 3;
constexpr unsigned FALSE_QUEUED = 5;
constexpr unsigned TRUE_VALUE = 2;   // also "make true" in assignments
constexpr unsigned FALSE_VALUE = 4;  // also "make false"

inline bool isUndefined(unsigned v) { return (v & 1u) != 0; }
inline bool isTrue(unsigned v) { return (v & 2u) != 0; }
inline bool isFalse(unsigned v) { return (v & 4u) != 0; }
inline bool isTruePropagated(unsigned v) { return (v & 7u) == 2u; }
inline bool isFalsePropagated(unsigned v) { return (v & 7u) == 4u; }
}  // namespace truth

class Interpretation {
public:
    unsigned* values;         // value of every atom id; entry 0 is never read
    unsigned size;            // number of entries, placeholder atom included
    unsigned firstUndefined;  // every id below it is assigned
    unsigned lastUndefined;   // every id above it is assigned

    Interpretation() : values(nullptr), size(0), firstUndefined(1), lastUndefined(0) {}
    ~Interpretation() { delete[] values; }
    Interpretation(const Interpretation&) = delete;
    Interpretation& operator=(const Interpretation&) = delete;

    // Allocates `count` entries, all undefined; window [1, count - 1].
    void init(unsigned count);

    // Total when the window is closed and its last position is assigned.
    bool isTotal() const {
        return firstUndefined >= lastUndefined &&
               (firstUndefined >= size || !truth::isUndefined(values[firstUndefined]));
    }
};

// The interpretation that Atom's value queries (isTrue() etc.) read.
// The engine owns the Interpretation and points this at it in init():
// ModelGenerator::currentInterpretation is a reference to this pointer
// (declared `static Interpretation*& currentInterpretation;` in the engine and bound to
// ::currentInterpretation), so both names always denote the same pointer.
// Defined (null) in model/Interpretation.cpp.
extern Interpretation* currentInterpretation;
