#include "model/VeskRule.h"

#include <iostream>

VeskRule::VeskRule(unsigned size, unsigned headSize, unsigned firstWatch, unsigned secondWatch)
    : headSize(headSize),
      firstWatch(firstWatch),
      secondWatch(secondWatch),
      firstWatchPosition(nullptr),
      secondWatchPosition(nullptr),
      supportStatus(0),
      supportAtom(0),
      secondSupportAtom(0) {
    literals.reserve(size);
}

VeskRule::~VeskRule() {}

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
