#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "model/ExitStatus.h"
#include "engine/ModelGenerator.h"
#include "model/AggregateAtomDoubleGuards.h"

// The window of undefined positions shrinks past assigned literals: from the front, up to
// the last position at most, or from the back, down to the first. The atom ids of the set lie
// in one array: the walk touches no atom object, and its address comes with the occurrence
// (the set's vectors lie on the aggregate's second cache line).
static inline void narrowFirstUndefined(Aggregate& aggregate, const unsigned* ids, const unsigned* values,
                                        Stack<unsigned int>& stack) {
    stack.push(&aggregate.firstUndefinedPosition);
    unsigned f = aggregate.firstUndefinedPosition;
    while (!truth::isUndefined(values[ids[f]]) && f != aggregate.lastUndefinedPosition) ++f;
    aggregate.firstUndefinedPosition = f;
}

static inline void narrowLastUndefined(Aggregate& aggregate, const unsigned* ids, const unsigned* values,
                                       Stack<unsigned int>& stack) {
    stack.push(&aggregate.lastUndefinedPosition);
    unsigned l = aggregate.lastUndefinedPosition;
    while (!truth::isUndefined(values[ids[l]]) && l != aggregate.firstUndefinedPosition) --l;
    aggregate.lastUndefinedPosition = l;
}

// The weight of a literal; a count's is read from the aggregate itself (no miss on the weights).
static inline std::uint64_t weightAt(const Aggregate& aggregate, unsigned position) {
    return aggregate.uniformWeight != 0 ? aggregate.uniformWeight : aggregate.weights[position];
}

// Whether a literal of weight w must be made true (MakeTrue: the aggregate needs it to reach
// the bound) or false (it would reach the bound): possibleSum - w < lowerBound, or
// trueSum + w >= lowerBound, written without unsigned wrap-around (a weight larger than
// possibleSum, a false literal left inside the window, must not end a scan).
template <bool MakeTrue>
static inline bool forces(const Aggregate& aggregate, std::uint64_t w) {
    return MakeTrue ? aggregate.possibleSum < aggregate.lowerBound + w : aggregate.lowerBound <= w + aggregate.trueSum;
}

// Whether forceAggregateLiterals<MakeTrue> would force the last undefined position: its first
// test, made before the call, which most changes of a sum fail. The set is not empty: one of
// its literals has just changed.
template <bool MakeTrue>
static inline bool mayForce(const Aggregate& aggregate) {
    return forces<MakeTrue>(aggregate, weightAt(aggregate, aggregate.lastUndefinedPosition));
}

// The sums cross a bound rarely: the atom's derivation stays out of the walk over the
// occurrences, which the compiler then keeps in one loop.
template <bool Holding>
__attribute__((noinline)) void ModelGenerator::deriveAggregateAtom(Aggregate& aggregate) {
    const unsigned g = aggregate.aggregateAtomId;
    std::vector<unsigned>* list = newReasonList();
    if (Holding) computeTrueAtomAsReasonsForAggregate(list, aggregate);
    else computeFalseAtomAsReasonsForAggregate(list, aggregate);
    setReason(g, Reason(list));
    pushAtomInStack(g, Holding ? truth::TRUE_VALUE : truth::FALSE_VALUE);
    reasonPool.push_back(list);
}

inline void ModelGenerator::literalInTheAggregateSetIsTrue(const AggregateOccurrence& occurrence) {
    Aggregate& aggregate = *occurrence.aggregate;
    const unsigned position = occurrence.position;
    const unsigned g = aggregate.aggregateAtomId;
    backtrackingStack.push(&aggregate.trueSum);
    aggregate.trueSum += weightAt(aggregate, position);

    const unsigned* values = interpretation.values;
    if (aggregate.lowerBound <= aggregate.trueSum && !truth::isTrue(values[g])) deriveAggregateAtom<true>(aggregate);

    // Narrow the window of undefined positions.
    if (position == aggregate.firstUndefinedPosition) {
        narrowFirstUndefined(aggregate, occurrence.ids, values, backtrackingStack);
    } else if (position == aggregate.lastUndefinedPosition) {
        narrowLastUndefined(aggregate, occurrence.ids, values, backtrackingStack);
    }

    if (values[g] == truth::FALSE_VALUE && aggregate.lowerBound <= aggregate.possibleSum && mayForce<false>(aggregate))
        aggregateIsFalse(aggregate);
}

inline void ModelGenerator::literalInTheAggregateSetIsFalse(const AggregateOccurrence& occurrence) {
    Aggregate& aggregate = *occurrence.aggregate;
    const unsigned position = occurrence.position;
    const bool positive = occurrence.positive != 0;
    const unsigned g = aggregate.aggregateAtomId;
    backtrackingStack.push(&aggregate.possibleSum);
    aggregate.possibleSum -= weightAt(aggregate, position);

    const unsigned* values = interpretation.values;
    if (aggregate.possibleSum < aggregate.lowerBound && !truth::isFalse(values[g])) deriveAggregateAtom<false>(aggregate);

    if (position == aggregate.firstUndefinedPosition) {
        narrowFirstUndefined(aggregate, occurrence.ids, values, backtrackingStack);
    } else if (positive && position == aggregate.lastUndefinedPosition) {
        narrowLastUndefined(aggregate, occurrence.ids, values, backtrackingStack);
    }

    if (values[g] == truth::TRUE_VALUE && aggregate.trueSum < aggregate.lowerBound && mayForce<true>(aggregate))
        aggregateIsTrue(aggregate);
}

// Each occurrence costs a constant: the sums move by the literal's weight (recorded for the
// undo), the aggregate atom is derived only when a bound is crossed, and literals are forced
// only when the aggregate atom's value needs them. The occurrence's sign and position come
// from the engine's occurrence array: nothing of the set is read unless the window moves or a
// bound is reached.
void ModelGenerator::aggregatesPropagationAtom(unsigned id) {
    const bool atomTrue = interpretation.values[id] == truth::TRUE_VALUE;
    // The array does not change during propagation; index it directly.
    const AggregateOccurrence* occurrence = aggregateOccurrences.data() + aggregateOccurrenceStarts[id];
    const AggregateOccurrence* const end = aggregateOccurrences.data() + aggregateOccurrenceStarts[id + 1];
    // Each aggregate is another object: its lines are asked for at once, not one miss after
    // the other.
    for (const AggregateOccurrence* ahead = occurrence; ahead != end; ++ahead) __builtin_prefetch(ahead->aggregate);
    for (; occurrence != end; ++occurrence) {
        if (atomTrue == (occurrence->positive != 0)) literalInTheAggregateSetIsTrue(*occurrence);
        else literalInTheAggregateSetIsFalse(*occurrence);
    }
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

// Every reason of this file names the literals of one side of the aggregate: the true ones
// (they make up the sum) or the false ones (they keep the bound out of reach), never the
// other side, which takes no part. Naming every assigned literal would make each constraint
// learned through the aggregate repeat its whole assignment, and the search would have to
// refute each such assignment on its own. Of the side that counts, only as many literals are
// named as the inference needs, heaviest first: the reasons stay short and the learned
// constraints with them.

namespace {

// The weight of every literal of the set (the possibleSum of an empty assignment); a
// count's without a walk over its weights.
std::uint64_t totalWeight(const Aggregate& aggregate) {
    if (aggregate.uniformWeight != 0) return aggregate.uniformWeight * aggregate.size();
    std::uint64_t total = 0;
    for (std::uint64_t w : aggregate.weights) total += w;
    return total;
}

// Appends the atoms of literals that hold (Holding) or are broken, propagated, from the
// heaviest down, until their weights add up to `need`. Atoms still waiting in the queue are
// not counted in the sums and are not named.
template <bool Holding>
void appendReachingLiterals(std::vector<unsigned>* list, const Aggregate& aggregate, const unsigned* values,
                            std::uint64_t need) {
    std::uint64_t reached = 0;
    for (unsigned i = aggregate.size(); need > reached && i-- > 0;) {
        const unsigned id = aggregate.atomIds[i];
        const bool atomTrue = aggregate.literals[i].isPositive() == Holding;
        if (values[id] == (atomTrue ? truth::TRUE_VALUE : truth::FALSE_VALUE)) {
            list->push_back(id);
            reached += aggregate.weights[i];
        }
    }
}

// The weight the false literals must exceed so that, with `lifted` more weight out of reach
// as well, the bound cannot be reached: total - lifted - w(false) < lowerBound.
std::uint64_t falseWeightNeeded(const Aggregate& aggregate, std::uint64_t lifted) {
    std::uint64_t total = totalWeight(aggregate);
    if (total < lifted || total - lifted < aggregate.lowerBound) return 0;
    return total - lifted - aggregate.lowerBound + 1;
}

}  // namespace

// Forces the literals of the window, from the last undefined position down, while the
// aggregate would change its value without them: made true (MakeTrue) or false.
//
// All literals forced by one call share one reason list: the aggregate atom, and the side
// that forces them, as much of it as the lightest forced literal needs (with the aggregate
// atom true, the false literals that keep the sum without it below the bound; with it false,
// the true literals that it would lift to the bound). The list is filled after the scan; no
// reason is read before propagation ends.
template <bool MakeTrue>
void ModelGenerator::forceAggregateLiterals(Aggregate& aggregate) {
    if (aggregate.literals.empty()) return;
    const unsigned* values = interpretation.values;
    const unsigned* ids = aggregate.atomIds.data();
    std::vector<unsigned>* list = nullptr;
    std::uint64_t lightest = 0;
    unsigned i = aggregate.lastUndefinedPosition;
    while (forces<MakeTrue>(aggregate, aggregate.weights[i])) {
        const unsigned x = ids[i];
        unsigned v = values[x];
        // The value the literal's atom is forced to, and the queued value it is opposed by.
        const bool atomTrue = aggregate.literals[i].isPositive() == MakeTrue;
        bool needsForcing = v == truth::UNDEFINED || v == (atomTrue ? truth::FALSE_QUEUED : truth::TRUE_QUEUED);
        if (needsForcing) {
            if (list == nullptr) list = newReasonList();
            lightest = aggregate.weights[i];
            setReason(x, Reason(list));
            pushAtomInStack(x, atomTrue ? truth::TRUE_VALUE : truth::FALSE_VALUE);
        }
        if (i == aggregate.firstUndefinedPosition) break;
        --i;
    }
    if (list == nullptr) return;
    list->push_back(aggregate.aggregateAtomId);
    if (MakeTrue) {
        appendReachingLiterals<false>(list, aggregate, values, falseWeightNeeded(aggregate, lightest));
    } else {
        const std::uint64_t bound = aggregate.lowerBound;
        appendReachingLiterals<true>(list, aggregate, values, lightest >= bound ? 0 : bound - lightest);
    }
    // The set's literals in position order, as conflict analysis meets them.
    std::reverse(list->begin() + 1, list->end());
    reasonPool.push_back(list);
}

void ModelGenerator::aggregateIsTrue(Aggregate& aggregate) { forceAggregateLiterals<true>(aggregate); }

void ModelGenerator::aggregateIsFalse(Aggregate& aggregate) { forceAggregateLiterals<false>(aggregate); }

// The aggregate atom became true: true literals that reach the bound.
void ModelGenerator::computeTrueAtomAsReasonsForAggregate(std::vector<unsigned>* list, Aggregate& aggregate) {
    appendReachingLiterals<true>(list, aggregate, interpretation.values, aggregate.lowerBound);
}

// The aggregate atom became false: false literals that put the bound out of reach.
void ModelGenerator::computeFalseAtomAsReasonsForAggregate(std::vector<unsigned>* list, Aggregate& aggregate) {
    appendReachingLiterals<false>(list, aggregate, interpretation.values, falseWeightNeeded(aggregate, 0));
}
