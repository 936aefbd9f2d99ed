#pragma once

#include <unordered_set>
#include <vector>

#include "model/UnorderedSet.h"

namespace Minisat {
class Solver;
}

class Interpretation;
class Program;
class VeskRule;
class ChoiceRule;

// Stability check of an assignment: looks for a non-empty unfounded set among the true
// atoms, first with the support operator, then with a SAT check solved by MiniSat.
//
// A choice rule whose body is not false supports each of its true head atoms like the rule
// "h :- body." would, in the operator, in the SAT encoding and in the loop nogood.
class ModelChecker {
public:
    explicit ModelChecker(Program* program);

    // True when no non-empty unfounded set exists among the true atoms; otherwise
    // unfoundedSet holds the one found.
    bool isStable(Interpretation& interpretation);
    // One pass of the support operator over unfoundedSet; whether anything was removed.
    bool operatorR(Interpretation& interpretation);
    // Whether the rule gives a clause: its body is not false, and it has a true head atom
    // and every true head atom is a candidate (a true head outside satisfies it).
    bool isRelevantForTransformation(VeskRule& rule, Interpretation& interpretation);
    // C0 and one clause per relevant rule; true if some rule clause was added.
    bool build_simple_minisat_instance(Minisat::Solver& solver, Interpretation& interpretation);
    // Whether an unfounded set exists among the candidates; narrows unfoundedSet to it.
    bool performSATCheck(Interpretation& interpretation);

    Program* program;
    UnorderedSet<unsigned> unfoundedSet;

private:
    // Scratch kept across checks.
    std::vector<VeskRule*> clauseRules;
    std::vector<ChoiceRule*> clauseChoiceRules;
    unsigned ruleEpoch = 0;  // Rule::checkerMark of the rules seen by the current build
    std::vector<unsigned> memberIds;
};
