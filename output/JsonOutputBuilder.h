#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "output/OutputBuilder.h"

// --outf=2: the run as one JSON document on standard output, written as the run goes:
//
//   { "Solver", "Input", "Call": [ { "Witnesses": [ { "Value", "Costs" }, ... ] } ],
//     "Result", "INTERRUPTED" or "TIME LIMIT" or "OUT OF MEMORY", "Query",
//     "Program" (--printprogram), "Interpretation": { "True", "Undefined" } (--det, --wf),
//     "Models": { "Number", "More", "Optimum", "Optimal", "Costs" }, "Calls", "Time",
//     "Stats" (with --stats) }
//
// Each piece is written whole with the interrupt signals held back, and after each piece
// the close of the document is handed to the interrupt handler (setAbortOutput), so
// that standard output is a complete document however the process ends on a signal or
// for lack of memory.
class JsonOutputBuilder : public OutputBuilder {
public:
    // `query`: the program has a query.
    JsonOutputBuilder(const PrinterSettings& settings, bool query);

    void onAnswerSetFoundWithWeakConstraint(Interpretation& interpretation, Program& program) override;
    void onSearchStart() override;
    void onAnswerSetDone() override;
    // The program's lines go into "Program".
    void onProgramText(Program& program) override;
    // The true and the undefined atoms go into "Interpretation".
    void onPartialInterpretation(Interpretation& interpretation, Program& program) override;
    void onPropagationFailed() override;
    void onRunEnd(const ModelGenerator& engine, RunEnd end) override;
    // Nothing: the counters are in the document.
    void onStatisticsReport(const ModelGenerator&, RunEnd) override {}

    // Before the input is read: a signal that ends the process then leaves a whole
    // document (no answer set, result UNKNOWN).
    static void prepareAbortDocument(const PrinterSettings& settings);

protected:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
    void onOptimumFound() override;
    void onQueryAnsweredByGrounding(bool holds, bool cautious) override;
    // The whole document of an unsatisfiable run.
    void onIncoherentInput() override;

private:
    // The document up to the first witness.
    std::string header() const;
    // Writes the header once.
    void start();
    // Writes the witness in hand, if any.
    void flushWitness();
    // Writes `text` and hands the matching close of the document to the interrupt handler;
    // after the `last` piece there is nothing left to close.
    void emit(const std::string& text, bool last = false);
    // The rest of the document after the last witness written.
    std::string closing(const char* result, const char* stopKey, bool more, bool withTime,
                        const ModelGenerator* engine) const;

    bool started = false;
    bool queryRun = false;          // a query: the answer goes into "Query"
    bool incoherent = false;
    bool optimumProven = false;
    bool groundedQuery = false;
    bool groundedAnswer = false;
    std::string members;            // "Program" or "Interpretation", as members of the document
    std::uint64_t written = 0;      // witnesses written
    std::string pendingWitness;     // the witness in hand, without its costs
    std::size_t pendingAtoms = 0;
    std::vector<std::int64_t> pendingCosts;
    bool pendingHasCosts = false;
    bool hasPending = false;
    bool costsSeen = false;         // some witness came with costs
    std::vector<std::int64_t> lastCosts;  // of the last witness with costs
    std::unordered_set<std::string> optimalWitnesses;  // the different witnesses of cost lastCosts
    std::size_t lastAtoms = 0;      // atoms of the last witness
    std::chrono::steady_clock::time_point searchStart = std::chrono::steady_clock::now();
    double firstModelSeconds = -1;  // since the start of the search
    double lastModelSeconds = 0;
};
