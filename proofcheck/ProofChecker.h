#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "proofcheck/ProgramReader.h"

namespace proofcheck {

// Checks a proof against a ground program with propagation of its own and no search.
class ProofChecker {
public:
    explicit ProofChecker(const GroundProgram& program);

    // True when the proof establishes its claim; otherwise `error` names the first failing step.
    bool check(const std::string& proof, std::string& error);

    unsigned trustedSteps = 0;
    std::string claim;  // what was verified, for the report

private:
    // Variables: the atoms, then one per rule body (support) and the bound's own atom.
    // A literal code is 2 * variable + (1 when negative).
    static unsigned code(int literal) {
        return literal > 0 ? 2u * static_cast<unsigned>(literal) : 2u * static_cast<unsigned>(-literal) + 1u;
    }
    int value(unsigned c) const {  // 1 true, -1 false, 0 open
        int v = values[c >> 1];
        return (c & 1u) ? -v : v;
    }
    unsigned newVariable();
    void addProgramClause(std::vector<unsigned> clause);
    // Adds a clause to the database and propagates it at the top level.
    std::size_t addClause(std::vector<unsigned> clause, bool removable);
    bool assign(unsigned c);  // false on a conflict
    bool propagate();
    bool checkAggregate(std::size_t k);
    void backtrackTo(std::size_t trailSize);
    bool rup(const std::vector<unsigned>& clause);
    bool isAnswerSet(const std::vector<int>& atoms, std::string& why);
    bool leastModelIsStable(const std::vector<char>& in, std::string& why);
    bool minimalBySat(const std::vector<char>& in, std::string& why);
    std::vector<long long> costOf(const std::vector<char>& in) const;
    bool checkUnfounded(const std::vector<int>& set, const std::vector<int>& clause, std::string& why);
    bool topLevelConflict();

    const GroundProgram& program;
    std::vector<int> values;
    std::vector<unsigned> trail;
    std::size_t propagated = 0;
    bool conflictAtTop = false;

    struct Clause {
        std::vector<unsigned> literals;
        bool deleted = false;
    };
    std::vector<Clause> clauses;
    std::vector<std::vector<std::size_t>> watches;  // by literal code: clauses watching it
    std::unordered_map<std::string, std::vector<std::size_t>> removable;  // sorted literals -> clauses

    struct Sum {  // variable <=> sum of the weights of the true literals >= bound
        unsigned variable;
        std::uint64_t bound;
        std::vector<unsigned> literals;  // by descending weight
        std::vector<std::uint64_t> weights;
        std::uint64_t total = 0, trueSum = 0, falseSum = 0;
    };
    std::vector<Sum> sums;
    struct Occurrence {
        std::size_t sum;
        std::size_t position;  // SIZE_MAX: the sum's own variable
    };
    std::vector<std::vector<Occurrence>> occurrences;  // by variable
    std::vector<std::vector<std::size_t>> headRules;   // by atom: rules with it in the head
    std::vector<char> alwaysSupported;                 // by atom: a fact or a rule without body

    // Optimisation: levels ascending, their multipliers and offsets, the bound's sum.
    std::vector<std::uint64_t> multipliers;
    std::vector<long long> offsets;
    std::size_t boundSum = SIZE_MAX;
    bool costsFit = true;
    bool haveBest = false;
    std::vector<long long> best;
    std::vector<unsigned> stampU, stampC;  // checkUnfounded scratch
    unsigned epoch = 0;
};

}  // namespace proofcheck
