/*
 * Keeps only bookkeeping: the kind of each atom, whether an aggregate was attached to it, which
 * atoms are projected, and the state of the one part that is open. A start call goes through
 * begin(), which records the announced sizes and hands out a handle; the add calls present that
 * handle and are counted against those sizes; the end call goes through finish(), which demands
 * that the counts match exactly. Parts never nest, and atoms are declared only between parts,
 * after startProgram().
 */
#pragma once

// A builder for the fuzz targets that checks every promise a reader makes to
// the program builder and traps on the first broken one.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/ProgramBuilder.h"

class ContractBuilder : public ProgramBuilder {
public:
    // The kind limits what an atom may be used for: only IN_SET atoms are accepted as aggregate
    // elements or as the auxiliary atom of a weak constraint, and GREATER and DOUBLE_GUARDS atoms
    // must each receive exactly one aggregate before endProgram().
    enum Kind : std::uint8_t { PLAIN, IN_SET, GREATER, DOUBLE_GUARDS };

    void addAtom(unsigned int id, std::string) override { atom(id, PLAIN); }
    void addAtomInAnAggregateSet(unsigned int id, std::string) override { atom(id, IN_SET); }
    void addAggregateAtomGreater(unsigned int id, std::string) override { atom(id, GREATER); }
    void addAggregateAtomDoubleGuards(unsigned int id, std::string) override { atom(id, DOUBLE_GUARDS); }
    void addAtomName(unsigned int id, std::string) override { fixed(id); }
    unsigned int addAuxAtom() override { return aux(PLAIN); }
    unsigned int addAuxAtomForWeakConstraint() override { return aux(IN_SET); }
    unsigned int addAuxAggregateAtomGreater() override { return aux(GREATER); }

    void addHeadAtom(VeskRule* r, unsigned int id) override {
        openPart(r, RULE);
        // Heads must all come before the first body literal. Too many trap here; too few are
        // noticed only by finish().
        check(body == 0 && heads < headLimit);
        atomInProgram(id);
        ++heads;
    }
    void addBodyLiteral(VeskRule* r, unsigned int id, bool) override {
        openPart(r, RULE);
        // The announced head count decides the call: a rule with heads takes its body through this
        // method, one announced with none through addBodyLiteralInConstraint().
        check(headLimit > 0);
        literal(id);
    }
    void addBodyLiteralInConstraint(VeskRule* r, unsigned int id, bool) override {
        openPart(r, RULE);
        check(headLimit == 0);
        literal(id);
    }
    void addHeadAtomInChoiceRule(ChoiceRule* r, unsigned int id) override {
        openPart(r, CHOICE);
        check(body == 0 && heads < headLimit);
        atomInProgram(id);
        ++heads;
    }
    void addBodyLiteralInChoiceRule(ChoiceRule* r, unsigned int id, bool) override {
        openPart(r, CHOICE);
        literal(id);
    }
    void startProgram() override {
        check(!started);
        started = true;
    }
    void endProgram() override {
        check(started && !ended && open == NONE);
        // An aggregate may follow its atom at any distance, so a missing one can be detected only
        // here.
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == GREATER || kinds[i] == DOUBLE_GUARDS) check(hasAggregate[i]);
        ended = true;
    }
    void addFalseAtom(unsigned int id) override { fixed(id); }
    void addTrueUnsupportedAtom(unsigned int id) override { fixed(id); }
    void addTrueSupportedAtom(unsigned int id) override { fixed(id); }
    void readComment(std::string) override {}
    void startMessageFromGrounding(unsigned int) override { check(open == NONE); }
    void endMessageFromGrounding() override {}
    void setMessageFromGrounding(unsigned int, unsigned int) override {}
    void setErrorFromGrounding(unsigned int) override {}
    Aggregate* startAggregateCount(unsigned int atom, unsigned int, unsigned int, unsigned int n) override {
        return startAggregate(atom, n, true);
    }
    void endAggregateCount(Aggregate* a) override { endAggregate(a, true); }
    Aggregate* startAggregateSum(unsigned int atom, unsigned int, unsigned int, unsigned int n) override {
        return startAggregate(atom, n, false);
    }
    void endAggregateSum(Aggregate* a) override { endAggregate(a, false); }
    void addAtomInTheAggregate(int id, int weight, Aggregate* a, unsigned int position) override {
        openPart(a, AGGREGATE);
        check(id > 0 && static_cast<unsigned>(id) < kinds.size() && kinds[id] == IN_SET);
        // Positions count from 0 in order of arrival, without gaps or repeats.
        check(position == body && body < expected);
        check(weight != INT32_MIN);
        // Elements must arrive by non-decreasing absolute weight: 2, -3, 3 passes with a total of
        // 8, and a following 1 would trap. The 64-bit sum lets a total above INT32_MAX be seen
        // instead of wrapping.
        long long w = weight < 0 ? -static_cast<long long>(weight) : weight;
        check(w >= lastWeight);
        if (count) check(weight == 1);
        lastWeight = w;
        total += w;
        check(total <= INT32_MAX);
        ++body;
    }
    WeakConstraint* startWeakConstraint(unsigned int n, int weight, int) override {
        check(open == NONE && n >= 1);  // negative weights are normalised by the builder
        // The auxiliary atom takes the single head slot and is part of n: n = 3 means that atom
        // and two literals.
        return reinterpret_cast<WeakConstraint*>(begin(WEAK, n, 1));
    }
    void addAuxAtomInWeakConstraint(WeakConstraint* c, unsigned int id) override {
        openPart(c, WEAK);
        check(heads == 0 && body == 0);
        atomInProgram(id);
        check(kinds[id] == IN_SET);
        ++heads;
    }
    void addLiteralInWeakConstraint(WeakConstraint* c, unsigned int id, bool) override {
        openPart(c, WEAK);
        check(heads == 1);
        literal(id);
    }
    void endWeakConstraint(WeakConstraint* c) override { finish(c, WEAK); }
    void addWeakConstraintLevel(int) override { check(open == NONE); }
    VeskRule* startVeskRule(unsigned int n, unsigned int h) override {
        check(open == NONE && h <= n);
        return reinterpret_cast<VeskRule*>(begin(RULE, n, h));
    }
    void endVeskRule(VeskRule* r) override { finish(r, RULE); }
    ChoiceRule* startChoiceRule(unsigned int b, unsigned int h) override {
        check(open == NONE);
        // Here the body size excludes the heads, while startVeskRule() receives the total: b = 2
        // and h = 3 give 5 expected entries.
        return reinterpret_cast<ChoiceRule*>(begin(CHOICE, b + h, h));
    }
    void endChoiceRule(ChoiceRule* r) override { finish(r, CHOICE); }
    void setQueryType(unsigned int) override {}
    void addProjectionStatement() override { check(started && open == NONE); }
    void addProjectionAtom(unsigned int id) override {
        fixed(id);
        // Grown on demand, since atoms can still be added after a projection statement. Naming an
        // atom twice traps.
        if (id >= projected.size()) projected.resize(id + 1, false);
        check(!projected[id]);
        projected[id] = true;
    }
    void addHeuristicStatement(const HeuristicStatement& h) override {
        fixed(h.atom);
        check(h.modifier <= 5);
        for (const auto& l : h.condition) atomInProgram(l.first);
    }

    // Read by fuzzReader() once parse() has returned, to tell a finished program from a parse that
    // merely stopped.
    bool ended = false;

private:
    enum Open { NONE, RULE, CHOICE, AGGREGATE, WEAK };

    // A trap ends the process and is no exception, so the catch clauses around the parse cannot
    // mistake a broken promise for bad input.
    static void check(bool condition) {
        if (!condition) __builtin_trap();
    }

    // Ids must be dense and ascending, as each is the index into kinds and hasAggregate. The first
    // atom therefore gets id 0, which atomInProgram() refuses in every later use.
    void atom(unsigned int id, Kind kind) {
        check(started && open == NONE && id == kinds.size());
        kinds.push_back(kind);
        hasAggregate.push_back(false);
    }
    // The new id is the next free index, so a following atom() call must continue after it.
    unsigned int aux(Kind kind) {
        check(started && open == NONE);
        kinds.push_back(kind);
        hasAggregate.push_back(false);
        return static_cast<unsigned>(kinds.size() - 1);
    }
    void atomInProgram(unsigned int id) { check(id > 0 && id < kinds.size()); }
    void literal(unsigned int id) {
        atomInProgram(id);
        // Bounds only the sum. With 3 entries announced, 2 of them heads, one head and two
        // literals get past this line, but finish() traps because heads is 1.
        check(heads + body < expected);
        ++body;
    }
    void fixed(unsigned int id) {
        check(started && open == NONE);
        atomInProgram(id);
    }
    void* begin(Open kind, unsigned int n, unsigned int h) {
        check(started && !ended);
        open = kind;
        expected = n;
        headLimit = h;
        heads = body = 0;
        // The handle is a number dressed as a pointer, never to be dereferenced. It is non-null
        // and differs for each part, so openPart() also catches a handle kept from an earlier part
        // of the same kind.
        return reinterpret_cast<void*>(++handle * 16);
    }
    void openPart(void* p, Open kind) { check(open == kind && p == reinterpret_cast<void*>(handle * 16)); }
    void finish(void* p, Open kind) {
        openPart(p, kind);
        check(heads == headLimit && heads + body == expected);
        open = NONE;
    }
    Aggregate* startAggregate(unsigned int atom, unsigned int n, bool isCount) {
        check(open == NONE && n >= 1);
        check(atom > 0 && atom < kinds.size() && (kinds[atom] == GREATER || kinds[atom] == DOUBLE_GUARDS));
        check(!hasAggregate[atom]);
        // Set at the start, so a second aggregate for the same atom traps even if it comes much
        // later.
        hasAggregate[atom] = true;
        count = isCount;
        lastWeight = 0;
        total = 0;
        // With no head slots, finish() requires exactly n elements.
        return reinterpret_cast<Aggregate*>(begin(AGGREGATE, n, 0));
    }
    void endAggregate(Aggregate* a, bool isCount) {
        // Counts and sums share the AGGREGATE state, so this is what catches one being closed by
        // the other's end call.
        check(count == isCount);
        finish(a, AGGREGATE);
    }

    std::vector<std::uint8_t> kinds;
    std::vector<bool> hasAggregate;
    std::vector<bool> projected;
    bool started = false;
    Open open = NONE;
    unsigned int expected = 0, headLimit = 0, heads = 0, body = 0;
    std::uintptr_t handle = 0;
    bool count = false;
    long long lastWeight = 0, total = 0;
};
