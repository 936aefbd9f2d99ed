/*
 * Caches the literals of a rule as integer codes and prints the rule as text. The codes sit in a
 * union of four inline slots and a heap pointer, and heapCapacity tells which of the two is in
 * use. Any change of storage must therefore update heapCapacity with it.
 */
#include "model/VeskRule.h"

#include <iostream>

#include "model/ProgramText.h"

VeskRule::VeskRule(unsigned size, unsigned headSize, unsigned firstWatch, unsigned secondWatch)
    : headSize(headSize),
      supportStatus(SUPPORT_OPEN),
      firstWatch(firstWatch),
      secondWatch(secondWatch),
      blockRef(NOT_WATCHED),
      supportAtom(0),
      secondSupportAtom(0),
      codeCount(0xFFFFFFFFu) {
    literals.reserve(size);
}

void VeskRule::buildCodes() const {
    const unsigned n = static_cast<unsigned>(literals.size());
    if (n <= INLINE_CODES && heapCapacity != 0) {
        delete[] codes.heap;
        heapCapacity = 0;
    } else if (n > heapCapacity && n > INLINE_CODES) {
        // Allocated before the old array is freed, so a failing new leaves the old pointer and
        // heapCapacity intact for the destructor.
        unsigned* grown = new unsigned[n];
        if (heapCapacity != 0) delete[] codes.heap;
        codes.heap = grown;
        heapCapacity = n;
    }
    unsigned* out = heapCapacity == 0 ? codes.inline_ : codes.heap;
    // Atom 5 gives 11 when positive and 10 when negated.
    for (unsigned i = 0; i < n; ++i)
        out[i] = (literals[i].getAtom()->id << 1) | (literals[i].isPositive() ? 1u : 0u);
    codeCount = n;
}

VeskRule::~VeskRule() {
    if (heapCapacity != 0) delete[] codes.heap;
}

void VeskRule::releaseCodes() {
    if (heapCapacity != 0) delete[] codes.heap;
    heapCapacity = 0;
    codeCount = 0xFFFFFFFFu;
}

void VeskRule::print(std::ostream& out) const {
    unsigned n = static_cast<unsigned>(literals.size());
    unsigned h = headSize < n ? headSize : n;
    for (unsigned i = 0; i < h; ++i) {
        if (i > 0) out << " | ";
        out << *literals[i].getAtom();
    }
    for (unsigned i = h; i < n; ++i) {
        out << (i == h ? " :- " : ", ") << literals[i];
    }
    out << ".\n";
}

void VeskRule::print() {
    print(std::cout);
    std::cout.flush();
}
