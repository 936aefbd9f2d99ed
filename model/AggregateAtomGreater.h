#pragma once

#include "model/Atom.h"

class Aggregate;

// The atom that stands for an aggregate with a lower bound.
class AggregateAtomGreater : public Atom {
public:
    explicit AggregateAtomGreater(unsigned id, AtomKind kind = AtomKind::AggregateGreater)
        : Atom(id, kind), aggregate(nullptr), negativeAggregateOccurrences(0),
          positiveAggregateOccurrences(0) {}

    const Aggregate* getAggregate() const { return aggregate; }
    Aggregate* getAggregate() { return aggregate; }
    void incrementNegativeOccurrencesForAggregates(unsigned k) { negativeAggregateOccurrences += k; }
    void incrementPositiveOccurrencesForAggregates(unsigned k) { positiveAggregateOccurrences += k; }
    void setAggregate(Aggregate* a) { aggregate = a; }

    Aggregate* aggregate;  // not owned
    unsigned negativeAggregateOccurrences;
    unsigned positiveAggregateOccurrences;
};
