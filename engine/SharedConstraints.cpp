// A search's side of the learned constraints the searches of a parallel run pass to each
// other: what it offers after a conflict, and what it adds of the others' at level 0.

#include <algorithm>
#include <vector>

#include "engine/LearnedExchange.h"
#include "engine/ModelGenerator.h"

void ModelGenerator::shareLearned(const LearnedVeskRule& rule) {
    const std::size_t n = rule.literals.size();
    if (!vesk::LearnedExchange::worthSharing(n, rule.lbd)) return;
    unsigned codes[vesk::ExchangeSlot::MAX_LITERALS];
    for (std::size_t i = 0; i < n; ++i) codes[i] = rule.literals[i].code();
    statistics.sharedOffered += exchange->offer(codes, static_cast<unsigned>(n), rule.lbd);
}

bool ModelGenerator::takeShared() {
    const std::vector<unsigned>& in = exchange->receive();
    statistics.sharedReceived = exchange->received;
    statistics.sharedLost = exchange->lost;
    if (in.empty()) return true;
    const unsigned* values = interpretation.values;
    const std::size_t atomCount = program.atoms.size();
    std::vector<unsigned> kept;
    for (std::size_t i = 0; i < in.size();) {
        const unsigned n = in[i];
        const unsigned lbd = in[i + 1];
        const unsigned* codes = &in[i + 2];
        i += 2 + n;
        // What is left of the constraint at level 0: its literals still open. One false there
        // satisfies it for good; one true there holds for good and is left out.
        kept.clear();
        bool satisfied = false;
        for (unsigned k = 0; k < n && !satisfied; ++k) {
            const unsigned id = codes[k] >> 1;
            const bool positive = (codes[k] & 1u) != 0;
            if (id == 0 || id >= atomCount) {
                satisfied = true;  // not of this program: dropped
                break;
            }
            const unsigned v = values[id];
            if (truth::isUndefined(v)) {
                // An atom twice: the same literal once, both literals never all hold.
                bool repeated = false;
                for (unsigned code : kept) {
                    if ((code >> 1) != id) continue;
                    repeated = true;
                    if (code != codes[k]) satisfied = true;
                }
                if (!repeated) kept.push_back(codes[k]);
            } else if (positive ? truth::isFalse(v) : truth::isTrue(v)) {
                satisfied = true;
            }
        }
        if (satisfied) continue;
        // Every literal holds at level 0: no answer set satisfies the constraint.
        if (kept.empty()) return false;
        ++statistics.sharedAdded;
        LearnedVeskRule* rule = newLearnedConstraint(static_cast<unsigned>(kept.size()));
        for (unsigned code : kept) rule->literals.push_back(Literal(program.atoms[code >> 1], (code & 1u) != 0));
        if (kept.size() == 1) {
            // A unit: asserted at level 0 as a unit learned here would be, and propagated at
            // once so that the next constraint is read against its consequences.
            ++statistics.sharedUnits;
            fileLearnedConstraint(*rule);
            const Literal literal = rule->literals[0];
            Atom& atom = *literal.getAtom();
            setReason(atom, Reason(rule));
            pushAtomInStack(atom, literal.isPositive() ? truth::FALSE_VALUE : truth::TRUE_VALUE);
            if (!propagate()) return false;
            continue;
        }
        // Every literal is open: any two may be watched. Not locked: it is a reason of nothing
        // yet, and deletion may weigh it like the constraints learned here.
        rule->lbd = std::min<unsigned>(lbd, static_cast<unsigned>(kept.size()));
        watchRule(*rule);
        program.learnedConstraints.pushBack(rule);
        ++program.learnedConstraintsVersion;
        bumpActivity(*rule);
    }
    return true;
}
