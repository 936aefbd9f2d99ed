#include "input/GringoNumericFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/ExitCodes.h"
#include "driver/options.h"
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

GringoNumericFormat::GringoNumericFormat(ProgramBuilder* builder) : builder(builder) {}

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
    if (inconsistent) incoherent();
    applyExternals();
    renumber();
    postprocessing();
    in = nullptr;
}

// Reported at the token read last.
void GringoNumericFormat::fail(const std::string& what) {
    vesk::printParseError(inputData, inputSize, in->tokenOffset(), what);
    vesk::printFormatHint(inputData, inputSize, true);
    vesk::readerExit(vesk::EXIT_FATAL);
}

// A field that could not be read: says whether the input ended or what stood there.
void GringoNumericFormat::failField(ReadStatus status, const char* what) {
    if (status == ReadStatus::End) fail(std::string(what) + " expected, found the end of the input");
    fail(std::string(what) + (in->tokenIsNumber() ? " out of range" : " expected"));
}

// An integrity constraint with an empty body: no answer set exists.
void GringoNumericFormat::incoherent() {
    if (vesk::reportIncoherentInput != nullptr) vesk::readerExit(vesk::reportIncoherentInput());
    const int status = vesk::options.standardExitCodes ? 20 : 0;
    if (vesk::options.competitionOutput) {
        std::fputs("INCONSISTENT\n", stdout);
        vesk::readerExit(20);
    }
    // as the printer of this format reports an incoherent program
    if (vesk::options.thirdCompetitionOutput) {
        std::fputs("INCONSISTENT\n", stdout);
        vesk::readerExit(status);
    }
    if (!vesk::options.silent) std::fprintf(stdout, "%s\n\nINCOHERENT\n", vesk::BANNER);
    vesk::readerExit(status);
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
    headSeen.push_back(0);
    positiveSeen.push_back(0);
    negativeSeen.push_back(0);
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

    for (const GringoRule& rule : rules) {
        if (rule.kind == AGGREGATE_LINK) continue;
        std::uint32_t* p = pool.data() + rule.start;
        for (std::uint32_t i = 0, k = rule.headCount + rule.positiveCount + rule.negativeCount; i < k; ++i) p[i] = id[p[i]];
    }
    for (GringoAggregate& aggregate : aggregates) {
        aggregate.atom = id[aggregate.atom];
        for (auto& e : aggregate.elements) e.first = id[e.first];
    }
    for (GringoWeakLiteral& w : weakLiterals) w.atom = id[w.atom];
    for (unsigned int& a : trueAtoms) a = id[a];
    for (unsigned int& a : trueUnsupportedAtoms) a = id[a];
    for (unsigned int& a : falseAtoms) a = id[a];
    for (GringoAtom& atom : atoms) atom.id = id[atom.id];
    std::stable_sort(atoms.begin(), atoms.end(), [](const GringoAtom& x, const GringoAtom& y) { return x.id < y.id; });
    std::vector<std::uint8_t> types(n, 0);
    for (std::size_t i = 0; i < aggregateTypes.size() && i < n; ++i) types[id[i]] = aggregateTypes[i];
    aggregateTypes.swap(types);
    atomCount = static_cast<unsigned int>(n);
    formatNumbers.clear();
    formatNumbers.shrink_to_fit();
    indices.clear();
}

void GringoNumericFormat::preprocessing() {
    pool.reserve(inputSize / 4 + 16);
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

// A new stamp for the rule's scratch (cleared when the counter wraps) and an empty head.
void GringoNumericFormat::startRule() {
    if (++stamp == 0) {
        std::fill(headSeen.begin(), headSeen.end(), 0);
        std::fill(positiveSeen.begin(), positiveSeen.end(), 0);
        std::fill(negativeSeen.begin(), negativeSeen.end(), 0);
        stamp = 1;
    }
    head.clear();
}

// A counted list of head atoms, each kept once.
void GringoNumericFormat::readHeadList() {
    std::uint32_t h = readCountField("number of head atoms");
    for (std::uint32_t i = 0; i < h; ++i) {
        unsigned int a = readAtom();
        if (a == 0 || headSeen[a] == stamp) continue;
        headSeen[a] = stamp;
        head.push_back(a);
    }
}

void GringoNumericFormat::readNormalRule() {
    startRule();
    unsigned int h = readAtom();
    if (h != 0) {
        headSeen[h] = stamp;
        head.push_back(h);
    }
    readBody(false);
}

void GringoNumericFormat::readChoiceRule() {
    startRule();
    readHeadList();
    readBody(true);
}

void GringoNumericFormat::readDisjunctiveRule() {
    startRule();
    readHeadList();
    readBody(false);
}

// Reads n, m, the m negative and the n - m positive body atoms, simplifies the
// rule and files it. Repeated literals are kept once. The false atom drops the
// rule from a positive body and drops itself from a negative body.
void GringoNumericFormat::readBody(bool choice) {
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    positiveBody.clear();
    negativeBody.clear();
    bool dropped = false;
    for (std::uint32_t i = 0; i < m; ++i) {
        unsigned int d = readAtom();
        if (d == 0 || negativeSeen[d] == stamp) continue;
        negativeSeen[d] = stamp;
        negativeBody.push_back(d);
    }
    for (std::uint32_t i = m; i < n; ++i) {
        unsigned int d = readAtom();
        if (d == 0) {
            dropped = true;
            continue;
        }
        if (positiveSeen[d] == stamp) continue;
        positiveSeen[d] = stamp;
        // a and not a: the body never holds
        if (negativeSeen[d] == stamp) dropped = true;
        positiveBody.push_back(d);
    }
    if (dropped) return;

    // A head atom whose negation is in the body cannot be supported by this
    // rule. A head atom in the positive body makes a rule always satisfied; in
    // a choice rule it only takes that atom out of the choice.
    std::size_t kept = 0;
    for (unsigned int a : head) {
        if (negativeSeen[a] == stamp) continue;
        if (positiveSeen[a] == stamp) {
            if (!choice) return;
            continue;
        }
        head[kept++] = a;
    }
    head.resize(kept);

    if (!choice) {
        std::size_t k = head.size() + positiveBody.size() + negativeBody.size();
        if (k == 1) {
            if (!head.empty())
                trueAtoms.push_back(head[0]);
            else if (!positiveBody.empty())
                falseAtoms.push_back(positiveBody[0]);
            else
                trueUnsupportedAtoms.push_back(negativeBody[0]);
            return;
        }
        if (k == 0) {
            inconsistent = true;
            return;
        }
    }

    GringoRule rule;
    rule.start = static_cast<std::uint32_t>(pool.size());
    rule.headCount = static_cast<std::uint32_t>(head.size());
    rule.positiveCount = static_cast<std::uint32_t>(positiveBody.size());
    rule.negativeCount = static_cast<std::uint32_t>(negativeBody.size());
    rule.kind = choice ? CHOICE : NORMAL;
    pool.insert(pool.end(), head.begin(), head.end());
    pool.insert(pool.end(), positiveBody.begin(), positiveBody.end());
    pool.insert(pool.end(), negativeBody.begin(), negativeBody.end());
    rules.push_back(rule);
}

// Type 2: head, n, m, bound, then m negative and n - m positive atoms.
void GringoNumericFormat::readConstraintRule() {
    unsigned int h = readAtom();
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    std::uint32_t bound = readUnsignedField("bound");
    literals.clear();
    for (std::uint32_t i = 0; i < n; ++i) literals.emplace_back(readAtom(), i >= m);
    fileAggregate(h, bound, false);
}

// Type 5: head, bound, n, m, then m negative and n - m positive atoms, then n weights.
void GringoNumericFormat::readWeightRule() {
    unsigned int h = readAtom();
    std::uint32_t bound = readUnsignedField("bound");
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    literals.clear();
    for (std::uint32_t i = 0; i < n; ++i) literals.emplace_back(readAtom(), i >= m);
    std::vector<std::uint32_t> weights(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        weights[i] = readUnsignedField("weight");
        if (weights[i] > INT32_MAX) fail("weight out of range");
    }
    GringoAggregate aggregate;
    aggregate.atom = h;
    aggregate.bound = 0;
    aggregate.sum = true;
    aggregate.auxAtom = 0;
    std::int64_t b = bound;
    std::int64_t total = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        unsigned int a = literals[i].first;
        bool positive = literals[i].second;
        std::int64_t w = weights[i];
        if (w == 0) continue;
        if (a == 0) {
            if (!positive) b -= w;  // not false always holds
            continue;
        }
        total += w;
        if (total > INT32_MAX) fail("sum of the weights out of range");
        aggregate.elements.emplace_back(a, positive ? static_cast<int>(w) : -static_cast<int>(w));
    }
    if (b <= 0) {
        if (h == 0)
            inconsistent = true;
        else
            trueAtoms.push_back(h);
        return;
    }
    if (b > total) return;
    aggregate.bound = static_cast<unsigned int>(b);
    std::stable_sort(aggregate.elements.begin(), aggregate.elements.end(),
                     [](const std::pair<unsigned int, int>& x, const std::pair<unsigned int, int>& y) {
                         return (x.second < 0 ? -x.second : x.second) < (y.second < 0 ? -y.second : y.second);
                     });
    for (const auto& e : aggregate.elements) {
        if (e.first >= aggregateTypes.size()) aggregateTypes.resize(std::max<std::size_t>(e.first + 1, aggregateTypes.size() * 2), 0);
        aggregateTypes[e.first] = 1;
    }
    rules.push_back(GringoRule{static_cast<std::uint32_t>(aggregates.size()), 0, 0, 0, AGGREGATE_LINK});
    aggregates.push_back(std::move(aggregate));
}

// A cardinality rule from `literals`, each of weight 1. It becomes an
// aggregate on a fresh atom and a rule from that atom to the head.
void GringoNumericFormat::fileAggregate(unsigned int h, std::int64_t bound, bool weightRule) {
    GringoAggregate aggregate;
    aggregate.atom = h;
    aggregate.bound = 0;
    aggregate.sum = weightRule;
    aggregate.auxAtom = 0;
    std::int64_t total = 0;
    for (const auto& l : literals) {
        if (l.first == 0) {
            if (!l.second) --bound;
            continue;
        }
        ++total;
        if (!l.second) aggregate.sum = true;
        aggregate.elements.emplace_back(l.first, l.second ? 1 : -1);
    }
    if (bound <= 0) {
        if (h == 0)
            inconsistent = true;
        else
            trueAtoms.push_back(h);
        return;
    }
    if (bound > total) return;
    aggregate.bound = static_cast<unsigned int>(bound);
    for (const auto& e : aggregate.elements) {
        if (e.first >= aggregateTypes.size()) aggregateTypes.resize(std::max<std::size_t>(e.first + 1, aggregateTypes.size() * 2), 0);
        aggregateTypes[e.first] = 1;
    }
    rules.push_back(GringoRule{static_cast<std::uint32_t>(aggregates.size()), 0, 0, 0, AGGREGATE_LINK});
    aggregates.push_back(std::move(aggregate));
}

// Type 6: 0, n, m, then m negative and n - m positive atoms, then n weights.
// Every literal becomes a weak constraint; a later statement is more
// important than an earlier one, so statement i gets level i. Weights are
// passed on as written, signed: the builder turns a negative weight into a
// positive one on the negated auxiliary atom and checks that the costs fit.
void GringoNumericFormat::readMinimize() {
    if (readUnsignedField("0") != 0) fail("0 expected");
    std::uint32_t n = readCountField("number of literals");
    std::uint32_t m = readUnsignedField("number of negative literals");
    if (m > n) fail("more negative literals than literals");
    literals.clear();
    for (std::uint32_t i = 0; i < n; ++i) literals.emplace_back(readAtom(), i >= m);
    int level = static_cast<int>(++minimizeStatements);
    if (minimizeStatements > INT32_MAX) fail("too many minimize statements");
    for (std::uint32_t i = 0; i < n; ++i) {
        std::int32_t w = 0;
        ReadStatus s = in->readInt(w);
        if (s != ReadStatus::Ok) failField(s, "weight");
        if (w == 0) continue;
        unsigned int a = literals[i].first;
        bool positive = literals[i].second;
        if (a == 0 && positive) continue;  // the false atom never violates
        weakLiterals.push_back(GringoWeakLiteral{a, positive, a == 0, w, level});
    }
}

// Pairs of a format atom and the rest of its line, the name, until the atom 0.
// An atom may have several names; each is kept, in input order.
void GringoNumericFormat::readAtomsTable() {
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
            std::fprintf(stderr,
                         "vesk: warning: %s needs the aspif format (gringo's default output, without -o smodels); "
                         "its %s...) atoms are read as ordinary atoms.\n",
                         DIRECTIVES[i].directive, DIRECTIVES[i].prefix);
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
            inconsistent = true;
        else
            trueUnsupportedAtoms.push_back(id);
    }
    if (!in->readNonBlank(c1) || !in->readNonBlank(c2) || c1 != 'B' || c2 != '-') fail("B- expected");
    for (;;) {
        std::uint32_t v = readUnsignedField("atom");
        if (v == 0) break;
        unsigned int id = indexOf(v);
        if (id != 0) falseAtoms.push_back(id);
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
    if (a >= externalValues.size()) externalValues.resize(std::max<std::size_t>(a + 1, externalValues.size() * 2), NOT_EXTERNAL);
    if (externalValues[a] != RELEASED) externalValues[a] = static_cast<std::uint8_t>(EXTERNAL_FALSE + v);
}

void GringoNumericFormat::readRelease() {
    unsigned int a = readAtom();
    if (a >= externalValues.size()) externalValues.resize(std::max<std::size_t>(a + 1, externalValues.size() * 2), NOT_EXTERNAL);
    externalValues[a] = RELEASED;
}

// An external atom without a rule of its own: true is a fact, free a choice,
// false no rule at all. An atom with a rule is defined by its rules alone.
void GringoNumericFormat::applyExternals() {
    if (externalValues.empty()) return;
    std::vector<bool> defined(externalValues.size(), false);
    auto define = [&](unsigned int a) {
        if (a < defined.size()) defined[a] = true;
    };
    for (const GringoRule& rule : rules) {
        if (rule.kind == AGGREGATE_LINK)
            define(aggregates[rule.start].atom);
        else
            for (std::uint32_t i = 0; i < rule.headCount; ++i) define(pool[rule.start + i]);
    }
    for (unsigned int a : trueAtoms) define(a);
    for (unsigned int a = 0; a < externalValues.size(); ++a) {
        if (defined[a]) continue;
        if (externalValues[a] == EXTERNAL_TRUE) {
            if (a == 0) incoherent();  // the false atom cannot be true
            trueAtoms.push_back(a);
        } else if (externalValues[a] == EXTERNAL_FREE && a != 0) {
            rules.push_back(GringoRule{static_cast<std::uint32_t>(pool.size()), 1, 0, 0, CHOICE});
            pool.push_back(a);
        }
    }
    externalValues.clear();
}

void GringoNumericFormat::addAtom(unsigned int id, const std::string& name) {
    if (id < aggregateTypes.size() && aggregateTypes[id] == 1)
        builder->addAtomInAnAggregateSet(id, name);
    else
        builder->addAtom(id, name);
}

void GringoNumericFormat::postprocessing() {
    builder->startProgram();

    // atoms are sorted by id; the first name of an atom comes with it, the others after it
    std::size_t named = 0;
    for (unsigned int id = 0; id < atomCount; ++id) {
        if (named < atoms.size() && atoms[named].id == id) {
            addAtom(id, atoms[named].name);
            for (++named; named < atoms.size() && atoms[named].id == id; ++named) builder->addAtomName(id, atoms[named].name);
        } else {
            addAtom(id, std::string());
        }
    }
    atoms.clear();

    for (GringoAggregate& aggregate : aggregates) aggregate.auxAtom = builder->addAuxAggregateAtomGreater();

    for (const GringoRule& rule : rules) {
        const std::uint32_t* headAtoms = pool.data() + rule.start;
        const std::uint32_t* positive = headAtoms + rule.headCount;
        const std::uint32_t* negative = positive + rule.positiveCount;
        if (rule.kind == CHOICE) {
            ChoiceRule* choice = builder->startChoiceRule(rule.negativeCount + rule.positiveCount, rule.headCount);
            for (std::uint32_t i = 0; i < rule.headCount; ++i) builder->addHeadAtomInChoiceRule(choice, headAtoms[i]);
            for (std::uint32_t i = 0; i < rule.positiveCount; ++i) builder->addBodyLiteralInChoiceRule(choice, positive[i], true);
            for (std::uint32_t i = 0; i < rule.negativeCount; ++i) builder->addBodyLiteralInChoiceRule(choice, negative[i], false);
            builder->endChoiceRule(choice);
        } else if (rule.kind == NORMAL) {
            std::uint32_t h = rule.headCount;
            VeskRule* r = builder->startVeskRule(h + rule.positiveCount + rule.negativeCount, h);
            for (std::uint32_t i = 0; i < h; ++i) builder->addHeadAtom(r, headAtoms[i]);
            if (h > 0) {
                for (std::uint32_t i = 0; i < rule.positiveCount; ++i) builder->addBodyLiteral(r, positive[i], true);
                for (std::uint32_t i = 0; i < rule.negativeCount; ++i) builder->addBodyLiteral(r, negative[i], false);
            } else {
                for (std::uint32_t i = 0; i < rule.positiveCount; ++i) builder->addBodyLiteralInConstraint(r, positive[i], true);
                for (std::uint32_t i = 0; i < rule.negativeCount; ++i) builder->addBodyLiteralInConstraint(r, negative[i], false);
            }
            builder->endVeskRule(r);
        } else {
            const GringoAggregate& aggregate = aggregates[rule.start];
            if (aggregate.atom == 0) {
                // head false: the aggregate must not hold
                falseAtoms.push_back(aggregate.auxAtom);
            } else {
                VeskRule* r = builder->startVeskRule(2, 1);
                builder->addHeadAtom(r, aggregate.atom);
                builder->addBodyLiteral(r, aggregate.auxAtom, true);
                builder->endVeskRule(r);
            }
        }
    }
    rules.clear();
    pool.clear();

    for (const GringoAggregate& aggregate : aggregates) {
        unsigned int n = static_cast<unsigned int>(aggregate.elements.size());
        Aggregate* a = aggregate.sum ? builder->startAggregateSum(aggregate.auxAtom, aggregate.bound, 4294967295u, n)
                                     : builder->startAggregateCount(aggregate.auxAtom, aggregate.bound, 4294967295u, n);
        for (unsigned int i = 0; i < n; ++i)
            builder->addAtomInTheAggregate(static_cast<int>(aggregate.elements[i].first), aggregate.elements[i].second, a, i);
        if (aggregate.sum)
            builder->endAggregateSum(a);
        else
            builder->endAggregateCount(a);
    }

    // Every statement is a level of the cost, also one that can never cost anything.
    for (unsigned int level = 1; level <= minimizeStatements; ++level)
        builder->addWeakConstraintLevel(static_cast<int>(level));
    for (const GringoWeakLiteral& w : weakLiterals) {
        unsigned int aux = builder->addAuxAtomForWeakConstraint();
        WeakConstraint* c = builder->startWeakConstraint(w.alwaysViolated ? 1 : 2, w.weight, w.level);
        builder->addAuxAtomInWeakConstraint(c, aux);
        if (!w.alwaysViolated) builder->addLiteralInWeakConstraint(c, w.atom, w.positive);
        builder->endWeakConstraint(c);
    }

    for (unsigned int id : trueAtoms) builder->addTrueSupportedAtom(id);
    for (unsigned int id : trueUnsupportedAtoms) builder->addTrueUnsupportedAtom(id);
    for (unsigned int id : falseAtoms) builder->addFalseAtom(id);
    builder->endProgram();
}
