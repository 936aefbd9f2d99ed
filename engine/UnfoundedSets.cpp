#include <algorithm>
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

    // Give support back where a rule still provides it, and spread it depth first.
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
                if (r->rule->isRuleActiveForAtom(a->id) && bodySupported(*r)) {
                    found = r->rule;
                    break;
                }
        }
        if (found == nullptr) {
            node = next;
            continue;
        }
        backtrackingStack.push(&supported[a->id]);
        supported[a->id] = 1;
        supportingRule[a->id] = found;
        candidates.unlink(node);

        gusSpreadStack.clear();
        gusSpreadStack.push_back(a);
        while (!gusSpreadStack.empty()) {
            Atom* d = gusSpreadStack.back();
            gusSpreadStack.pop_back();
            const Ref* begin;
            const Ref* end;
            rulesOf(d, 0, begin, end);
            for (const Ref* w = begin; w != end; ++w) {
                for (unsigned k = w->headsBegin; k < w->headsEnd; ++k) {
                    const unsigned zid = ruleAtoms[k];
                    if (supported[zid] != 0 || !w->rule->isRuleActiveForAtom(zid) || !bodySupported(*w)) continue;
                    backtrackingStack.push(&supported[zid]);
                    supported[zid] = 1;
                    supportingRule[zid] = w->rule;
                    gusSpreadStack.push_back(program.atoms[zid]);
                }
            }
        }
        node = next;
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

void ModelGenerator::computeGUSFinal(List<Atom*>& unfounded) {
    if (unfounded.empty()) return;
    ++statistics.unfoundedSets;
    statistics.unfoundedAtoms += unfounded.size();
    std::vector<unsigned>* reasons = newReasonList();
    Atom* firstTrue = nullptr;
    const unsigned* values = interpretation.values;
    // The reason: the atoms that disabled the rules of the set's atoms. A rule that can still
    // support its atom needs a body atom of the set and names nothing (its support atoms are
    // stale: left from an earlier state, possibly unassigned now).
    for (auto node = unfounded.first(); node != nullptr; node = node->next) {
        Atom* u = node->element;
        for (VeskRule* r : u->headRules) {
            if (r->isRuleActiveForAtom(u->id)) continue;
            unsigned id = getReasonForSupport(*r, u->id);
            if (id != 0) reasons->push_back(id);
        }
        for (ChoiceRule* cr : u->headChoiceRules)
            if (cr->falsifyingAtom != 0 && cr->falsifyingAtom != u->id) reasons->push_back(cr->falsifyingAtom);

        unsigned v = values[u->id];
        if (v == truth::UNDEFINED || v == truth::TRUE_QUEUED) {
            setReason(*u, Reason(reasons));
            pushAtomInStack(*u, truth::FALSE_VALUE);
        } else if (v == truth::TRUE_VALUE && firstTrue == nullptr) {
            firstTrue = u;
        }
        // An atom already waiting to become false needs nothing, and must not leave the list
        // as a conflict reason when there is no conflict.
    }
    if (ProofLog::active) ProofLog::active->unfounded(unfounded, *reasons, values);
    if (firstTrue != nullptr) {
        setReason(*firstTrue, Reason(reasons));
        pushAtomInStack(*firstTrue, truth::FALSE_VALUE);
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
