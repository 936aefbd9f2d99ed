#pragma once

#include <string>

#include "model/HeuristicStatement.h"

class VeskRule;
class ChoiceRule;
class Aggregate;
class WeakConstraint;

// The callbacks through which a reader describes the ground program.
// Atom ids are positions in the program's atom vector.
class ProgramBuilder {
public:
    virtual void addAtom(unsigned int id, std::string name) = 0;
    virtual void addAtomInAnAggregateSet(unsigned int id, std::string name) = 0;
    virtual void addAggregateAtomGreater(unsigned int id, std::string name) = 0;
    virtual void addAggregateAtomDoubleGuards(unsigned int id, std::string name) = 0;
    // A further name of an atom created before; an atom shows all its names.
    virtual void addAtomName(unsigned int id, std::string name) = 0;
    virtual unsigned int addAuxAtom() = 0;
    virtual unsigned int addAuxAtomForWeakConstraint() = 0;
    virtual unsigned int addAuxAggregateAtomGreater() = 0;
    virtual void addHeadAtom(VeskRule* rule, unsigned int atomId) = 0;
    virtual void addBodyLiteral(VeskRule* rule, unsigned int atomId, bool positive) = 0;
    virtual void addBodyLiteralInConstraint(VeskRule* rule, unsigned int atomId, bool positive) = 0;
    virtual void addHeadAtomInChoiceRule(ChoiceRule* rule, unsigned int atomId) = 0;
    virtual void addBodyLiteralInChoiceRule(ChoiceRule* rule, unsigned int atomId, bool positive) = 0;
    virtual void startProgram() = 0;
    virtual void endProgram() = 0;
    virtual void addFalseAtom(unsigned int atomId) = 0;
    virtual void addTrueUnsupportedAtom(unsigned int atomId) = 0;
    virtual void addTrueSupportedAtom(unsigned int atomId) = 0;
    virtual void readComment(std::string comment) = 0;
    virtual void startMessageFromGrounding(unsigned int kind) = 0;
    virtual void endMessageFromGrounding() = 0;
    virtual void setMessageFromGrounding(unsigned int queryType, unsigned int answer) = 0;
    virtual void setErrorFromGrounding(unsigned int code) = 0;
    virtual Aggregate* startAggregateCount(unsigned int aggregateAtomId, unsigned int lowerBound,
                                           unsigned int upperBound, unsigned int numberOfLiterals) = 0;
    virtual void endAggregateCount(Aggregate* aggregate) = 0;
    virtual Aggregate* startAggregateSum(unsigned int aggregateAtomId, unsigned int lowerBound,
                                         unsigned int upperBound, unsigned int numberOfLiterals) = 0;
    virtual void endAggregateSum(Aggregate* aggregate) = 0;
    // A negative weight stands for the negative literal of the atom.
    virtual void addAtomInTheAggregate(int atomId, int weight, Aggregate* aggregate, unsigned int position) = 0;
    virtual WeakConstraint* startWeakConstraint(unsigned int numberOfLiterals, int weight, int level) = 0;
    virtual void addAuxAtomInWeakConstraint(WeakConstraint* constraint, unsigned int atomId) = 0;
    virtual void addLiteralInWeakConstraint(WeakConstraint* constraint, unsigned int atomId, bool positive) = 0;
    virtual void endWeakConstraint(WeakConstraint* constraint) = 0;
    // Declares a level of the cost, whether or not a weak constraint of it can cost anything
    // (all weights 0, no literal that can hold): the level is printed with every cost.
    virtual void addWeakConstraintLevel(int level) = 0;
    virtual VeskRule* startVeskRule(unsigned int numberOfLiterals, unsigned int numberOfHeadAtoms) = 0;
    virtual void endVeskRule(VeskRule* rule) = 0;
    virtual ChoiceRule* startChoiceRule(unsigned int numberOfBodyLiterals, unsigned int numberOfHeadAtoms) = 0;
    virtual void endChoiceRule(ChoiceRule* rule) = 0;
    virtual void setQueryType(unsigned int queryType) = 0;

    // Declared after the operations so that their slots keep their order.
    virtual ~ProgramBuilder() {}

    // Projection statements: one call when the input has any, then one per
    // atom projected onto, each atom once.
    virtual void addProjectionStatement() {}
    virtual void addProjectionAtom(unsigned int atomId) {}
    // Heuristic statements, kept for the heuristics that read them.
    virtual void addHeuristicStatement(const HeuristicStatement& statement) {}
};
