/*
 * Declares the callbacks that fill one Program while the input is read. Rules, aggregates and weak
 * constraints arrive in pieces: a start call returns a pointer, the add calls take that pointer
 * back with one atom or literal at a time, and an end call closes the object. Atoms are passed by
 * id, and the auxiliary-atom calls return an id for use in later calls.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input/ProgramBuilder.h"

class Atom;
class Program;

// Builds the Program from the reader's callbacks, through the program's own operations.
// Rules with fewer than two literals are handled as described in model/Program.h.
class VeskProgramBuilder : public ProgramBuilder {
public:
    explicit VeskProgramBuilder(Program* program);

    void addAtom(unsigned int id, std::string name) override;
    // An atom's class is settled when it is created: the plain class has no fields for aggregate
    // occurrences, and kind selects the cast that reads them.
    void addAtomInAnAggregateSet(unsigned int id, std::string name) override;
    void addAggregateAtomGreater(unsigned int id, std::string name) override;
    void addAggregateAtomDoubleGuards(unsigned int id, std::string name) override;
    void addAtomName(unsigned int id, std::string name) override;
    unsigned int addAuxAtom() override;
    unsigned int addAuxAtomForWeakConstraint() override;
    unsigned int addAuxAggregateAtomGreater() override;
    // Heads sit in front of the body in a rule's literals: mergeComplementAtoms reads the body
    // from index headSize on.
    void addHeadAtom(VeskRule* rule, unsigned int atomId) override;
    void addBodyLiteral(VeskRule* rule, unsigned int atomId, bool positive) override;
    void addBodyLiteralInConstraint(VeskRule* rule, unsigned int atomId, bool positive) override;
    void addHeadAtomInChoiceRule(ChoiceRule* rule, unsigned int atomId) override;
    void addBodyLiteralInChoiceRule(ChoiceRule* rule, unsigned int atomId, bool positive) override;
    void startProgram() override;
    void endProgram() override;
    void addFalseAtom(unsigned int atomId) override;
    void addTrueUnsupportedAtom(unsigned int atomId) override;
    void addTrueSupportedAtom(unsigned int atomId) override;
    void readComment(std::string comment) override;
    void startMessageFromGrounding(unsigned int kind) override;
    void endMessageFromGrounding() override;
    void setMessageFromGrounding(unsigned int queryType, unsigned int answer) override;
    void setErrorFromGrounding(unsigned int code) override;
    // The Aggregate constructor sets lastUndefinedPosition from a literal count, 2 for three
    // literals, so the number announced has to match the literals added.
    Aggregate* startAggregateCount(unsigned int aggregateAtomId, unsigned int lowerBound, unsigned int upperBound,
                                   unsigned int numberOfLiterals) override;
    void endAggregateCount(Aggregate* aggregate) override;
    Aggregate* startAggregateSum(unsigned int aggregateAtomId, unsigned int lowerBound, unsigned int upperBound,
                                 unsigned int numberOfLiterals) override;
    void endAggregateSum(Aggregate* aggregate) override;
    void addAtomInTheAggregate(int atomId, int weight, Aggregate* aggregate, unsigned int position) override;
    WeakConstraint* startWeakConstraint(unsigned int numberOfLiterals, int weight, int level) override;
    void addAuxAtomInWeakConstraint(WeakConstraint* constraint, unsigned int atomId) override;
    void addLiteralInWeakConstraint(WeakConstraint* constraint, unsigned int atomId, bool positive) override;
    void endWeakConstraint(WeakConstraint* constraint) override;
    void addWeakConstraintLevel(int level) override;
    VeskRule* startVeskRule(unsigned int numberOfLiterals, unsigned int numberOfHeadAtoms) override;
    void endVeskRule(VeskRule* rule) override;
    // The body count comes first here, while the ChoiceRule constructor takes the head count
    // first; both are unsigned, so a swap compiles silently.
    ChoiceRule* startChoiceRule(unsigned int numberOfBodyLiterals, unsigned int numberOfHeadAtoms) override;
    void endChoiceRule(ChoiceRule* rule) override;
    void setQueryType(unsigned int queryType) override;
    void addProjectionStatement() override;
    void addProjectionAtom(unsigned int atomId) override;
    void addHeuristicStatement(const HeuristicStatement& statement) override;

    // A plain pointer, and no destructor is declared here, so destroying the builder leaves the
    // Program alive.
    Program* program;

private:
    // An atom's id is its position in Program::atoms, so the atom with id 5 has to be appended
    // after ids 0 to 4.
    void appendAtom(Atom* atom, const std::string& name);
};
