// Propagation: watched rules and constraints, support counters, choice rules, the last
// supporting rule of a true atom, and the unfounded-set step once the queue is empty.

#include "engine/ModelGenerator.h"

namespace {

// The cyclic scan for a new position of the moving watch: from `start`, step forward
// (mod n), jump over `other`, and stop at the first literal that does not hold
// (propagated). Returns `start` when there is none. `codes` are the rule's literal codes.
inline unsigned findNewWatch(const unsigned* codes, unsigned n, unsigned start, unsigned other,
                             const unsigned* values) {
    unsigned i = start;
    for (;;) {
        ++i;
        if (i == n) i = 0;
        if (i == other) {
            i = other + 1;
            if (i == n) i = 0;
        }
        if (i == start) return start;
        const unsigned c = codes[i];
        // holds propagated: value 2 for a positive literal, 4 for a negative one
        if ((values[c >> 1] & 7u) != (4u - ((c & 1u) << 1))) return i;
    }
}

inline unsigned findNewWatch(VeskRule& rule, unsigned start, unsigned other, const unsigned* values) {
    return findNewWatch(rule.getCodes(), static_cast<unsigned>(rule.literals.size()), start, other, values);
}

inline bool literalBrokenPropagated(Literal l, const unsigned* values) {
    const unsigned v = values[l.getAtom()->id];
    return l.isPositive() ? truth::isFalsePropagated(v) : truth::isTruePropagated(v);
}

// Holds or will hold.
inline bool literalHolds(Literal l, const unsigned* values) {
    const unsigned v = values[l.getAtom()->id];
    return l.isPositive() ? truth::isTrue(v) : truth::isFalse(v);
}

// The hint of a watch: its rule's other watched literal, from the literal's code.
inline void setOtherHintCode(Watch& watch, unsigned code) {
    watch.otherId = code >> 1;
    watch.brokenValue = static_cast<unsigned short>(2u + ((code & 1u) << 1));
}

}  // namespace

bool ModelGenerator::propagate() {
    for (;;) {
        if (conflictAtom == 0 && !propagationStack.empty()) {
            const AtomValue entry = propagationStack.back();
            propagationStack.pop_back();
            ++statistics.propagations;
            Atom& atom = *program.atoms[entry.first];
            atomLevels[entry.first] = static_cast<int>(backtrackingStack.levelStarts.size()) - 1;
            unsigned* word = &interpretation.values[entry.first];
            // A decision comes straight to the queue, undefined; a queued atom is on the trail.
            if (*word == truth::UNDEFINED) trail.push_back(entry.first);
            *word = entry.second;
            assignmentWords += 2;

            unitPropagation(atom);

            const int supports = atomSupportCounts[entry.first];
            if (entry.second == truth::TRUE_VALUE && supports != -1 && !atom.isAggregate()) {
                if (supports == 1) {
                    lastSupportingRule(atom);
                } else if (supports == 0) {
                    setReason(atom, Reason(ReasonKind::NoSupport));
                    pushAtomInStack(atom, truth::FALSE_VALUE);
                }
            }

            switch (atom.kind) {
                case AtomKind::Plain:
                    break;
                case AtomKind::InAggregateSets:
                    aggregatesPropagationAtom(atom);
                    break;
                case AtomKind::AggregateGreater:
                    aggregatesPropagationGreater(atom);
                    break;
                case AtomKind::AggregateDoubleGuards:
                    aggregatesPropagationDoubleGuards(atom);
                    break;
            }

            if (!propagationStack.empty()) continue;
        } else if (conflictAtom != 0) {
            break;
        }

        // The queue is empty: unfounded sets of the components that have candidates.
        if (callComputeGUS) {
            for (std::size_t i = 0; i < componentsWithCandidates.size(); ++i)
                computeGUS(unfoundedCandidates[componentsWithCandidates[i]]);
            componentsWithCandidates.clear();
        }
        if (!propagationStack.empty()) continue;
        if (conflictAtom == 0) return true;
        break;
    }

    // Report the conflict.
    propagationStack.clear();
    if (conflictType != 1) {
        interpretation.values[conflictAtom] = conflictType;  // queued at this level: on the trail
        ++assignmentWords;
    }
    conflictType = 1;
    lastConflictAtom = conflictAtom;
    conflictAtom = 0;
    return false;
}

void ModelGenerator::unitPropagation(Atom& atom) {
    if (interpretation.values[atom.id] == truth::TRUE_VALUE) {
        checkForSatisfyVeskRules(atom.negativeBodyRules, atom);
        checkForSatisfyVeskRulesForAtomsInHead(atom.headRules, atom);
        updateWatches<false>(ruleWatches[2 * atom.id + 1]);
        updateWatches<true>(constraintWatches[2 * atom.id + 1]);
        checkForFalsifyChoiceRulesBody(atom.negativeBodyChoiceRules, atom);
        checkForUpdateChoiceRulesStatus(atom.positiveBodyChoiceRules, atom);
    } else {
        checkForSatisfyVeskRules(atom.positiveBodyRules, atom);
        updateWatches<false>(ruleWatches[2 * atom.id]);
        updateWatches<true>(constraintWatches[2 * atom.id]);
        checkForFalsifyChoiceRulesBody(atom.positiveBodyChoiceRules, atom);
        checkForUpdateChoiceRulesStatus(atom.negativeBodyChoiceRules, atom);
    }
}

void ModelGenerator::checkForSatisfyVeskRules(const RuleContainer<VeskRule*>& rules, Atom& atom) {
    for (VeskRule* r : rules) {
        VeskRule& rule = *r;
        if (rule.supportStatus == VeskRule::SUPPORT_OPEN) {
            backtrackingStack.push(&rule.supportStatus);
            rule.supportStatus = VeskRule::SUPPORT_BODY_FALSE;
            backtrackingStack.push(&rule.supportAtom);
            rule.supportAtom = atom.id;
            if (rule.headSize > 0) updateSupportCountersForHeadAtoms(rule, nullptr);
        } else if (rule.supportStatus == VeskRule::SUPPORT_ONE_HEAD) {
            backtrackingStack.push(&rule.supportStatus);
            rule.supportStatus = VeskRule::SUPPORT_BODY_FALSE;
            backtrackingStack.push(&rule.secondSupportAtom);
            rule.secondSupportAtom = atom.id;
            updateSupportCountersForOneAtom(rule, program.atoms[rule.supportAtom]);
        }
    }
}

void ModelGenerator::checkForSatisfyVeskRulesForAtomsInHead(const RuleContainer<VeskRule*>& rules, Atom& atom) {
    for (VeskRule* r : rules) {
        VeskRule& rule = *r;
        if (rule.supportStatus == VeskRule::SUPPORT_OPEN) {
            backtrackingStack.push(&rule.supportStatus);
            rule.supportStatus = VeskRule::SUPPORT_ONE_HEAD;
            backtrackingStack.push(&rule.supportAtom);
            rule.supportAtom = atom.id;
            updateSupportCountersForHeadAtoms(rule, &atom);
        } else if (rule.supportStatus == VeskRule::SUPPORT_ONE_HEAD) {
            backtrackingStack.push(&rule.supportStatus);
            rule.supportStatus = VeskRule::SUPPORT_TWO_HEADS;
            backtrackingStack.push(&rule.secondSupportAtom);
            rule.secondSupportAtom = atom.id;
            updateSupportCountersForOneAtom(rule, program.atoms[rule.supportAtom]);
        }
    }
}

// The rule no longer supports the atom: one support less, the atom false when none is left,
// and the last supporting rule made to force its body when the atom is true.
void ModelGenerator::updateSupportCountersForOneAtom(Rule& rule, Atom* atom) {
    if (truth::isFalse(interpretation.values[atom->id])) return;
    if (atomSupportingRules[atom->id] == &rule) haveToCalculateGUS(*atom, &rule);
    int& supports = atomSupportCounts[atom->id];
    if (supports != -1) {
        backtrackingStack.push(&supports);
        const int count = --supports;
        if (count == 0) {
            setReason(*atom, Reason(ReasonKind::NoSupport));
            pushAtomInStack(*atom, truth::FALSE_VALUE);
        } else if (count == 1 && interpretation.values[atom->id] == truth::TRUE_VALUE) {
            lastSupportingRule(*atom);
        }
    }
}

void ModelGenerator::updateSupportCountersForHeadAtoms(VeskRule& rule, Atom* except) {
    const unsigned headSize = rule.headSize;
    for (unsigned i = 0; i < headSize; ++i) {
        Atom* head = rule.literals[i].getAtom();
        if (head != except) updateSupportCountersForOneAtom(rule, head);
    }
}

void ModelGenerator::updateSupportCounterForHeadAtomsChoiceRule(ChoiceRule& rule) {
    for (Atom* head : rule.heads) updateSupportCountersForOneAtom(rule, head);
}

void ModelGenerator::checkForFalsifyChoiceRulesBody(const RuleContainer<ChoiceRule*>& rules, Atom& atom) {
    for (ChoiceRule* rule : rules) {
        if (rule->falsifyingAtom != 0) continue;
        backtrackingStack.push(&rule->falsifyingAtom);
        rule->falsifyingAtom = atom.id;
        updateSupportCounterForHeadAtomsChoiceRule(*rule);
    }
}

void ModelGenerator::checkForUpdateChoiceRulesStatus(const RuleContainer<ChoiceRule*>& rules, Atom& atom) {
    for (ChoiceRule* rule : rules) {
        backtrackingStack.push(&rule->undefinedBodyCount);
        if (--rule->undefinedBodyCount != 0) continue;
        for (Atom* head : rule->heads) {
            int& supports = atomSupportCounts[head->id];
            if (supports == -1) continue;
            backtrackingStack.push(&supports);
            supports = -1;
        }
    }
}

void ModelGenerator::lastSupportingRule(Atom& atom) {
    std::vector<unsigned>* list = newReasonList();
    list->push_back(atom.id);
    const unsigned* values = interpretation.values;

    for (VeskRule* r : atom.headRules) {
        VeskRule& rule = *r;
        if (rule.supportsNone()) {
            list->push_back(getReasonForSupport(rule, atom.id));
            continue;
        }
        // The supporting rule fires: other heads false, body true.
        for (const Literal l : rule.literals) {
            Atom& x = *l.getAtom();
            if (&x == &atom) continue;
            if (literalHolds(l, values)) continue;
            setReason(x, Reason(list));
            pushAtomInStack(x, l.isPositive() ? truth::TRUE_VALUE : truth::FALSE_VALUE);
        }
        backtrackingStack.push(&atomSupportCounts[atom.id]);
        atomSupportCounts[atom.id] = -1;
    }

    for (ChoiceRule* rule : atom.headChoiceRules) {
        if (rule->falsifyingAtom != 0) {
            list->push_back(rule->falsifyingAtom);
            continue;
        }
        for (const Literal l : rule->body) {
            if (literalHolds(l, values)) continue;
            Atom& x = *l.getAtom();
            setReason(x, Reason(list));
            pushAtomInStack(x, l.isPositive() ? truth::TRUE_VALUE : truth::FALSE_VALUE);
        }
        for (Atom* head : rule->heads) {
            int& supports = atomSupportCounts[head->id];
            if (supports == -1) continue;
            backtrackingStack.push(&supports);
            supports = -1;
        }
    }

    reasonPool.push_back(list);
}

void ModelGenerator::addWatch(VeskRule& rule, unsigned which) {
    const unsigned code = rule.getCodes()[which == 0 ? rule.firstWatch : rule.secondWatch];
    WatchList& list = watchListOf(rule, code);
    rule.watchIndex[which] = static_cast<unsigned>(list.size());
    list.push_back(Watch{&rule, 0, 8, static_cast<unsigned short>(which)});
}

void ModelGenerator::removeWatch(VeskRule& rule, unsigned which) {
    const unsigned code = rule.getCodes()[which == 0 ? rule.firstWatch : rule.secondWatch];
    WatchList& list = watchListOf(rule, code);
    const unsigned i = rule.watchIndex[which];
    if (i + 1 != list.size()) {
        list[i] = list.back();
        list[i].rule->watchIndex[list[i].which] = i;
    }
    list.pop_back();
    rule.watchIndex[which] = VeskRule::NOT_WATCHED;
}

// One walk for both watch lists: rules (a unit head atom loses its support count) and
// constraints (a learned one is locked while it is a reason).
template <bool Constraints>
void ModelGenerator::updateWatches(WatchList& list) {
    const unsigned* values = interpretation.values;
    std::vector<WatchList>& lists = Constraints ? constraintWatches : ruleWatches;
    // Newest entries first. Only the entry in hand leaves the list (its watch moves to another
    // literal's list); the last entry, already visited, takes its place.
    for (std::size_t i = list.size(); i-- > 0;) {
        Watch& node = list[i];
        // The other watched literal is broken: nothing to do, and the rule need not be read.
        if ((values[node.otherId] & 7u) == node.brokenValue) continue;
        VeskRule& rule = *node.rule;
        if (rule.supportStatus & 1u) continue;

        // The entry itself tells which watch it is (robust to an atom occurring twice).
        const unsigned which = node.which;
        const unsigned moving = which == 0 ? rule.firstWatch : rule.secondWatch;
        const unsigned other = which == 0 ? rule.secondWatch : rule.firstWatch;
        const unsigned* codes = rule.getCodes();
        const unsigned otherCode = codes[other];
        setOtherHintCode(node, otherCode);
        if ((values[otherCode >> 1] & 7u) == node.brokenValue) continue;

        const unsigned found =
            findNewWatch(codes, static_cast<unsigned>(rule.literals.size()), moving, other, values);
        if (found != moving) {
            // Leave this list: the last entry takes place i (`node` now names it).
            if (i + 1 != list.size()) {
                list[i] = list.back();
                list[i].rule->watchIndex[list[i].which] = static_cast<unsigned>(i);
            }
            list.pop_back();
            const unsigned code = codes[found];
            WatchList& target = lists[code];
            rule.watchIndex[which] = static_cast<unsigned>(target.size());
            target.push_back(Watch{&rule, 0, 8, static_cast<unsigned short>(which)});
            setOtherHintCode(target.back(), otherCode);
            if (which == 0) rule.firstWatch = found;
            else rule.secondWatch = found;
            setOtherHintCode(lists[otherCode][rule.watchIndex[1 - which]], code);
            continue;
        }

        // Unit on the other watch, or violated.
        const unsigned x = otherCode >> 1;
        const unsigned v = values[x];
        if ((otherCode & 1u) ? truth::isFalse(v) : truth::isTrue(v)) continue;
        if (Constraints && rule.isLearned()) {
            LearnedVeskRule& learned = static_cast<LearnedVeskRule&>(rule);
            backtrackingStack.push(&learned.lockCount);
            learned.lockCount = 1;
        }
        setReason(x, Reason(&rule));
        pushAtomInStack(x, (otherCode & 1u) ? truth::FALSE_VALUE : truth::TRUE_VALUE);
        if (!Constraints && other < rule.headSize) {
            backtrackingStack.push(&atomSupportCounts[x]);
            atomSupportCounts[x] = -1;
        }
    }
}

unsigned ModelGenerator::updateSecondWatch(VeskRule& rule) {
    const unsigned* values = interpretation.values;
    if (literalBrokenPropagated(rule.literals[rule.firstWatch], values)) return 0xFFFFFFFEu;
    const unsigned found = findNewWatch(rule, rule.secondWatch, rule.firstWatch, values);
    if (found != rule.secondWatch) {
        rule.secondWatch = found;
        return 0xFFFFFFFFu;
    }
    return rule.firstWatch;
}
