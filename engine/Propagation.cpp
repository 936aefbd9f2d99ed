// Propagation: watched rules and constraints, support counters, choice rules, the last
// supporting rule of a true atom, and the unfounded-set step once the queue is empty.

#include "engine/ModelGenerator.h"

namespace {

// Holds or will hold.
inline bool literalHolds(Literal l, const unsigned* values) {
    const unsigned v = values[l.getAtom()->id];
    return l.isPositive() ? truth::isTrue(v) : truth::isFalse(v);
}

// The value bit that breaks the literal with the code (set while it is broken or waits to
// be): false (4) for a positive literal, true (2) for "not a".
inline unsigned breakingBit(unsigned code) { return 2u << (code & 1u); }

// The value (masked with 7) of the atom while the literal holds after propagation: 2 for a
// positive literal, 4 for a negative one.
inline unsigned holdingValue(unsigned code) { return 4u - ((code & 1u) << 1); }

constexpr long WATCH_PREFETCH_DISTANCE = 4;

// Live words (128 KB) from which a compaction puts the blocks in the order of the walks.
constexpr std::size_t ORDERED_COMPACTION_WORDS = std::size_t{1} << 15;

}  // namespace

bool ModelGenerator::propagate() {
    for (;;) {
        if (conflictAtom == 0 && !propagationStack.empty()) {
            const AtomValue entry = propagationStack.back();
            propagationStack.pop_back();
            // The atom popped next, unless this one queues others: its object (when it has
            // rules to read there) and the first watches it walks are fetched while this one
            // propagates.
            if (!propagationStack.empty()) {
                const AtomValue next = propagationStack.back();
                const unsigned nextFlags = atomPropagation[next.first];
                if (nextFlags & ((1u << KIND_SHIFT) - 1)) __builtin_prefetch(program.atoms[next.first]);
                if (static_cast<AtomKind>(nextFlags >> KIND_SHIFT) == AtomKind::InAggregateSets)
                    __builtin_prefetch(aggregateOccurrences.data() + aggregateOccurrenceStarts[next.first]);
                __builtin_prefetch(constraintWatches[2 * next.first + (next.second == truth::TRUE_VALUE ? 1u : 0u)].data());
            }
            ++statistics.propagations;
            Atom& atom = *program.atoms[entry.first];
            atomLevels[entry.first] = static_cast<int>(backtrackingStack.levelStarts.size()) - 1;
            unsigned* word = &interpretation.values[entry.first];
            // A decision comes straight to the queue, undefined; a queued atom is on the trail.
            if (*word == truth::UNDEFINED) trail.push_back(entry.first);
            *word = entry.second;
            assignmentWords += 2;

            const unsigned flags = atomPropagation[entry.first];
            const AtomKind kind = static_cast<AtomKind>(flags >> KIND_SHIFT);
            unitPropagation(entry.first, atom, flags);

            const int supports = atomSupportCounts[entry.first];
            if (entry.second == truth::TRUE_VALUE && supports != -1 && kind != AtomKind::AggregateGreater &&
                kind != AtomKind::AggregateDoubleGuards) {
                if (supports == 1) {
                    lastSupportingRule(atom);
                } else if (supports == 0) {
                    setReason(entry.first, Reason(ReasonKind::NoSupport));
                    pushAtomInStack(entry.first, truth::FALSE_VALUE);
                }
            }

            switch (kind) {
                case AtomKind::Plain:
                    break;
                case AtomKind::InAggregateSets:
                    aggregatesPropagationAtom(entry.first);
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
    if (conflictType != ConflictKind::Propagated) {
        interpretation.values[conflictAtom] = static_cast<unsigned>(conflictType);  // queued at this level: on the trail
        ++assignmentWords;
    }
    conflictType = ConflictKind::Propagated;
    lastConflictAtom = conflictAtom;
    conflictAtom = 0;
    return false;
}

// Most of an atom's lists are empty (an empty one has no block): each walk is called only for
// a list with entries, which spares the calls, not the order.
// The atom's flags tell which of its rule lists have entries: the atom object is read only
// for those.
void ModelGenerator::unitPropagation(unsigned id, Atom& atom, unsigned flags) {
    if (interpretation.values[id] == truth::TRUE_VALUE) {
        if (flags & HAS_NEGATIVE_BODY_RULES) checkForSatisfyVeskRules(atom.negativeBodyRules, atom);
        if (flags & HAS_HEAD_RULES) checkForSatisfyVeskRulesForAtomsInHead(atom.headRules, atom);
        WatchList& rules = ruleWatches[2 * id + 1];
        if (!rules.empty()) updateWatches<false>(rules, 2 * id + 1);
        WatchList& constraints = constraintWatches[2 * id + 1];
        if (!constraints.empty()) updateWatches<true>(constraints, 2 * id + 1);
        if (flags & HAS_NEGATIVE_BODY_CHOICE_RULES) checkForFalsifyChoiceRulesBody(atom.negativeBodyChoiceRules, atom);
        if (flags & HAS_POSITIVE_BODY_CHOICE_RULES) checkForUpdateChoiceRulesStatus(atom.positiveBodyChoiceRules, atom);
    } else {
        if (flags & HAS_POSITIVE_BODY_RULES) checkForSatisfyVeskRules(atom.positiveBodyRules, atom);
        WatchList& rules = ruleWatches[2 * id];
        if (!rules.empty()) updateWatches<false>(rules, 2 * id);
        WatchList& constraints = constraintWatches[2 * id];
        if (!constraints.empty()) updateWatches<true>(constraints, 2 * id);
        if (flags & HAS_POSITIVE_BODY_CHOICE_RULES) checkForFalsifyChoiceRulesBody(atom.positiveBodyChoiceRules, atom);
        if (flags & HAS_NEGATIVE_BODY_CHOICE_RULES) checkForUpdateChoiceRulesStatus(atom.negativeBodyChoiceRules, atom);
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

void ModelGenerator::watchRule(VeskRule& rule) {
    const unsigned n = static_cast<unsigned>(rule.literals.size());
    if (n == 0) return;
    const unsigned* codes = rule.getCodes();
    // Watched literals first, the others in their order.
    std::vector<unsigned>& arranged = arrangedCodes;
    arranged.clear();
    arranged.push_back(codes[rule.firstWatch]);
    arranged.push_back(codes[n == 1 ? rule.firstWatch : rule.secondWatch]);
    for (unsigned i = 0; i < n; ++i)
        if (i != rule.firstWatch && i != rule.secondWatch) arranged.push_back(codes[i]);
    rule.blockRef = constraintArena.add(&rule, arranged.data(), static_cast<unsigned>(arranged.size()));
    // A learned constraint stays the reason of what it forces (its activity, its lock).
    const bool binary = n == 2 && rule.headSize == 0 && arranged[0] != arranged[1] && !rule.isLearned();
    const unsigned ref = rule.blockRef | (binary ? Watch::BINARY : 0u);
    watchListOf(rule, arranged[0]).push_back(Watch{ref, arranged[1]});
    watchListOf(rule, arranged[1]).push_back(Watch{ref, arranged[0]});
}

void ModelGenerator::unwatchRule(VeskRule& rule) {
    if (!rule.isWatched()) return;
    const unsigned ref = rule.blockRef;
    const unsigned* codes = ConstraintArena::codes(constraintArena.block(ref));
    const auto named = [ref](const Watch& w) { return w.block() == ref; };
    watchListOf(rule, codes[0]).removeIf(named);
    if (codes[1] != codes[0]) watchListOf(rule, codes[1]).removeIf(named);
    constraintArena.release(ref);
    rule.blockRef = VeskRule::NOT_WATCHED;
    if (constraintArena.wasteful()) compactConstraintArena();
}

void ModelGenerator::unwatchRuleLater(VeskRule& rule) {
    if (!rule.isWatched()) return;
    const unsigned ref = rule.blockRef;
    const unsigned* codes = ConstraintArena::codes(constraintArena.block(ref));
    if (listHasDeletedWatches.size() < constraintWatches.size()) listHasDeletedWatches.resize(constraintWatches.size(), 0);
    for (unsigned k = 0; k < 2; ++k) {
        if (listHasDeletedWatches[codes[k]]) continue;
        listHasDeletedWatches[codes[k]] = 1;
        listsWithDeletedWatches.push_back(codes[k]);
    }
    constraintArena.release(ref);
    rule.blockRef = VeskRule::NOT_WATCHED;
}

void ModelGenerator::dropDeletedWatches() {
    const ConstraintArena& arena = constraintArena;
    for (unsigned code : listsWithDeletedWatches) {
        constraintWatches[code].removeIf([&arena](const Watch& w) { return arena.isDeleted(w.block()); });
        listHasDeletedWatches[code] = 0;
    }
    listsWithDeletedWatches.clear();
    if (constraintArena.wasteful()) compactConstraintArena();
}

void ModelGenerator::compactConstraintArena() {
    // No watch names a given-back block here: each was dropped with its block or by
    // dropDeletedWatches(). The blocks of a large arena go in the order of the constraint
    // lists' entries: the blocks one walk reads then lie together, not scattered over the
    // array by the time they were learned. A small arena stays in the caches anyway, and is
    // compacted often where learned constraints go soon: it is copied as it lies.
    if (constraintArena.liveWords() < ORDERED_COMPACTION_WORDS) {
        constraintArena.compact();
    } else {
        constraintArena.compact([this](const auto& move) {
            for (std::vector<WatchList>* lists : {&constraintWatches, &ruleWatches})
                for (const WatchList& list : *lists)
                    for (const Watch& watch : list)
                        if (!watch.isBinary()) move(watch.block());
        });
    }
    for (std::vector<WatchList>* lists : {&ruleWatches, &constraintWatches})
        for (WatchList& list : *lists)
            for (unsigned i = 0; i < list.size(); ++i)
                list[i].ref = constraintArena.forward(list[i].block()) | (list[i].ref & Watch::BINARY);
    constraintArena.finishCompaction();
    constraintArena.forEachLive([](VeskRule* rule, unsigned ref) { rule->blockRef = ref; });
}

void ModelGenerator::moveWatch(VeskRule& rule, unsigned which, unsigned code) {
    unsigned* codes = ConstraintArena::codes(constraintArena.block(rule.blockRef));
    const unsigned n = ConstraintArena::size(constraintArena.block(rule.blockRef));
    unsigned k = 2;
    while (k < n && codes[k] != code) ++k;
    if (k == n) return;
    const unsigned ref = rule.blockRef;
    watchListOf(rule, codes[which]).removeIf([ref](const Watch& w) { return w.block() == ref; });
    codes[k] = codes[which];
    codes[which] = code;
    watchListOf(rule, code).push_back(Watch{ref, codes[1 - which]});
}

// One walk for both watch lists: rules (a unit head atom loses its support count) and
// constraints. The list is compacted in place:
// i reads, j writes back the entries that stay.
template <bool Constraints>
void ModelGenerator::updateWatches(WatchList& list, unsigned code) {
    const unsigned* values = interpretation.values;
    std::vector<WatchList>& lists = Constraints ? constraintWatches : ruleWatches;
    Watch* i = list.data();
    Watch* j = i;
    Watch* const end = i + list.size();
    while (i != end) {
        // The block of an entry a few steps ahead is fetched while this one is handled. Its
        // blocker is not tested first: that test's load and branch on every entry cost more
        // than the fetches it spares (most blocks the walk reads are learned ones, far apart).
        if (end - i > WATCH_PREFETCH_DISTANCE) {
            const Watch& ahead = i[WATCH_PREFETCH_DISTANCE];
            if (!ahead.isBinary()) __builtin_prefetch(constraintArena.block(ahead.ref));
        }
        const Watch watch = *i++;
        // The blocker is broken: the rule is satisfied, and its block need not be read.
        if (values[watch.blocker >> 1] & breakingBit(watch.blocker)) {
            *j++ = watch;
            continue;
        }
        // An input constraint of two literals: the blocker is its other literal, unit now (or
        // violated). Its block and rule stay unread; the literal that holds is the reason.
        if (Constraints && watch.isBinary()) {
            *j++ = watch;
            const unsigned x = watch.blocker >> 1;
            setReason(x, Reason::ofAtom(code >> 1));
            pushAtomInStack(x, (watch.blocker & 1u) ? truth::FALSE_VALUE : truth::TRUE_VALUE);
            if (conflictAtom != 0) {
                while (i != end) *j++ = *i++;
                break;
            }
            continue;
        }
        unsigned* block = constraintArena.block(watch.ref);
        unsigned* codes = ConstraintArena::codes(block);
        // The literal that holds now goes to position 1; position 0 is the other watch.
        if (codes[0] == code) {
            codes[0] = codes[1];
            codes[1] = code;
        }
        const unsigned first = codes[0];
        if (first != watch.blocker && (values[first >> 1] & breakingBit(first))) {
            *j++ = Watch{watch.ref, first};
            continue;
        }

        // A literal that does not hold after propagation takes the watch (one waiting to hold
        // will bring the walk back here).
        const unsigned n = ConstraintArena::size(block);
        unsigned k = 2;
        while (k < n && (values[codes[k] >> 1] & 7u) == holdingValue(codes[k])) ++k;
        if (k < n) {
            const unsigned moved = codes[k];
            codes[1] = moved;
            codes[k] = code;
            lists[moved].push_back(Watch{watch.ref, first});
            continue;
        }

        // Unit on the first watch, or violated.
        *j++ = Watch{watch.ref, first};
        VeskRule& rule = *ConstraintArena::rule(block);
        const unsigned x = first >> 1;
        // Reason of the literal at position 0, which stays there while it is assigned: that
        // locks a learned constraint (isLockedConstraint), no write into the rule needed.
        setReason(x, Reason(&rule));
        pushAtomInStack(x, (first & 1u) ? truth::FALSE_VALUE : truth::TRUE_VALUE);
        // A head atom ("not h") made true by its rule is supported.
        if (!Constraints && (first & 1u) == 0) {
            const unsigned* ruleCodes = rule.getCodes();
            for (unsigned h = 0; h < rule.headSize; ++h) {
                if (ruleCodes[h] != first) continue;
                backtrackingStack.push(&atomSupportCounts[x]);
                atomSupportCounts[x] = -1;
                break;
            }
        }
        if (conflictAtom != 0) {
            // The rest of the list stays as it is.
            while (i != end) *j++ = *i++;
            break;
        }
    }
    list.shrink(static_cast<unsigned>(j - list.data()));
}
