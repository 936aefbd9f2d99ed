#pragma once

#include "model/Atom.h"

class Aggregate;

// The atom that stands for an aggregate with a lower bound.
class AggregateAtomGreater : public Atom {
public:
    AggregateAtomGreater(unsigned id, std::string name)
        : Atom(id, std::move(name)), aggregate(nullptr), negativeAggregateOccurrences(0),
          positiveAggregateOccurrences(0) {}

    unsigned getNegativeOccurrencesAggregates() const override { return negativeAggregateOccurrences; }
    unsigned getPositiveOccurrencesAggregates() const override { return positiveAggregateOccurrences; }
    // &ModelGenerator::aggregatesPropagationGreater (defined by the engine).
    PropagationFunction getPropagationFunction() override;
    bool isAggregate() const override { return true; }

    virtual const Aggregate* getAggregate() const { return aggregate; }
    virtual Aggregate* getAggregate() { return aggregate; }
    virtual void incrementNegativeOccurrencesForAggregates(unsigned k) { negativeAggregateOccurrences += k; }
    virtual void incrementPositiveOccurrencesForAggregates(unsigned k) { positiveAggregateOccurrences += k; }
    virtual void setAggregate(Aggregate* a) { aggregate = a; }

    Aggregate* aggregate;  // not owned
    unsigned negativeAggregateOccurrences;
    unsigned positiveAggregateOccurrences;
};
