#include <malloc.h>
#include <minisat/mtl/XAlloc.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "checker/ModelChecker.h"
#include "driver/CoreGuided.h"
#include "driver/ExitStatus.h"
#include "driver/InputFile.h"
#include "driver/Interrupt.h"
#include "driver/Portfolio.h"
#include "driver/ProgramInput.h"
#include "driver/SearchParts.h"
#include "driver/StandardOutput.h"
#include "driver/options.h"
#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "engine/Statistics.h"
#include "model/ExitStatus.h"
#include "output/JsonOutputBuilder.h"
#include "output/Printers.h"
#include "output/Progress.h"
#include "output/StatisticsReport.h"

namespace vesk {
// The engine and checker of the run. The process ends right after the run: they are never
// torn down, since freeing the program's many small blocks one by one (queens of 300: some
// 10 % of the run, after the answer set is printed) would only delay the exit. Held in
// variables other files could read (the stores stay), they are reachable to the end, and a leak
// check does not count them.
ModelGenerator* runEngine = nullptr;
ModelChecker* runChecker = nullptr;
}  // namespace vesk

namespace {

OutputFormat outputFormatOf(const vesk::Options& o) {
    if (o.outputFormat == 2) return OutputFormat::Json;
    if (o.competitionOutput) return OutputFormat::Competition;
    if (o.thirdCompetitionOutput) return OutputFormat::ThirdCompetition;
    if (o.silent) return OutputFormat::Silent;
    return OutputFormat::Vesk;
}

int statisticsLevel() { return vesk::options.statisticsLevel >= 2 ? 2 : 1; }

PrinterSettings printerSettingsOf(const vesk::Options& o) {
    PrinterSettings settings;
    settings.banner = vesk::BANNER;
    settings.silent = o.silent;
    settings.modelSeparator = o.modelSeparator;
    // The competition formats print one answer: there only the final consequences are printed.
    settings.deferConsequences = o.competitionOutput || o.thirdCompetitionOutput;
    settings.solver = vesk::VERSION_LINE;
    for (const char* file : o.inputFiles) settings.inputFiles.push_back(file);
    settings.costsEnumerated = o.optMode == vesk::OptMode::Enum;
    settings.braveConsequences = o.enumMode == vesk::EnumMode::Brave;
    settings.cautiousConsequences = o.enumMode == vesk::EnumMode::Cautious;
    settings.statistics = o.printStatistics;
    settings.statisticsLevel = statisticsLevel();
    settings.checkerPolarity = o.polarity;
    return settings;
}

// The printer of the run, and the rules its verdicts give the exit status by; it lives until
// the process ends, as the interrupt handler reads its verdicts.
std::unique_ptr<AnswerSink> printer;

AnswerSink& choosePrinter(bool query) {
    const OutputFormat format = outputFormatOf(vesk::options);
    printer = newPrinter(format, query, printerSettingsOf(vesk::options));
    vesk::decideStatusFrom(&printer->verdicts(), format != OutputFormat::Competition ? vesk::VerdictStatuses::Plain
                                                 : query ? vesk::VerdictStatuses::QueryCompetition
                                                         : vesk::VerdictStatuses::Competition);
    return *printer;
}

// The reader found the program incoherent: the whole output of the run, and its status.
int reportIncoherentInput() {
    choosePrinter(false).incoherentInput();
    return vesk::options.standardExitCodes ? vesk::EXIT_NO_ANSWER : vesk::reportedStatus();
}

void writeStderr(const std::string& text) {
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

// --stats-exit: the program as read, then the process ends.
void statisticsAfterReading(ModelGenerator& mg) {
    mg.statistics.readDone = Statistics::now();
    if (!vesk::options.printStatisticsAndExit) return;
    writeStderr(report::readingStatistics(mg, statisticsLevel()));
    std::exit(vesk::EXIT_DONE);
}

// The competition standard's exit status of a search run: 10 an answer set was found,
// 20 none exists, 30 the optimum was proven or every answer set was found, 11 interrupted
// after an answer set, 1 before one. A query answers as the competition output does:
// 10 it holds, 20 it does not.
int standardExitCode(const ModelGenerator& mg, RunEnd end) {
    const Program& program = mg.program;
    const bool found = mg.statistics.answerSets > 0;
    if (end != RunEnd::Completed) return found ? vesk::EXIT_INTERRUPTED_AFTER_ANSWER : vesk::EXIT_INTERRUPTED;
    if (program.errorFromGrounding) return vesk::reportedStatus();
    if (program.queryAnsweredByGrounding) return program.queryAnswerFromGrounding != 0 ? vesk::EXIT_ANSWER_FOUND : vesk::EXIT_NO_ANSWER;
    if (vesk::options.printProgram) return vesk::reportedStatus();  // printed, not searched: no verdict
    if (program.queryType != -1) return found ? vesk::EXIT_NO_ANSWER : vesk::EXIT_ANSWER_FOUND;
    if (!found) return vesk::EXIT_NO_ANSWER;
    return mg.moreAnswerSetsPossible ? vesk::EXIT_ANSWER_FOUND : vesk::EXIT_SEARCH_COMPLETE;
}

// Ends the run: the close of the output, "INTERRUPTED" when the search was stopped, then
// the statistics of --stats (the printer's: in the document itself with --outf=2). Returns
// the exit status.
// `search`: the search mode ran (not --det or --wf).
int finishRun(const ModelGenerator& mg, AnswerSink& sink, bool interrupted, bool search) {
    const RunEnd end = !interrupted                       ? RunEnd::Completed
                       : vesk::interruptedByTimeLimit() ? RunEnd::TimedOut
                                                          : RunEnd::Interrupted;
    if (search && vesk::options.verbose) vesk::printProgressLine(mg);
    sink.onRunEnd(mg, end);
    int status = vesk::reportedStatus();
    if (interrupted) status = vesk::finishInterruptedRun();
    if (search && vesk::options.standardExitCodes) status = standardExitCode(mg, end);
    sink.onStatisticsReport(mg, end);
    return status;
}

// Runs the chosen mode; returns the exit status.
int runMode() {
    if (vesk::options.deterministic || vesk::options.wellFounded) {
        vesk::runEngine = new ModelGenerator(vesk::readInputProgram, vesk::options);
        ModelGenerator& mg = *vesk::runEngine;
        mg.setHeuristic(vesk::heuristicFor(0, mg, vesk::options));
        statisticsAfterReading(mg);
        AnswerSink& sink = choosePrinter(mg.program.queryType != -1);
        mg.statistics.propagationStarted = Statistics::now();
        bool failed = false;
        if (!vesk::options.deterministic) {  // --det wins over --wf
            mg.computeWellFoundedModel();
            sink.onPartialInterpretation(mg.interpretation, mg.program);
        } else if (mg.initialPropagation()) {
            sink.onPartialInterpretation(mg.interpretation, mg.program);
        } else {
            failed = true;
            sink.onPropagationFailed();
        }
        const int status = finishRun(mg, sink, false, false);
        // The standard statuses: a failed propagation proves that no answer set exists.
        return failed && vesk::options.standardExitCodes ? vesk::EXIT_NO_ANSWER : status;
    }
    // Core-guided optimisation reads the program again for every relaxation (also in the
    // second search of a parallel run).
    vesk::keepInputText = vesk::options.optStrategy == vesk::OptStrategy::CoreGuided || vesk::options.parallelSearches > 1;
    vesk::runEngine = new ModelGenerator(vesk::readInputProgram, vesk::options);
    ModelGenerator& mg = *vesk::runEngine;
    // Only an optimisation reads the program again: elsewhere the text would be held for nothing.
    // (A parallel run's searches that start after the first has begun read it again too.)
    if (mg.program.weakConstraintLevels.empty() && vesk::options.parallelSearches <= 1) vesk::releaseInputText();
    mg.setHeuristic(vesk::heuristicFor(vesk::options.heuristic, mg, vesk::options));
    statisticsAfterReading(mg);
    AnswerSink& sink = choosePrinter(mg.program.queryType != -1);
    mg.setAnswerSink(&sink);
    vesk::runChecker = new ModelChecker(&mg.program, vesk::options.polarity);
    mg.setStabilityCheck(vesk::runChecker);
    if (ProofLog::active && !mg.program.allComponentsHeadCycleFree)
        writeStderr("vesk: the program has components that are not head-cycle-free: the loop formulas of their "
                    "stability checks are trusted steps of the proof\n");
    if (vesk::coreGuidedApplies(mg)) {
        vesk::interruptPolled = 1;
        ModelGenerator& last = vesk::runCoreGuided(mg, sink);
        return finishRun(last, sink, last.interrupted, true);
    }
    if (vesk::portfolioApplies(mg)) vesk::runPortfolio(mg);
    // From here a first signal only asks the search to stop; a signal that
    // comes after the search ended, while the engine is torn down, is
    // ignored, since the output is complete.
    vesk::interruptPolled = 1;
    if (vesk::options.verbose) vesk::printProgressHeader();
    mg.mg();
    ProofLog::finish();
    return finishRun(mg, sink, mg.interrupted, true);
}

// A page the process touches first costs a fault, and on a virtual machine a dear one. The
// reader and the program build free large blocks (grown vectors, the parsed form) that the
// engine's own state allocates again right after: kept in the heap, not returned to the
// system (trim) and not given their own mappings (mmap), they are reused without a fault.
// The peak stays what it was: only what is freed after it stays mapped, for this process.
void keepFreedMemoryInTheHeap() {
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // the largest threshold glibc accepts
}

}  // namespace

int main(int argc, char** argv) {
    keepFreedMemoryInTheHeap();
    vesk::installOutOfMemoryHandler();
    vesk::checkStandardOutput();
    vesk::options.parse(argc, argv);
    vesk::enterSearchProcess(argv, choosePrinter);

    const char* file = nullptr;
    std::string message;
    if (!vesk::chooseInputFile(vesk::options.inputFiles, file, message) ||
        (file != nullptr && !vesk::redirectStandardInput(file, message))) {
        std::cerr << message << std::endl;
        return vesk::EXIT_FATAL;
    }

    if (!vesk::options.proofFile.empty()) {
        std::string error;
        if (!ProofLog::open(vesk::options.proofFile, error))
            vesk::badOptionArgument("--proof", vesk::options.proofFile, "a file that can be written (" + error + ")");
    }

    if (vesk::options.outputFormat == 2) JsonOutputBuilder::prepareAbortDocument(printerSettingsOf(vesk::options));
    vesk::reportIncoherentInput = reportIncoherentInput;
    vesk::installInterruptHandlers(vesk::options.timeLimit);
    int status = 0;
    try {
        status = runMode();
    } catch (const Minisat::OutOfMemoryException&) {
        vesk::endOutOfMemory();
    } catch (const std::bad_alloc&) {
        vesk::endOutOfMemory();
    }
    vesk::removeInterruptHandlers();
    return status;
}
