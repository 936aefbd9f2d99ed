// The learned constraints the searches of a parallel run pass to each other: the shared ring,
// the program fingerprint that admits a search, and a search adding what it receives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/LearnedExchange.h"
#include "tests/unit/fixture/InlineEngine.h"

using vesk::ExchangeRing;
using vesk::ExchangeSlot;
using vesk::LearnedExchange;

namespace {

// A ring in zeroed memory, as a fresh shared mapping gives it.
struct RingMemory {
    void* memory = std::calloc(1, sizeof(ExchangeRing));
    ~RingMemory() { std::free(memory); }
    ExchangeRing& ring(std::uint64_t fingerprint) { return *ExchangeRing::create(memory, fingerprint); }
};

// Constraint k of a writer: 1 to 3 literals with codes made from k.
std::vector<unsigned> constraintOf(unsigned k) {
    std::vector<unsigned> codes;
    for (unsigned i = 0; i <= k % 3; ++i) codes.push_back(8 * k + i + 2);
    return codes;
}

bool offer(LearnedExchange& writer, unsigned k) {
    const std::vector<unsigned> codes = constraintOf(k);
    return writer.offer(codes.data(), static_cast<unsigned>(codes.size()), k % 5);
}

// The constraints a receive returned, and that each is constraint k, k + 1, ... in order.
std::size_t expectConsecutive(const std::vector<unsigned>& in, unsigned first) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < in.size(); ++count) {
        const unsigned k = first + static_cast<unsigned>(count);
        const std::vector<unsigned> expected = constraintOf(k);
        EXPECT_EQ(in[i], expected.size()) << "constraint " << k;
        EXPECT_EQ(in[i + 1], k % 5);
        EXPECT_EQ(std::vector<unsigned>(in.begin() + i + 2, in.begin() + i + 2 + in[i]), expected);
        i += 2 + in[i];
    }
    return count;
}

const char* const CHOICES_AND_FACT =
    // {a; b; c}.  x.
    "3 3 2 3 4 0 0\n1 5 0 0\n0\n2 a\n3 b\n4 c\n5 x\n0\nB+\n0\nB-\n1\n0\n1\n";

unsigned idOf(ModelGenerator& engine, const std::string& name) {
    for (Atom* a : engine.getProgram().atoms)
        if (engine.getProgram().names[a->id] == name) return a->id;
    ADD_FAILURE() << "no atom " << name;
    return 0;
}

// A search on CHOICES_AND_FACT at level 0, propagated, that takes part in a ring with
// another search; `offer` writes a nogood of the other search's by name ("+a" a is true,
// "-a" a is false).
struct SearchBesideAnother {
    explicit SearchBesideAnother(const char* text = CHOICES_AND_FACT) : engine(text) {
        engine->exchange = &own;
        engine->sharedFirstRead = 0;  // these searches end within a few conflicts
    }
    InlineEngine engine;
    bool propagated = engine->initialPropagation();
    std::uint64_t fingerprint = vesk::programFingerprint(engine->getProgram());
    RingMemory memory;
    ExchangeRing& ring = memory.ring(fingerprint);
    LearnedExchange other{ring, 1, fingerprint}, own{ring, 0, fingerprint};
    ~SearchBesideAnother() { engine->exchange = nullptr; }
    bool offer(const std::vector<std::string>& nogood, unsigned lbd) {
        std::vector<unsigned> codes;
        for (const std::string& l : nogood) codes.push_back(idOf(*engine, l.substr(1)) << 1 | (l[0] == '+' ? 1u : 0u));
        return other.offer(codes.data(), static_cast<unsigned>(codes.size()), lbd);
    }
};

}  // namespace

TEST(LearnedExchange, RingHandsOverInOrderAndLosesOnlyWhatWasOverwritten) {
    const unsigned capacity = ExchangeRing::CAPACITY;
    for (unsigned written : {0u, 5u, capacity, capacity + 7, 3 * capacity + 1}) {
        SCOPED_TRACE(written);
        RingMemory memory;
        ExchangeRing& ring = memory.ring(42);
        LearnedExchange writer(ring, 1, 42), reader(ring, 2, 42);
        for (unsigned k = 0; k < written; ++k) ASSERT_TRUE(offer(writer, k));
        const unsigned kept = written < capacity ? written : capacity;
        EXPECT_EQ(expectConsecutive(reader.receive(), written - kept), kept);
        EXPECT_EQ(reader.received, kept);
        EXPECT_EQ(reader.lost, written - kept);
        // A search never receives its own constraints, and nothing twice.
        EXPECT_TRUE(writer.receive().empty());
        EXPECT_TRUE(reader.receive().empty());
    }
}

TEST(LearnedExchange, ReaderFollowsTheRingAcrossItsEnd) {
    RingMemory memory;
    ExchangeRing& ring = memory.ring(7);
    LearnedExchange writer(ring, 3, 7), reader(ring, 0, 7);
    const unsigned capacity = ExchangeRing::CAPACITY;
    // Rounds that cross the slot array's end: each read finds exactly the round's constraints.
    unsigned next = 0;
    for (unsigned round : {capacity - 3, 10u, capacity / 2, capacity - 1}) {
        const unsigned first = next;
        for (unsigned k = 0; k < round; ++k) ASSERT_TRUE(offer(writer, next++));
        EXPECT_EQ(expectConsecutive(reader.receive(), first), round);
    }
    EXPECT_EQ(reader.lost, 0u);
    // Two writers: each reader gets the other's, in the order of the tickets.
    // A search that joins late reads what the ring still holds.
    LearnedExchange other(ring, 4, 7);
    EXPECT_EQ(expectConsecutive(other.receive(), next - capacity), capacity);
    ASSERT_TRUE(offer(writer, next));
    ASSERT_TRUE(offer(other, next + 1));
    EXPECT_EQ(expectConsecutive(reader.receive(), next), 2u);
    EXPECT_EQ(expectConsecutive(other.receive(), next), 1u);
}

TEST(LearnedExchange, OnlyShortConstraintsOfTheSameProgramAreExchanged) {
    // The fingerprint tells programs apart by any rule, sign, weight or atom.
    const std::string base = "1 2 1 0 3\n3 1 3 0 0\n5 4 2 2 0 2 3 1 2\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n1\n0\n1\n";
    const std::string variants[] = {
        "1 2 1 1 3\n3 1 3 0 0\n5 4 2 2 0 2 3 1 2\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n1\n0\n1\n",  // a :- not b.
        "1 2 1 0 3\n3 1 3 0 0\n5 4 2 2 0 2 3 1 3\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n1\n0\n1\n",  // a weight
        "1 2 1 0 3\n3 1 3 0 0\n5 4 3 2 0 2 3 1 2\n0\n2 a\n3 b\n4 c\n0\nB+\n0\nB-\n1\n0\n1\n",  // the bound
        "1 2 1 0 3\n3 1 3 0 0\n5 4 2 2 0 2 3 1 2\n3 1 5 0 0\n0\n2 a\n3 b\n4 c\n5 d\n0\nB+\n0\nB-\n1\n0\n1\n",
    };
    const std::uint64_t fingerprint = vesk::programFingerprint(InlineEngine(base)->getProgram());
    EXPECT_EQ(vesk::programFingerprint(InlineEngine(base)->getProgram()), fingerprint);
    for (const std::string& variant : variants)
        EXPECT_NE(vesk::programFingerprint(InlineEngine(variant)->getProgram()), fingerprint) << variant;

    RingMemory memory;
    ExchangeRing& ring = memory.ring(fingerprint);
    LearnedExchange same(ring, 1, fingerprint), other(ring, 2, fingerprint + 1), reader(ring, 3, fingerprint);
    EXPECT_TRUE(same.active());
    EXPECT_FALSE(other.active());
    EXPECT_FALSE(offer(other, 0));
    ASSERT_TRUE(offer(same, 1));
    EXPECT_TRUE(other.receive().empty());
    EXPECT_EQ(expectConsecutive(reader.receive(), 1), 1u);
    // A search that only gives: its constraints reach the others, theirs never reach it.
    LearnedExchange giver(ring, 0, fingerprint, false);
    ASSERT_TRUE(offer(giver, 2));
    EXPECT_EQ(expectConsecutive(reader.receive(), 2), 1u);
    EXPECT_TRUE(giver.receive().empty());

    // Longer than a slot: not taken.
    const std::vector<unsigned> tooLong(ExchangeSlot::MAX_LITERALS + 1, 6);
    EXPECT_FALSE(same.offer(tooLong.data(), static_cast<unsigned>(tooLong.size()), 1));
    EXPECT_TRUE(same.offer(tooLong.data(), ExchangeSlot::MAX_LITERALS, 1));
    struct Case {
        std::size_t size;
        unsigned lbd;
        bool shared;
    } cases[] = {{1, 0, true}, {8, 8, true}, {9, 2, true}, {9, 3, false}, {ExchangeSlot::MAX_LITERALS, 2, true},
                 {ExchangeSlot::MAX_LITERALS + 1, 1, false}};
    for (const Case& c : cases) EXPECT_EQ(LearnedExchange::worthSharing(c.size, c.lbd), c.shared) << c.size << " " << c.lbd;
}

TEST(LearnedExchange, SearchAddsWhatItReceivesAtLevelZero) {
    // Values: 1 undefined, 2 true, 4 false.
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> nogoods;
        bool consistent;
        unsigned a, b, c;
        std::size_t learned;  // constraints added
    } cases[] = {
        {"a unit is asserted", {{"+a"}}, true, 4, 1, 1, 1},
        {"a literal true at level 0 is left out", {{"+x", "-b"}}, true, 1, 2, 1, 1},
        {"one false at level 0 satisfies it", {{"-x", "+c"}}, true, 1, 1, 1, 0},
        {"a literal and its opposite never both hold", {{"+a", "-a", "+b"}}, true, 1, 1, 1, 0},
        {"open literals are watched", {{"+a", "+b"}, {"-c", "+a", "+a"}}, true, 1, 1, 1, 2},
        {"a unit's consequences count for the next", {{"+c"}, {"-c", "+b"}, {"+c", "+a"}}, true, 1, 4, 4, 2},
        {"violated at level 0", {{"+x"}}, false, 1, 1, 1, 0},
        {"violated after an earlier unit", {{"+a"}, {"-a", "+x"}}, false, 4, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchBesideAnother search;
        ASSERT_TRUE(search.propagated);
        InlineEngine& engine = search.engine;
        for (const std::vector<std::string>& nogood : c.nogoods) ASSERT_TRUE(search.offer(nogood, 2));
        const std::size_t before = engine->getProgram().learnedConstraints.size();
        EXPECT_EQ(engine->takeShared(), c.consistent);
        EXPECT_EQ(engine->getProgram().learnedConstraints.size() - before, c.learned);
        // What the statistics report: every constraint read, those added.
        EXPECT_EQ(engine->statistics.sharedReceived, c.nogoods.size());
        EXPECT_EQ(engine->statistics.sharedAdded, c.learned);
        EXPECT_EQ(valueOf(*engine, idOf(*engine, "a")), c.a);
        EXPECT_EQ(valueOf(*engine, idOf(*engine, "b")), c.b);
        EXPECT_EQ(valueOf(*engine, idOf(*engine, "c")), c.c);
        if (!c.consistent) continue;
        for (const char* name : {"a", "b", "c"}) {
            const unsigned id = idOf(*engine, name);
            if (valueOf(*engine, id) != 1) {
                EXPECT_EQ(engine->level(id), 0) << name;
            }
        }
        EXPECT_EQ(engine->currentLevel(), 0u);
    }
}

TEST(LearnedExchange, WatchedImportPropagatesInTheSearch) {
    SearchBesideAnother search;
    ASSERT_TRUE(search.propagated);
    InlineEngine& engine = search.engine;
    const unsigned a = idOf(*engine, "a"), b = idOf(*engine, "b"), c = idOf(*engine, "c");
    // Not all of: a true, b false, c true.
    ASSERT_TRUE(search.offer({"+a", "-b", "+c"}, 3));
    ASSERT_TRUE(engine->takeShared());
    decide(*engine, a, 2);
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(valueOf(*engine, b), 1u);
    decide(*engine, c, 2);
    ASSERT_TRUE(engine->propagate());
    EXPECT_EQ(valueOf(*engine, b), 2u);
    EXPECT_EQ(engine->level(b), 2);
}

TEST(LearnedExchange, SearchAddsWhatItReceivesAboveLevelZero) {
    // {a; b; c}.  x.  c :- b.
    const char* const program = "3 3 2 3 4 0 0\n1 5 0 0\n1 4 1 0 3\n0\n2 a\n3 b\n4 c\n5 x\n0\nB+\n0\nB-\n1\n0\n1\n";
    // Values: 1 undefined, 2 true, 4 false. After the decisions the constraint arrives; then
    // the search propagates and is looked at.
    enum After { NOTHING, DECIDE_B_CONFLICTS, BACK_TO_LEVEL_ZERO };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, unsigned>> decisions;
        std::vector<std::string> nogood;
        unsigned level;                      // of the search once the constraint is in
        unsigned a, b, c;
        const char* forced;                  // the atom the constraint forced, or null
        int forcedLevel;
        After after;
    } cases[] = {
        {"unit on a lower level: back there, asserted", {{"a", 2}, {"b", 4}}, {"+a", "-c"}, 1, 2, 1, 2, "c", 1, NOTHING},
        {"unit on this level: asserted here", {{"a", 2}, {"b", 4}}, {"-b", "-c"}, 2, 2, 4, 2, "c", 2, NOTHING},
        {"violated, one literal on its top level: that one flips below",
         {{"a", 2}, {"b", 4}}, {"+a", "-b"}, 1, 2, 2, 2, "b", 1, NOTHING},
        {"false on a level above the others: forced on theirs",
         {{"a", 2}, {"b", 2}}, {"+a", "-c"}, 1, 2, 1, 2, "c", 1, NOTHING},
        {"satisfied on a level no higher than the rest: watched as it is",
         {{"a", 4}, {"b", 2}}, {"+a", "+b"}, 2, 4, 2, 2, nullptr, 0, NOTHING},
        {"violated, two on its top level: below it, watched", {{"a", 2}, {"b", 2}}, {"+b", "+c"}, 1, 2, 1, 1, nullptr, 0,
         DECIDE_B_CONFLICTS},
        {"a unit waits for level 0", {{"a", 2}}, {"+c"}, 1, 2, 1, 1, nullptr, 0, BACK_TO_LEVEL_ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchBesideAnother search(program);
        ASSERT_TRUE(search.propagated);
        InlineEngine& engine = search.engine;
        for (const auto& d : c.decisions) {
            decide(*engine, idOf(*engine, d.first), d.second);
            ASSERT_TRUE(engine->propagate());
        }
        ASSERT_TRUE(search.offer(c.nogood, 2));
        ASSERT_TRUE(engine->takeShared());
        ASSERT_TRUE(engine->propagate());
        EXPECT_EQ(engine->currentLevel(), c.level);
        EXPECT_EQ(valueOf(*engine, idOf(*engine, "a")), c.a);
        EXPECT_EQ(valueOf(*engine, idOf(*engine, "b")), c.b);
        EXPECT_EQ(valueOf(*engine, idOf(*engine, "c")), c.c);
        if (c.forced != nullptr) {
            EXPECT_EQ(engine->level(idOf(*engine, c.forced)), c.forcedLevel);
        }
        EXPECT_EQ(engine->statistics.sharedAdded, c.after == BACK_TO_LEVEL_ZERO ? 0u : 1u);
        if (c.after == DECIDE_B_CONFLICTS) {
            // Watched on the two literals that no longer hold: b forces c, which it forbids.
            decide(*engine, idOf(*engine, "b"), 2);
            EXPECT_FALSE(engine->propagate());
        } else if (c.after == BACK_TO_LEVEL_ZERO) {
            EXPECT_FALSE(engine->sharedDue());
            engine->unroll(1);
            engine->trimChoices(1);
            ASSERT_TRUE(engine->sharedDue());
            ASSERT_TRUE(engine->takeShared());
            EXPECT_EQ(valueOf(*engine, idOf(*engine, "c")), 4u);
            EXPECT_EQ(engine->level(idOf(*engine, "c")), 0);
            EXPECT_EQ(engine->statistics.sharedUnits, 1u);
        }
    }
}

TEST(LearnedExchange, SearchTakesWhatTheOthersGaveBeforeItsFirstDecision) {
    // The others' constraints are in the ring when the search starts: it reads them at level
    // 0, before it decides, and its answer set satisfies them (on its own it finds {x}).
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> nogoods;
        std::vector<std::string> printed;  // answer-set lines
    } cases[] = {
        {"alone", {}, {"{x}"}},
        {"units", {{"-a"}, {"-c"}}, {"{a, c, x}"}},
        {"units that leave nothing to decide", {{"-a"}, {"+b"}, {"-c"}}, {"{a, c, x}"}},
        {"a binary after a unit", {{"-b"}, {"+b", "-c"}}, {"{b, c, x}"}},
        {"violated at level 0", {{"+x"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchBesideAnother search;
        for (const std::vector<std::string>& nogood : c.nogoods) ASSERT_TRUE(search.offer(nogood, 1));
        search.engine->settings.numberOfModels = 1;
        std::ostringstream out;
        std::streambuf* old = std::cout.rdbuf(out.rdbuf());
        search.engine->mg();
        std::cout.rdbuf(old);
        std::vector<std::string> printed;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '{') printed.push_back(line);
        EXPECT_EQ(printed, c.printed);
    }
}
