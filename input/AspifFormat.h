#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "input/NumberMap.h"
#include "input/ProgramBuilder.h"
#include "input/ProgramCollector.h"

// Reader of the line-based intermediate format that gringo writes by default
// ("asp 1 0 0" and one statement per line). It collects the whole program,
// translates what the builder has no operation for (output strings under
// conditions, externals, assumptions, edges) into rules, and then hands it to
// the builder. Atom numbers may leave gaps: the atoms get the ids 1, 2, ... in
// the order of their numbers; id 0 stays the placeholder.
class AspifFormat {
public:
    explicit AspifFormat(ProgramBuilder* builder);

    void parse(std::istream& in);
    void parse(const char* data, std::size_t size);

private:
    typedef std::pair<unsigned int, bool> Literal;  // atom id, positive

    struct Output {
        std::string text;
        std::vector<Literal> condition;
    };
    struct Edge {
        std::int64_t from, to;
        std::vector<Literal> condition;
    };

    void readHeader();
    void readStatements();
    void readRule();
    void readMinimize();
    void readProjection();
    void readOutput();
    void readExternal();
    void readAssumption();
    void readHeuristic();
    void readEdge();
    void readCondition(std::vector<Literal>& condition);
    void finish();
    void addOutputs();
    void addAcyclicity();
    unsigned int freshAtom();
    void addRule(unsigned int head, const std::vector<Literal>& body);

    // Scanning within the current line; each failure names what was expected.
    [[noreturn]] void fail(const char* expected);
    [[noreturn]] void refuse(const char* statement, const char* reason);
    bool blanks();
    std::int64_t readNumber(std::int64_t minValue, std::int64_t maxValue, const char* expected);
    std::uint32_t readCount(const char* expected);
    unsigned int readAtom();
    unsigned int idOf(std::uint32_t number);
    void renumber();
    Literal readLiteral();
    void endLine();

    ProgramCollector program;
    const char* data = nullptr;
    const char* cur = nullptr;
    const char* end = nullptr;
    // While reading, the index of each atom number and the number of each index
    // (index 0, number 0, is the placeholder); afterwards the largest id.
    vesk::NumberMap ids;
    std::vector<std::uint32_t> numbers;
    unsigned int atomCount = 0;

    std::vector<Output> outputs;
    std::vector<Edge> edges;
    std::vector<Literal> literals;
    std::vector<ProgramCollector::WeightedLiteral> weighted;
};
