#include <minisat/mtl/XAlloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "driver/InputFile.h"
#include "driver/Interrupt.h"
#include "driver/Portfolio.h"
#include "driver/StandardOutput.h"
#include "driver/options.h"
#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "engine/Statistics.h"
#include "model/ExitStatus.h"
#include "output/JsonOutputBuilder.h"
#include "output/OutputBuilder.h"
#include "output/Progress.h"

namespace {

int statisticsLevel() { return vesk::options.statisticsLevel >= 2 ? 2 : 1; }

void writeStderr(const std::string& text) {
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

// --stats-exit: the program as read, then the process ends.
void statisticsAfterReading(ModelGenerator& mg) {
    mg.statistics.readDone = Statistics::now();
    if (!vesk::options.printStatisticsAndExit) return;
    std::ostringstream out;
    out << "Statistics\n";
    printProgramStatistics(mg, statisticsLevel(), out);
    out << "Time\n  Reading                 : ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f s\n",
                  std::chrono::duration<double>(mg.statistics.readDone - mg.statistics.started).count());
    out << buffer;
    writeStderr(out.str());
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
    if (program.errorFromGrounding) return EXIT_CODE;
    if (program.queryAnsweredByGrounding) return program.queryAnswerFromGrounding != 0 ? vesk::EXIT_ANSWER_FOUND : vesk::EXIT_NO_ANSWER;
    if (program.queryType != -1) return found ? vesk::EXIT_NO_ANSWER : vesk::EXIT_ANSWER_FOUND;
    if (!found) return vesk::EXIT_NO_ANSWER;
    return mg.moreAnswerSetsPossible ? vesk::EXIT_ANSWER_FOUND : vesk::EXIT_SEARCH_COMPLETE;
}

// Ends the run: the close of the output, "INTERRUPTED" when the search was stopped, the
// exit status, then the statistics of --stats (in the document itself with --outf=2).
// `search`: the search mode ran, with its output builder.
void finishRun(const ModelGenerator& mg, bool interrupted, bool search) {
    const RunEnd end = !interrupted                       ? RunEnd::Completed
                       : vesk::interruptedByTimeLimit() ? RunEnd::TimedOut
                                                          : RunEnd::Interrupted;
    if (search) {
        if (vesk::options.verbose) vesk::printProgressLine(mg);
        mg.outputBuilder->onRunEnd(mg, end);
    }
    if (interrupted) vesk::finishInterruptedRun();
    if (search && vesk::options.standardExitCodes) EXIT_CODE = standardExitCode(mg, end);
    if (!vesk::options.printStatistics || vesk::options.outputFormat == 2) return;
    std::ostringstream out;
    printRunStatistics(mg, statisticsLevel(), interrupted ? RunOutcome::Interrupted : RunOutcome::Completed, out);
    writeStderr(out.str());
}

// Runs the chosen mode.
void runMode() {
    if (vesk::options.deterministic) {
        ModelGenerator mg(0);
        statisticsAfterReading(mg);
        mg.statistics.propagationStarted = Statistics::now();
        if (mg.initialPropagation())
            mg.printInterpretationWithUndefined();
        finishRun(mg, false, false);
    } else if (vesk::options.wellFounded) {
        ModelGenerator mg(0);
        statisticsAfterReading(mg);
        mg.statistics.propagationStarted = Statistics::now();
        mg.computeWellFoundedModel();
        mg.printInterpretationWithUndefined();
        finishRun(mg, false, false);
    } else {
        ModelGenerator mg(vesk::options.heuristic);
        statisticsAfterReading(mg);
        if (ProofLog::active && !mg.program.allComponentsHeadCycleFree)
            writeStderr("vesk: the program has components that are not head-cycle-free: the loop formulas of their "
                        "stability checks are trusted steps of the proof\n");
        if (vesk::portfolioApplies(mg)) {
            EXIT_CODE = vesk::runPortfolio(mg);
            return;
        }
        // From here a first signal only asks the search to stop; a signal that
        // comes after the search ended, while the engine is torn down, is
        // ignored, since the output is complete.
        vesk::interruptPolled = 1;
        if (vesk::options.verbose) vesk::printProgressHeader();
        mg.mg();
        ProofLog::finish();
        finishRun(mg, mg.interrupted, true);
    }
}

[[noreturn]] void outOfMemory() {
    std::fputs("vesk: out of memory\n", stderr);
    std::fflush(stderr);
    std::_Exit(vesk::EXIT_OUT_OF_MEMORY);
}

}  // namespace

int main(int argc, char** argv) {
    vesk::installOutOfMemoryHandler();
    vesk::checkStandardOutput();
    vesk::options.parse(argc, argv);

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

    if (vesk::options.outputFormat == 2) {
        JsonOutputBuilder::prepareAbortDocument();
        vesk::reportIncoherentInput = JsonOutputBuilder::writeIncoherentDocument;
    }
    vesk::installInterruptHandlers(vesk::options.timeLimit);
    try {
        runMode();
    } catch (const Minisat::OutOfMemoryException&) {
        outOfMemory();
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    vesk::removeInterruptHandlers();
    return EXIT_CODE;
}
