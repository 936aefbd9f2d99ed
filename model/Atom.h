#pragma once

#include <string>

#include "model/AtomNames.h"

#include "model/Interpretation.h"
#include "model/RuleContainer.h"

class Atom;
class ChoiceRule;
class Rule;
class VeskRule;

// The number of top-level arguments of an atom name: 0 for "p" and "p()", 2 for
// "p(f(a,b),\"x,y\")". Commas inside nested terms and quoted strings do not count.
unsigned nameArity(const std::string& name);

// The class of an atom, which tells the engine what to propagate beside its rules when the
// atom is assigned.
enum class AtomKind : unsigned char {
    Plain,                  // Atom: rules only
    InAggregateSets,        // AtomInAnAggregateSet: the sums of its aggregates
    AggregateGreater,       // AggregateAtomGreater: the literals of its aggregate
    AggregateDoubleGuards,  // AggregateAtomDoubleGuards: not supported by the propagation
};

// One ground atom. Created with `new` by the program builder, owned by Program, which
// deletes it as the class its kind names. The class has no virtual function: what the
// subclasses add is reached through `kind`, so an atom carries no vtable pointer.
class Atom {
public:
    explicit Atom(unsigned id, AtomKind kind = AtomKind::Plain);
    // Not virtual: an atom is deleted as its own class (by its kind), never through Atom*.
    ~Atom() = default;

    Atom(const Atom&) = delete;
    Atom& operator=(const Atom&) = delete;

    // Occurrences in aggregates (sets for an atom of InAggregateSets, the aggregate for an
    // aggregate atom), counted by Program::aggregatesInit for the heuristics; 0 for a plain atom.
    unsigned getNegativeOccurrencesAggregates() const;
    unsigned getPositiveOccurrencesAggregates() const;
    bool isAggregate() const { return kind == AtomKind::AggregateGreater || kind == AtomKind::AggregateDoubleGuards; }

    // Value queries on ::currentInterpretation (set by the engine), see Interpretation.h.
    unsigned getValue() const { return currentInterpretation->values[id]; }
    bool isTrue() const { return truth::isTrue(getValue()); }
    bool isFalse() const { return truth::isFalse(getValue()); }
    bool isUndefined() const { return truth::isUndefined(getValue()); }
    bool isTruePropagated() const { return truth::isTruePropagated(getValue()); }
    bool isFalsePropagated() const { return truth::isFalsePropagated(getValue()); }

    // What describes the program. The search state of an atom (level, reason, support) is
    // the engine's, in arrays indexed by id; its name is the program's (Program::names).
    unsigned componentId;     // component in the positive dependency graph (0 until computed)
    unsigned id;              // position in Program::atoms and in the interpretation
    int supportCount;         // rules that may support the atom, as built; the engine starts from it
    bool trueSupported;       // declared true and supported by the input
    AtomKind kind;
    RuleContainer<VeskRule*> negativeBodyRules;   // rules with head and weak constraints with "not a" in the body
    RuleContainer<VeskRule*> headRules;           // rules with a in the head (weak constraints: their aux atom)
    RuleContainer<VeskRule*> positiveBodyRules;   // rules with head and weak constraints with a in the body
    RuleContainer<ChoiceRule*> negativeBodyChoiceRules;
    RuleContainer<ChoiceRule*> positiveBodyChoiceRules;
    RuleContainer<ChoiceRule*> headChoiceRules;
};
// An atom is read by every propagation: kept within one cache line. The name lives in the
// program's table and the class has no vtable, which is what makes it fit.
static_assert(sizeof(Atom) <= 64, "an atom fits in one cache line");

// An atom that occurs in aggregates: one of aggregate sets (AtomInAnAggregateSet) or an
// aggregate atom (AggregateAtomGreater), every kind but Plain. The counts sit here, beside
// Atom, so that Atom reads them by its kind without knowing the classes above.
class AtomInAggregates : public Atom {
public:
    AtomInAggregates(unsigned id, AtomKind kind) : Atom(id, kind) {}

    void incrementNegativeOccurrencesForAggregates(unsigned k) { negativeAggregateOccurrences += k; }
    void incrementPositiveOccurrencesForAggregates(unsigned k) { positiveAggregateOccurrences += k; }

    unsigned negativeAggregateOccurrences = 0;
    unsigned positiveAggregateOccurrences = 0;
};
