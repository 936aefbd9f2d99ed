#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnswerSink.h"
#include "model/Interpretation.h"
#include "model/Program.h"

// What the printers are told of the run; the driver fills it from the options.
struct PrinterSettings {
    std::string banner;                 // the first line of the run's output
    bool silent = false;                // no banner
    std::string modelSeparator = "\n";  // after each answer set found by the search
    bool deferConsequences = false;     // brave/cautious: only the final consequences
    // For the JSON document:
    std::string solver;                   // name and version
    std::vector<std::string> inputFiles;  // as given ("-" and "--" read standard input)
    bool costsEnumerated = false;         // answer sets are enumerated regardless of their costs
    bool braveConsequences = false;
    bool cautiousConsequences = false;
    // --stats: the statistics report (the text printers write it on standard error, the JSON
    // document holds the counters), its level (1 or 2), and the model checker's polarity it names.
    bool statistics = false;
    int statisticsLevel = 1;
    int checkerPolarity = 0;
};

// The answer sinks that print on standard output. Every line ends with a newline followed
// by a flush, except the lines of an answer set: they leave together, flushed by the
// separator or by flushAnswerSet (a long enumeration pays one write per answer set).
class OutputBuilder : public AnswerSink {
public:
    explicit OutputBuilder(const PrinterSettings& settings = PrinterSettings()) : settings(settings) {}

    // "COST c@l ..." from the highest level down; nothing without weak constraints.
    void onAnswerSetFoundWithWeakConstraint(Interpretation& interpretation, Program& program) override;
    // The banner and an empty line, unless silent.
    void onSearchStart() override;
    // The separator after an answer set found by the search.
    void onAnswerSetDone() override;
    void flushAnswerSet() override;
    bool defersConsequences() const override { return settings.deferConsequences; }
    void onProgramText(Program& program) override;
    // "true: {a, b}" and "undefined: {c}".
    void onPartialInterpretation(Interpretation& interpretation, Program& program) override;
    // Nothing by default.
    void onRunEnd(const ModelGenerator& engine, RunEnd end) override {}
    // With --stats, the report of output/StatisticsReport.h on standard error.
    void onStatisticsReport(const ModelGenerator& engine, RunEnd end) override;
    // A line of the progress table on standard error, about once a second.
    void onProgress(const ModelGenerator& engine) override;

    // The costs of the current assignment, highest level first (empty without weak constraints).
    static std::vector<std::int64_t> currentCosts(Program& program);

protected:
    // Printed as an answer set by default.
    void onConsequencesFound(Interpretation& consequences, Program& program) override {
        onAnswerSetFound(consequences, program);
        flushAnswerSet();
    }
    // The last answer set printed is optimal: "OPTIMUM".
    void onOptimumFound() override;
    // "the query is bravely true." and the like.
    void onQueryAnsweredByGrounding(bool holds, bool cautious) override;
    // The banner and "INCOHERENT", unless silent.
    void onIncoherentInput() override;

    // Calls visit(name) for every name of the named atoms whose value is exactly true, in
    // id order, as appendTrueAtoms writes them.
    template <typename Visit>
    static void visitTrueAtoms(Interpretation& interpretation, Program& program, Visit visit) {
        const std::size_t count =
            program.atoms.size() < interpretation.size ? program.atoms.size() : interpretation.size;
        const unsigned* values = interpretation.values;
        for (std::size_t i = 1; i < count; ++i) {
            if (values[i] != truth::TRUE_VALUE) continue;
            if (program.names.hidden(static_cast<unsigned>(i))) continue;
            visit(std::string(program.names[static_cast<unsigned>(i)]));
            if (program.moreNames.empty()) continue;
            auto more = program.moreNames.find(static_cast<unsigned>(i));
            if (more == program.moreNames.end()) continue;
            for (const std::string& other : more->second) visit(other);
        }
    }
    // Appends the named atoms whose value is exactly true, in id order, with `separator`
    // between them, or after each of them when `trailing`.
    static void appendTrueAtoms(std::string& text, Interpretation& interpretation, Program& program,
                                const char* separator, bool trailing);
    // Writes `text` on standard output without a flush.
    static void write(const std::string& text);
    // Writes `open`, the true atoms as appendTrueAtoms puts them, and `close`, in one piece
    // and without a flush.
    void writeTrueAtoms(Interpretation& interpretation, Program& program, const char* open, const char* separator,
                        bool trailing, const char* close);

    const PrinterSettings settings;
    // The text of an answer set, gathered to be written at once: a write per name costs
    // more than the search on a long enumeration.
    std::string answerText;
};

// "{a, b}" / "INCOHERENT".
class VeskOutputBuilder : public OutputBuilder {
public:
    using OutputBuilder::OutputBuilder;

protected:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// Answer sets as the default printer; nothing for an incoherent program.
class SilentOutputBuilder : public OutputBuilder {
public:
    using OutputBuilder::OutputBuilder;

protected:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// "ANSWER" / "a. b. "; "INCONSISTENT"; "UNKNOWN" when the run is interrupted before an answer.
class CompetitionOutputBuilder : public OutputBuilder {
public:
    using OutputBuilder::OutputBuilder;
    void onRunEnd(const ModelGenerator& engine, RunEnd end) override;

protected:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
    // "yes." or "no."
    void onQueryAnsweredByGrounding(bool holds, bool cautious) override;
    // "INCONSISTENT".
    void onIncoherentInput() override;

    bool answered = false;  // an answer (or INCONSISTENT) was printed
};

// "ANSWER SET FOUND" / "a. b. "; "INCONSISTENT".
class ThirdCompetitionOutputBuilder : public OutputBuilder {
public:
    using OutputBuilder::OutputBuilder;

protected:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
    // "INCONSISTENT".
    void onIncoherentInput() override;
};

// An answer set refutes the query: "no."; none: "yes.".
class QueryOutputBuilder : public OutputBuilder {
public:
    using OutputBuilder::OutputBuilder;

protected:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// "ANSWER" then "no." or "yes."; "UNKNOWN" when interrupted before.
class QueryCompetitionOutputBuilder : public CompetitionOutputBuilder {
public:
    using CompetitionOutputBuilder::CompetitionOutputBuilder;

protected:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};
