/*
 * Turns the reading of an input text into a plain string that a test can compare. transcript()
 * gives a Reader a RecordingBuilder, lets it parse, and joins the recorded calls, the reader's
 * notes and the way the reading ended. parseError() runs the same transcript and cuts out the
 * error message. The builder constructs no rules or aggregates: it returns made-up handles, which
 * the reader may pass back but must not dereference. Ids for auxiliary atoms come from the same
 * counter that checks the order of the other atoms.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/ParseError.h"
#include "input/ProgramBuilder.h"

// A builder that writes every call as one line of text and checks that atoms
// arrive in id order.
class RecordingBuilder : public ProgramBuilder {
public:
    std::vector<std::string> calls;
    // The id the next atom must have, which is also the id handed out for the next auxiliary atom.
    unsigned int atomCount = 0;
    // Once false it stays false, so one atom out of order is still seen at the end of the reading.
    bool atomsInOrder = true;

    std::string joined() const {
        std::string s;
        for (const std::string& c : calls) s += c + "\n";
        return s;
    }

    void addAtom(unsigned int id, std::string name) override { atom("addAtom", id, name); }
    void addAtomInAnAggregateSet(unsigned int id, std::string name) override { atom("addAtomInAnAggregateSet", id, name); }
    void addAggregateAtomGreater(unsigned int id, std::string name) override { atom("addAggregateAtomGreater", id, name); }
    void addAggregateAtomDoubleGuards(unsigned int id, std::string name) override { atom("addAggregateAtomDoubleGuards", id, name); }
    // Names an atom without creating one, so it goes past atom() and neither checks the id nor
    // advances the count. An empty name leaves a trailing space in the line.
    void addAtomName(unsigned int id, std::string name) override { calls.push_back("addAtomName " + std::to_string(id) + " " + name); }
    unsigned int addAuxAtom() override { return aux("addAuxAtom"); }
    unsigned int addAuxAtomForWeakConstraint() override { return aux("addAuxAtomForWeakConstraint"); }
    unsigned int addAuxAggregateAtomGreater() override { return aux("addAuxAggregateAtomGreater"); }
    // The rule pointer is left out of the line, as its value means nothing to a test. Which rule a
    // head or literal belongs to shows only from its place between the start and end lines.
    void addHeadAtom(VeskRule*, unsigned int id) override { log("addHeadAtom", id); }
    void addBodyLiteral(VeskRule*, unsigned int id, bool positive) override { log("addBodyLiteral", id, positive); }
    void addBodyLiteralInConstraint(VeskRule*, unsigned int id, bool positive) override {
        log("addBodyLiteralInConstraint", id, positive);
    }
    void addHeadAtomInChoiceRule(ChoiceRule*, unsigned int id) override { log("addHeadAtomInChoiceRule", id); }
    void addBodyLiteralInChoiceRule(ChoiceRule*, unsigned int id, bool positive) override {
        log("addBodyLiteralInChoiceRule", id, positive);
    }
    void startProgram() override { calls.push_back("startProgram"); }
    void endProgram() override { calls.push_back("endProgram"); }
    void addFalseAtom(unsigned int id) override { log("addFalseAtom", id); }
    void addTrueUnsupportedAtom(unsigned int id) override { log("addTrueUnsupportedAtom", id); }
    void addTrueSupportedAtom(unsigned int id) override { log("addTrueSupportedAtom", id); }
    void readComment(std::string text) override { calls.push_back("readComment " + text); }
    void startMessageFromGrounding(unsigned int kind) override { log("startMessageFromGrounding", kind); }
    void endMessageFromGrounding() override { calls.push_back("endMessageFromGrounding"); }
    void setMessageFromGrounding(unsigned int type, unsigned int answer) override {
        log("setMessageFromGrounding", type, answer);
    }
    void setErrorFromGrounding(unsigned int code) override { log("setErrorFromGrounding", code); }
    Aggregate* startAggregateCount(unsigned int atom, unsigned int lower, unsigned int upper, unsigned int n) override {
        log("startAggregateCount", atom, lower, upper, n);
        // The handle is not null and differs from every earlier one of this builder, whatever its
        // type.
        return handle<Aggregate>();
    }
    void endAggregateCount(Aggregate*) override { calls.push_back("endAggregateCount"); }
    Aggregate* startAggregateSum(unsigned int atom, unsigned int lower, unsigned int upper, unsigned int n) override {
        log("startAggregateSum", atom, lower, upper, n);
        return handle<Aggregate>();
    }
    void endAggregateSum(Aggregate*) override { calls.push_back("endAggregateSum"); }
    void addAtomInTheAggregate(int id, int weight, Aggregate*, unsigned int position) override {
        // The aggregate is dropped from the line, so position follows directly after weight.
        log("addAtomInTheAggregate", id, weight, position);
    }
    WeakConstraint* startWeakConstraint(unsigned int n, int weight, int level) override {
        log("startWeakConstraint", n, weight, level);
        return handle<WeakConstraint>();
    }
    void addAuxAtomInWeakConstraint(WeakConstraint*, unsigned int id) override { log("addAuxAtomInWeakConstraint", id); }
    void addLiteralInWeakConstraint(WeakConstraint*, unsigned int id, bool positive) override {
        log("addLiteralInWeakConstraint", id, positive);
    }
    void endWeakConstraint(WeakConstraint*) override { calls.push_back("endWeakConstraint"); }
    void addWeakConstraintLevel(int level) override { log("addWeakConstraintLevel", level); }
    VeskRule* startVeskRule(unsigned int n, unsigned int h) override {
        log("startVeskRule", n, h);
        return handle<VeskRule>();
    }
    void endVeskRule(VeskRule*) override { calls.push_back("endVeskRule"); }
    ChoiceRule* startChoiceRule(unsigned int b, unsigned int h) override {
        log("startChoiceRule", b, h);
        return handle<ChoiceRule>();
    }
    void endChoiceRule(ChoiceRule*) override { calls.push_back("endChoiceRule"); }
    void setQueryType(unsigned int type) override { log("setQueryType", type); }
    void addProjectionStatement() override { calls.push_back("addProjectionStatement"); }
    void addProjectionAtom(unsigned int id) override { log("addProjectionAtom", id); }
    // the condition as signed atom numbers
    void addHeuristicStatement(const HeuristicStatement& h) override {
        std::ostringstream s;
        s << "addHeuristicStatement " << h.modifier << ' ' << h.atom << ' ' << h.value << ' ' << h.priority;
        // Each pair holds the atom and its sign: (4, false) is written as -4 and (4, true) as 4.
        for (const auto& l : h.condition) s << ' ' << (l.second ? "" : "-") << l.first;
        calls.push_back(s.str());
    }

private:
    // One counter serves all handle types. It is raised before use, so the first handle is 32, and
    // steps of 16 keep the addresses aligned.
    std::uintptr_t nextHandle = 16;

    template <class T>
    T* handle() {
        nextHandle += 16;
        return reinterpret_cast<T*>(nextHandle);
    }

    template <class... Args>
    void log(const char* op, Args... args) {
        // The arguments are written in order, each after a space. A bool comes out as 1 or 0, so a
        // negative body literal of atom 5 reads "addBodyLiteral 5 0".
        std::ostringstream s;
        s << op;
        ((s << ' ' << args), ...);
        calls.push_back(s.str());
    }

    void atom(const char* op, unsigned int id, const std::string& name) {
        // A wrong id is only flagged; the line is still recorded and the count moves on by one.
        // After ids 0 and 2 the flag is false and the count is 2.
        if (id != atomCount) atomsInOrder = false;
        ++atomCount;
        // An unnamed atom gets no trailing space, so its line ends with the id.
        calls.push_back(std::string(op) + " " + std::to_string(id) + (name.empty() ? "" : " " + name));
    }

    unsigned int aux(const char* op) {
        // The line shows the id about to be returned, before the count moves on: with three atoms
        // so far it ends in "-> 3" and the next atom must be 4.
        calls.push_back(std::string(op) + " -> " + std::to_string(atomCount));
        return atomCount++;
    }
};

// What a reader has to say (the readers that say nothing have no notes()).
template <class Reader>
auto notesOf(const Reader& reader, int) -> decltype(reader.notes()) {
    // This overload exists only for a Reader that has notes(); otherwise its return type cannot be
    // formed and it drops out without an error.
    return reader.notes();
}
// The fallback. Callers pass the int 0, which fits the other overload exactly and needs a
// conversion here, so this one is chosen only when the other has dropped out.
template <class Reader>
std::vector<vesk::ReaderNote> notesOf(const Reader&, long) {
    return {};
}

// The transcript of reading `input` with a Reader: a line per builder call, then a line per
// note of the reader ("warning: " or "message: " and its text). A reading that stops ends
// with the line "incoherent" (vesk::IncoherentInput) or with "error: " and the message of
// the vesk::ParseError.
template <class Reader>
std::string transcript(const std::string& input) {
    // Declared before the reader, which keeps a pointer to it, so the builder is destroyed last.
    RecordingBuilder builder;
    Reader reader(&builder);
    std::string end;
    try {
        reader.parse(input.data(), input.size());
        // Reached only when parse returns normally; a reading that stops with an exception is not
        // checked for atom order.
        EXPECT_TRUE(builder.atomsInOrder) << input;
    } catch (const vesk::ParseError& error) {
        // The message is added as it is, with no newline of its own from here.
        end = std::string("error: ") + error.message();
    } catch (const vesk::IncoherentInput&) {
        end = "incoherent\n";
    }
    // Gathered after the try block, so notes made before a failed reading stopped are still part
    // of the transcript.
    std::string notes;
    for (const vesk::ReaderNote& note : notesOf(reader, 0))
        notes += (note.kind == vesk::ReaderNote::Warning ? "warning: " : "message: ") + note.text + "\n";
    return builder.joined() + notes + end;
}

// The message of the parse error that reading `input` stops with; "" when it reads through.
template <class Reader>
std::string parseError(const std::string& input) {
    const std::string calls = transcript<Reader>(input);
    const std::size_t at = calls.rfind("error: ");
    // 7 is the length of "error: ", so the result starts at the message itself. A stop with
    // IncoherentInput adds no such line and so yields no message.
    return at == std::string::npos ? std::string() : calls.substr(at + 7);
}
