#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/ProgramBuilder.h"

namespace proofcheck {

// A literal is a signed atom id: +a holds when a is true, -a when a is false.
struct Rule {
    std::vector<int> head;  // atoms; empty for a constraint
    std::vector<int> body;  // literals
    bool choice = false;
};

// The atom holds exactly when the weights of the true literals add up to the bound.
struct Aggregate {
    int atom = 0;
    std::uint64_t bound = 0;
    std::vector<int> literals;
    std::vector<std::uint64_t> weights;
};

struct WeakConstraint {
    int aux = 0;  // true exactly when the body holds (the rule aux :- body is among the rules)
    std::vector<int> body;
    long long weight = 0;
    int level = 0;
};

// The ground program as the checker sees it, read through the builder interface. The readers
// get opaque handles for rules, aggregates and weak constraints and never look into them.
struct GroundProgram {
    unsigned atomCount = 1;  // atom ids run from 1 to atomCount - 1
    std::vector<Rule> rules;
    std::vector<Aggregate> aggregates;
    std::vector<WeakConstraint> weakConstraints;
    std::vector<int> levels;  // every level of the cost, ascending, no repeats
    std::vector<int> facts, falseAtoms, trueAtoms;
    std::vector<char> aggregateAtom;  // by atom id: declared as an aggregate atom
    int queryType = -1;               // -1 without a query: it holds exactly when there is no answer set
    bool unsupported = false;         // a message of the grounder (what it decided is not in the program)
    bool neverSatisfied = false;      // the reader met a constraint that can never hold
};

class Reader : public ProgramBuilder {
public:
    explicit Reader(GroundProgram& program) : p(program) {}

    void addAtom(unsigned int id, std::string) override { see(id); }
    void addAtomInAnAggregateSet(unsigned int id, std::string) override { see(id); }
    void addAggregateAtomGreater(unsigned int id, std::string) override { markAggregate(id); }
    void addAggregateAtomDoubleGuards(unsigned int id, std::string) override { markAggregate(id); }
    void addAtomName(unsigned int, std::string) override {}
    unsigned int addAuxAtom() override { return p.atomCount++; }
    unsigned int addAuxAtomForWeakConstraint() override { return p.atomCount++; }
    unsigned int addAuxAggregateAtomGreater() override {
        unsigned id = p.atomCount;
        markAggregate(id);
        return id;
    }
    void addHeadAtom(VeskRule* rule, unsigned int atomId) override { ruleOf(rule).head.push_back(static_cast<int>(atomId)); }
    void addBodyLiteral(VeskRule* rule, unsigned int atomId, bool positive) override {
        ruleOf(rule).body.push_back(literal(atomId, positive));
    }
    void addBodyLiteralInConstraint(VeskRule* rule, unsigned int atomId, bool positive) override {
        ruleOf(rule).body.push_back(literal(atomId, positive));
    }
    void addHeadAtomInChoiceRule(ChoiceRule* rule, unsigned int atomId) override {
        p.rules[index(rule)].head.push_back(static_cast<int>(atomId));
    }
    void addBodyLiteralInChoiceRule(ChoiceRule* rule, unsigned int atomId, bool positive) override {
        p.rules[index(rule)].body.push_back(literal(atomId, positive));
    }
    void startProgram() override {}
    void endProgram() override;
    void addFalseAtom(unsigned int atomId) override { p.falseAtoms.push_back(static_cast<int>(atomId)); }
    void addTrueUnsupportedAtom(unsigned int atomId) override { p.trueAtoms.push_back(static_cast<int>(atomId)); }
    void addTrueSupportedAtom(unsigned int atomId) override { p.facts.push_back(static_cast<int>(atomId)); }
    void readComment(std::string) override {}
    void startMessageFromGrounding(unsigned int) override {}
    void endMessageFromGrounding() override {}
    void setMessageFromGrounding(unsigned int, unsigned int) override { p.unsupported = true; }
    void setErrorFromGrounding(unsigned int) override { p.unsupported = true; }
    ::Aggregate* startAggregateCount(unsigned int atom, unsigned int lower, unsigned int, unsigned int) override {
        return startAggregate(atom, lower);
    }
    void endAggregateCount(::Aggregate*) override {}
    ::Aggregate* startAggregateSum(unsigned int atom, unsigned int lower, unsigned int, unsigned int) override {
        return startAggregate(atom, lower);
    }
    void endAggregateSum(::Aggregate*) override {}
    void addAtomInTheAggregate(int atomId, int weight, ::Aggregate* aggregate, unsigned int) override;
    ::WeakConstraint* startWeakConstraint(unsigned int, int weight, int level) override;
    void addAuxAtomInWeakConstraint(::WeakConstraint* constraint, unsigned int atomId) override;
    void addLiteralInWeakConstraint(::WeakConstraint* constraint, unsigned int atomId, bool positive) override;
    void endWeakConstraint(::WeakConstraint* constraint) override;
    void addWeakConstraintLevel(int level) override { p.levels.push_back(level); }
    VeskRule* startVeskRule(unsigned int, unsigned int) override {
        p.rules.emplace_back();
        return handle<VeskRule>(p.rules.size() - 1);
    }
    void endVeskRule(VeskRule*) override {}
    ChoiceRule* startChoiceRule(unsigned int, unsigned int) override {
        p.rules.emplace_back();
        p.rules.back().choice = true;
        return handle<ChoiceRule>(p.rules.size() - 1);
    }
    void endChoiceRule(ChoiceRule*) override {}
    void setQueryType(unsigned int type) override { p.queryType = static_cast<int>(type); }

private:
    void translateRecursiveAggregates();
    template <class T>
    static T* handle(std::size_t i) {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(i + 1));
    }
    template <class T>
    static std::size_t index(T* h) {
        return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(h)) - 1;
    }
    Rule& ruleOf(VeskRule* h) { return p.rules[index(h)]; }
    static int literal(unsigned id, bool positive) { return positive ? static_cast<int>(id) : -static_cast<int>(id); }
    void see(unsigned id) {
        if (id + 1 > p.atomCount) p.atomCount = id + 1;
    }
    void markAggregate(unsigned id) {
        see(id);
        if (p.aggregateAtom.size() <= id) p.aggregateAtom.resize(id + 1, 0);
        p.aggregateAtom[id] = 1;
    }
    ::Aggregate* startAggregate(unsigned atom, std::uint64_t lower) {
        p.aggregates.emplace_back();
        p.aggregates.back().atom = static_cast<int>(atom);
        p.aggregates.back().bound = lower;
        return handle<::Aggregate>(p.aggregates.size() - 1);
    }

    GroundProgram& p;
    std::vector<std::size_t> weakRules;  // by weak constraint: its rule aux :- body
};

}  // namespace proofcheck
