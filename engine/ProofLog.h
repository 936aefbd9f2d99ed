#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/List.h"

class Atom;
class Interpretation;
class Program;
class VeskRule;

// The proof written with --proof=FILE (format: docs/proof-format.md). One per process;
// ProofLog::active is null when no proof is written, so every hook costs one test.
//
// Clause literals are signed atom ids: +a for "a holds", -a for "not a". A nogood of the
// engine (its literals all holding is a conflict) is written as the clause of their
// negations. Once the claim is written (or nothing more can be claimed), the log is closed
// and the hooks write nothing.
class ProofLog {
public:
    static ProofLog* active;

    // Opens FILE for writing and writes the header; false with `error` set when it cannot.
    static bool open(const std::string& path, std::string& error);
    // Writes what is buffered and closes the file (the claim stays missing when none was made).
    static void finish();

    // A constraint learned from a conflict: it follows by unit propagation.
    void learned(const VeskRule& nogood);
    // A level-0 fact that follows by unit propagation (the other value fails): a unit step.
    void fact(unsigned atom, bool positive);
    // A constraint the proof cannot justify (loop formulas of the stability check of components
    // that are not head-cycle-free): taken on trust, and counted.
    void trusted(const VeskRule& nogood);
    void trustedEmptyClause();
    void deleted(const VeskRule& nogood);
    // An unfounded set made false: its atoms, and the atoms whose values disabled its support.
    void unfounded(const std::vector<unsigned>& atoms, const std::vector<unsigned>& reasons, const unsigned* values);
    // An answer set under optimisation: the new bound is "cheaper than this one".
    void bound(const Interpretation& interpretation, const Program& program);
    // Claims; each closes the log.
    void claimNoAnswerSet();
    void claimOptimum(const Program& program, std::uint64_t linearCost);
    void claimAnswerSet(const Interpretation& interpretation, const Program& program);
    // Nothing further is claimed (e.g. consequences or enumeration after the claim).
    void close() { closed = true; }
    bool isClosed() const { return closed; }

    unsigned trustedSteps = 0;

private:
    void clause(char kind, const VeskRule& nogood);
    void atomsOf(const Interpretation& interpretation, const Program& program);
    // Every write stays within the slack past the capacity; the buffer is written out once
    // the capacity is reached, between two writes (anywhere in a line).
    static constexpr std::size_t CAPACITY = std::size_t(1) << 20;
    static constexpr std::size_t SLACK = 64;
    void number(long long value);
    void put(char c) {
        *out++ = c;
        if (out >= end) flush();
    }
    void text(const char* s) {
        while (*s != '\0') *out++ = *s++;
        if (out >= end) flush();
    }
    void endLine() { put('\n'); }
    void flush();

    std::FILE* file = nullptr;
    std::unique_ptr<char[]> buffer{new char[CAPACITY + SLACK]};
    char* out = buffer.get();
    char* const end = buffer.get() + CAPACITY;
    bool closed = false;
};
