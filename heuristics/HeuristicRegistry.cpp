/*
 * Turns a numeric heuristic code into a newly built DecisionHeuristic. A constant table pairs each
 * code with its option text and a builder, and the small functions ahead of it adapt the differing
 * constructors to the one builder signature. Two of the builders look at the weak constraints of
 * the search before they settle on a class. buildHeuristic finds the row through findHeuristic,
 * calls its builder and takes ownership of the result. Lookup is plain indexing, so the row order
 * is checked at compile time.
 */
#include "heuristics/HeuristicRegistry.h"

#include <cstdlib>

#include "heuristics/BerkminHeuristic.h"
#include "heuristics/BerkminHeuristicBalancedMO.h"
#include "heuristics/BerkminHeuristicLimitedActivity.h"
#include "heuristics/BerkminHeuristicMoms.h"
#include "heuristics/BerkminHeuristicTwo.h"
#include "heuristics/BerkminHeuristicTwoLight.h"
#include "heuristics/BerkminHeuristicWeakConstraints.h"
#include "heuristics/BerkminRandomHeuristic.h"
#include "heuristics/FirstUndefinedHeuristic.h"
#include "heuristics/MixedHeuristic.h"
#include "heuristics/MixedHeuristicPrelookahead.h"
#include "heuristics/MixedHeuristicPrelookaheadRestart.h"
#include "heuristics/PrelookaheadHeuristic.h"
#include "heuristics/PrelookaheadHeuristicLight.h"
#include "heuristics/RandomHeuristic.h"
#include "heuristics/VsidsHeuristic.h"
#include "heuristics/VsidsHeuristicWeakConstraints.h"

namespace heuristics {

namespace {

using namespace vesk;
using Settings = vesk::HeuristicSettings;

// For constructors that take the whole record. It is passed on by reference, so `settings` must
// not be a temporary of the caller.
template <class H>
DecisionHeuristic* withSettings(SearchView& search, const Settings& settings) {
    return new H(search, settings);
}

// The settings go unused, but the parameter must stay for the instance to fit
// HeuristicEntry::build.
template <class H>
DecisionHeuristic* plain(SearchView& search, const Settings&) {
    return new H(search);
}

// Programs with weak constraints decide their cost atoms first.
template <class H>
DecisionHeuristic* unlessWeakConstraints(SearchView& search, const Settings& settings) {
    // Tested once, at build time: the search must already hold its weak constraints, and H is then
    // not constructed at all.
    if (search.weakConstraintAggregate() != nullptr) return new BerkminHeuristicWeakConstraints(search, settings);
    return withSettings<H>(search, settings);
}

// Serves its own row and is also the fallback of the default heuristic when there is no
// weak-constraint aggregate.
DecisionHeuristic* vsids(SearchView& search, const Settings& settings) {
    return new VsidsHeuristic(search, settings.vsidsSeed);
}

// Weak constraints of one level: their cost atoms in the static order of the weight, then
// Berkmin (on vertex cover VSIDS took two to three times the conflicts, or kept the learned
// constraints at twice the time per conflict). Of several levels: the upper levels first, then
// VSIDS (see VsidsHeuristicWeakConstraints).
DecisionHeuristic* vsidsUnlessWeakConstraints(SearchView& search, const Settings& settings) {
    if (search.weakConstraintAggregate() == nullptr) return vsids(search, settings);
    // Sizes up to 2 count as a single level: 2 falls through to Berkmin, 3 takes the VSIDS
    // variant.
    if (search.levelMultipliers().size() > 2) return new VsidsHeuristicWeakConstraints(search, settings.vsidsSeed);
    return new BerkminHeuristicWeakConstraints(search, settings);
}

DecisionHeuristic* moms(SearchView& search, const Settings& settings) {
    // srandom seeds the one generator of the whole process, so building another seeded heuristic
    // later restarts the sequence for both. It comes before the construction so that numbers drawn
    // in a constructor would follow the seed too. The cast wraps a negative seed: -1 becomes the
    // largest unsigned value.
    srandom(static_cast<unsigned>(settings.momsSeed));
    return new BerkminHeuristicMoms(search, settings);
}

// Hides the C library's random() inside this namespace: an unqualified call here finds this
// two-argument builder.
DecisionHeuristic* random(SearchView& search, const Settings& settings) {
    srandom(static_cast<unsigned>(settings.randomSeed));
    return new RandomHeuristic(search);
}

// First undefined and Berkmin taking turns.
template <class H>
DecisionHeuristic* mixed(SearchView& search, const Settings& settings) {
    // The new object owns both heuristics. The first one has index 0, where the turns start, so
    // FirstUndefinedHeuristic decides until the first switch.
    return new H(search, settings, new FirstUndefinedHeuristic(search), new BerkminHeuristic(search, settings));
}

// MixedHeuristic takes no settings, so it can't be built through mixed<H>.
DecisionHeuristic* mixedPlain(SearchView& search, const Settings& settings) {
    return new MixedHeuristic(search, new FirstUndefinedHeuristic(search), new BerkminHeuristic(search, settings));
}

// By code: table[i].id == i.
constexpr HeuristicEntry table[] = {
    {HEURISTIC_BERKMIN, "--heuristic-berkmin", unlessWeakConstraints<BerkminHeuristic>},
    {HEURISTIC_FIRST_UNDEFINED, "--heuristic-firstundefined", plain<FirstUndefinedHeuristic>},
    {HEURISTIC_LOOKAHEAD, "--heuristic-lookahead", nullptr},
    {HEURISTIC_LOOKAHEAD_BERKMIN, "--heuristic-lookahead-berkmin", nullptr},
    {HEURISTIC_BERKMIN_MOMS, "--heuristic-berkminmoms", moms},
    {HEURISTIC_BERKMIN_TWO_LIGHT, "--heuristic-berkmintwolight", withSettings<BerkminHeuristicTwoLight>},
    {HEURISTIC_BERKMIN_TWO, "--heuristic-berkmintwo", withSettings<BerkminHeuristicTwo>},
    {HEURISTIC_RANDOM, "--heuristic-random", random},
    {HEURISTIC_PRELOOKAHEAD, "--heuristic-prelookahead", withSettings<PrelookaheadHeuristic>},
    {HEURISTIC_PRELOOKAHEAD_LIGHT, "--heuristic-prelookaheadlight", withSettings<PrelookaheadHeuristicLight>},
    {HEURISTIC_MIXED, "--heuristic-mixed", mixedPlain},
    {HEURISTIC_MIXED_PRELOOKAHEAD, "--heuristic-mixedprelookahead", mixed<MixedHeuristicPrelookahead>},
    {HEURISTIC_MIXED_RESTART_LOOKAHEAD, "--heuristic-mixedrestartlookahead",
     mixed<MixedHeuristicPrelookaheadRestart>},
    {HEURISTIC_BERKMIN_BALANCED_MO, "--heuristic-berkminbalancedmo", withSettings<BerkminHeuristicBalancedMO>},
    {HEURISTIC_BERKMIN_RANDOM, "--heuristic-berkminrandom", withSettings<BerkminRandomHeuristic>},
    {HEURISTIC_BERKMIN_LIMITED_ACTIVITY, "--heuristic-berkminlimitedactivity",
     withSettings<BerkminHeuristicLimitedActivity>},
    {HEURISTIC_VSIDS, "--heuristic-vsids", vsids},
    {HEURISTIC_DEFAULT, "(default heuristic)", vsidsUnlessWeakConstraints},
};
// Computed from the array, so a new row widens the range findHeuristic accepts without another
// edit.
constexpr int TABLE_SIZE = static_cast<int>(sizeof(table) / sizeof(table[0]));

// A row left out or swapped would shift the lookup: with row 3 missing, code 3 would build the
// heuristic of code 4.
constexpr bool indexedByCode() {
    for (int i = 0; i < TABLE_SIZE; ++i)
        if (table[i].id != i) return false;
    return true;
}
static_assert(indexedByCode(), "the heuristic table is indexed by code");

}  // namespace

// The row lies in static storage: the pointer stays valid for the whole run and must not be freed.
const HeuristicEntry* findHeuristic(int id) {
    // The code is a signed int, so a negative one has to be rejected before it is used as an
    // index.
    if (id < 0 || id >= TABLE_SIZE) return nullptr;
    return &table[id];
}

// Rows without a builder still give their text: HEURISTIC_LOOKAHEAD yields "--heuristic-lookahead"
// although buildHeuristic returns null for it.
const char* heuristicOption(int id) {
    const HeuristicEntry* entry = findHeuristic(id);
    return entry != nullptr ? entry->option : "--heuristic-unknown";
}

}  // namespace heuristics

std::unique_ptr<DecisionHeuristic> buildHeuristic(int code, SearchView& search, const vesk::HeuristicSettings& settings) {
    const heuristics::HeuristicEntry* entry = heuristics::findHeuristic(code);
    // Null covers two cases, a code outside the table and a row without a builder, so the caller
    // must test the result.
    if (entry == nullptr || entry->build == nullptr) return nullptr;
    return std::unique_ptr<DecisionHeuristic>(entry->build(search, settings));
}
