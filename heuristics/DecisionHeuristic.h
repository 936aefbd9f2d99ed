#pragma once

#include <vector>

#include "model/Stack.h"

class ModelGenerator;
class Atom;
class Interpretation;
class Program;
class Literal;

// Chooses the next decision of the search. The engine owns one and calls the hooks below;
// the heuristic reads and drives the engine through the forwarding operations.
class DecisionHeuristic {
public:
    explicit DecisionHeuristic(ModelGenerator* engine) : choiceAtom(0), choiceValue(4), engine(engine) {}
    virtual ~DecisionHeuristic() {}

    // Leaves an undefined atom in choiceAtom and 2 (true) or 4 (false) in choiceValue.
    virtual void makeAChoice() = 0;
    // An edge followed by the first-UIP search: the atom reached, true and propagated or not.
    virtual void onUIPComputationTraversal(unsigned /*atomId*/, bool /*isTrue*/) {}
    // A literal of a constraint being learned, before it is stored.
    virtual void onLearnedVeskRule(unsigned /*atomId*/, bool /*isTrue*/) {}
    // Every 100 conflicts.
    virtual void onReachedANumberOfConflicts() {}
    // At each restart; false ends the search.
    virtual bool onRestart(unsigned /*restartCount*/) { return true; }
    // After the level-0 propagation; false: no answer set.
    virtual bool onInit() { return true; }
    virtual void onProgramReduction() {}
    // The engine is about to undo the decision levels from `level` on (its undo stack still
    // holds the entries).
    virtual void onUnroll(unsigned /*level*/) {}

    // Forwarding to the engine.
    Atom* getAtom(unsigned id);
    Atom* getAtomPointer(unsigned id);
    Stack<unsigned int>& getBacktrackingStack();
    std::vector<std::pair<unsigned, unsigned>>& getPropagationStack();
    Interpretation& getInterpretation();
    Program& getProgram();
    void setCallComputeGUS(bool on);
    bool conflictLiteralIsSetted();
    void pushAtomInStack(Atom& atom, unsigned value);
    void nextLevel();
    void unrollOne();
    bool propagate();
    void computeGUS();
    unsigned estimateShortVeskRulesPropagation(const Literal& literal) const;

    // The undefined atom with the smallest id in the window; 0 when there is none.
    unsigned firstUndefinedAtom();

    unsigned choiceAtom;
    unsigned choiceValue;  // 2 true, 4 false
    ModelGenerator* engine;
};
