#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "input/NumberMap.h"
#include "input/ParseError.h"
#include "input/ProgramBuilder.h"
#include "input/ProgramCollector.h"

namespace vesk {
class ByteScanner;
enum class ReadStatus;
}

// Reader of the lparse/smodels numeric format written by gringo -o smodels.
// It collects the whole program first and then hands it to the builder.
class GringoNumericFormat {
public:
    explicit GringoNumericFormat(ProgramBuilder* builder);

    void parse(std::istream& in);
    // Throws vesk::ParseError on malformed input and vesk::IncoherentInput on a rule that
    // cannot hold (input/ParseError.h).
    void parse(const char* data, std::size_t size);
    // What the input holds that this format reads otherwise than the grounder meant; filled
    // once the input is read, before the builder gets the program.
    const std::vector<vesk::ReaderNote>& notes() const { return readerNotes; }

private:
    void preprocessing();
    void readNormalRule();
    void readConstraintRule();
    void readWeightRule();
    void readMinimize();
    void readChoiceRule();
    void readDisjunctiveRule();
    void readBody(bool choice);
    void readHeadList();
    void readAtomsTable();
    void noteDirective(const std::string& name);
    void warnAboutDirectives();
    void readComputeStatement();
    void readExternal();
    void readRelease();
    unsigned int indexOf(std::uint32_t number);
    void renumber();
    void fileWeightRule(unsigned int head, std::int64_t bound, bool weighted);

    [[noreturn]] void fail(const std::string& what);
    [[noreturn]] void failField(vesk::ReadStatus status, const char* what);
    std::uint32_t readUnsignedField(const char* what);
    std::uint32_t readCountField(const char* what);
    unsigned int readAtom();

    ProgramCollector program;
    std::vector<GringoAtom> atoms;
    unsigned int minimizeStatements = 0;
    unsigned int directivesSeen = 0;
    std::vector<vesk::ReaderNote> readerNotes;

    // The format number of each index, and the index of each format number.
    std::vector<std::uint32_t> formatNumbers;
    vesk::NumberMap indices;

    vesk::ByteScanner* in = nullptr;
    const char* inputData = nullptr;
    std::size_t inputSize = 0;
    std::vector<ProgramCollector::WeightedLiteral> literals;
};
