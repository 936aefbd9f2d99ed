// What the engine learns from a total assignment that is not stable: the loop nogood of
// the unfounded set the stability check found.
//
// The nogood holds the atoms of the set (true) and, for every rule that could support one of
// them from outside the set, one literal that makes the rule inactive. Literals of level 0
// are left out. It is asserted at the second highest level among its literals; when it is
// not unit there, the assignment is checked again (unless partial checks are off).

#include <utility>
#include <vector>

#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "engine/Settings.h"
#include "engine/StabilityCheck.h"
#include "engine/DecisionHeuristic.h"

bool ModelGenerator::learnRuleModelCheckerFailure() {
    const std::vector<Atom*>& atoms = program.atoms;
    std::vector<std::pair<unsigned, unsigned>>& nogood = loopNogood;
    auto seenInsert = [&](unsigned id) { return loopNogoodAtoms.insert(id); };
    for (;;) {
        const UnorderedSet<unsigned>& unfounded = stabilityCheck->unfoundedAtoms();
        nogood.clear();
        loopNogoodAtoms.clear();
        int highestLevel = 0, secondLevel = 0;
        std::size_t highestPosition = 0, secondPosition = 0;
        auto append = [&](unsigned atomId, unsigned value) {
            int level = atomLevels[atomId];
            if (level == 0) return;
            std::size_t position = nogood.size();
            nogood.emplace_back(atomId, value);
            if (level > highestLevel) {
                secondLevel = highestLevel;
                secondPosition = highestPosition;
                highestLevel = level;
                highestPosition = position;
            } else if (level > secondLevel) {
                secondLevel = level;
                secondPosition = position;
            }
        };
        auto addInactivating = [&](const Atom& x) {
            if (!seenInsert(x.id)) return;
            append(x.id, x.isTrue() ? truth::TRUE_VALUE : truth::FALSE_VALUE);
        };

        for (unsigned p = 0; p < unfounded.size(); ++p) {
            const Atom& a = *atoms[unfounded[p]];
            if (seenInsert(a.id)) append(a.id, truth::TRUE_VALUE);
            for (VeskRule* r : a.headRules) {
                bool internal = false;
                for (std::size_t i = r->headSize; i < r->literals.size() && !internal; ++i) {
                    const Literal& l = r->literals[i];
                    internal = l.isPositive() && unfounded.contains(l.getAtomId());
                }
                if (internal) continue;
                for (std::size_t i = 0; i < r->literals.size(); ++i) {
                    const Literal& l = r->literals[i];
                    const Atom& x = *l.getAtom();
                    if (unfounded.contains(x.id)) continue;
                    // Head atoms are stored as "not h": a true one, like any false body
                    // literal, is a false literal of the rule.
                    if (l.isFalse()) {
                        addInactivating(x);
                        break;
                    }
                }
            }
            for (ChoiceRule* cr : a.headChoiceRules) {
                bool internal = false;
                for (const Literal& l : cr->body)
                    if (l.isPositive() && unfounded.contains(l.getAtomId())) {
                        internal = true;
                        break;
                    }
                if (internal) continue;
                for (const Literal& l : cr->body) {
                    if (unfounded.contains(l.getAtomId())) continue;
                    if (l.isFalse()) {
                        addInactivating(*l.getAtom());
                        break;
                    }
                }
            }
        }

        if (nogood.empty()) {
            // Unstable with nothing assumed: no answer set is left.
            if (ProofLog::active) ProofLog::active->trustedEmptyClause();
            return false;
        }

        const std::size_t n = nogood.size();
        std::swap(nogood[0], nogood[highestPosition]);
        if (secondPosition == 0) secondPosition = highestPosition;
        if (n > 1) std::swap(nogood[n - 1], nogood[secondPosition]);

        LearnedVeskRule* rule = insertConstraintFromLoopFormula(nogood);

        unsigned target = n == 1 ? 1u
                                 : static_cast<unsigned>(secondLevel) + (highestLevel != secondLevel ? 1u : 0u);
        if (target < backjumpFloor()) target = backjumpFloor();
        unroll(target);
        trimChoices(target);

        // Unit check on the two watches (0 and n - 1).
        int toPropagate = -1;
        if (n == 1) {
            toPropagate = 0;
        } else {
            const Literal& first = rule->literals[0];
            const Literal& last = rule->literals[rule->secondWatch];
            if (last.isTruePropagated() && !first.isFalsePropagated()) {
                unsigned start = rule->secondWatch;
                unsigned i = start;
                bool found = false;
                for (;;) {
                    i = (i + 1) % n;
                    if (i == 0) i = 1;  // the first watch is the literal to propagate
                    if (i == start) break;
                    if (!rule->literals[i].isTruePropagated()) {
                        found = true;
                        break;
                    }
                }
                if (found) {
                    // Watch a literal that does not hold instead.
                    moveWatch(*rule, 1, rule->getCodes()[i]);
                } else {
                    toPropagate = 0;
                }
            }
        }

        if (toPropagate >= 0) {
            const Literal& literal = rule->literals[static_cast<unsigned>(toPropagate)];
            Atom& atom = *literal.getAtom();
            setReason(atom, Reason(rule));
            pushAtomInStack(atom, literal.isPositive() ? truth::FALSE_VALUE : truth::TRUE_VALUE);
            backtrackingStack.push(&rule->lockCount);
            rule->lockCount = 1;
            updateInterpretationWatch();
            return true;
        }

        if (settings.partialModelCheckingOff || choices.empty()) return true;
        ++statistics.partialModelChecks;
        if (stabilityCheck->isStable(interpretation)) return true;
    }
}

LearnedVeskRule* ModelGenerator::insertConstraintFromLoopFormula(std::vector<std::pair<unsigned, unsigned>>& literals) {
    const unsigned n = static_cast<unsigned>(literals.size());
    ++statistics.loopFormulas;
    LearnedVeskRule* rule = newLearnedConstraint(n);
    for (const auto& pair : literals) {
        bool isTrue = pair.second == truth::TRUE_VALUE;
        decisionHeuristic->onLearnedVeskRule(pair.first, isTrue);
        rule->literals.push_back(Literal(program.atoms[pair.first], isTrue));
    }
    fileLearnedConstraint(*rule);
    if (ProofLog::active) ProofLog::active->trusted(*rule);
    return rule;
}
