#pragma once

#include "model/Atom.h"

class Aggregate;

// The atom that stands for an aggregate with a lower bound.
class AggregateAtomGreater : public Atom {
public:
    AggregateAtomGreater(unsigned id, std::string name, AtomKind kind = AtomKind::AggregateGreater)
        : Atom(id, std::move(name), kind), aggregate(nullptr), negativeAggregateOccurrences(0),
          positiveAggregateOccurrences(0) {}

    unsigned getNegativeOccurrencesAggregates() const override { return negativeAggregateOccurrences; }
    unsigned getPositiveOccurrencesAggregates() const override { return positiveAggregateOccurrences; }

    virtual const Aggregate* getAggregate() const { return aggregate; }
    virtual Aggregate* getAggregate() { return aggregate; }
    virtual void incrementNegativeOccurrencesForAggregates(unsigned k) { negativeAggregateOccurrences += k; }
    virtual void incrementPositiveOccurrencesForAggregates(unsigned k) { positiveAggregateOccurrences += k; }
    virtual void setAggregate(Aggregate* a) { aggregate = a; }

    Aggregate* aggregate;  // not owned
    unsigned negativeAggregateOccurrences;
    unsigned positiveAggregateOccurrences;
};
