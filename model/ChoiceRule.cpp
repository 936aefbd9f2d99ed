/*
 * Builds choice rules with empty head and body lists and prints them as text.
 */
#include "model/ChoiceRule.h"

#include <iostream>

#include "model/ProgramText.h"

ChoiceRule::ChoiceRule(unsigned id, unsigned headCount, unsigned bodyCount)
    : id(id), undefinedBodyCount(bodyCount), falsifyingAtom(0) {
    // undefinedBodyCount already equals bodyCount here, although body is still empty.
    heads.reserve(headCount);
    body.reserve(bodyCount);
}

ChoiceRule::~ChoiceRule() {}

void ChoiceRule::print(std::ostream& out) const {
    out << "{ ";
    for (std::size_t i = 0; i < heads.size(); ++i) {
        if (i > 0) out << " ; ";
        out << *heads[i];
    }
    out << "}";
    // An empty body writes no ":-", so heads a and b alone give "{ a ; b}.".
    for (std::size_t i = 0; i < body.size(); ++i) out << (i == 0 ? " :- " : ", ") << body[i];
    out << ".\n";
}

void ChoiceRule::print() {
    print(std::cout);
    std::cout.flush();
}
