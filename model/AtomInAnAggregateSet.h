#pragma once

#include <vector>

#include "model/Atom.h"

class Aggregate;

// An atom that may occur in aggregate sets (weak-constraint auxiliary atoms are too).
// One entry of aggregates/positions per occurrence, in the order the literals were added:
// aggregates[j]->literals[positions[j]] is a literal of this atom, positive when positive[j].
class AtomInAnAggregateSet : public AtomInAggregates {
public:
    explicit AtomInAnAggregateSet(unsigned id) : AtomInAggregates(id, AtomKind::InAggregateSets) {}

    std::vector<Aggregate*> aggregates;
    std::vector<unsigned> positions;
    std::vector<unsigned char> positive;  // 1 where the literal is positive: read without the set
};
