#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "model/AggregateAtomGreater.h"

void ModelGenerator::haveToCalculateGUS(Atom& atom, Rule* rule) {
    if (atom.isFalse() || atomSupportingRules[atom.id] != rule) return;
    backtrackingStack.push(&atomSupported[atom.id]);
    atomSupported[atom.id] = 0;
    List<Atom*>& candidates = unfoundedCandidates[atom.componentId];
    if (candidates.empty()) componentsWithCandidates.push_back(atom.componentId);
    candidates.pushBack(&atom);
}

void ModelGenerator::computeGUS() {
    for (std::size_t i = 0; i < componentsWithCandidates.size(); ++i)
        computeGUS(unfoundedCandidates[componentsWithCandidates[i]]);
    componentsWithCandidates.clear();
}

void ModelGenerator::computeGUS(List<Atom*>& candidates) {
    if (candidates.empty()) return;
    const unsigned c = candidates.first()->element->componentId;

    // The relations of (c, atom) and of (c, rule); an atom of another component has none.
    typedef Program::ComponentRuleRef Ref;
    const Program::ComponentAtomIndex* index = program.componentAtomIndex.data();
    const Ref* refs = program.componentRuleRefs.data();
    const unsigned* ruleAtoms = program.componentRuleAtoms.data();
    Rule* const* externalRules = program.componentExternalRules.data();
    // [begin, end) of the spreading rules (which = 0) or internal supporting rules (which = 1).
    auto rulesOf = [&](const Atom* a, int which, const Ref*& begin, const Ref*& end) {
        if (a->componentId != c) {
            begin = end = refs;
            return;
        }
        const Program::ComponentAtomIndex& x = index[a->id];
        begin = refs + (which == 0 ? x.spreadingBegin : x.internalBegin);
        end = refs + (which == 0 ? x.spreadingEnd : x.internalEnd);
    };
    unsigned* supported = atomSupported.data();
    Rule** supportingRule = atomSupportingRules.data();
    auto bodySupported = [supported, ruleAtoms](const Ref& r) -> bool {
        for (unsigned k = r.bodyBegin; k < r.bodyEnd; ++k)
            if (supported[ruleAtoms[k]] == 0) return false;
        return true;
    };
    const unsigned* values = interpretation.values;

    // Withdraw support from everything that depends on a candidate through source pointers.
    for (auto node = candidates.first(); node != nullptr;) {
        Atom* a = node->element;
        auto next = node->next;
        if (truth::isFalse(values[a->id])) {
            candidates.unlink(node);
            node = next;
            continue;
        }
        const Ref* begin;
        const Ref* end;
        rulesOf(a, 0, begin, end);
        for (const Ref* r = begin; r != end; ++r) {
            for (unsigned k = r->headsBegin; k < r->headsEnd; ++k) {
                const unsigned hid = ruleAtoms[k];
                if (truth::isFalse(values[hid]) || supportingRule[hid] != r->rule || supported[hid] == 0) continue;
                candidates.pushBack(program.atoms[hid]);
                backtrackingStack.push(&supported[hid]);
                supported[hid] = 0;
            }
        }
        // Appended nodes are reached: read the successor after the appends.
        node = node->next;
    }

    // Give support back where a rule still provides it: first to every candidate that has a
    // source outside the withdrawn atoms, then breadth first from all of them at once. The
    // source pointers form a forest, and a source lost later withdraws the subtree below it:
    // shallow trees keep those withdrawals small (depth-first spreading builds long chains,
    // and on a reachability program a lost source then withdraws half of them).
    gusSpreadStack.clear();
    for (auto node = candidates.first(); node != nullptr;) {
        auto next = node->next;
        Atom* a = node->element;
        if (supported[a->id] != 0) {
            candidates.unlink(node);
            node = next;
            continue;
        }
        Rule* found = nullptr;
        if (a->componentId == c) {
            const Program::ComponentAtomIndex& x = index[a->id];
            for (unsigned k = x.externalBegin; k < x.externalEnd; ++k)
                if (externalRules[k]->isRuleActiveForAtom(a->id)) {
                    found = externalRules[k];
                    break;
                }
        }
        if (found == nullptr) {
            const Ref* begin;
            const Ref* end;
            rulesOf(a, 1, begin, end);
            for (const Ref* r = begin; r != end; ++r)
                if (bodySupported(*r) && r->rule->isRuleActiveForAtom(a->id)) {
                    found = r->rule;
                    break;
                }
        }
        if (found != nullptr) {
            backtrackingStack.push(&supported[a->id]);
            supported[a->id] = 1;
            supportingRule[a->id] = found;
            candidates.unlink(node);
            gusSpreadStack.push_back(a);
        }
        node = next;
    }
    for (std::size_t q = 0; q < gusSpreadStack.size(); ++q) {
        Atom* d = gusSpreadStack[q];
        const Ref* begin;
        const Ref* end;
        rulesOf(d, 0, begin, end);
        for (const Ref* w = begin; w != end; ++w) {
            for (unsigned k = w->headsBegin; k < w->headsEnd; ++k) {
                const unsigned zid = ruleAtoms[k];
                // The flags first: the rule's own state is a cache miss more often than not.
                if (supported[zid] != 0 || !bodySupported(*w) || !w->rule->isRuleActiveForAtom(zid)) continue;
                backtrackingStack.push(&supported[zid]);
                supported[zid] = 1;
                supportingRule[zid] = w->rule;
                gusSpreadStack.push_back(program.atoms[zid]);
            }
        }
    }

    // Support may have reached atoms that the walk had already passed.
    for (auto node = candidates.first(); node != nullptr;) {
        auto next = node->next;
        if (supported[node->element->id] != 0) candidates.unlink(node);
        node = next;
    }

    computeGUSFinal(candidates);
    candidates.clear();
}

// The unfounded atoms are made false in closed subsets, each with a reason of its own. From a
// seed, a subset takes in, for every rule that could still support one of its atoms, one
// positive body atom of the set (none when the rule already has a body atom in the subset or
// in a subset placed before). Such a subset is unfounded by itself, and its reason names only
// its causes: the atoms that disabled its external rules, and for a rule whose body meets an
// earlier subset, an atom of that subset (already false). Rules with a body atom in the subset
// name nothing. One reason for the whole set would name every false rule of every atom: long
// reasons, and learned constraints that repeat them; chained subsets also give conflict
// analysis the intermediate atoms to stop at.
void ModelGenerator::computeGUSFinal(List<Atom*>& unfounded) {
    if (unfounded.empty()) return;
    const unsigned* values = interpretation.values;
    if (gusState.size() < program.atoms.size()) gusState.resize(program.atoms.size(), GUS_OUTSIDE);
    unsigned char* state = gusState.data();
    Atom* firstTrue = nullptr;
    for (auto node = unfounded.first(); node != nullptr; node = node->next) {
        const unsigned id = node->element->id;
        // An atom already false serves as a cause like an atom of an earlier subset.
        state[id] = truth::isFalse(values[id]) ? GUS_PLACED : GUS_IN_SET;
        if (firstTrue == nullptr && truth::isTrue(values[id])) firstTrue = node->element;
    }
    if (firstTrue != nullptr) {
        // A true atom found unfounded is a conflict: its own subset explains it, and nothing
        // else needs to be assigned.
        placeUnfoundedSubset(*firstTrue);
    } else {
        for (auto node = unfounded.first(); node != nullptr; node = node->next)
            if (state[node->element->id] == GUS_IN_SET) placeUnfoundedSubset(*node->element);
    }
    for (auto node = unfounded.first(); node != nullptr; node = node->next) state[node->element->id] = GUS_OUTSIDE;
}

void ModelGenerator::placeUnfoundedSubset(Atom& seed) {
    unsigned char* state = gusState.data();
    const unsigned* values = interpretation.values;
    std::vector<unsigned>& subset = gusSubset;
    subset.clear();
    subset.push_back(seed.id);
    state[seed.id] = GUS_IN_SUBSET;
    // A rule that can still support its head needs a body atom in the subset or placed before;
    // with none, the first body atom of the set joins the subset.
    auto extend = [&](const Literal* begin, const Literal* end) {
        unsigned pick = 0;
        for (const Literal* l = begin; l != end; ++l) {
            if (!l->isPositive()) continue;
            const unsigned id = l->getAtom()->id;
            const unsigned char st = state[id];
            if (st == GUS_IN_SUBSET || st == GUS_PLACED) return;
            if (st == GUS_IN_SET && pick == 0) pick = id;
        }
        // Every rule that could support an atom of the set has an unsupported body atom, and
        // the unsupported atoms that are not false are the set.
        assert(pick != 0);
        if (pick == 0) return;
        state[pick] = GUS_IN_SUBSET;
        subset.push_back(pick);
    };
    for (std::size_t i = 0; i < subset.size(); ++i) {
        const Atom& x = *program.atoms[subset[i]];
        for (VeskRule* r : x.headRules)
            if (r->isRuleActiveForAtom(x.id))
                extend(r->literals.data() + r->headSize, r->literals.data() + r->literals.size());
        for (ChoiceRule* cr : x.headChoiceRules)
            if (cr->falsifyingAtom == 0) extend(cr->body.data(), cr->body.data() + cr->body.size());
    }

    std::vector<unsigned>* reasons = newReasonList();
    gusReasonAtoms.clear();
    auto name = [&](unsigned id) {
        if (id != 0 && gusReasonAtoms.insert(id)) reasons->push_back(id);
    };
    // Whether a positive body atom is in the subset; else in `placed` the first one of an
    // earlier subset (0: none).
    auto internal = [&](const Literal* begin, const Literal* end, unsigned& placed) {
        placed = 0;
        for (const Literal* l = begin; l != end; ++l) {
            if (!l->isPositive()) continue;
            const unsigned id = l->getAtom()->id;
            if (state[id] == GUS_IN_SUBSET) return true;
            if (state[id] == GUS_PLACED && placed == 0) placed = id;
        }
        return false;
    };
    for (unsigned id : subset) {
        const Atom& x = *program.atoms[id];
        unsigned placed;
        for (VeskRule* r : x.headRules) {
            if (internal(r->literals.data() + r->headSize, r->literals.data() + r->literals.size(), placed)) continue;
            name(r->isRuleActiveForAtom(id) ? placed : getReasonForSupport(*r, id));
        }
        for (ChoiceRule* cr : x.headChoiceRules) {
            if (internal(cr->body.data(), cr->body.data() + cr->body.size(), placed)) continue;
            if (cr->falsifyingAtom == 0) name(placed);
            else if (cr->falsifyingAtom != id) name(cr->falsifyingAtom);
        }
    }

    ++statistics.unfoundedSets;
    statistics.unfoundedAtoms += subset.size();
    if (ProofLog::active) ProofLog::active->unfounded(subset, *reasons, values);
    if (truth::isTrue(values[seed.id])) {
        setReason(seed, Reason(reasons));
        pushAtomInStack(seed, truth::FALSE_VALUE);
    } else {
        for (unsigned id : subset) {
            state[id] = GUS_PLACED;
            if (values[id] == truth::UNDEFINED) {
                setReason(id, Reason(reasons));
                pushAtomInStack(id, truth::FALSE_VALUE);
            }
        }
    }
    reasonPool.push_back(reasons);
}

// ---------------------------------------------------------------------------------------
// Well-founded model
// ---------------------------------------------------------------------------------------
//
// The alternating fixpoint over the program's rules: K(0) = {}, U(i) = G(K(i)) and
// K(i+1) = G(U(i)) until K stops growing, where G(J) is the least model of the program
// reduced by J (a negative literal "not x" holds when x is not in J). K is the set of true
// atoms, U \ K the undefined ones, the others are false. Beyond normal rules:
//  - facts of the input are true; constraints (including the atoms the input declares
//    false or true without support) only filter answer sets and are ignored;
//  - a choice rule makes its heads possible (in U) while its body is, and never certain;
//  - an aggregate atom holds in G(J) when the weights of its positive literals derived so
//    far and of its negative literals over atoms outside J reach the bound;
//  - a disjunctive rule is shifted: h :- body, not h' for every other head atom h'.
void ModelGenerator::computeWellFoundedModel() {
    const unsigned atomCount = static_cast<unsigned>(program.atoms.size());

    // One derivation unit per (rule, head atom).
    struct Unit {
        unsigned head;
        unsigned positiveCount;
        bool choice;
    };
    std::vector<Unit> units;
    std::vector<std::vector<unsigned>> negatives;  // per unit: atoms that must be outside J
    std::vector<std::vector<unsigned>> occurrences(atomCount);  // atom -> units with it positive
    auto addUnit = [&](unsigned head, const std::vector<Literal>& body, std::size_t from,
                       const std::vector<unsigned>& otherHeads, bool choice) {
        unsigned u = static_cast<unsigned>(units.size());
        Unit unit{head, 0, choice};
        std::vector<unsigned> neg(otherHeads);
        for (std::size_t i = from; i < body.size(); ++i) {
            const Literal& l = body[i];
            if (l.isPositive()) {
                ++unit.positiveCount;
                occurrences[l.getAtom()->id].push_back(u);
            } else {
                neg.push_back(l.getAtom()->id);
            }
        }
        units.push_back(unit);
        negatives.push_back(std::move(neg));
    };
    std::vector<unsigned> others;
    for (VeskRule* r : program.rules) {
        for (unsigned h = 0; h < r->headSize; ++h) {
            others.clear();
            for (unsigned k = 0; k < r->headSize; ++k)
                if (k != h) others.push_back(r->literals[k].getAtom()->id);
            addUnit(r->literals[h].getAtom()->id, r->literals, r->headSize, others, false);
        }
    }
    others.clear();
    for (ChoiceRule* cr : program.choiceRules)
        for (Atom* h : cr->heads) addUnit(h->id, cr->body, 0, others, true);

    // Aggregates (the weak-constraint aggregate stands for no rule and is left out).
    struct AggregateOccurrence {
        unsigned aggregate;
        std::uint64_t weight;
    };
    std::vector<Aggregate*> aggregates;
    for (Aggregate* a : program.aggregates)
        if (a != program.weakConstraintAggregate) aggregates.push_back(a);
    std::vector<std::vector<AggregateOccurrence>> aggregateOccurrences(atomCount);
    for (unsigned k = 0; k < aggregates.size(); ++k) {
        const Aggregate& a = *aggregates[k];
        for (unsigned i = 0; i < a.size(); ++i)
            if (a.literals[i].isPositive())
                aggregateOccurrences[a.literals[i].getAtom()->id].push_back(AggregateOccurrence{k, a.weights[i]});
    }

    std::vector<unsigned> missing(units.size());
    std::vector<std::uint64_t> sums(aggregates.size());
    std::vector<unsigned> queue;
    queue.reserve(atomCount);

    // G(J): the least model of the program reduced by J, with or without choice rules.
    auto gamma = [&](const std::vector<char>& j, bool withChoices, std::vector<char>& out) {
        std::fill(out.begin(), out.end(), 0);
        queue.clear();
        auto derive = [&](unsigned atom) {
            if (out[atom]) return;
            out[atom] = 1;
            queue.push_back(atom);
        };
        for (std::size_t u = 0; u < units.size(); ++u) {
            bool blocked = units[u].choice && !withChoices;
            for (unsigned n : negatives[u])
                if (j[n]) {
                    blocked = true;
                    break;
                }
            // A blocked unit never reaches 0.
            missing[u] = blocked ? 0xFFFFFFFFu : units[u].positiveCount;
        }
        for (Atom* a : program.trueSupportedAtoms) derive(a->id);
        for (std::size_t u = 0; u < units.size(); ++u)
            if (missing[u] == 0) derive(units[u].head);
        for (unsigned k = 0; k < aggregates.size(); ++k) {
            const Aggregate& a = *aggregates[k];
            std::uint64_t s = 0;
            for (unsigned i = 0; i < a.size(); ++i)
                if (a.literals[i].isNegative() && !j[a.literals[i].getAtom()->id]) s += a.weights[i];
            sums[k] = s;
            if (s >= a.lowerBound) derive(a.aggregateAtomId);
        }
        for (std::size_t q = 0; q < queue.size(); ++q) {
            unsigned x = queue[q];
            for (unsigned u : occurrences[x])
                if (missing[u] != 0xFFFFFFFFu && --missing[u] == 0) derive(units[u].head);
            for (const AggregateOccurrence& o : aggregateOccurrences[x]) {
                const Aggregate& a = *aggregates[o.aggregate];
                bool before = sums[o.aggregate] >= a.lowerBound;
                sums[o.aggregate] += o.weight;
                if (!before && sums[o.aggregate] >= a.lowerBound) derive(a.aggregateAtomId);
            }
        }
    };

    std::vector<char> k(atomCount, 0), u(atomCount, 0), next(atomCount, 0);
    std::size_t trueCount = 0;
    for (;;) {
        gamma(k, true, u);
        gamma(u, false, next);
        std::size_t count = static_cast<std::size_t>(std::count(next.begin(), next.end(), 1));
        k.swap(next);
        if (count == trueCount) break;
        trueCount = count;
    }

    for (unsigned i = 1; i < atomCount && i < interpretation.size; ++i)
        interpretation.values[i] = k[i] ? truth::TRUE_VALUE : (u[i] ? truth::UNDEFINED : truth::FALSE_VALUE);
}
