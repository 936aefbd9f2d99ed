/*
 * Turns the engine's steps into lines of a text proof, collected in a memory buffer that goes to
 * the file whenever it fills. open() must succeed before there is a log to write to, and finish()
 * writes out the remainder. The step and claim writers share one closed flag: the first claim sets
 * it, and later calls then write nothing.
 */
#include "engine/ProofLog.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "model/Atom.h"
#include "model/Interpretation.h"
#include "model/Program.h"
#include "model/VeskRule.h"

ProofLog* ProofLog::active = nullptr;

bool ProofLog::open(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    delete active;
    active = new ProofLog();
    active->file = f;
    active->text("p vesk-proof 1\n");
    return true;
}

void ProofLog::finish() {
    if (active == nullptr) return;
    active->flush();
    std::fclose(active->file);
    delete active;
    active = nullptr;
}

// Resetting the write position even when nothing was written keeps it below the capacity, which
// the next write relies on.
void ProofLog::flush() {
    if (out > buffer.get() && file != nullptr)
        std::fwrite(buffer.get(), 1, static_cast<std::size_t>(out - buffer.get()), file);
    out = buffer.get();
}

void ProofLog::number(long long value) {
    // A long long takes at most 20 characters, so 24 fit in the slack even when the write starts
    // just below the capacity.
    out = std::to_chars(out, out + 24, value).ptr;
    if (out >= end) flush();
}

void ProofLog::clause(char kind, const VeskRule& nogood) {
    if (closed) return;
    put(kind);
    for (const Literal& l : nogood.literals) {
        put(' ');
        long long id = l.getAtom()->id;
        // The sign flips because the clause negates the nogood: literals "5" and "not 7" under
        // kind l give "l -5 7 0".
        number(l.isPositive() ? -id : id);
    }
    text(" 0");
    endLine();
}

void ProofLog::learned(const VeskRule& nogood) { clause('l', nogood); }

void ProofLog::fact(unsigned atom, bool positive) {
    if (closed) return;
    text("l ");
    // No flip here, unlike clause(): the fact itself is stated, so atom 5 being true gives "l 5
    // 0".
    number(positive ? static_cast<long long>(atom) : -static_cast<long long>(atom));
    text(" 0");
    endLine();
}

void ProofLog::trusted(const VeskRule& nogood) {
    if (closed) return;
    ++trustedSteps;
    clause('t', nogood);
}

void ProofLog::trustedEmptyClause() {
    if (closed) return;
    ++trustedSteps;
    text("t 0");
    endLine();
}

void ProofLog::deleted(const VeskRule& nogood) { clause('d', nogood); }

void ProofLog::unfounded(const std::vector<unsigned>& atoms, const std::vector<unsigned>& reasons, const unsigned* values) {
    if (closed) return;
    put('u');
    for (unsigned id : atoms) {
        put(' ');
        number(id);
    }
    text(" 0");
    for (unsigned id : reasons) {
        put(' ');
        // Each reason is written as the literal its current value breaks: atoms 3 and 4 with
        // reasons 9 (true) and 12 (false) give "u 3 4 0 -9 12 0".
        number(truth::isTrue(values[id]) ? -static_cast<long long>(id) : static_cast<long long>(id));
    }
    text(" 0");
    endLine();
}

void ProofLog::atomsOf(const Interpretation& interpretation, const Program& program) {
    // Starts at 1 because a 0 ends the list.
    for (std::size_t i = 1; i < program.atoms.size() && i < interpretation.size; ++i)
        if (truth::isTrue(interpretation.values[i])) {
            put(' ');
            number(static_cast<long long>(i));
        }
    text(" 0");
}

void ProofLog::bound(const Interpretation& interpretation, const Program& program) {
    if (closed) return;
    put('o');
    atomsOf(interpretation, program);
    endLine();
}

void ProofLog::claimNoAnswerSet() {
    if (closed) return;
    text("s NO-ANSWER-SET");
    endLine();
    closed = true;
}

void ProofLog::claimOptimum(const Program& program, std::uint64_t linearCost) {
    if (closed) return;
    text("s OPTIMUM ");
    const std::size_t n = program.weakConstraintLevels.size();
    number(static_cast<long long>(n));
    // Highest priority first.
    for (std::size_t k = n; k > 0; --k) {
        put(' ');
        number(program.weakConstraintLevels[k - 1]);
        put(' ');
        number(program.getCostOfLevel(static_cast<int>(k - 1), static_cast<std::int64_t>(linearCost)));
    }
    endLine();
    closed = true;
}

void ProofLog::claimAnswerSet(const Interpretation& interpretation, const Program& program) {
    if (closed) return;
    text("s ANSWER-SET");
    atomsOf(interpretation, program);
    endLine();
    closed = true;
}
