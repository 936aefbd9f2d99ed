// What the engine learns from an assignment that is not stable: the loop nogood of the
// unfounded set the stability check found.
//
// The nogood holds the atoms of the set (true) and, for every rule that could support one of
// them from outside the set, one literal that makes the rule inactive. Literals of level 0
// are left out. The assignment violates it: the search goes back to the nogood's highest
// level, where it is a conflict like any other, and conflict analysis learns an asserting
// constraint from it. At the next fixpoint of propagation the partial assignment is checked
// (unless partial checks are off), and again after every unfounded set found that way: an
// unfounded set among the true atoms of a partial assignment stays one in every total
// assignment that extends it, so finding it early saves the decisions down to a total one.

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

    // Back to the highest level of the nogood (never below the frontier). The nogood is
    // filed after the backjump, so that its lock lasts as long as that level.
    unsigned top = static_cast<unsigned>(highestLevel);
    if (top < enumerationFrontier) top = enumerationFrontier;
    if (top < currentLevel()) {
        unroll(top + 1);
        trimChoices(top + 1);
    }
    // Watches on the literals of the two highest levels.
    const std::size_t n = nogood.size();
    std::swap(nogood[0], nogood[highestPosition]);
    if (secondPosition == 0) secondPosition = highestPosition;
    if (n > 1) std::swap(nogood[n - 1], nogood[secondPosition]);
    LearnedVeskRule* rule = insertConstraintFromLoopFormula(nogood);

    // The conflict: the first literal's atom against the nogood.
    conflictAtom = nogood[0].first;
    conflictType = ConflictKind::Propagated;
    conflictReason = Reason(rule);
    partialCheckDue = !settings.partialModelCheckingOff;
    return true;
}

bool ModelGenerator::checkPartialAssignment() {
    partialCheckDue = false;
    ++statistics.partialModelChecks;
    if (stabilityCheck->isStable(interpretation)) return true;
    return learnRuleModelCheckerFailure();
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
