#include "input/VeskProgramBuilder.h"
#include "input/RecursiveAggregateTranslation.h"

#include <algorithm>
#include <cstdlib>

#include "model/AggregateAtomDoubleGuards.h"
#include "model/AggregateAtomGreater.h"
#include "model/AtomInAnAggregateSet.h"
#include "model/Program.h"

VeskProgramBuilder::VeskProgramBuilder(Program* program) : program(program) {}

// Atoms are created in id order; a gap (which the readers never leave) is filled with
// hidden atoms so that atoms[i]->id == i always holds.
void VeskProgramBuilder::appendAtom(Atom* atom) {
    std::vector<Atom*>& atoms = program->atoms;
    while (atoms.size() < atom->id) atoms.push_back(new Atom(static_cast<unsigned>(atoms.size()), ""));
    atoms.push_back(atom);
}

void VeskProgramBuilder::addAtom(unsigned int id, std::string name) { appendAtom(new Atom(id, std::move(name))); }

void VeskProgramBuilder::addAtomInAnAggregateSet(unsigned int id, std::string name) {
    appendAtom(new AtomInAnAggregateSet(id, std::move(name)));
}

void VeskProgramBuilder::addAggregateAtomGreater(unsigned int id, std::string name) {
    appendAtom(new AggregateAtomGreater(id, std::move(name)));
}

void VeskProgramBuilder::addAggregateAtomDoubleGuards(unsigned int id, std::string name) {
    appendAtom(new AggregateAtomDoubleGuards(id, std::move(name)));
}

void VeskProgramBuilder::addAtomName(unsigned int id, std::string name) {
    if (name.empty() || !Atom::isShown(name)) return;
    Atom* atom = program->atoms[id];
    if (atom->name.empty())
        atom->name = std::move(name);
    else
        program->moreNames[id].push_back(std::move(name));
}

unsigned int VeskProgramBuilder::addAuxAtom() {
    unsigned id = static_cast<unsigned>(program->atoms.size());
    program->atoms.push_back(new Atom(id, ""));
    return id;
}

unsigned int VeskProgramBuilder::addAuxAtomForWeakConstraint() {
    unsigned id = static_cast<unsigned>(program->atoms.size());
    program->atoms.push_back(new AtomInAnAggregateSet(id, ""));
    return id;
}

unsigned int VeskProgramBuilder::addAuxAggregateAtomGreater() {
    unsigned id = static_cast<unsigned>(program->atoms.size());
    program->atoms.push_back(new AggregateAtomGreater(id, ""));
    return id;
}

// Rules.

VeskRule* VeskProgramBuilder::startVeskRule(unsigned int numberOfLiterals, unsigned int numberOfHeadAtoms) {
    unsigned firstWatch = 0;
    unsigned secondWatch = 0;
    // Two distinct random positions; a rule with fewer literals draws nothing.
    if (numberOfLiterals >= 2) {
        firstWatch = static_cast<unsigned>(rand()) % numberOfLiterals;
        secondWatch = static_cast<unsigned>(rand()) % (numberOfLiterals - 1);
        if (secondWatch >= firstWatch) ++secondWatch;
    }
    return new VeskRule(numberOfLiterals, numberOfHeadAtoms, firstWatch, secondWatch);
}

void VeskProgramBuilder::addHeadAtom(VeskRule* rule, unsigned int atomId) {
    Atom* atom = program->atoms[atomId];
    rule->literals.push_back(Literal::negative(atom));
    ++atom->supportCount;
    atom->headRules.add(rule);
}

void VeskProgramBuilder::addBodyLiteral(VeskRule* rule, unsigned int atomId, bool positive) {
    Atom* atom = program->atoms[atomId];
    rule->literals.push_back(Literal(atom, positive));
    if (positive) atom->positiveBodyRules.add(rule);
    else atom->negativeBodyRules.add(rule);
}

void VeskProgramBuilder::addBodyLiteralInConstraint(VeskRule* rule, unsigned int atomId, bool positive) {
    rule->literals.push_back(Literal(program->atoms[atomId], positive));
}

void VeskProgramBuilder::registerWatches(VeskRule* rule) {
    unsigned n = static_cast<unsigned>(rule->literals.size());
    if (n == 0) return;
    // Watches drawn for more literals than were added would point past the end.
    if (rule->firstWatch >= n || rule->secondWatch >= n || (n >= 2 && rule->firstWatch == rule->secondWatch)) {
        rule->firstWatch = 0;
        rule->secondWatch = n - 1;
    }
    program->watchedRules.push_back(rule);
}

void VeskProgramBuilder::endVeskRule(VeskRule* rule) {
    std::size_t n = rule->literals.size();
    if (rule->headSize > n) rule->headSize = static_cast<unsigned>(n);
    if (n == 0) {
        // Nothing can satisfy an empty rule.
        program->incoherent = true;
    } else {
        registerWatches(rule);
        if (n == 1) {
            // Fix the consequence at level 0 instead of waiting for a conflict.
            const Literal& literal = rule->literals[0];
            unsigned id = literal.getAtom()->id;
            if (rule->headSize == 1) addTrueSupportedAtom(id);  // a fact
            else if (literal.isPositive()) addFalseAtom(id);    // :- a.
            else addTrueUnsupportedAtom(id);                    // :- not a.
        }
    }
    program->rules.push_back(rule);
}

// Choice rules.

ChoiceRule* VeskProgramBuilder::startChoiceRule(unsigned int numberOfBodyLiterals, unsigned int numberOfHeadAtoms) {
    return new ChoiceRule(static_cast<unsigned>(program->choiceRules.size()), numberOfHeadAtoms,
                          numberOfBodyLiterals);
}

void VeskProgramBuilder::addHeadAtomInChoiceRule(ChoiceRule* rule, unsigned int atomId) {
    Atom* atom = program->atoms[atomId];
    rule->heads.push_back(atom);
    ++atom->supportCount;
    atom->headChoiceRules.add(rule);
}

void VeskProgramBuilder::addBodyLiteralInChoiceRule(ChoiceRule* rule, unsigned int atomId, bool positive) {
    Atom* atom = program->atoms[atomId];
    rule->body.push_back(Literal(atom, positive));
    if (positive) atom->positiveBodyChoiceRules.add(rule);
    else atom->negativeBodyChoiceRules.add(rule);
}

void VeskProgramBuilder::endChoiceRule(ChoiceRule* rule) {
    rule->id = static_cast<unsigned>(program->choiceRules.size());
    rule->undefinedBodyCount = static_cast<unsigned>(rule->body.size());
    program->choiceRules.push_back(rule);
}

// Aggregates.

Aggregate* VeskProgramBuilder::startAggregateCount(unsigned int aggregateAtomId, unsigned int lowerBound,
                                                   unsigned int upperBound, unsigned int numberOfLiterals) {
    Aggregate* aggregate = new Aggregate(aggregateAtomId, lowerBound, upperBound, numberOfLiterals, 10);
    Atom* atom = program->atoms[aggregateAtomId];
    if (atom->isAggregate()) static_cast<AggregateAtomGreater*>(atom)->setAggregate(aggregate);
    return aggregate;
}

Aggregate* VeskProgramBuilder::startAggregateSum(unsigned int aggregateAtomId, unsigned int lowerBound,
                                                 unsigned int upperBound, unsigned int numberOfLiterals) {
    Aggregate* aggregate = new Aggregate(aggregateAtomId, lowerBound, upperBound, numberOfLiterals, 11);
    Atom* atom = program->atoms[aggregateAtomId];
    if (atom->isAggregate()) static_cast<AggregateAtomGreater*>(atom)->setAggregate(aggregate);
    return aggregate;
}

void VeskProgramBuilder::appendAggregateLiteral(Aggregate* aggregate, Atom* atom, bool positive, std::uint64_t weight) {
    unsigned position = static_cast<unsigned>(aggregate->literals.size());
    aggregate->literals.push_back(Literal(atom, positive));
    aggregate->weights.push_back(weight);
    aggregate->possibleSum += weight;
    if (AtomInAnAggregateSet* setAtom = dynamic_cast<AtomInAnAggregateSet*>(atom)) {
        setAtom->aggregates.push_back(aggregate);
        setAtom->positions.push_back(position);
    }
}

void VeskProgramBuilder::addAtomInTheAggregate(int atomId, int weight, Aggregate* aggregate, unsigned int) {
    // The sign of the weight is the sign of the literal (64-bit: |INT_MIN| does not fit an int).
    bool positive = weight >= 0;
    std::uint64_t magnitude = positive ? static_cast<std::uint64_t>(weight)
                                       : static_cast<std::uint64_t>(-static_cast<std::int64_t>(weight));
    appendAggregateLiteral(aggregate, program->atoms[static_cast<unsigned>(atomId)], positive, magnitude);
}

void VeskProgramBuilder::finishAggregate(Aggregate* aggregate) {
    aggregate->lastUndefinedPosition = aggregate->literals.empty() ? 0 : aggregate->size() - 1;
    if (aggregate->firstUndefinedPosition > aggregate->lastUndefinedPosition) aggregate->firstUndefinedPosition = 0;
    program->aggregates.push_back(aggregate);
}

void VeskProgramBuilder::endAggregateCount(Aggregate* aggregate) { finishAggregate(aggregate); }

void VeskProgramBuilder::endAggregateSum(Aggregate* aggregate) { finishAggregate(aggregate); }

// Weak constraints.

WeakConstraint* VeskProgramBuilder::startWeakConstraint(unsigned int numberOfLiterals, int weight, int level) {
    return new WeakConstraint(numberOfLiterals, weight, level);
}

void VeskProgramBuilder::addAuxAtomInWeakConstraint(WeakConstraint* constraint, unsigned int atomId) {
    addHeadAtom(constraint, atomId);
    weakConstraintAuxAtoms.emplace_back(program->atoms[atomId], constraint);
}

void VeskProgramBuilder::addLiteralInWeakConstraint(WeakConstraint* constraint, unsigned int atomId, bool positive) {
    addBodyLiteral(constraint, atomId, positive);
}

void VeskProgramBuilder::endWeakConstraint(WeakConstraint* constraint) {
    registerWatches(constraint);
    program->weakConstraints.push_back(constraint);
    program->weakConstraintsOfLevel(constraint->level).pushBack(constraint);
}

void VeskProgramBuilder::addWeakConstraintLevel(int level) { program->weakConstraintsOfLevel(level); }

// Atoms fixed by the input, queries, messages.

void VeskProgramBuilder::addFalseAtom(unsigned int atomId) { program->falseAtoms.push_back(program->atoms[atomId]); }

void VeskProgramBuilder::addTrueUnsupportedAtom(unsigned int atomId) {
    program->trueUnsupportedAtoms.push_back(program->atoms[atomId]);
}

void VeskProgramBuilder::addTrueSupportedAtom(unsigned int atomId) {
    Atom* atom = program->atoms[atomId];
    program->trueSupportedAtoms.push_back(atom);
    atom->trueSupported = true;
}

void VeskProgramBuilder::setQueryType(unsigned int queryType) { program->queryType = static_cast<int>(queryType); }

void VeskProgramBuilder::setMessageFromGrounding(unsigned int queryType, unsigned int answer) {
    program->queryType = static_cast<int>(queryType);
    program->queryAnsweredByGrounding = true;
    program->queryAnswerFromGrounding = static_cast<int>(answer);
}

void VeskProgramBuilder::setErrorFromGrounding(unsigned int) { program->errorFromGrounding = true; }

void VeskProgramBuilder::addProjectionStatement() { program->hasProjectionStatement = true; }

// The reader passes each atom once.
void VeskProgramBuilder::addProjectionAtom(unsigned int atomId) { program->projectionAtoms.push_back(atomId); }

void VeskProgramBuilder::addHeuristicStatement(const HeuristicStatement& statement) {
    program->heuristicStatements.push_back(statement);
}

void VeskProgramBuilder::startProgram() {}
void VeskProgramBuilder::readComment(std::string) {}
void VeskProgramBuilder::startMessageFromGrounding(unsigned int) {}
void VeskProgramBuilder::endMessageFromGrounding() {}

// Completion.

void VeskProgramBuilder::endProgram() {
    program->computeLinearCostsForWeakConstraints();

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
    if (!elements.empty()) {
        unsigned aggregateAtom = addAuxAggregateAtomGreater();
        addFalseAtom(aggregateAtom);

        std::stable_sort(elements.begin(), elements.end(),
                         [](const Element& a, const Element& b) { return a.weight < b.weight; });

        Aggregate* aggregate =
            startAggregateSum(aggregateAtom, 0, 2147483647u, static_cast<unsigned>(elements.size()));
        // The bound, 1 more than the largest linear cost, may need 64 bits.
        aggregate->lowerBound = static_cast<std::uint64_t>(program->levelMultipliers.back());
        for (const Element& e : elements) appendAggregateLiteral(aggregate, e.atom, e.positive, e.weight);
        endAggregateSum(aggregate);
        program->weakConstraintAggregate = aggregate;
    }

    program->aggregatesInit();
    translateRecursiveAggregates(*program, *this);
    program->buildDependencyGraph();
    program->componentsStrongConnected();
}
