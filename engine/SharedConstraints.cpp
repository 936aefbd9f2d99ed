// A search's side of the learned constraints the searches of a parallel run pass to each
// other: what it offers after a conflict, and what it adds of the others' as it goes.

#include <algorithm>
#include <vector>

#include "engine/LearnedExchange.h"
#include "engine/ModelGenerator.h"

namespace {

// The ring is read at every restart and after this many conflicts (and again at once while
// a batch is left over): a search that restarts seldom still takes the others' constraints
// while they are fresh, and the ring's shared counter is not read at every decision.
const std::uint64_t SHARED_READ_INTERVAL = 32;

}  // namespace

void ModelGenerator::shareLearned(const LearnedVeskRule& rule) {
    const std::size_t n = rule.literals.size();
    if (!vesk::LearnedExchange::worthSharing(n, rule.lbd)) return;
    unsigned codes[vesk::ExchangeSlot::MAX_LITERALS];
    for (std::size_t i = 0; i < n; ++i) codes[i] = rule.literals[i].code();
    statistics.sharedOffered += exchange->offer(codes, static_cast<unsigned>(n), rule.lbd);
}

bool ModelGenerator::takeShared() {
    if (statistics.conflicts < sharedFirstRead) {
        nextSharedRead = sharedFirstRead;
        return true;
    }
    if (sharedNext >= sharedBatch.size()) {
        sharedNext = 0;
        if (!sharedWaiting.empty() && currentLevel() == 0) {
            sharedBatch.swap(sharedWaiting);
            sharedWaiting.clear();
        } else {
            nextSharedRead = statistics.conflicts + SHARED_READ_INTERVAL;
            const std::vector<unsigned>& in = exchange->receive();
            sharedBatch.assign(in.begin(), in.end());
            statistics.sharedReceived = exchange->received;
            statistics.sharedLost = exchange->lost;
        }
    }
    const unsigned* values = interpretation.values;
    const int* levels = atomLevels.data();
    const std::size_t atomCount = program.atoms.size();
    std::vector<unsigned>& kept = sharedKept;
    // A literal of the constraint holds: its atom has the value the code names.
    const auto holds = [&](unsigned code) {
        return (code & 1u) != 0 ? truth::isTrue(values[code >> 1]) : truth::isFalse(values[code >> 1]);
    };
    while (sharedNext < sharedBatch.size()) {
        const std::vector<unsigned>& in = sharedBatch;
        const unsigned n = in[sharedNext];
        const unsigned lbd = in[sharedNext + 1];
        const unsigned* codes = &in[sharedNext + 2];
        sharedNext += 2 + n;
        // What is left of the constraint beyond level 0. One literal false there satisfies
        // it for good; one true there holds for good and is left out.
        kept.clear();
        bool satisfied = false;
        for (unsigned k = 0; k < n && !satisfied; ++k) {
            const unsigned id = codes[k] >> 1;
            if (id == 0 || id >= atomCount) {
                satisfied = true;  // not of this program: dropped
                break;
            }
            if (!truth::isUndefined(values[id]) && levels[id] == 0) {
                if (!holds(codes[k])) satisfied = true;
                continue;
            }
            // An atom twice: the same literal once, both literals never all hold.
            bool repeated = false;
            for (unsigned code : kept) {
                if ((code >> 1) != id) continue;
                repeated = true;
                if (code != codes[k]) satisfied = true;
            }
            if (!repeated) kept.push_back(codes[k]);
        }
        if (satisfied) continue;
        // Every literal holds at level 0: no answer set satisfies the constraint.
        if (kept.empty()) return false;

        // Watched: two literals that do not hold. With fewer the constraint is unit or violated
        // here: `assert` is the literal it forces at the level `at` where it becomes unit.
        const unsigned size = static_cast<unsigned>(kept.size());
        unsigned open[2] = {size, size};  // literals that do not hold, unassigned ones first
        unsigned openCount = 0;
        for (unsigned k = 0; k < size && openCount < 2; ++k)
            if (truth::isUndefined(values[kept[k] >> 1])) open[openCount++] = k;
        for (unsigned k = 0; k < size && openCount < 2; ++k)
            if (!truth::isUndefined(values[kept[k] >> 1]) && !holds(kept[k])) open[openCount++] = k;
        // The highest level among the literals that hold, and the literal there; the second
        // highest level.
        int top = 0, second = 0;
        unsigned topLiteral = size, topCount = 0;
        for (unsigned k = 0; k < size; ++k) {
            if (!holds(kept[k])) continue;
            const int level = levels[kept[k] >> 1];
            if (level > top) {
                second = top;
                top = level;
                topLiteral = k;
                topCount = 1;
            } else if (level == top) {
                ++topCount;
            } else if (level > second) {
                second = level;
            }
        }
        unsigned assert = size, other = size;
        unsigned at = 0;
        if (openCount == 1) {
            // One literal does not hold: watched beside the highest that holds, which keeps it
            // satisfied when it is false at a level no higher; else it is forced at that level.
            const unsigned x = open[0];
            if (truth::isUndefined(values[kept[x] >> 1]) || levels[kept[x] >> 1] > top) {
                assert = x;
                at = static_cast<unsigned>(top);
            }
            open[1] = topLiteral;
        } else if (openCount == 0) {
            if (topCount == 1) {
                // Violated with one literal on the highest level: unit on the level below.
                assert = topLiteral;
                at = static_cast<unsigned>(second);
            } else {
                // Violated with two or more on the highest level: below it they are open.
                if (top <= 0) return false;
                unroll(static_cast<unsigned>(top));
                trimChoices(static_cast<unsigned>(top));
                for (unsigned k = 0; k < size && openCount < 2; ++k)
                    if (truth::isUndefined(values[kept[k] >> 1])) open[openCount++] = k;
            }
        }

        // A unit is asserted at level 0 when the search is back there by itself: going back
        // for each one would restart a search for an answer set over and over (Hamilton
        // cycles: several hundred units in a few thousand conflicts).
        if (assert != size && at == 0 && currentLevel() > 0) {
            sharedWaiting.push_back(n);
            sharedWaiting.push_back(lbd);
            sharedWaiting.insert(sharedWaiting.end(), codes, codes + n);
            continue;
        }
        ++statistics.sharedAdded;
        LearnedVeskRule* rule = newLearnedConstraint(size);
        for (unsigned code : kept) rule->literals.push_back(Literal(program.atoms[code >> 1], (code & 1u) != 0));
        if (assert == size) {
            // Two literals that do not hold are watched. Not locked: it is a reason of nothing
            // yet, and deletion may weigh it like the constraints learned here.
            rule->firstWatch = open[0];
            rule->secondWatch = size > 1 ? open[1] : open[0];
            rule->lbd = std::min(lbd, size);
            watchRule(*rule);
            program.learnedConstraints.pushBack(rule);
            ++program.learnedConstraintsVersion;
            bumpActivity(*rule);
            continue;
        }
        // Back to the level where it is unit; its literal is asserted there as a learned
        // constraint's after a backjump, beside a literal of that level that holds.
        if (at < currentLevel()) {
            unroll(at + 1);
            trimChoices(at + 1);
        }
        if (size > 1) {
            // There is one: every other literal holds, on `at` or below.
            other = assert == 0 ? 1 : 0;
            for (unsigned k = 0; k < size; ++k)
                if (k != assert && holds(kept[k]) && levels[kept[k] >> 1] == static_cast<int>(at)) other = k;
        }
        rule->firstWatch = assert;
        rule->secondWatch = size > 1 ? other : assert;
        if (size == 1) ++statistics.sharedUnits;
        fileLearnedConstraint(*rule);
        const Literal literal = rule->literals[assert];
        Atom& atom = *literal.getAtom();
        setReason(atom, Reason(rule));
        pushAtomInStack(atom, literal.isPositive() ? truth::FALSE_VALUE : truth::TRUE_VALUE);
        // At level 0 it is propagated at once, so that the next constraint is read against its
        // consequences; above, the search propagates it and the rest of the batch waits.
        if (currentLevel() > 0) return true;
        if (!propagate()) return false;
    }
    return true;
}
