#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input/ProgramBuilder.h"

// A name of an atom, for the collector's final atom pass; an atom may have several.
struct GringoAtom {
    unsigned int id;
    std::string name;
};

// A weight body: the aggregate that holds when the weights of the true
// literals reach the bound. A negative weight stands for the negative
// literal of the atom. Its atom is created after all atoms of the input.
struct GringoAggregate {
    unsigned int bound;
    bool sum;
    std::vector<std::pair<unsigned int, int>> elements;
    unsigned int auxAtom;
};

// One literal of a minimize statement, kept as a weak constraint.
struct GringoWeakLiteral {
    unsigned int atom;
    bool positive;
    bool alwaysViolated;
    int weight;
    int level;
};

// Collects a ground program rule by rule for the readers of the grounder's
// formats, simplifies trivial rules on the way, and hands everything to the
// builder at the end: all atoms first (in id order, without gaps), then the
// rules and choice rules, the aggregates, the weak constraints and the atoms
// fixed by the input. Atom 0 is the placeholder; in a rule it is the atom
// that is always false.
class ProgramCollector {
public:
    explicit ProgramCollector(ProgramBuilder* builder);

    // Every atom id of the input passes here before it is used.
    void noteAtom(unsigned int id);
    unsigned int largestAtom() const { return maxAtomId; }

    // One rule: startRule, the head atoms, the body literals, endRule.
    // Repeated atoms are kept once.
    void startRule();
    void addHeadAtom(unsigned int atom);
    void addNegativeBodyAtom(unsigned int atom);
    void addPositiveBodyAtom(unsigned int atom);
    // Simplifies and files the rule. `aggregate` (from addWeightBody) joins
    // the body as a positive literal.
    void endRule(bool choice, int aggregate = NO_AGGREGATE);
    // The head atoms that the last rule kept after its simplification: none
    // when it was dropped.
    const std::vector<unsigned int>& lastHead() const { return head; }

    // A weight body over (atom, positive, weight >= 0) literals with a lower
    // bound: an aggregate index, or ALWAYS / NEVER when the bound decides it,
    // or TOO_HEAVY when the weights do not fit 32 bits. A weighted body is a
    // sum; otherwise every weight is 1 and it is a count unless a literal is
    // negative.
    static constexpr int NO_AGGREGATE = -1;
    static constexpr int ALWAYS = -2;
    static constexpr int NEVER = -3;
    static constexpr int TOO_HEAVY = -4;
    struct WeightedLiteral {
        unsigned int atom;
        bool positive;
        std::int64_t weight;
    };
    int addWeightBody(std::int64_t bound, const std::vector<WeightedLiteral>& literals, bool weighted);

    void addWeakLiteral(unsigned int atom, bool positive, int weight, int level);
    // A level of the cost, whether or not anything of it can cost.
    void addLevel(int level) { levels.push_back(level); }
    // A fact (true and supported), an atom that must be true without being
    // derived by that, and an atom that must be false.
    void addFact(unsigned int atom) {
        trueAtoms.push_back(atom);
        define(atom);
    }
    void addTrueUnsupported(unsigned int atom) { trueUnsupportedAtoms.push_back(atom); }
    void addFalse(unsigned int atom) { falseAtoms.push_back(atom); }

    // Projection statements: any statement, even an empty one, is noted;
    // every atom is kept once, in input order.
    void addProjectionStatement() { projection = true; }
    void addProjectionAtom(unsigned int atom);
    void addHeuristicStatement(HeuristicStatement statement) { heuristics.push_back(std::move(statement)); }

    // A rule that no answer set satisfies (an integrity constraint with an
    // empty body): reported by build, once the whole input has been read.
    void markInconsistent() { inconsistent = true; }

    // External atoms: the last value given counts, except that a released atom
    // stays released. applyExternals, once every rule is in, turns an external
    // atom that no rule defines (that no rule keeps in its head after the
    // rule's simplification) into a fact (true) or a choice (free); false and
    // released ones stay false. An atom with rules is defined by them alone.
    enum ExternalValue : std::uint8_t { NOT_EXTERNAL, EXTERNAL_FALSE, EXTERNAL_TRUE, EXTERNAL_FREE, RELEASED };
    void addExternal(unsigned int atom, ExternalValue value);
    void applyExternals();

    // Maps every atom id kept so far through `id` (a permutation of the ids
    // 0 .. count - 1).
    void renumber(const std::vector<std::uint32_t>& id);

    // Passes the program to the builder and ends it; `names` sorted by id
    // (stably: the first name of an atom comes with it, the others after it).
    void build(const std::vector<GringoAtom>& names);

    // Stops the reading: no answer set exists (throws vesk::IncoherentInput).
    [[noreturn]] static void incoherent();

private:
    enum RuleKind : std::uint8_t { NORMAL, CHOICE };

    // A rule as ranges of `pool`: head atoms, positive body, negative body.
    struct GringoRule {
        std::uint32_t start;
        std::uint32_t headCount;
        std::uint32_t positiveCount;
        std::uint32_t negativeCount;
        std::int32_t aggregate;
        RuleKind kind;
    };

    void addAtom(unsigned int id, const std::string& name);

    ProgramBuilder* builder;

    std::vector<GringoRule> rules;
    std::vector<std::uint32_t> pool;
    std::vector<GringoAggregate> aggregates;
    std::vector<GringoWeakLiteral> weakLiterals;
    std::vector<int> levels;
    std::vector<unsigned int> trueAtoms;
    std::vector<unsigned int> trueUnsupportedAtoms;
    std::vector<unsigned int> falseAtoms;
    void define(unsigned int atom) {
        if (atom >= defined.size()) defined.resize(std::max<std::size_t>(atom + 1, defined.size() * 2), false);
        defined[atom] = true;
    }

    unsigned int maxAtomId = 0;
    bool inconsistent = false;
    std::vector<std::uint8_t> externalValues;
    std::vector<bool> defined;
    bool projection = false;
    std::vector<unsigned int> projectionAtoms;
    std::vector<bool> projected;
    std::vector<HeuristicStatement> heuristics;
    // 1 for an atom that occurs in the literal set of an aggregate.
    std::vector<std::uint8_t> aggregateTypes;

    // Scratch of one rule: per atom, the rule stamp at which it was last seen
    // as head atom, positive and negative body atom.
    std::vector<std::uint32_t> headSeen, positiveSeen, negativeSeen;
    std::uint32_t stamp = 0;
    bool dropped = false;
    std::vector<unsigned int> head, positiveBody, negativeBody;
};
