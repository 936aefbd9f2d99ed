#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "input/NumberMap.h"
#include "input/ParseError.h"
#include "input/ProgramBuilder.h"

namespace vesk {
class ByteScanner;
enum class ReadStatus;
}

// Reader of the solver's own numeric format; drives a ProgramBuilder record by record.
class VeskNumericFormat {
public:
    explicit VeskNumericFormat(ProgramBuilder* builder);

    // Reads the whole input and calls endProgram; throws vesk::ParseError on malformed input.
    void parse(std::istream& in);
    void parse(const char* data, std::size_t size);
    // The messages of the grounder that the input carries, in input order (also when
    // parse has thrown).
    const std::vector<vesk::ReaderNote>& notes() const { return readerNotes; }

private:
    void parse_2_0();
    void readAtomTable();
    void readAtomTableWithAggregates();
    void readVeskRule();
    void readCount();
    void readSum();
    void readWeakConstraint();
    void readMessage();
    void readComment();
    void readFixedAtoms(int code);

    // Helpers that end the process on malformed input.
    [[noreturn]] void fail(const std::string& what);
    [[noreturn]] void failField(vesk::ReadStatus status, const char* what);
    std::uint32_t readUnsignedField(const char* what);
    std::int32_t readIntField(const char* what);
    std::uint32_t readCountField(const char* what, std::uint32_t bytesPerItem);
    std::uint32_t atomOf(std::int64_t number);
    std::uint32_t readAtomId(std::uint32_t* number = nullptr);
    std::int32_t readLiteral();
    std::uint32_t readAggregateAtom();
    std::uint32_t readAggregateElement();
    void readTable(bool withTypes);
    void createAtom(std::uint32_t id, std::uint8_t kind, const std::string& name);
    void nextStamp();

    ProgramBuilder* builder;
    std::vector<vesk::ReaderNote> readerNotes;

    vesk::ByteScanner* in = nullptr;
    const char* inputData = nullptr;
    std::size_t inputSize = 0;

    // Per atom: its kind (0 plain, 1 in an aggregate set, 2 aggregate atom,
    // 3 aggregate atom with two guards), plus 4 once it has an aggregate.
    std::vector<std::uint8_t> atomKinds;
    // The ids below this are atoms; the atom of each id met so far.
    std::uint32_t declaredAtoms = 0;
    vesk::NumberMap atomIds;
    // Per atom: the record stamp at which it was last seen as head atom,
    // positive body literal, negative body literal.
    std::vector<std::uint32_t> headSeen, positiveSeen, negativeSeen;
    std::uint32_t stamp = 0;
    std::vector<std::int32_t> entries;
    std::vector<std::uint32_t> heads;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
};
