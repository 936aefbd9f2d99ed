#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "input/NumberMap.h"
#include "input/ProgramBuilder.h"

namespace vesk {
class ByteScanner;
enum class ReadStatus;
}

// An atom of the symbol table.
struct GringoAtom {
    unsigned int id;
    std::string name;
};

// A cardinality or weight rule: its head, and the aggregate that derives it.
// A negative weight stands for the negative literal of the atom.
struct GringoAggregate {
    unsigned int atom;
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

// Reader of the lparse/smodels numeric format written by gringo -o smodels.
// It collects the whole program first and then hands it to the builder.
class GringoNumericFormat {
public:
    explicit GringoNumericFormat(ProgramBuilder* builder);

    void parse(std::istream& in);
    void parse(const char* data, std::size_t size);

private:
    enum RuleKind : std::uint8_t { NORMAL, CHOICE, AGGREGATE_LINK };

    // A rule as ranges of `pool`: head atoms, positive body, negative body.
    // For AGGREGATE_LINK, `start` is the index of the aggregate.
    struct GringoRule {
        std::uint32_t start;
        std::uint32_t headCount;
        std::uint32_t positiveCount;
        std::uint32_t negativeCount;
        RuleKind kind;
    };

    void preprocessing();
    void postprocessing();
    void readNormalRule();
    void readConstraintRule();
    void readWeightRule();
    void readMinimize();
    void readChoiceRule();
    void readDisjunctiveRule();
    void readBody(bool choice);
    void startRule();
    void readHeadList();
    void readAtomsTable();
    void noteDirective(const std::string& name);
    void warnAboutDirectives();
    void readComputeStatement();
    void readExternal();
    void readRelease();
    void applyExternals();
    unsigned int indexOf(std::uint32_t number);
    void renumber();
    void fileAggregate(unsigned int head, std::int64_t bound, bool weightRule);
    void addAtom(unsigned int id, const std::string& name);

    [[noreturn]] void fail(const std::string& what);
    [[noreturn]] void failField(vesk::ReadStatus status, const char* what);
    [[noreturn]] void incoherent();
    std::uint32_t readUnsignedField(const char* what);
    std::uint32_t readCountField(const char* what);
    unsigned int readAtom();

    ProgramBuilder* builder;

    std::vector<GringoRule> rules;
    std::vector<std::uint32_t> pool;
    std::vector<GringoAtom> atoms;
    std::vector<GringoAggregate> aggregates;
    std::vector<GringoWeakLiteral> weakLiterals;
    std::vector<unsigned int> trueAtoms;
    std::vector<unsigned int> trueUnsupportedAtoms;
    std::vector<unsigned int> falseAtoms;
    unsigned int minimizeStatements = 0;
    // Set by a rule that no answer set satisfies; reported once the input is read.
    bool inconsistent = false;
    unsigned int atomCount = 0;
    unsigned int directivesSeen = 0;

    // The format number of each index, and the index of each format number.
    std::vector<std::uint32_t> formatNumbers;
    vesk::NumberMap indices;

    enum ExternalValue : std::uint8_t { NOT_EXTERNAL, EXTERNAL_FALSE, EXTERNAL_TRUE, EXTERNAL_FREE, RELEASED };
    std::vector<std::uint8_t> externalValues;
    // 1 for an atom that occurs in the literal set of an aggregate.
    std::vector<std::uint8_t> aggregateTypes;

    vesk::ByteScanner* in = nullptr;
    const char* inputData = nullptr;
    std::size_t inputSize = 0;

    // Scratch of one rule: per atom, the rule stamp at which it was last seen
    // as head atom, positive and negative body atom.
    std::vector<std::uint32_t> headSeen, positiveSeen, negativeSeen;
    std::uint32_t stamp = 0;
    std::vector<unsigned int> head, positiveBody, negativeBody;
    std::vector<std::pair<unsigned int, bool>> literals;
};
