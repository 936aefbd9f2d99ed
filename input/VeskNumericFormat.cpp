#include "input/VeskNumericFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "input/InputSource.h"
#include "input/NumberMap.h"
#include "input/ParseError.h"

using vesk::ByteScanner;
using vesk::ReadStatus;

namespace {

enum : std::uint8_t { PLAIN = 0, IN_SET = 1, GREATER = 2, DOUBLE_GUARDS = 3, KIND_MASK = 3, HAS_AGGREGATE = 4 };

}  // namespace

VeskNumericFormat::VeskNumericFormat(ProgramBuilder* builder) : builder(builder) {}

void VeskNumericFormat::parse(std::istream& stream) {
    std::string text = vesk::readWholeStream(stream);
    parse(text.data(), text.size());
}

// Reported at the token read last.
void VeskNumericFormat::fail(const std::string& what) {
    throw vesk::ParseError(inputData, inputSize, in->tokenOffset(), what, vesk::formatHint(inputData, inputSize, false));
}

// A field that could not be read: says whether the input ended or what stood there.
void VeskNumericFormat::failField(ReadStatus status, const char* what) {
    if (status == ReadStatus::End) fail(std::string(what) + " expected, found the end of the input");
    fail(std::string(what) + (in->tokenIsNumber() ? " out of range" : " expected"));
}

std::uint32_t VeskNumericFormat::readUnsignedField(const char* what) {
    std::uint32_t v = 0;
    ReadStatus s = in->readUnsigned(v);
    if (s != ReadStatus::Ok) failField(s, what);
    return v;
}

std::int32_t VeskNumericFormat::readIntField(const char* what) {
    std::int32_t v = 0;
    ReadStatus s = in->readInt(v);
    if (s != ReadStatus::Ok) failField(s, what);
    return v;
}

// A count of items that follow; each item takes at least this many bytes
// (digits and separators), so a count the rest of the input cannot hold is an error.
std::uint32_t VeskNumericFormat::readCountField(const char* what, std::uint32_t bytesPerItem) {
    std::uint32_t k = readUnsignedField(what);
    if (static_cast<std::uint64_t>(k) * bytesPerItem > in->remaining() + bytesPerItem)
        fail("the input ends before the " + std::to_string(k) + " items announced");
    return k;
}

// The atom of an id of the input other than the placeholder. Table entries
// got theirs when the table was read; an id that the tables leave out, below
// the number of atoms they declare, is a nameless atom, created when it is
// used first. So the atoms follow the ids that occur, not the largest one.
std::uint32_t VeskNumericFormat::atomOf(std::int64_t number) {
    if (number <= 0 || number >= declaredAtoms) fail("atom " + std::to_string(number) + " is not in the atom table");
    std::uint32_t id = atomIds.find(static_cast<std::uint32_t>(number));
    if (id == vesk::NumberMap::NONE) {
        id = static_cast<std::uint32_t>(atomKinds.size());
        atomIds.insert(static_cast<std::uint32_t>(number), id);
        createAtom(id, PLAIN, std::string());
    }
    return id;
}

// An atom other than the placeholder; `number` is the id as written.
std::uint32_t VeskNumericFormat::readAtomId(std::uint32_t* number) {
    std::uint32_t v = readUnsignedField("atom");
    if (number) *number = v;
    return atomOf(v);
}

// A signed literal of an atom other than the placeholder, with the atom's id.
std::int32_t VeskNumericFormat::readLiteral() {
    std::int32_t e = readIntField("literal");
    if (e == 0 || e == INT32_MIN) fail("literal expected");
    std::int32_t atom = static_cast<std::int32_t>(atomOf(e < 0 ? -static_cast<std::int64_t>(e) : e));
    return e < 0 ? -atom : atom;
}

void VeskNumericFormat::nextStamp() {
    if (++stamp == 0) {
        std::fill(headSeen.begin(), headSeen.end(), 0);
        std::fill(positiveSeen.begin(), positiveSeen.end(), 0);
        std::fill(negativeSeen.begin(), negativeSeen.end(), 0);
        stamp = 1;
    }
}

void VeskNumericFormat::createAtom(std::uint32_t id, std::uint8_t kind, const std::string& name) {
    if (id >= static_cast<std::uint32_t>(INT32_MAX)) fail("too many atoms");
    switch (kind) {
        case PLAIN: builder->addAtom(id, name); break;
        case IN_SET: builder->addAtomInAnAggregateSet(id, name); break;
        case GREATER: builder->addAggregateAtomGreater(id, name); break;
        default: builder->addAggregateAtomDoubleGuards(id, name); break;
    }
    atomKinds.push_back(kind);
    headSeen.push_back(0);
    positiveSeen.push_back(0);
    negativeSeen.push_back(0);
}

void VeskNumericFormat::parse(const char* data, std::size_t size) {
    ByteScanner scanner(data, size);
    in = &scanner;
    inputData = data;
    inputSize = size;

    builder->startProgram();
    std::int32_t zero = 0, major = 0, minor = 0;
    if (in->readInt(zero) != ReadStatus::Ok || zero != 0) fail("version header 0 2 0 expected");
    major = readIntField("version header 0 2 0");
    minor = readIntField("version header 0 2 0");
    if (major == 2 && minor == 0) {
        parse_2_0();
    } else if (major == 1 && (minor == 0 || minor == 1)) {
        throw vesk::ParseError("This version is no longer supported.\n");
    } else {
        fail("version " + std::to_string(major) + "." + std::to_string(minor) + " is not known");
    }

    // An aggregate atom without its aggregate has nothing to propagate.
    for (std::size_t id = 0; id < atomKinds.size(); ++id)
        if ((atomKinds[id] & KIND_MASK) >= GREATER && !(atomKinds[id] & HAS_AGGREGATE))
            fail("aggregate atom " + std::to_string(id) + " has no aggregate");
    builder->endProgram();
    in = nullptr;
}

void VeskNumericFormat::parse_2_0() {
    for (;;) {
        std::int32_t code = 0;
        ReadStatus s = in->readInt(code);
        if (s == ReadStatus::End) return;
        if (s == ReadStatus::Bad) fail("record code expected");
        switch (code) {
            case 1: readVeskRule(); break;
            case 2:
            case 3:
            case 4: readFixedAtoms(code); break;
            case 10: readCount(); break;
            case 11: readSum(); break;
            case 15: readWeakConstraint(); break;
            case -1: readComment(); break;
            case -2: readAtomTable(); break;
            case -3: readMessage(); break;
            case -5: readAtomTableWithAggregates(); break;
            case -6: builder->setQueryType(readUnsignedField("query type")); break;
            default: fail("unknown record code " + std::to_string(code));
        }
    }
}

void VeskNumericFormat::readAtomTable() { readTable(false); }

void VeskNumericFormat::readAtomTableWithAggregates() { readTable(true); }

// Entries must have strictly increasing ids starting with the placeholder 0; a
// later table continues after the number of atoms an earlier one declared.
// The ids may leave gaps: the atoms are numbered densely (see atomOf).
void VeskNumericFormat::readTable(bool withTypes) {
    for (;;) {
        std::int32_t v = 0;
        if (in->readInt(v) != ReadStatus::Ok) return;
        if (v == -4) {
            std::int32_t total = readIntField("number of atoms");
            if (total < 0 || static_cast<std::uint32_t>(total) < declaredAtoms)
                fail("number of atoms smaller than the atom table");
            if (declaredAtoms == 0 && total > 0) fail("the atom table must begin with atom 0");
            declaredAtoms = static_cast<std::uint32_t>(total);
            return;
        }
        if (v == -1) {
            builder->readComment(in->restOfLine());
            continue;
        }
        if (v < 0 || static_cast<std::uint32_t>(v) < declaredAtoms) fail("atom ids of the table must increase");
        if (declaredAtoms == 0 && v != 0) fail("the atom table must begin with atom 0");
        std::int32_t type = 0;
        if (withTypes) {
            type = readIntField("atom type");
            if (type < 0 || type > 3) fail("atom type 0 to 3 expected");
        }
        std::string rest = in->restOfLine();
        std::string name = rest.size() < 2 ? std::string() : rest.substr(2);
        declaredAtoms = static_cast<std::uint32_t>(v) + 1;
        std::uint32_t id = static_cast<std::uint32_t>(atomKinds.size());
        atomIds.insert(static_cast<std::uint32_t>(v), id);
        switch (type) {
            case 0: createAtom(id, PLAIN, name); break;
            case 1:
                if (!name.empty() && name[0] == '#') name.clear();
                createAtom(id, IN_SET, name);
                break;
            case 2: createAtom(id, GREATER, std::string()); break;
            default: createAtom(id, DOUBLE_GUARDS, std::string()); break;
        }
    }
}

void VeskNumericFormat::readFixedAtoms(int code) {
    std::uint32_t k = readCountField("number of atoms", 2);
    for (std::uint32_t i = 0; i < k; ++i) {
        std::uint32_t id = readAtomId();
        if (code == 2)
            builder->addTrueSupportedAtom(id);
        else if (code == 3)
            builder->addTrueUnsupportedAtom(id);
        else
            builder->addFalseAtom(id);
    }
}

// Head entries are compared with head entries and body entries with body
// entries. A head atom a with the body literal a makes the rule always
// satisfied, a body with a and not a never holds: both rules are dropped. A
// head atom a with the body literal not a cannot be derived by the rule and
// leaves the head.
void VeskNumericFormat::readVeskRule() {
    std::uint32_t n = readCountField("number of literals", 2);
    std::uint32_t h = readUnsignedField("number of head atoms");
    if (n < h) fail("more head atoms than literals");
    nextStamp();
    heads.clear();
    entries.clear();
    bool trivial = false;
    for (std::uint32_t i = 0; i < h; ++i) {
        std::int32_t e = readLiteral();
        if (e > 0) fail("negated head atom expected");
        std::uint32_t a = static_cast<std::uint32_t>(-e);
        if (headSeen[a] == stamp) continue;
        headSeen[a] = stamp;
        heads.push_back(a);
    }
    for (std::uint32_t i = h; i < n; ++i) {
        std::int32_t e = readLiteral();
        std::uint32_t a = static_cast<std::uint32_t>(e < 0 ? -e : e);
        if (e > 0) {
            if (positiveSeen[a] == stamp) continue;
            positiveSeen[a] = stamp;
            if (negativeSeen[a] == stamp || headSeen[a] == stamp) trivial = true;
        } else {
            if (negativeSeen[a] == stamp) continue;
            negativeSeen[a] = stamp;
            if (positiveSeen[a] == stamp) trivial = true;
        }
        entries.push_back(e);
    }
    if (trivial) return;

    std::uint32_t keptHeads = 0;
    for (std::uint32_t a : heads)
        if (negativeSeen[a] != stamp) heads[keptHeads++] = a;
    heads.resize(keptHeads);

    VeskRule* rule = builder->startVeskRule(static_cast<unsigned>(heads.size() + entries.size()), keptHeads);
    for (std::uint32_t a : heads) builder->addHeadAtom(rule, a);
    if (keptHeads > 0) {
        for (std::int32_t e : entries)
            builder->addBodyLiteral(rule, static_cast<unsigned>(e < 0 ? -e : e), e > 0);
    } else {
        for (std::int32_t e : entries)
            builder->addBodyLiteralInConstraint(rule, static_cast<unsigned>(e < 0 ? -e : e), e > 0);
    }
    builder->endVeskRule(rule);
}

// The aggregate atom of a count or sum record: one of the table's aggregate atoms without an aggregate yet.
std::uint32_t VeskNumericFormat::readAggregateAtom() {
    std::uint32_t number = 0;
    std::uint32_t atom = readAtomId(&number);
    if ((atomKinds[atom] & KIND_MASK) < GREATER) fail("atom " + std::to_string(number) + " is no aggregate atom");
    if (atomKinds[atom] & HAS_AGGREGATE) fail("atom " + std::to_string(number) + " has an aggregate already");
    return atom;
}

// An element of an aggregate: an atom of an aggregate set.
std::uint32_t VeskNumericFormat::readAggregateElement() {
    std::uint32_t number = 0;
    std::uint32_t id = readAtomId(&number);
    if ((atomKinds[id] & KIND_MASK) != IN_SET) fail("atom " + std::to_string(number) + " is in no aggregate set");
    return id;
}

void VeskNumericFormat::readCount() {
    std::uint32_t atom = readAggregateAtom();
    std::uint32_t lower = readUnsignedField("lower bound");
    std::uint32_t upper = readUnsignedField("upper bound");
    std::uint32_t k = readCountField("number of literals", 2);
    if (k == 0) fail("an aggregate needs at least one literal");
    entries.clear();
    for (std::uint32_t i = 0; i < k; ++i) entries.push_back(static_cast<std::int32_t>(readAggregateElement()));
    atomKinds[atom] |= HAS_AGGREGATE;
    Aggregate* aggregate = builder->startAggregateCount(atom, lower, upper, k);
    for (std::uint32_t i = 0; i < k; ++i) builder->addAtomInTheAggregate(entries[i], 1, aggregate, i);
    builder->endAggregateCount(aggregate);
}

// Elements are ordered by ascending absolute weight (the sign only marks a
// negative literal), keeping the input order among equal weights.
void VeskNumericFormat::readSum() {
    std::uint32_t atom = readAggregateAtom();
    std::uint32_t lower = readUnsignedField("lower bound");
    std::uint32_t upper = readUnsignedField("upper bound");
    std::uint32_t k = readCountField("number of literals", 4);
    if (k == 0) fail("an aggregate needs at least one literal");
    pairs.clear();
    std::int64_t total = 0;
    for (std::uint32_t i = 0; i < k; ++i) {
        std::int32_t id = static_cast<std::int32_t>(readAggregateElement());
        std::int32_t weight = readIntField("weight");
        if (weight == INT32_MIN) fail("weight out of range");
        total += weight < 0 ? -static_cast<std::int64_t>(weight) : weight;
        if (total > INT32_MAX) fail("sum of the weights out of range");
        pairs.emplace_back(id, weight);
    }
    atomKinds[atom] |= HAS_AGGREGATE;
    std::stable_sort(pairs.begin(), pairs.end(), [](const std::pair<std::int32_t, std::int32_t>& x,
                                                    const std::pair<std::int32_t, std::int32_t>& y) {
        return std::abs(x.second) < std::abs(y.second);
    });
    Aggregate* aggregate = builder->startAggregateSum(atom, lower, upper, k);
    for (std::uint32_t i = 0; i < k; ++i) builder->addAtomInTheAggregate(pairs[i].first, pairs[i].second, aggregate, i);
    builder->endAggregateSum(aggregate);
}

void VeskNumericFormat::readWeakConstraint() {
    std::int32_t weight = readIntField("weight");
    std::int32_t level = readIntField("level");
    std::uint32_t k = readCountField("number of literals", 2);
    // Any weight passes: the builder turns a negative one into a positive weight
    // on the negated auxiliary atom and checks that the costs fit in 64 bits.
    // The auxiliary atom is appended to the atoms: the placeholder must exist.
    if (atomKinds.empty()) fail("a weak constraint before the atom table");
    nextStamp();
    entries.clear();
    bool neverViolated = false;
    for (std::uint32_t i = 0; i < k; ++i) {
        std::int32_t e = readLiteral();
        std::uint32_t a = static_cast<std::uint32_t>(e < 0 ? -e : e);
        std::vector<std::uint32_t>& seen = e > 0 ? positiveSeen : negativeSeen;
        std::vector<std::uint32_t>& opposite = e > 0 ? negativeSeen : positiveSeen;
        if (seen[a] == stamp) continue;
        seen[a] = stamp;
        if (opposite[a] == stamp) neverViolated = true;
        entries.push_back(e);
    }
    if (neverViolated) {
        builder->addWeakConstraintLevel(level);  // still a level of the cost
        return;
    }
    unsigned aux = builder->addAuxAtomForWeakConstraint();
    if (aux != atomKinds.size()) fail("the atom table must come before the weak constraints");
    atomKinds.push_back(IN_SET);
    headSeen.push_back(0);
    positiveSeen.push_back(0);
    negativeSeen.push_back(0);
    WeakConstraint* constraint = builder->startWeakConstraint(static_cast<unsigned>(entries.size() + 1), weight, level);
    builder->addAuxAtomInWeakConstraint(constraint, aux);
    for (std::int32_t e : entries)
        builder->addLiteralInWeakConstraint(constraint, static_cast<unsigned>(e < 0 ? -e : e), e > 0);
    builder->endWeakConstraint(constraint);
}

void VeskNumericFormat::readMessage() {
    std::uint32_t kind = readUnsignedField("message kind");
    builder->startMessageFromGrounding(kind);
    if (kind == 0) {
        std::uint32_t code = readUnsignedField("message code");
        if (code == 0)
            readerNotes.push_back({vesk::ReaderNote::GroundingMessage, "Non-ground queries are not supported."});
        else if (code == 1)
            readerNotes.push_back({vesk::ReaderNote::GroundingMessage, "Error during parsing."});
        builder->setErrorFromGrounding(code);
    } else if (kind == 1) {
        std::uint32_t type = readUnsignedField("query type");
        std::uint32_t answer = readUnsignedField("query answer");
        builder->setMessageFromGrounding(type, answer);
    }
    builder->endMessageFromGrounding();
}

void VeskNumericFormat::readComment() { builder->readComment(in->restOfLine()); }
