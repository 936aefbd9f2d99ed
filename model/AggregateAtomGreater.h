#pragma once

#include "model/Atom.h"

class Aggregate;

// The atom that stands for an aggregate with a lower bound.
class AggregateAtomGreater : public AtomInAggregates {
public:
    explicit AggregateAtomGreater(unsigned id, AtomKind kind = AtomKind::AggregateGreater)
        : AtomInAggregates(id, kind), aggregate(nullptr) {}

    const Aggregate* getAggregate() const { return aggregate; }
    Aggregate* getAggregate() { return aggregate; }
    void setAggregate(Aggregate* a) { aggregate = a; }

    Aggregate* aggregate;  // not owned
};
