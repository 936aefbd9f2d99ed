#include "input/GringoNumericFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "input/InputSource.h"
#include "input/NumberMap.h"
#include "input/ParseError.h"

using vesk::ByteScanner;
using vesk::ReadStatus;

// Format atoms may be numbered with gaps: while reading, each number gets the
// next dense index when it is met first (format atom 1, gringo's false atom,
// is index 0, the placeholder that never takes part in a rule). Once the
// whole input is read, the indices are renumbered in ascending format order,
// so the atoms reach the builder in the order of their numbers and memory
// follows the atoms that occur, not the largest number.

GringoNumericFormat::GringoNumericFormat(ProgramBuilder* builder) : program(builder) {}

void GringoNumericFormat::parse(std::istream& stream) {
    std::string text = vesk::readWholeStream(stream);
    parse(text.data(), text.size());
}

void GringoNumericFormat::parse(const char* data, std::size_t size) {
    ByteScanner scanner(data, size);
    in = &scanner;
    inputData = data;
    inputSize = size;
    indexOf(1);
    preprocessing();
    warnAboutDirectives();
    // only a complete input tells anything, even when a rule read so far cannot hold
    program.applyExternals();
    renumber();
    program.build(atoms);
    atoms.clear();
    in = nullptr;
}

// Reported at the token read last.
void GringoNumericFormat::fail(const std::string& what) {
    throw vesk::ParseError(inputData, inputSize, in->tokenOffset(), what, vesk::formatHint(inputData, inputSize, true));
}

// A field that could not be read: says whether the input ended or what stood there.
void GringoNumericFormat::failField(ReadStatus status, const char* what) {
    if (status == ReadStatus::End) fail(std::string(what) + " expected, found the end of the input");
    fail(std::string(what) + (in->tokenIsNumber() ? " out of range" : " expected"));
}

std::uint32_t GringoNumericFormat::readUnsignedField(const char* what) {
    std::uint32_t v = 0;
    ReadStatus s = in->readUnsigned(v);
    if (s != ReadStatus::Ok) failField(s, what);
    return v;
}

// A count of numbers that follow: the rest of the input must be able to hold them.
std::uint32_t GringoNumericFormat::readCountField(const char* what) {
    std::uint32_t k = readUnsignedField(what);
    if (static_cast<std::uint64_t>(k) * 2 > in->remaining() + 2) fail("the input ends before the " + std::to_string(k) + " numbers announced");
    return k;
}

// The index of a format atom, a new one when the number is met first.
unsigned int GringoNumericFormat::indexOf(std::uint32_t number) {
    std::uint32_t index = indices.find(number);
    if (index != vesk::NumberMap::NONE) return index;
    index = static_cast<std::uint32_t>(formatNumbers.size());
    indices.insert(number, index);
    formatNumbers.push_back(number);
    program.noteAtom(index);
    return index;
}

// A format atom, returned as its index.
unsigned int GringoNumericFormat::readAtom() {
    std::uint32_t v = readUnsignedField("atom");
    if (v == 0) fail("atom expected, found 0");
    return indexOf(v);
}

// Indices become atom ids in ascending order of the format numbers.
void GringoNumericFormat::renumber() {
    const std::size_t n = formatNumbers.size();
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(),
              [this](std::uint32_t x, std::uint32_t y) { return formatNumbers[x] < formatNumbers[y]; });
    std::vector<std::uint32_t> id(n);
    for (std::size_t rank = 0; rank < n; ++rank) id[order[rank]] = static_cast<std::uint32_t>(rank);
    order.clear();
    order.shrink_to_fit();

    program.renumber(id);
    for (GringoAtom& atom : atoms) atom.id = id[atom.id];
    std::stable_sort(atoms.begin(), atoms.end(), [](const GringoAtom& x, const GringoAtom& y) { return x.id < y.id; });
    formatNumbers.clear();
    formatNumbers.shrink_to_fit();
    indices.clear();
}

void GringoNumericFormat::preprocessing() {
    for (;;) {
        std::uint32_t type = 0;
        ReadStatus s = in->readUnsigned(type);
        if (s != ReadStatus::Ok) failField(s, "rule type");
        switch (type) {
            case 0:
                readAtomsTable();
                readComputeStatement();
                return;
            case 1: readNormalRule(); break;
            case 2: readConstraintRule(); break;
            case 3: readChoiceRule(); break;
            case 5: readWeightRule(); break;
            case 6: readMinimize(); break;
            case 8: readDisjunctiveRule(); break;
            case 91: readExternal(); break;
            case 92: readRelease(); break;
            default: fail("rule type " + std::to_string(type) + " is not supported");
        }
    }
}

// A counted list of head atoms.
void GringoNumericFormat::readHeadList() {
    std::uint32_t h = readCountField("number of head atoms");
    for (std::uint32_t i = 0; i < h; ++i) program.addHeadAtom(readAtom());
}

void GringoNumericFormat::readNormalRule() {
    program.startRule();
    program.addHeadAtom(readAtom());
    readBody(false);
}

void GringoNumericFormat::readChoiceRule() {
    program.startRule();
    readHeadList();
    readBody(true);
}

void GringoNumericFormat::readDisjunctiveRule() {
    program.startRule();
    readHeadList();
    readBody(false);
}

// Reads n, m, the m negative and the n - m positive body atoms and files the rule.
void GringoNumericFormat::readBody(bool choice) {
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    for (std::uint32_t i = 0; i < m; ++i) program.addNegativeBodyAtom(readAtom());
    for (std::uint32_t i = m; i < n; ++i) program.addPositiveBodyAtom(readAtom());
    program.endRule(choice);
}

// Type 2: head, n, m, bound, then m negative and n - m positive atoms.
void GringoNumericFormat::readConstraintRule() {
    unsigned int h = readAtom();
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    std::uint32_t bound = readUnsignedField("bound");
    literals.clear();
    for (std::uint32_t i = 0; i < n; ++i) literals.push_back({readAtom(), i >= m, 1});
    fileWeightRule(h, bound, false);
}

// Type 5: head, bound, n, m, then m negative and n - m positive atoms, then n weights.
void GringoNumericFormat::readWeightRule() {
    unsigned int h = readAtom();
    std::uint32_t bound = readUnsignedField("bound");
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    literals.clear();
    for (std::uint32_t i = 0; i < n; ++i) literals.push_back({readAtom(), i >= m, 0});
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t w = readUnsignedField("weight");
        if (w > INT32_MAX) fail("weight out of range");
        literals[i].weight = w;
    }
    fileWeightRule(h, bound, true);
}

// The head atom (the false atom for a constraint) derived by a weight body:
// an aggregate on a fresh atom and a rule from that atom to the head.
void GringoNumericFormat::fileWeightRule(unsigned int h, std::int64_t bound, bool weighted) {
    int aggregate = program.addWeightBody(bound, literals, weighted);
    if (aggregate == ProgramCollector::TOO_HEAVY) fail("sum of the weights out of range");
    if (aggregate == ProgramCollector::NEVER) return;
    if (aggregate == ProgramCollector::ALWAYS) {
        if (h == 0)
            program.markInconsistent();
        else
            program.addFact(h);
        return;
    }
    program.startRule();
    program.addHeadAtom(h);
    program.endRule(false, aggregate);
}

// Type 6: 0, n, m, then m negative and n - m positive atoms, then n weights.
// Every literal becomes a weak constraint; a later statement is more
// important than an earlier one, so statement i gets level i, a level of the
// cost even if it can never cost anything. Weights are passed on as written,
// signed: the builder turns a negative weight into a positive one on the
// negated auxiliary atom and checks that the costs fit.
void GringoNumericFormat::readMinimize() {
    if (readUnsignedField("0") != 0) fail("0 expected");
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    literals.clear();
    for (std::uint32_t i = 0; i < n; ++i) literals.push_back({readAtom(), i >= m, 0});
    int level = static_cast<int>(++minimizeStatements);
    if (minimizeStatements > INT32_MAX) fail("too many minimize statements");
    program.addLevel(level);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::int32_t w = 0;
        ReadStatus s = in->readInt(w);
        if (s != ReadStatus::Ok) failField(s, "weight");
        if (w != 0) program.addWeakLiteral(literals[i].atom, literals[i].positive, w, level);
    }
}

// Pairs of a format atom and the rest of its line, the name, until the atom 0.
// An atom may have several names; each is kept, in input order.
void GringoNumericFormat::readAtomsTable() {
    // Most atoms have one name: the table is sized once, not grown by doubling.
    atoms.reserve(formatNumbers.size());
    for (;;) {
        std::uint32_t v = readUnsignedField("atom");
        if (v == 0) break;
        if (v == 1) fail("atom 1 cannot have a name");
        unsigned int id = indexOf(v);
        std::string name = in->restOfLine();
        std::size_t skip = 0;
        while (skip < name.size() && (name[skip] == ' ' || name[skip] == '\t')) ++skip;
        name.erase(0, skip);
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fail("a name must not contain control characters");
        noteDirective(name);
        atoms.push_back(GringoAtom{id, std::move(name)});
    }
}

// Atoms of directives that this format cannot express: gringo writes them as
// ordinary atoms, and ordinary atoms they stay. A complete input gets one
// warning per directive.
namespace {
const struct {
    const char* prefix;
    const char* directive;
} DIRECTIVES[] = {{"_edge(", "#edge"}, {"_heuristic(", "#heuristic"}};
}  // namespace

void GringoNumericFormat::noteDirective(const std::string& name) {
    for (std::size_t i = 0; i < sizeof DIRECTIVES / sizeof DIRECTIVES[0]; ++i)
        if (name.compare(0, std::strlen(DIRECTIVES[i].prefix), DIRECTIVES[i].prefix) == 0) directivesSeen |= 1u << i;
}

void GringoNumericFormat::warnAboutDirectives() {
    for (std::size_t i = 0; i < sizeof DIRECTIVES / sizeof DIRECTIVES[0]; ++i)
        if (directivesSeen & (1u << i))
            readerNotes.push_back({vesk::ReaderNote::Warning,
                                   std::string(DIRECTIVES[i].directive) +
                                       " needs the aspif format (gringo's default output, without -o smodels); its " +
                                       DIRECTIVES[i].prefix + "...) atoms are read as ordinary atoms."});
}

// B+ atoms must be true and still need a rule that derives them; B- atoms are
// false. The number of models asked for is read and not used; after it only
// white space may follow.
void GringoNumericFormat::readComputeStatement() {
    char c1, c2;
    if (!in->readNonBlank(c1) || !in->readNonBlank(c2) || c1 != 'B' || c2 != '+') fail("compute statement B+ expected");
    for (;;) {
        std::uint32_t v = readUnsignedField("atom");
        if (v == 0) break;
        unsigned int id = indexOf(v);
        if (id == 0)
            program.markInconsistent();
        else
            program.addTrueUnsupported(id);
    }
    if (!in->readNonBlank(c1) || !in->readNonBlank(c2) || c1 != 'B' || c2 != '-') fail("B- expected");
    for (;;) {
        std::uint32_t v = readUnsignedField("atom");
        if (v == 0) break;
        unsigned int id = indexOf(v);
        if (id != 0) program.addFalse(id);
    }
    readUnsignedField("number of models");
    if (!in->atEnd()) fail("invalid extra input after the number of models");
}

// Type 91: an atom and its truth value, 0 false, 1 true, 2 free; type 92 releases an
// atom, which makes it false for good. A later record overrides an earlier one.
void GringoNumericFormat::readExternal() {
    unsigned int a = readAtom();
    std::uint32_t v = readUnsignedField("truth value");
    if (v > 2) fail("truth value 0, 1 or 2 expected");
    program.addExternal(a, static_cast<ProgramCollector::ExternalValue>(ProgramCollector::EXTERNAL_FALSE + v));
}

void GringoNumericFormat::readRelease() { program.addExternal(readAtom(), ProgramCollector::RELEASED); }
