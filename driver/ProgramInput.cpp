#include "driver/ProgramInput.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "driver/InputFile.h"
#include "driver/options.h"
#include "engine/ProofLog.h"
#include "input/AnyFormat.h"
#include "input/InputHandler.h"
#include "input/ParseError.h"
#include "input/VeskProgramBuilder.h"
#include "model/ExitStatus.h"
#include "model/Preparation.h"
#include "model/Program.h"

namespace vesk {

int (*reportIncoherentInput)() = nullptr;

namespace {

// The end of a run that found the program incoherent while reading it; the proof, when one
// is written, claims that no answer set exists only when the run ends with status 0.
[[noreturn]] void endRun(int status) {
    if (ProofLog::active != nullptr && status == 0) ProofLog::active->claimNoAnswerSet();
    ProofLog::finish();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

// The printer reports the program and gives the status; without one, as a silent run.
[[noreturn]] void incoherentInput() { endRun(reportIncoherentInput != nullptr ? reportIncoherentInput() : EXIT_DONE); }

// `message`: whole lines.
[[noreturn]] void unreadable(const std::string& message) {
    ProofLog::finish();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n\n%s", BANNER, message.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FATAL);
}

void writeNotes(const std::vector<ReaderNote>& notes) {
    for (const ReaderNote& note : notes) {
        std::fputs(noteLines(note).c_str(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace

bool isShown(const std::string& name, const std::unordered_set<std::string>& shown,
             const std::unordered_set<std::string>& hidden) {
    if (shown.empty() && hidden.empty()) return true;
    const std::string predicate = name.substr(0, name.find('('));
    const std::string withArity = predicate + "/" + std::to_string(nameArity(name));
    auto names = [&](const std::unordered_set<std::string>& filter) {
        return filter.count(predicate) != 0 || filter.count(withArity) != 0;
    };
    if (!shown.empty() && !names(shown)) return false;
    return !names(hidden);
}

bool keepInputText = false;

namespace {
std::string keptInput;
bool inputKept = false;
// A reading of the kept text again repeats the notes of the first.
bool notesWritten = false;
}  // namespace

void readInputProgram(Program& program) { readExtendedInputProgram(program, nullptr); }

void releaseInputText() {
    if (!inputKept) return;
    std::string().swap(keptInput);
    inputKept = false;
    keepInputText = false;
}

const std::string& keptInputText() { return keptInput; }

void adoptInputText(std::string text) {
    keptInput = std::move(text);
    inputKept = true;
    keepInputText = true;
    notesWritten = true;
}

void readExtendedInputProgram(Program& program, const std::function<void(ProgramBuilder&)>& extend) {
    try {
        {
            std::string input;
            if (!inputKept) {
                const char* file = nullptr;
                std::string message;
                if (!chooseInputFile(options.inputFiles, file, message) || !InputHandler::loadInput(file, input, message))
                    unreadable(message + "\n");
                if (keepInputText) {
                    keptInput = std::move(input);
                    inputKept = true;
                }
            }
            const std::string& text = inputKept ? keptInput : input;
            VeskProgramBuilder builder(&program);
            std::vector<ReaderNote> notes;
            try {
                readAnyFormat(text.data(), text.size(), &builder, options.gringoInput, notes);
            } catch (...) {
                writeNotes(notes);
                throw;
            }
            if (!notesWritten) writeNotes(notes);
            notesWritten = true;
            if (extend) extend(builder);
        }
        if (!options.positiveFilter.empty() || !options.negativeFilter.empty())
            program.keepNames([](const std::string& name) {
                return isShown(name, options.positiveFilter, options.negativeFilter);
            });
        PreparationSettings settings;
        settings.aggregateOccurrences = options.aggregatesHeuristic;
        // A proof speaks of the rules as read, --printprogram prints them, and --wf and --det
        // show the program before any search: those keep the program as it is.
        settings.mergeComplementAtoms = options.proofFile.empty() && !options.printProgram &&
                                        !options.wellFounded && !options.deterministic;
        prepareProgram(program, settings);
    } catch (const ProgramError& error) {
        unreadable(error.message());
    } catch (const IncoherentInput&) {
        incoherentInput();
    }
}

}  // namespace vesk
