#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Interpretation.h"
#include "model/Program.h"

class ModelGenerator;

// How the search of a run ended.
enum class RunEnd { Completed, Interrupted, TimedOut };

// Prints answer sets, cost lines and query answers on standard output. Every line ends
// with a newline followed by a flush.
//
// A search run calls, in this order: onSearchStart (unless the grounder decided the query
// or the program has no atom), then for each answer set onAnswerSetFound, with weak
// constraints onAnswerSetFoundWithWeakConstraint, and onAnswerSetDone when the search
// found it; onProgramIncoherent or onOptimumFound at the end; and last, from the driver,
// onRunEnd (also after an interrupt).
class OutputBuilder {
public:
    virtual ~OutputBuilder() {}
    virtual void onAnswerSetFound(Interpretation& interpretation, Program& program) = 0;
    virtual void onProgramIncoherent() = 0;
    // "COST c@l ..." from the highest level down; nothing without weak constraints.
    virtual void onAnswerSetFoundWithWeakConstraint(Interpretation& interpretation, Program& program);
    // The brave or cautious consequences known so far: the true atoms of `consequences`.
    // The last call of a run gives the consequences. Printed as an answer set by default.
    virtual void onConsequencesFound(Interpretation& consequences, Program& program) {
        onAnswerSetFound(consequences, program);
    }
    // The banner and an empty line, unless --silent.
    virtual void onSearchStart();
    // The separator after an answer set found by the search (an empty line by default).
    virtual void onAnswerSetDone();
    // The last answer set printed is optimal: "OPTIMUM".
    virtual void onOptimumFound();
    // The grounder decided the query; `holds` is its answer.
    virtual void onQueryAnsweredByGrounding(bool holds, bool cautious);
    // The run is over; nothing by default.
    virtual void onRunEnd(const ModelGenerator& engine, RunEnd end) {}

    // The costs of the current assignment, highest level first (empty without weak constraints).
    static std::vector<std::int64_t> currentCosts(Program& program);

protected:
    // Calls visit(name) for every name of the named atoms whose value is exactly true, in
    // id order, as printTrueAtoms writes them.
    template <typename Visit>
    static void visitTrueAtoms(Interpretation& interpretation, Program& program, Visit visit) {
        const std::size_t count =
            program.atoms.size() < interpretation.size ? program.atoms.size() : interpretation.size;
        const unsigned* values = interpretation.values;
        for (std::size_t i = 1; i < count; ++i) {
            if (values[i] != truth::TRUE_VALUE) continue;
            const std::string& name = program.atoms[i]->name;
            if (name.empty()) continue;
            visit(name);
            if (program.moreNames.empty()) continue;
            auto more = program.moreNames.find(static_cast<unsigned>(i));
            if (more == program.moreNames.end()) continue;
            for (const std::string& other : more->second) visit(other);
        }
    }
    // Writes the named atoms whose value is exactly true, in id order, with `separator`
    // between them, or after each of them when `trailing`.
    static void printTrueAtoms(Interpretation& interpretation, Program& program, const char* separator,
                               bool trailing);
};

// "{a, b}" / "INCOHERENT".
class VeskOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// Answer sets as the default printer; nothing for an incoherent program.
class SilentOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// "ANSWER" / "a. b. " with exit status 10; "INCONSISTENT" with exit status 20; "UNKNOWN"
// when the run is interrupted before an answer set.
class CompetitionOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
    void onQueryAnsweredByGrounding(bool holds, bool cautious) override;
    void onRunEnd(const ModelGenerator& engine, RunEnd end) override;

protected:
    bool answered = false;  // an answer (or INCONSISTENT) was printed
};

// "ANSWER SET FOUND" / "a. b. "; "INCONSISTENT".
class ThirdCompetitionOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// An answer set refutes the query: "no."; none: "yes.".
class QueryOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// "ANSWER" then "no." (exit 20) or "yes." (exit 10); "UNKNOWN" when interrupted before.
class QueryCompetitionOutputBuilder : public CompetitionOutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};
