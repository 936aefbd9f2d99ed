#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/StabilityCheck.h"
#include "model/UnorderedSet.h"

namespace Minisat {
class Solver;
}

class Interpretation;
class Program;
class Rule;
class VeskRule;
class ChoiceRule;

// Stability check of an assignment: looks for a non-empty unfounded set among the true
// atoms, first with the support operator, then with SAT checks solved by MiniSat. It reads
// the assignment and changes nothing: the engine learns from the set it finds.
//
// A choice rule whose body is not false supports each of its true head atoms like the rule
// "h :- body." would, in the operator and in the SAT encoding (and in the engine's loop nogood).
//
// An unfounded set exists exactly when one exists inside a single component of the positive
// dependency graph. Head-cycle-free components are kept unfounded-free by the search, so
// the SAT checks go component by component over those that are not head-cycle-free, each
// with one incremental solver that lives for the whole run: its variables are the
// component's atoms and the values of the atoms their rules depend on, the assignment being
// checked (total or partial) enters as assumptions, what is fixed at level 0 enters as unit
// clauses once, and what the solver learns stays for the next check.
class ModelChecker : public StabilityCheck {
public:
    // `polarity`: the value the SAT solvers try first: 0 false, 1 true, 2 random.
    ModelChecker(Program* program, int polarity);
    ~ModelChecker();
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

    // True when no non-empty unfounded set exists among the true atoms; otherwise
    // unfoundedSet holds the one found.
    bool isStable(Interpretation& interpretation) override;
    const UnorderedSet<unsigned>& unfoundedAtoms() const override { return unfoundedSet; }
    // One pass of the support operator over unfoundedSet; whether anything was removed.
    bool operatorR(Interpretation& interpretation);
    // Whether the rule gives a clause: its body is not false, and it has a true head atom
    // and every true head atom is a candidate (a true head outside satisfies it).
    bool isRelevantForTransformation(VeskRule& rule, Interpretation& interpretation);
    // C0 and one clause per relevant rule; true if some rule clause was added.
    bool build_simple_minisat_instance(Minisat::Solver& solver, Interpretation& interpretation);
    // Whether an unfounded set exists among the candidates, with a solver of its own;
    // narrows unfoundedSet to it. Used for candidates outside the components that are not
    // head-cycle-free.
    bool performSATCheck(Interpretation& interpretation);
    // Whether an unfounded set exists among the candidates of component c (not head-cycle-
    // free), with the component's incremental solver; narrows unfoundedSet to it.
    bool performComponentCheck(unsigned c);

    Program* program;
    UnorderedSet<unsigned> unfoundedSet;
    int solverPolarity;

private:
    struct ComponentSolver;
    ComponentSolver& componentSolver(unsigned c);

    // Scratch kept across checks.
    std::vector<VeskRule*> clauseRules;
    std::vector<ChoiceRule*> clauseChoiceRules;
    unsigned ruleEpoch = 0;  // Rule::checkerMark of the rules seen by the current build
    std::vector<unsigned> memberIds;
    std::vector<std::unique_ptr<ComponentSolver>> componentSolvers;  // by component id
    std::vector<unsigned> candidateComponents;  // components with candidates, this check
    std::vector<unsigned> componentStamp;       // by component id: == checkEpoch when listed
    unsigned checkEpoch = 0;
};
