/*
 * Turns the calls of an input reader into objects of a Program: atoms, rules, choice rules,
 * aggregates, weak constraints and the facts, queries and messages that come with them. The
 * builder keeps no state but the Program pointer, so whatever is under construction travels
 * through the caller as the pointer a start method returns. A construct is started, filled literal
 * by literal and then ended; it is the end call that hands it to the program. Atoms are looked up
 * by using their id as an index into program->atoms, without a range check, so an atom must be
 * created before anything refers to it.
 */
#include "input/VeskProgramBuilder.h"

#include <cstdint>

#include "model/AggregateAtomDoubleGuards.h"
#include "model/AggregateAtomGreater.h"
#include "model/AtomInAnAggregateSet.h"
#include "model/Program.h"

VeskProgramBuilder::VeskProgramBuilder(Program* program) : program(program) {}

// Atoms are created in id order; a gap (which the readers never leave) is filled with
// hidden atoms so that atoms[i]->id == i always holds.
void VeskProgramBuilder::appendAtom(Atom* atom, const std::string& name) { program->appendAtom(atom, name); }

void VeskProgramBuilder::addAtom(unsigned int id, std::string name) { appendAtom(new Atom(id), name); }

void VeskProgramBuilder::addAtomInAnAggregateSet(unsigned int id, std::string name) {
    appendAtom(new AtomInAnAggregateSet(id), name);
}

void VeskProgramBuilder::addAggregateAtomGreater(unsigned int id, std::string name) {
    appendAtom(new AggregateAtomGreater(id), name);
}

// An atom made here is later reached through an AggregateAtomGreater pointer when its count or sum
// is started, so its class has to remain usable as that type.
void VeskProgramBuilder::addAggregateAtomDoubleGuards(unsigned int id, std::string name) {
    appendAtom(new AggregateAtomDoubleGuards(id), name);
}

// Adds a name to an atom that already exists. If the id is still hidden, the name becomes its main
// one; otherwise it is kept as a further name. Giving atom 5 the names a and then b leaves a in
// names and puts b in moreNames[5].
void VeskProgramBuilder::addAtomName(unsigned int id, std::string name) {
    if (name.empty()) return;
    if (program->names.hidden(id))
        program->names.set(id, name);
    else
        program->moreNames[id].push_back(std::move(name));
}

// The new atom takes the current number of atoms as its id, which keeps id and index equal: with 8
// atoms present it becomes atom 8.
unsigned int VeskProgramBuilder::addAuxAtom() {
    return program->appendAtom(new Atom(static_cast<unsigned>(program->atoms.size())));
}

// Made as a member of an aggregate set, not as a plain atom. The numeric reader compares the
// returned id with its own count of atoms and rejects the input if they differ.
unsigned int VeskProgramBuilder::addAuxAtomForWeakConstraint() {
    return program->appendAtom(new AtomInAnAggregateSet(static_cast<unsigned>(program->atoms.size())));
}

unsigned int VeskProgramBuilder::addAuxAggregateAtomGreater() {
    return program->appendAtom(new AggregateAtomGreater(static_cast<unsigned>(program->atoms.size())));
}

// Rules.

VeskRule* VeskProgramBuilder::startVeskRule(unsigned int numberOfLiterals, unsigned int numberOfHeadAtoms) {
    return program->newRule(numberOfLiterals, numberOfHeadAtoms);
}

void VeskProgramBuilder::addHeadAtom(VeskRule* rule, unsigned int atomId) { program->addHeadAtom(rule, program->atoms[atomId]); }

void VeskProgramBuilder::addBodyLiteral(VeskRule* rule, unsigned int atomId, bool positive) {
    program->addBodyLiteral(rule, program->atoms[atomId], positive);
}

// Used when no head atom is left, which the numeric reader finds out only after dropping heads
// that also occur negated in the body.
void VeskProgramBuilder::addBodyLiteralInConstraint(VeskRule* rule, unsigned int atomId, bool positive) {
    program->addConstraintLiteral(rule, program->atoms[atomId], positive);
}

void VeskProgramBuilder::endVeskRule(VeskRule* rule) { program->addRule(rule); }

// Choice rules.

ChoiceRule* VeskProgramBuilder::startChoiceRule(unsigned int numberOfBodyLiterals, unsigned int numberOfHeadAtoms) {
    // The rule's number is the count of choice rules already ended, so two rules started before
    // either is ended would share one. The constructor takes the head count before the body count,
    // the reverse of this method's parameters.
    return new ChoiceRule(static_cast<unsigned>(program->choiceRules.size()), numberOfHeadAtoms,
                          numberOfBodyLiterals);
}

void VeskProgramBuilder::addHeadAtomInChoiceRule(ChoiceRule* rule, unsigned int atomId) {
    program->addHeadAtom(rule, program->atoms[atomId]);
}

void VeskProgramBuilder::addBodyLiteralInChoiceRule(ChoiceRule* rule, unsigned int atomId, bool positive) {
    program->addBodyLiteral(rule, program->atoms[atomId], positive);
}

void VeskProgramBuilder::endChoiceRule(ChoiceRule* rule) { program->addChoiceRule(rule); }

// Aggregates.

Aggregate* VeskProgramBuilder::startAggregateCount(unsigned int aggregateAtomId, unsigned int lowerBound,
                                                   unsigned int upperBound, unsigned int numberOfLiterals) {
    // The final 10 marks a count and 11 a sum, the same numbers as the record codes in the numeric
    // format.
    Aggregate* aggregate = new Aggregate(aggregateAtomId, lowerBound, upperBound, numberOfLiterals, 10);
    Atom* atom = program->atoms[aggregateAtomId];
    // The link from atom to aggregate is set here, before any element is added. The cast relies on
    // each atom that reports isAggregate being an AggregateAtomGreater or derived from it.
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

// The position argument is ignored, so elements must be passed in the intended order; the numeric
// reader sorts a sum by absolute weight beforehand. A count passes weight 1 for each element.
void VeskProgramBuilder::addAtomInTheAggregate(int atomId, int weight, Aggregate* aggregate, unsigned int) {
    // The sign of the weight is the sign of the literal (64-bit: |INT_MIN| does not fit an int).
    bool positive = weight >= 0;
    // Weight -3 gives a negative literal with magnitude 3. Widening before the negation lets
    // -2147483648 become 2147483648 without overflow.
    std::uint64_t magnitude = positive ? static_cast<std::uint64_t>(weight)
                                       : static_cast<std::uint64_t>(-static_cast<std::int64_t>(weight));
    program->addAggregateLiteral(aggregate, program->atoms[static_cast<unsigned>(atomId)], positive, magnitude);
}

void VeskProgramBuilder::endAggregateCount(Aggregate* aggregate) { program->addAggregate(aggregate); }

void VeskProgramBuilder::endAggregateSum(Aggregate* aggregate) { program->addAggregate(aggregate); }

// Weak constraints.

WeakConstraint* VeskProgramBuilder::startWeakConstraint(unsigned int numberOfLiterals, int weight, int level) {
    return new WeakConstraint(numberOfLiterals, weight, level);
}

// The auxiliary atom becomes the head and the constraint's own literals the body. The pair is also
// recorded, so that the constraint can be found from its atom.
void VeskProgramBuilder::addAuxAtomInWeakConstraint(WeakConstraint* constraint, unsigned int atomId) {
    addHeadAtom(constraint, atomId);
    program->weakConstraintAuxAtoms.emplace_back(program->atoms[atomId], constraint);
}

void VeskProgramBuilder::addLiteralInWeakConstraint(WeakConstraint* constraint, unsigned int atomId, bool positive) {
    addBodyLiteral(constraint, atomId, positive);
}

void VeskProgramBuilder::endWeakConstraint(WeakConstraint* constraint) {
    // Unlike an ordinary rule, a weak constraint does not pass through addRule: it is watched here
    // and then listed both overall and under its level. Its literals must be complete by now.
    program->watch(constraint);
    program->weakConstraints.push_back(constraint);
    program->weakConstraintsOfLevel(constraint->level).pushBack(constraint);
}

// The lookup is made for its effect on the level alone. The numeric reader calls it for a
// constraint that can never be violated, whose level still belongs to the cost.
void VeskProgramBuilder::addWeakConstraintLevel(int level) { program->weakConstraintsOfLevel(level); }

// Atoms fixed by the input, queries, messages.

void VeskProgramBuilder::addFalseAtom(unsigned int atomId) { program->falseAtoms.push_back(program->atoms[atomId]); }

void VeskProgramBuilder::addTrueUnsupportedAtom(unsigned int atomId) {
    program->trueUnsupportedAtoms.push_back(program->atoms[atomId]);
}

void VeskProgramBuilder::addTrueSupportedAtom(unsigned int atomId) { program->addTrueSupportedAtom(program->atoms[atomId]); }

void VeskProgramBuilder::setQueryType(unsigned int queryType) { program->queryType = static_cast<int>(queryType); }

void VeskProgramBuilder::setMessageFromGrounding(unsigned int queryType, unsigned int answer) {
    program->queryType = static_cast<int>(queryType);
    // This flag tells an answer given by the grounder apart from a query whose type alone was set
    // through setQueryType.
    program->queryAnsweredByGrounding = true;
    program->queryAnswerFromGrounding = static_cast<int>(answer);
}

// The error code is dropped and only the fact of an error is kept; the numeric reader stores the
// text for codes 0 and 1 in its notes.
void VeskProgramBuilder::setErrorFromGrounding(unsigned int) { program->errorFromGrounding = true; }

void VeskProgramBuilder::addProjectionStatement() { program->hasProjectionStatement = true; }

// The reader passes each atom once.
void VeskProgramBuilder::addProjectionAtom(unsigned int atomId) { program->projectionAtoms.push_back(atomId); }

void VeskProgramBuilder::addHeuristicStatement(const HeuristicStatement& statement) {
    program->heuristicStatements.push_back(statement);
}

// These calls need no work here: comments are discarded, and the content of a message arrives
// through setErrorFromGrounding or setMessageFromGrounding between its start and end.
void VeskProgramBuilder::startProgram() {}
void VeskProgramBuilder::readComment(std::string) {}
void VeskProgramBuilder::startMessageFromGrounding(unsigned int) {}
void VeskProgramBuilder::endMessageFromGrounding() {}

// The program is complete; prepareProgram (model/Preparation.h) readies it for the search.
void VeskProgramBuilder::endProgram() {}
