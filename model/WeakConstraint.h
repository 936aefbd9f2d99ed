#pragma once

#include <cstdint>

#include "model/VeskRule.h"

// A weak constraint, stored as the rule "aux :- body": its only head atom is the auxiliary
// atom, true exactly when the body holds. Watches 0 and size - 1 (both 0 without body).
//
// linearWeight is the weight in the weak-constraint sum aggregate: |weight| times the
// multiplier of the level, 64-bit. For a negative weight w the aggregate holds the literal
// "not aux" with weight |w| * multiplier, and w is added to the level's constant offset
// (Program::weakConstraintCostOffset), since w * [aux] = w + |w| * [not aux].
class WeakConstraint : public VeskRule {
public:
    WeakConstraint(unsigned size, int weight, int level)
        : VeskRule(size, 1, 0, size > 0 ? size - 1 : 0), weight(weight), level(level), linearWeight(0) {}

    int weight;
    int level;
    std::int64_t linearWeight;

    bool hasNegativeWeight() const { return weight < 0; }
    Atom* getAuxAtom() const { return literals[0].getAtom(); }
};
