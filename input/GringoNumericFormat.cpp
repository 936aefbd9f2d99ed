#include "input/GringoNumericFormat.h"

#include <algorithm>
#include <cstdio>

#include "driver/ExitCodes.h"
#include "driver/options.h"
#include "input/InputSource.h"
#include "input/ParseError.h"

using vesk::ByteScanner;
using vesk::ReadStatus;

// Format atom k is atom id k - 1; format atom 1, gringo's false atom, becomes
// the placeholder 0 and never takes part in a rule.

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
    atomLimit = vesk::atomIdLimit(size);
    preprocessing();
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
    fail(std::string(what) + (status == ReadStatus::End ? " expected, found the end of the input" : " expected"));
}

// An integrity constraint with an empty body: no answer set exists.
void GringoNumericFormat::incoherent() {
    if (vesk::options.competitionOutput) {
        std::fputs("INCONSISTENT\n", stdout);
        vesk::readerExit(20);
    }
    // as the printer of this format reports an incoherent program
    if (vesk::options.thirdCompetitionOutput) {
        std::fputs("INCONSISTENT\n", stdout);
        vesk::readerExit(0);
    }
    if (!vesk::options.silent) std::fprintf(stdout, "%s\n\nINCOHERENT\n", vesk::BANNER);
    vesk::readerExit(0);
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

void GringoNumericFormat::ensureAtom(unsigned int id) {
    if (id > atomLimit) fail("atom number too large for the size of the input");
    if (id > maxAtomId) maxAtomId = id;
    if (id >= headSeen.size()) {
        std::size_t size = std::max<std::size_t>(static_cast<std::size_t>(id) + 1, headSeen.size() * 2);
        headSeen.resize(size, 0);
        positiveSeen.resize(size, 0);
        negativeSeen.resize(size, 0);
    }
}

// A format atom, returned as atom id.
unsigned int GringoNumericFormat::readAtom() {
    std::uint32_t v = readUnsignedField("atom");
    if (v == 0) fail("atom expected, found 0");
    unsigned int id = v - 1;
    ensureAtom(id);
    return id;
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
        if (k == 0) incoherent();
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
        if (h == 0) incoherent();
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
        if (h == 0) incoherent();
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
void GringoNumericFormat::readAtomsTable() {
    atoms.push_back(GringoAtom{0, std::string()});
    for (;;) {
        std::uint32_t v = readUnsignedField("atom");
        if (v == 0) break;
        if (v == 1) fail("atom 1 cannot have a name");
        unsigned int id = v - 1;
        ensureAtom(id);
        std::string name = in->restOfLine();
        std::size_t skip = 0;
        while (skip < name.size() && (name[skip] == ' ' || name[skip] == '\t')) ++skip;
        atoms.push_back(GringoAtom{id, name.substr(skip)});
    }
    std::stable_sort(atoms.begin(), atoms.end(), [](const GringoAtom& x, const GringoAtom& y) { return x.id < y.id; });
    for (std::size_t i = 1; i < atoms.size(); ++i)
        if (atoms[i].id == atoms[i - 1].id) fail("atom " + std::to_string(atoms[i].id + 1) + " named twice");
}

// B+ atoms must be true and still need a rule that derives them; B- atoms are false.
void GringoNumericFormat::readComputeStatement() {
    char c1, c2;
    if (!in->readNonBlank(c1) || !in->readNonBlank(c2)) fail("compute statement expected");
    bool falseMustHold = false;
    for (;;) {
        std::uint32_t v = readUnsignedField("atom");
        if (v == 0) break;
        unsigned int id = v - 1;
        ensureAtom(id);
        if (id == 0)
            falseMustHold = true;
        else
            trueUnsupportedAtoms.push_back(id);
    }
    if (!in->readNonBlank(c1) || !in->readNonBlank(c2)) fail("B- expected");
    for (;;) {
        std::uint32_t v = readUnsignedField("atom");
        if (v == 0) break;
        unsigned int id = v - 1;
        ensureAtom(id);
        if (id != 0) falseAtoms.push_back(id);
    }
    std::uint32_t models = readUnsignedField("number of models");
    if (models != 1) {
        std::fprintf(stdout, "%s\n\nError during parsing.\n", vesk::BANNER);
        vesk::readerExit(vesk::EXIT_FATAL);
    }
    if (falseMustHold) incoherent();
}

void GringoNumericFormat::addAtom(unsigned int id, const std::string& name) {
    if (id < aggregateTypes.size() && aggregateTypes[id] == 1)
        builder->addAtomInAnAggregateSet(id, name);
    else
        builder->addAtom(id, name);
}

void GringoNumericFormat::postprocessing() {
    builder->startProgram();

    unsigned int next = 0;
    for (const GringoAtom& atom : atoms) {
        for (unsigned int i = next; i < atom.id; ++i) addAtom(i, std::string());
        addAtom(atom.id, atom.name);
        next = atom.id + 1;
    }
    for (unsigned int i = next; i <= maxAtomId; ++i) addAtom(i, std::string());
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
