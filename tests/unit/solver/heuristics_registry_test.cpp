/*
 * Checks that the places which deal in heuristic codes agree: the command-line parser, the
 * registry table, the builder that turns a code into an object, and the deletion policy that
 * depends on that object. A code is followed from its option string to its number, then from the
 * number to the exact class an engine holds, on programs without weak constraints, with one, and
 * with two levels of them. The engines are built fresh and inspected before any propagation, so
 * the tests share no search state.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "tests/unit/fixture/InlineEngine.h"
#include "driver/options.h"
#include "heuristics/BerkminHeuristic.h"
#include "heuristics/BerkminHeuristicBalancedMO.h"
#include "heuristics/BerkminHeuristicLimitedActivity.h"
#include "heuristics/BerkminHeuristicMoms.h"
#include "heuristics/BerkminHeuristicTwo.h"
#include "heuristics/BerkminHeuristicTwoLight.h"
#include "heuristics/BerkminHeuristicWeakConstraints.h"
#include "heuristics/BerkminRandomHeuristic.h"
#include "heuristics/FirstUndefinedHeuristic.h"
#include "heuristics/HeuristicRegistry.h"
#include "heuristics/MixedHeuristic.h"
#include "heuristics/MixedHeuristicPrelookahead.h"
#include "heuristics/MixedHeuristicPrelookaheadRestart.h"
#include "heuristics/PrelookaheadHeuristic.h"
#include "heuristics/PrelookaheadHeuristicLight.h"
#include "heuristics/RandomHeuristic.h"
#include "heuristics/VsidsHeuristic.h"
#include "heuristics/VsidsHeuristicWeakConstraints.h"

namespace {

// The heuristic code the command line selects.
int codeOf(const std::vector<std::string>& args) {
    std::vector<std::string> storage{"vesk"};
    storage.insert(storage.end(), args.begin(), args.end());
    // The pointers refer to the strings in storage, so storage must not change once they are
    // taken. The closing null mirrors what main receives and is not counted: one option gives an
    // argc of 2 and three entries in argv.
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(&s[0]);
    argv.push_back(nullptr);
    vesk::Options options;
    options.parse(static_cast<int>(storage.size()), argv.data());
    return options.heuristic;
}

TEST(HeuristicRegistry, EveryRowIsSelectedByItsOption) {
    EXPECT_EQ(codeOf({}), vesk::HEURISTIC_DEFAULT);
    // Codes below HEURISTIC_DEFAULT must have no gaps. The default is what parsing yields when no
    // option is given, hence the placeholder name checked after the loop.
    for (int id = 0; id < vesk::HEURISTIC_DEFAULT; ++id) {
        const heuristics::HeuristicEntry* entry = heuristics::findHeuristic(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->id, id);
        EXPECT_EQ(codeOf({entry->option}), id) << entry->option;
        EXPECT_STREQ(heuristics::heuristicOption(id), entry->option);
    }
    EXPECT_STREQ(heuristics::heuristicOption(vesk::HEURISTIC_DEFAULT), "(default heuristic)");
    // On both sides of the range the lookup gives null, while the name function still returns a
    // printable string.
    for (int id : {-1, vesk::HEURISTIC_DEFAULT + 1, 99}) {
        EXPECT_EQ(heuristics::findHeuristic(id), nullptr);
        EXPECT_STREQ(heuristics::heuristicOption(id), "--heuristic-unknown");
    }
}

TEST(HeuristicRegistry, EveryCodeBuildsItsClass) {
    using namespace vesk;
    const std::string plain = nativeProgram({"a", "b"}, "1 2 2 -1 -2\n");
    const std::string weak = nativeProgram({"a", "b"}, "1 2 2 -1 -2\n15 1 1 1 1\n");
    struct Case {
        int code;
        // type_info cannot be copied, so the cases hold references; the objects behind typeid last
        // until the program ends.
        const std::type_info& withoutCosts;
        const std::type_info& withCosts;
    };
    // Only the Berkmin and default rows differ between the two columns. VSIDS asked for by name
    // stays VsidsHeuristic even with costs, whereas the default then switches to the Berkmin class
    // for weak constraints.
    const Case cases[] = {
        {HEURISTIC_BERKMIN, typeid(BerkminHeuristic), typeid(BerkminHeuristicWeakConstraints)},
        {HEURISTIC_FIRST_UNDEFINED, typeid(FirstUndefinedHeuristic), typeid(FirstUndefinedHeuristic)},
        {HEURISTIC_BERKMIN_MOMS, typeid(BerkminHeuristicMoms), typeid(BerkminHeuristicMoms)},
        {HEURISTIC_BERKMIN_TWO_LIGHT, typeid(BerkminHeuristicTwoLight), typeid(BerkminHeuristicTwoLight)},
        {HEURISTIC_BERKMIN_TWO, typeid(BerkminHeuristicTwo), typeid(BerkminHeuristicTwo)},
        {HEURISTIC_RANDOM, typeid(RandomHeuristic), typeid(RandomHeuristic)},
        {HEURISTIC_PRELOOKAHEAD, typeid(PrelookaheadHeuristic), typeid(PrelookaheadHeuristic)},
        {HEURISTIC_PRELOOKAHEAD_LIGHT, typeid(PrelookaheadHeuristicLight), typeid(PrelookaheadHeuristicLight)},
        {HEURISTIC_MIXED, typeid(MixedHeuristic), typeid(MixedHeuristic)},
        {HEURISTIC_MIXED_PRELOOKAHEAD, typeid(MixedHeuristicPrelookahead), typeid(MixedHeuristicPrelookahead)},
        {HEURISTIC_MIXED_RESTART_LOOKAHEAD, typeid(MixedHeuristicPrelookaheadRestart),
         typeid(MixedHeuristicPrelookaheadRestart)},
        {HEURISTIC_BERKMIN_BALANCED_MO, typeid(BerkminHeuristicBalancedMO), typeid(BerkminHeuristicBalancedMO)},
        {HEURISTIC_BERKMIN_RANDOM, typeid(BerkminRandomHeuristic), typeid(BerkminRandomHeuristic)},
        {HEURISTIC_BERKMIN_LIMITED_ACTIVITY, typeid(BerkminHeuristicLimitedActivity),
         typeid(BerkminHeuristicLimitedActivity)},
        {HEURISTIC_VSIDS, typeid(VsidsHeuristic), typeid(VsidsHeuristic)},
        {HEURISTIC_DEFAULT, typeid(VsidsHeuristic), typeid(BerkminHeuristicWeakConstraints)},
    };
    for (const Case& c : cases) {
        InlineEngine withoutCosts(plain, c.code);
        // typeid of the dereferenced pointer is the dynamic type, compared exactly, so a derived
        // class in place of its base fails here.
        EXPECT_EQ(typeid(*withoutCosts->decisionHeuristic), c.withoutCosts) << c.code;
        InlineEngine withCosts(weak, c.code);
        EXPECT_EQ(typeid(*withCosts->decisionHeuristic), c.withCosts) << c.code;
    }
    // Weak constraints of two levels change only the default's choice.
    const std::string twoLevels = nativeProgram({"a", "b"}, "1 2 2 -1 -2\n15 1 2 1 1\n15 1 1 1 2\n");
    for (const Case& c : cases) {
        InlineEngine engine(twoLevels, c.code);
        // A second level moves the default on to the VSIDS class for weak constraints; explicit
        // Berkmin keeps the class it had with one level.
        const std::type_info& expected =
            c.code == HEURISTIC_DEFAULT ? typeid(VsidsHeuristicWeakConstraints) : c.withCosts;
        EXPECT_EQ(typeid(*engine->decisionHeuristic), expected) << c.code;
    }
    // The look-ahead codes are accepted by the options and have no heuristic.
    InlineEngine engine(plain, HEURISTIC_FIRST_UNDEFINED);
    // The builder is called directly, with the view and settings of an engine made for another
    // code, because these codes yield no object to inspect.
    for (int code : {HEURISTIC_LOOKAHEAD, HEURISTIC_LOOKAHEAD_BERKMIN})
        EXPECT_EQ(buildHeuristic(code, engine->searchView, engine.heuristicSettings()), nullptr) << code;
}

// Keeping learned constraints by quality pays under VSIDS only; the mixed heuristic keeps the
// Berkmin choice.
TEST(HeuristicRegistry, OnlyVsidsPrefersQualityDeletion) {
    const std::string plain = nativeProgram({"a", "b"}, "1 2 2 -1 -2\n");
    for (int code = 0; code <= vesk::HEURISTIC_DEFAULT; ++code) {
        // These two build no heuristic, so the dereference below would have no object.
        if (code == vesk::HEURISTIC_LOOKAHEAD || code == vesk::HEURISTIC_LOOKAHEAD_BERKMIN) continue;
        InlineEngine engine(plain, code);
        // The default counts as VSIDS here because this program has no weak constraints.
        const bool vsids = code == vesk::HEURISTIC_VSIDS || code == vesk::HEURISTIC_DEFAULT;
        EXPECT_EQ(engine->decisionHeuristic->prefersQualityDeletion(), vsids) << code;
        EXPECT_EQ(engine->deletionPolicy, vsids ? vesk::DELETE_BY_QUALITY : 0) << code;
    }
}

}  // namespace
