#include <cstdlib>
#include <iostream>

#include "driver/ExitCodes.h"
#include "engine/ModelGenerator.h"
#include "model/AggregateAtomDoubleGuards.h"

// The atoms' propagation functions point into the engine, so they are defined here.
PropagationFunction Atom::getPropagationFunction() { return &ModelGenerator::aggregatesPropagationNothing; }
PropagationFunction AtomInAnAggregateSet::getPropagationFunction() { return &ModelGenerator::aggregatesPropagationAtom; }
PropagationFunction AggregateAtomGreater::getPropagationFunction() {
    return &ModelGenerator::aggregatesPropagationGreater;
}
PropagationFunction AggregateAtomDoubleGuards::getPropagationFunction() {
    return &ModelGenerator::aggregatesPropagationDoubleGuards;
}

// The window of undefined positions shrinks past assigned literals: from the front, up to
// the last position at most, or from the back, down to the first.
static inline void narrowFirstUndefined(Aggregate& aggregate, const unsigned* values, Stack<unsigned int>& stack) {
    stack.push(&aggregate.firstUndefinedPosition);
    unsigned f = aggregate.firstUndefinedPosition;
    while (!truth::isUndefined(values[aggregate.literals[f].getAtom()->id]) && f != aggregate.lastUndefinedPosition)
        ++f;
    aggregate.firstUndefinedPosition = f;
}

static inline void narrowLastUndefined(Aggregate& aggregate, const unsigned* values, Stack<unsigned int>& stack) {
    stack.push(&aggregate.lastUndefinedPosition);
    unsigned l = aggregate.lastUndefinedPosition;
    while (!truth::isUndefined(values[aggregate.literals[l].getAtom()->id]) && l != aggregate.firstUndefinedPosition)
        --l;
    aggregate.lastUndefinedPosition = l;
}

void ModelGenerator::aggregatesPropagationAtom(Atom& atom) {
    AtomInAnAggregateSet& setAtom = static_cast<AtomInAnAggregateSet&>(atom);
    bool atomTrue = interpretation.values[atom.id] == truth::TRUE_VALUE;
    // The vectors do not change during propagation; index them directly.
    const std::size_t n = setAtom.aggregates.size();
    for (std::size_t j = 0; j < n; ++j) {
        Aggregate& aggregate = *setAtom.aggregates[j];
        unsigned position = setAtom.positions[j];
        bool positive = aggregate.literals[position].isPositive();
        if (atomTrue == positive) literalInTheAggregateSetIsTrue(atom, aggregate, position);
        else literalInTheAggregateSetIsFalse(atom, aggregate, position);
    }
}

void ModelGenerator::literalInTheAggregateSetIsTrue(Atom& atom, Aggregate& aggregate, unsigned position) {
    Atom& g = *program.atoms[aggregate.aggregateAtomId];
    backtrackingStack.push(&aggregate.trueSum);
    aggregate.trueSum += aggregate.weights[position];

    unsigned gValue = interpretation.values[g.id];
    if (aggregate.lowerBound <= aggregate.trueSum && !truth::isTrue(gValue)) {
        std::vector<unsigned>* list = newReasonList();
        computeTrueAtomAsReasonsForAggregate(list, aggregate);
        setReason(g, list, 2);
        pushAtomInStack(g, truth::TRUE_VALUE);
        reasonPool.push_back(list);
    }

    // Narrow the window of undefined positions.
    const unsigned* values = interpretation.values;
    if (aggregate.literals[aggregate.firstUndefinedPosition].getAtom() == &atom) {
        narrowFirstUndefined(aggregate, values, backtrackingStack);
    } else if (aggregate.literals[aggregate.lastUndefinedPosition].getAtom() == &atom) {
        narrowLastUndefined(aggregate, values, backtrackingStack);
    }

    if (interpretation.values[g.id] == truth::FALSE_VALUE && aggregate.lowerBound <= aggregate.possibleSum)
        aggregateIsFalse(aggregate);
}

void ModelGenerator::literalInTheAggregateSetIsFalse(Atom& atom, Aggregate& aggregate, unsigned position) {
    Atom& g = *program.atoms[aggregate.aggregateAtomId];
    backtrackingStack.push(&aggregate.possibleSum);
    aggregate.possibleSum -= aggregate.weights[position];

    unsigned gValue = interpretation.values[g.id];
    if (aggregate.possibleSum < aggregate.lowerBound && !truth::isFalse(gValue)) {
        std::vector<unsigned>* list = newReasonList();
        computeFalseAtomAsReasonsForAggregate(list, aggregate);
        setReason(g, list, 2);
        pushAtomInStack(g, truth::FALSE_VALUE);
        reasonPool.push_back(list);
    }

    const unsigned* values = interpretation.values;
    if (aggregate.literals[aggregate.firstUndefinedPosition].getAtom() == &atom) {
        narrowFirstUndefined(aggregate, values, backtrackingStack);
    } else {
        const Literal& last = aggregate.literals[aggregate.lastUndefinedPosition];
        if (last.isPositive() && last.getAtom() == &atom) {
            narrowLastUndefined(aggregate, values, backtrackingStack);
        }
    }

    if (interpretation.values[g.id] == truth::TRUE_VALUE && aggregate.trueSum < aggregate.lowerBound)
        aggregateIsTrue(aggregate);
}

void ModelGenerator::aggregatesPropagationGreater(Atom& atom) {
    Aggregate& aggregate = *static_cast<AggregateAtomGreater&>(atom).getAggregate();
    unsigned value = interpretation.values[atom.id];
    if (value == truth::TRUE_VALUE) {
        if (aggregate.trueSum < aggregate.lowerBound) aggregateIsTrue(aggregate);
    } else if (truth::isFalse(value)) {
        if (aggregate.lowerBound <= aggregate.possibleSum) aggregateIsFalse(aggregate);
    }
}

void ModelGenerator::aggregatesPropagationDoubleGuards(Atom&) {
    std::cerr << "Aggregates with double guards are not supported." << std::endl;
    std::exit(vesk::EXIT_FATAL);
}

// Reason list of a forced set literal: the aggregate atom, then every assigned set atom.
static void fillForcingReason(std::vector<unsigned>* list, const Aggregate& aggregate, const unsigned* values) {
    list->push_back(aggregate.aggregateAtomId);
    for (const Literal& literal : aggregate.literals) {
        unsigned id = literal.getAtom()->id;
        unsigned v = values[id];
        if (v == truth::TRUE_VALUE || v == truth::FALSE_VALUE) list->push_back(id);
    }
}

// Reason list of a cost literal forced false by the bound of the weak-constraint aggregate:
// the aggregate atom, then the atoms of the literals that hold, in position order. Only
// those make up the running cost; naming the false ones as well would make every learned
// constraint about the bound repeat the whole assignment of the cost atoms, and the search
// would have to refute each such assignment on its own.
static void fillCostReason(std::vector<unsigned>* list, const Aggregate& aggregate, const unsigned* values) {
    list->push_back(aggregate.aggregateAtomId);
    for (const Literal& literal : aggregate.literals) {
        unsigned id = literal.getAtom()->id;
        if (values[id] == (literal.isPositive() ? truth::TRUE_VALUE : truth::FALSE_VALUE)) list->push_back(id);
    }
}

// Forces the literals of the window, from the last undefined position down, while the
// aggregate would change its value without them: made true (MakeTrue) or false.
template <bool MakeTrue>
void ModelGenerator::forceAggregateLiterals(Aggregate& aggregate) {
    if (aggregate.literals.empty()) return;
    const unsigned* values = interpretation.values;
    std::vector<unsigned>* list = nullptr;
    unsigned i = aggregate.lastUndefinedPosition;
    // possibleSum - weights[i] < lowerBound, written without unsigned wrap-around: a weight
    // larger than possibleSum (a false literal left inside the window) must not end the scan.
    while (MakeTrue ? aggregate.possibleSum < aggregate.lowerBound + aggregate.weights[i]
                    : aggregate.lowerBound <= aggregate.weights[i] + aggregate.trueSum) {
        const Literal& literal = aggregate.literals[i];
        Atom& x = *literal.getAtom();
        unsigned v = values[x.id];
        // The value the literal's atom is forced to, and the queued value it is opposed by.
        const bool atomTrue = literal.isPositive() == MakeTrue;
        bool needsForcing = v == truth::UNDEFINED || v == (atomTrue ? truth::FALSE_QUEUED : truth::TRUE_QUEUED);
        if (needsForcing) {
            if (list == nullptr) {
                list = newReasonList();
                if (!MakeTrue && &aggregate == program.weakConstraintAggregate)
                    fillCostReason(list, aggregate, values);
                else
                    fillForcingReason(list, aggregate, values);
            }
            setReason(x, list, 2);
            pushAtomInStack(x, atomTrue ? truth::TRUE_VALUE : truth::FALSE_VALUE);
        }
        if (i == aggregate.firstUndefinedPosition) break;
        --i;
    }
    if (list != nullptr) reasonPool.push_back(list);
}

void ModelGenerator::aggregateIsTrue(Aggregate& aggregate) { forceAggregateLiterals<true>(aggregate); }

void ModelGenerator::aggregateIsFalse(Aggregate& aggregate) { forceAggregateLiterals<false>(aggregate); }

void ModelGenerator::computeTrueAtomAsReasonsForAggregate(std::vector<unsigned>* list, Aggregate& aggregate) {
    for (unsigned i = aggregate.size(); i-- > 0;) {
        const Literal& literal = aggregate.literals[i];
        if (literal.isTruePropagated()) list->push_back(literal.getAtom()->id);
    }
}

void ModelGenerator::computeFalseAtomAsReasonsForAggregate(std::vector<unsigned>* list, Aggregate& aggregate) {
    for (unsigned i = aggregate.size(); i-- > 0;) {
        const Literal& literal = aggregate.literals[i];
        if (literal.isFalsePropagated()) list->push_back(literal.getAtom()->id);
    }
}
