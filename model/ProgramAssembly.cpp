// Growing the program: the operations through which atoms, rules and aggregates enter it.

#include <algorithm>
#include <cstdlib>

#include "model/AggregateAtomGreater.h"
#include "model/AtomInAnAggregateSet.h"
#include "model/Program.h"

// Ids double as indices into atoms, so gaps are filled with plain placeholder atoms first: with 3
// atoms present and a new id of 5, atoms 3 and 4 are created and the new one lands at index 5. The
// id must not be below atoms.size(), or the atom would be stored at an index other than its id.
unsigned Program::appendAtom(Atom* atom, std::string_view name) {
    while (atoms.size() < atom->id) atoms.push_back(new Atom(static_cast<unsigned>(atoms.size())));
    atoms.push_back(atom);
    names.set(atom->id, name);
    return atom->id;
}

// numberOfLiterals counts head and body together. The watches are drawn before any literal exists,
// so addRule has to check them again through watch().
VeskRule* Program::newRule(unsigned numberOfLiterals, unsigned numberOfHeadAtoms) {
    unsigned firstWatch = 0;
    unsigned secondWatch = 0;
    if (numberOfLiterals >= 2) {
        firstWatch = static_cast<unsigned>(rand()) % numberOfLiterals;
        // Drawing from one value fewer and stepping over firstWatch gives two distinct positions
        // without a retry: for 4 literals and firstWatch 1, the draws 0, 1, 2 become 0, 2, 3.
        secondWatch = static_cast<unsigned>(rand()) % (numberOfLiterals - 1);
        if (secondWatch >= firstWatch) ++secondWatch;
    }
    return new VeskRule(numberOfLiterals, numberOfHeadAtoms, firstWatch, secondWatch);
}

// A rule is stored as literals that must not all be true, so the head goes in negated: "a :- b,
// not c." becomes not a, b, not c. Add heads before the body, because readers take the body to
// start at index headSize.
void Program::addHeadAtom(VeskRule* rule, Atom* atom) {
    rule->literals.push_back(Literal::negative(atom));
    ++atom->supportCount;
    atom->headRules.add(rule);
}

void Program::addBodyLiteral(VeskRule* rule, Atom* atom, bool positive) {
    rule->literals.push_back(Literal(atom, positive));
    if (positive) atom->positiveBodyRules.add(rule);
    else atom->negativeBodyRules.add(rule);
}

// Unlike addBodyLiteral, this leaves the atom's occurrence lists alone, so the rule cannot be
// found from the atom.
void Program::addConstraintLiteral(VeskRule* rule, Atom* atom, bool positive) {
    rule->literals.push_back(Literal(atom, positive));
}

void Program::watch(VeskRule* rule) {
    unsigned n = static_cast<unsigned>(rule->literals.size());
    if (n == 0) return;
    // Watches drawn for more literals than were added would point past the end.
    if (rule->firstWatch >= n || rule->secondWatch >= n || (n >= 2 && rule->firstWatch == rule->secondWatch)) {
        // Falls back to the two ends: watches 3 and 1 drawn for 5 literals become 0 and 2 when
        // only 3 were added. With one literal both are 0.
        rule->firstWatch = 0;
        rule->secondWatch = n - 1;
    }
    watchedRules.push_back(rule);
}

// Call this last, once the literals are in: the watches, the head size and the unit case are all
// settled from the final count.
void Program::addRule(VeskRule* rule) {
    std::size_t n = rule->literals.size();
    if (rule->headSize > n) rule->headSize = static_cast<unsigned>(n);
    if (n == 0) {
        // Nothing can satisfy an empty rule.
        incoherent = true;
    } else {
        watch(rule);
        if (n == 1) {
            // Fix the consequence at level 0 instead of waiting for a conflict.
            const Literal& literal = rule->literals[0];
            Atom* atom = literal.getAtom();
            // With headSize 1 the only literal is the negated head, so the atom is true and has
            // this rule as support. The constraint cases below fix a value without supporting the
            // atom, hence the separate list for true atoms.
            if (rule->headSize == 1) addTrueSupportedAtom(atom);       // a fact
            else if (literal.isPositive()) falseAtoms.push_back(atom);  // :- a.
            else trueUnsupportedAtoms.push_back(atom);                  // :- not a.
        }
    }
    rules.push_back(rule);
}

void Program::addHeadAtom(ChoiceRule* rule, Atom* atom) {
    rule->heads.push_back(atom);
    ++atom->supportCount;
    atom->headChoiceRules.add(rule);
}

void Program::addBodyLiteral(ChoiceRule* rule, Atom* atom, bool positive) {
    rule->body.push_back(Literal(atom, positive));
    if (positive) atom->positiveBodyChoiceRules.add(rule);
    else atom->negativeBodyChoiceRules.add(rule);
}

// Comes after the body literals, since undefinedBodyCount starts at the full body size and later
// additions would not be counted.
void Program::addChoiceRule(ChoiceRule* rule) {
    rule->id = static_cast<unsigned>(choiceRules.size());
    rule->undefinedBodyCount = static_cast<unsigned>(rule->body.size());
    choiceRules.push_back(rule);
}

void Program::addTrueSupportedAtom(Atom* atom) {
    trueSupportedAtoms.push_back(atom);
    atom->trueSupported = true;
}

// literals, atomIds and weights stay parallel: one position describes the same element in all
// three.
void Program::addAggregateLiteral(Aggregate* aggregate, Atom* atom, bool positive, std::uint64_t weight) {
    unsigned position = static_cast<unsigned>(aggregate->literals.size());
    aggregate->literals.push_back(Literal(atom, positive));
    aggregate->atomIds.push_back(atom->id);
    aggregate->weights.push_back(weight);
    aggregate->possibleSum += weight;
    // Once two weights differ (or the first is 0) it stays 0.
    if (position == 0) aggregate->uniformWeight = weight;
    else if (weight != aggregate->uniformWeight) aggregate->uniformWeight = 0;
    if (atom->kind == AtomKind::InAggregateSets) {
        AtomInAnAggregateSet* setAtom = static_cast<AtomInAnAggregateSet*>(atom);
        // Most set atoms occur in a few aggregates: one allocation per list instead of three.
        if (setAtom->aggregates.empty()) {
            setAtom->aggregates.reserve(4);
            setAtom->positions.reserve(4);
            setAtom->positive.reserve(4);
        }
        // Entry j of the three lists belongs together: the aggregate, the atom's position in it
        // and its sign. An atom added twice to one aggregate gets two entries.
        setAtom->aggregates.push_back(aggregate);
        setAtom->positions.push_back(position);
        setAtom->positive.push_back(positive ? 1 : 0);
    }
}

void Program::addAggregate(Aggregate* aggregate) {
    // The last position is taken from the current size, so all literals must be in by now. The
    // empty case is split off because size() - 1 would wrap around.
    aggregate->lastUndefinedPosition = aggregate->literals.empty() ? 0 : aggregate->size() - 1;
    if (aggregate->firstUndefinedPosition > aggregate->lastUndefinedPosition) aggregate->firstUndefinedPosition = 0;
    aggregates.push_back(aggregate);
}

// Expresses the total cost as one sum aggregate whose atom is false, which keeps the sum below
// lowerBound.
void Program::addWeakConstraintAggregate() {
    struct Element {
        Atom* atom;
        bool positive;  // a negative weight counts the negation of the aux atom
        std::uint64_t weight;
    };
    std::vector<Element> elements;
    elements.reserve(weakConstraintAuxAtoms.size());
    // A weak constraint of weight 0 never costs: its level stays, the sum does without it.
    for (const auto& pair : weakConstraintAuxAtoms)
        if (pair.second->linearWeight != 0)
            elements.push_back(Element{pair.first, pair.second->weight >= 0,
                                       static_cast<std::uint64_t>(pair.second->linearWeight)});
    if (elements.empty()) return;
    AggregateAtomGreater* atom = new AggregateAtomGreater(static_cast<unsigned>(atoms.size()));
    appendAtom(atom);
    // False means "sum >= bound" must not hold. If the largest cost is 5 the bound is 6, so at
    // first no cost is ruled out.
    falseAtoms.push_back(atom);

    // Positions are assigned in insertion order, so sorting first puts the weights in ascending
    // order in the aggregate; equal weights keep their collected order.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const Element& a, const Element& b) { return a.weight < b.weight; });

    Aggregate* aggregate = new Aggregate(atom->id, 0, 2147483647u, static_cast<unsigned>(elements.size()), 11);
    atom->setAggregate(aggregate);
    // The bound, 1 more than the largest linear cost, may need 64 bits.
    aggregate->lowerBound = static_cast<std::uint64_t>(levelMultipliers.back());
    for (const Element& e : elements) addAggregateLiteral(aggregate, e.atom, e.positive, e.weight);
    addAggregate(aggregate);
    // translateRecursiveAggregates compares against this pointer to leave the cost aggregate out.
    weakConstraintAggregate = aggregate;
}

// The first pass must finish before the second, which gives atoms left without a name their first
// remaining extra name. For an atom named p with extras q and r, where only r is shown, p is
// cleared, q dropped and r becomes the name.
void Program::keepNames(const std::function<bool(const std::string&)>& shown) {
    for (Atom* atom : atoms)
        if (!names.hidden(atom->id) && !shown(std::string(names[atom->id]))) names.clear(atom->id);
    for (auto it = moreNames.begin(); it != moreNames.end();) {
        std::vector<std::string>& names = it->second;
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const std::string& name) { return name.empty() || !shown(name); }),
                    names.end());
        if (this->names.hidden(it->first) && !names.empty()) {
            this->names.set(it->first, names.front());
            names.erase(names.begin());
        }
        if (names.empty()) it = moreNames.erase(it);
        else ++it;
    }
}
