// vesk-check [--gringo] PROGRAM PROOF: verifies a proof written by vesk --proof.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "input/AnyFormat.h"
#include "input/ParseError.h"
#include "model/ExitStatus.h"
#include "proofcheck/ProgramReader.h"
#include "proofcheck/ProofChecker.h"

namespace {

// Binary mode passes the bytes through unchanged. The result is false only when the file cannot be
// opened, and `out` is then left as it was; an empty file gives true and an empty string.
bool readFile(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

void writeNotes(const std::vector<vesk::ReaderNote>& notes) {
    for (const vesk::ReaderNote& note : notes) std::cerr << vesk::noteLines(note);
}

// Returns the status so that main can pass it on: 2 means that no check took place, 1 that the
// program or the proof was rejected.
int usage() {
    std::cerr << "usage: vesk-check [--gringo] PROGRAM PROOF\n"
                 "  PROGRAM: the ground program given to vesk, in any format vesk reads (its beginning\n"
                 "           tells which; --gringo: the smodels format where it does not)\n"
                 "  PROOF: the file written by vesk --proof=FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool gringo = false;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--gringo") {
        gringo = true;
        first = 2;
    }
    // Two operands must remain after the option: with --gringo argc is 4 and first is 2, without
    // it 3 and 1.
    if (argc - first != 2) return usage();
    std::string programText, proofText;
    if (!readFile(argv[first], programText)) {
        std::cerr << "vesk-check: cannot read the program '" << argv[first] << "'\n";
        return 2;
    }
    if (!readFile(argv[first + 1], proofText)) {
        std::cerr << "vesk-check: cannot read the proof '" << argv[first + 1] << "'\n";
        return 2;
    }
    // A gzip file starts with these two bytes. The casts matter where char is signed: 0x8b would
    // be -117 there and never equal 139.
    if (programText.size() >= 2 && static_cast<unsigned char>(programText[0]) == 0x1f &&
        static_cast<unsigned char>(programText[1]) == 0x8b) {
        std::cerr << "vesk-check: give the program uncompressed\n";
        return 2;
    }
    // Declared outside the try block because the handler for incoherent input still needs the
    // reader and the program, and the checker works on the program afterwards.
    proofcheck::GroundProgram program;
    proofcheck::Reader reader(program);
    std::vector<vesk::ReaderNote> notes;
    try {
        vesk::readAnyFormat(programText.data(), programText.size(), &reader, gringo, notes);
        writeNotes(notes);
    } catch (const vesk::ProgramError& e) {
        // The notes gathered before the exception are still in the vector, so they are shown ahead
        // of the error.
        writeNotes(notes);
        std::cout.flush();
        std::cerr << vesk::BANNER << "\n\n" << e.message();
        std::cout << "REJECTED: the program cannot be read" << std::endl;
        return 1;
    } catch (const vesk::IncoherentInput&) {
        // The reader met a constraint that can never hold.
        writeNotes(notes);
        // The exception cut the reading short, so the program is closed here and marked. Control
        // then goes on to the checker: the proof still has to pass.
        reader.endProgram();
        program.neverSatisfied = true;
    }
    proofcheck::ProofChecker checker(program);
    std::string error;
    if (!checker.check(proofText, error)) {
        std::cout << "REJECTED: " << error << std::endl;
        return 1;
    }
    if (checker.trustedSteps > 0)
        std::cout << "VERIFIED (with " << checker.trustedSteps << " trusted steps)" << std::endl;
    else
        std::cout << "VERIFIED" << std::endl;
    std::cout << "claim: " << checker.claim << std::endl;
    // The grounder has turned the query into constraints: it holds when no answer set is left.
    if (program.queryType != -1)
        std::cout << "query: " << (checker.claim == "no answer set" ? "yes" : "no") << std::endl;
    // Status 0 stands for a verified proof, whether or not it has trusted steps and whichever way
    // the query is answered.
    return 0;
}
