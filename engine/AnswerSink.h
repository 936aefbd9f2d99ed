#pragma once

#include <csignal>

#include "model/Interpretation.h"
#include "model/Program.h"

class ModelGenerator;

// How the search of a run ended.
enum class RunEnd { Completed, Interrupted, TimedOut };

// What a run has reported so far; the driver decides the exit status from it, also from a
// signal handler that ends the process in the middle of the run.
struct Verdicts {
    volatile std::sig_atomic_t answerSets = 0;     // answer sets (or consequences) reported
    volatile std::sig_atomic_t incoherent = 0;     // no answer set exists
    volatile std::sig_atomic_t optimum = 0;        // the last answer set reported is optimal
    volatile std::sig_atomic_t groundedQuery = 0;  // the grounder decided the query: 1 holds, 2 does not
};

// Where the engine reports a run: every text the run prints goes through a sink. Each report
// is recorded in the sink's verdicts before the printer sees it.
//
// A search run calls, in this order: searchStart (unless the grounder decided the query or
// the program has no atom), then for each answer set answerSet, costs and, when the search
// found it, answerSetDone; incoherent or optimum at the end; and last, from the driver,
// runEnd (also after an interrupt) and statisticsReport.
class AnswerSink {
public:
    virtual ~AnswerSink() {}

    void answerSet(Interpretation& interpretation, Program& program) {
        ++recorded.answerSets;
        onAnswerSetFound(interpretation, program);
    }
    // The brave or cautious consequences known so far: the true atoms of `consequences`.
    void consequences(Interpretation& consequences, Program& program) {
        ++recorded.answerSets;
        onConsequencesFound(consequences, program);
    }
    void incoherent() {
        recorded.incoherent = 1;
        onProgramIncoherent();
    }
    void optimum() {
        recorded.optimum = 1;
        onOptimumFound();
    }
    void queryAnsweredByGrounding(bool holds, bool cautious) {
        recorded.groundedQuery = holds ? 1 : 2;
        onQueryAnsweredByGrounding(holds, cautious);
    }
    // The reader found the program incoherent (an empty integrity constraint): the whole
    // output of an incoherent run, before any search.
    void incoherentInput() {
        recorded.incoherent = 1;
        onIncoherentInput();
    }
    const Verdicts& verdicts() const { return recorded; }

    // The costs of the answer set just reported ("COST c@l ..."); nothing without weak constraints.
    virtual void onAnswerSetFoundWithWeakConstraint(Interpretation& interpretation, Program& program) = 0;
    // The banner before the search.
    virtual void onSearchStart() = 0;
    // The separator after an answer set found by the search.
    virtual void onAnswerSetDone() = 0;
    // The answer set just reported is complete (with or without a separator): what is
    // left of its text leaves the process now. Nothing by default.
    virtual void flushAnswerSet() {}
    // Whether the consequences are printed once at the end instead of after every answer set.
    virtual bool defersConsequences() const { return false; }
    // --print-program: the program as the engine holds it.
    virtual void onProgramText(Program& program) = 0;
    // --det and --wf: the true and the undefined atoms of the interpretation.
    virtual void onPartialInterpretation(Interpretation& interpretation, Program& program) = 0;
    // --det: the propagation without decisions failed, so no answer set exists; the text
    // printers print nothing then.
    virtual void onPropagationFailed() {}
    // The run is over.
    virtual void onRunEnd(const ModelGenerator& engine, RunEnd end) = 0;
    // --stats: the statistics report of the run, after onRunEnd; nothing by default.
    virtual void onStatisticsReport(const ModelGenerator& engine, RunEnd end) {}
    // --verbose: the search goes on (every 64th turn of its loop); nothing by default.
    virtual void onProgress(const ModelGenerator& engine) {}

protected:
    virtual void onAnswerSetFound(Interpretation& interpretation, Program& program) = 0;
    virtual void onConsequencesFound(Interpretation& consequences, Program& program) = 0;
    virtual void onProgramIncoherent() = 0;
    virtual void onOptimumFound() = 0;
    virtual void onQueryAnsweredByGrounding(bool holds, bool cautious) = 0;
    virtual void onIncoherentInput() = 0;

private:
    Verdicts recorded;
};
