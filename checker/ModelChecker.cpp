#include "checker/ModelChecker.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <minisat/core/Solver.h>

using Minisat::lbool;

#include "model/Atom.h"
#include "model/ChoiceRule.h"
#include "model/Interpretation.h"
#include "model/Literal.h"
#include "model/Program.h"
#include "model/VeskRule.h"

// The incremental instance of one component C that is not head-cycle-free. Per atom a of C:
// x_a (a is in the unfounded set X), t_a (a is true) and y_a (a is true and outside X). Per
// atom o whose value can keep a rule with a head in C from supporting it: T_o (o is true; t_o
// for an atom of C) and F_o (o is false), as needed. Clauses, fixed for the run:
//   x_a -> t_a,  y_a -> t_a,  y_a -> not x_a            for every atom a of C;
//   s -> (x_a for some a of C)                          s the assumption that a check runs;
//   x_h -> (F_b for a positive body atom b) or (T_n for a negative body atom n) or (T_g for
//          another head g outside C) or (x_b for a positive body atom b in C) or (y_g for
//          another head g in C)                         for every rule and head h in C.
// A check assumes s, not T_o for every atom o that is not true and not F_o for every atom
// that is not false; the others are left free, since making them true only frees rules
// that the assignment frees. A model gives the unfounded set X = {a : x_a}. Candidates that
// the support operator has already left out are assumed outside X. Only what is not so
// enters as an assumption: about one per atom involved, not one per rule.
// The t, T and F variables occur in the clauses above only positively, so they are no
// decision variables: the solver sets one only when a clause needs it, and a model that
// leaves some unset stays a model with them true. That keeps them out of its search (and
// its decision heap) and makes it free as few rules as the unfounded set needs.
struct ModelChecker::ComponentSolver {
    Minisat::Solver solver;
    std::vector<unsigned> atoms;       // the component's atom ids
    std::vector<Minisat::Var> base;    // per position of atoms: x at base, t at +1, y at +2
    std::vector<unsigned> trueAtoms;   // atoms outside C with a T variable
    std::vector<Minisat::Var> trueVars;
    std::vector<unsigned> falseAtoms;  // atoms with an F variable
    std::vector<Minisat::Var> falseVars;
    Minisat::Var selector = 0;
    Minisat::vec<Minisat::Lit> assumptions;
};

ModelChecker::ModelChecker(Program* program, int polarity) : program(program), solverPolarity(polarity) {}

ModelChecker::~ModelChecker() = default;

namespace {

// A literal of a rule body that is false (positive literal of a false atom, negative
// literal of a true one).
bool bodyIsFalse(const std::vector<Literal>& literals, unsigned from) {
    for (std::size_t i = from; i < literals.size(); ++i)
        if (literals[i].isFalse()) return true;
    return false;
}

// Whether a positive literal from position `from` on is of an atom in the set.
bool positiveBodyMeets(const std::vector<Literal>& literals, std::size_t from, const UnorderedSet<unsigned>& set) {
    for (std::size_t i = from; i < literals.size(); ++i) {
        const Literal& l = literals[i];
        if (l.isPositive() && set.contains(l.getAtomId())) return true;
    }
    return false;
}

}  // namespace

bool ModelChecker::isStable(Interpretation& interpretation) {
    unfoundedSet.clear();
    const std::vector<Atom*>& atoms = program->atoms;
    for (unsigned i = 1; i < interpretation.size && i < atoms.size(); ++i) {
        const Atom& atom = *atoms[i];
        if (!truth::isTrue(interpretation.values[i]) || atom.trueSupported) continue;
        // An aggregate atom holds by its sums alone, unless it was translated into rules
        // because it lies on a positive loop.
        if (atom.isAggregate() && atom.headRules.empty()) continue;
        unfoundedSet.insert(i);
    }
    while (operatorR(interpretation)) {
    }
    if (unfoundedSet.empty()) return true;
    if (program->allComponentsHeadCycleFree) return false;

    // The components that are not head-cycle-free and hold candidates, in the order their
    // first candidates come.
    const Component* components = program->components;
    if (componentStamp.size() < program->numberOfComponents) componentStamp.resize(program->numberOfComponents, 0);
    if (++checkEpoch == 0) {
        std::fill(componentStamp.begin(), componentStamp.end(), 0);
        checkEpoch = 1;
    }
    candidateComponents.clear();
    bool othersLeft = false;
    for (unsigned p = 0; p < unfoundedSet.size(); ++p) {
        const unsigned c = atoms[unfoundedSet[p]]->componentId;
        if (c == 0 || c >= program->numberOfComponents || !components[c].cyclic || components[c].headCycleFree) {
            othersLeft = true;
            continue;
        }
        if (componentStamp[c] == checkEpoch) continue;
        componentStamp[c] = checkEpoch;
        candidateComponents.push_back(c);
    }
    for (unsigned c : candidateComponents)
        if (performComponentCheck(c)) return false;  // unfoundedSet narrowed to the set found
    if (!othersLeft) return true;

    // Candidates elsewhere: a set of them alone, with a solver of its own.
    memberIds.clear();
    for (unsigned p = 0; p < unfoundedSet.size(); ++p) {
        const unsigned c = atoms[unfoundedSet[p]]->componentId;
        if (c < componentStamp.size() && componentStamp[c] == checkEpoch) memberIds.push_back(unfoundedSet[p]);
    }
    for (unsigned id : memberIds) unfoundedSet.remove(id);
    if (unfoundedSet.empty()) return true;
    return !performSATCheck(interpretation);
}

ModelChecker::ComponentSolver& ModelChecker::componentSolver(unsigned c) {
    if (componentSolvers.size() <= c) componentSolvers.resize(program->numberOfComponents);
    std::unique_ptr<ComponentSolver>& slot = componentSolvers[c];
    if (slot) return *slot;
    slot.reset(new ComponentSolver());
    ComponentSolver& cs = *slot;
    Minisat::Solver& solver = cs.solver;
    using Minisat::mkLit;
    if (solverPolarity == 2) solver.rnd_pol = true;
    // Polarity of the x variables: default false; --polarity=1 prefers true.
    const lbool polarity = solverPolarity == 1 ? l_False : l_Undef;
    const std::vector<Atom*>& atoms = program->atoms;
    cs.atoms = program->components[c].atoms;
    cs.base.resize(cs.atoms.size());
    for (std::size_t i = 0; i < cs.atoms.size(); ++i) {
        cs.base[i] = solver.newVar(polarity, true);
        solver.newVar(l_Undef, false);  // t: set by propagation only (see above)
        solver.newVar();
        const Minisat::Var x = cs.base[i], t = x + 1, y = x + 2;
        solver.addClause(~mkLit(x), mkLit(t));
        solver.addClause(~mkLit(y), mkLit(t));
        solver.addClause(~mkLit(y), ~mkLit(x));
    }
    auto inComponent = [&](const Atom* a) { return a->componentId == c; };
    // Position of a component atom in cs.atoms (ascending ids).
    auto position = [&](unsigned id) {
        return static_cast<std::size_t>(std::lower_bound(cs.atoms.begin(), cs.atoms.end(), id) - cs.atoms.begin());
    };
    auto xOf = [&](unsigned id) { return mkLit(cs.base[position(id)]); };
    auto yOf = [&](unsigned id) { return mkLit(cs.base[position(id)] + 2); };
    // The value variables, made on first use (set by propagation only, see above).
    std::unordered_map<unsigned, Minisat::Var> trueVar, falseVar;
    auto valueVar = [&](std::unordered_map<unsigned, Minisat::Var>& made, std::vector<unsigned>& ids,
                        std::vector<Minisat::Var>& vars, const Atom* a) {
        auto it = made.find(a->id);
        if (it == made.end()) {
            it = made.emplace(a->id, solver.newVar(l_Undef, false)).first;
            ids.push_back(a->id);
            vars.push_back(it->second);
        }
        return mkLit(it->second);
    };
    auto tOf = [&](const Atom* a) {
        if (inComponent(a)) return mkLit(cs.base[position(a->id)] + 1);
        return valueVar(trueVar, cs.trueAtoms, cs.trueVars, a);
    };
    auto fOf = [&](const Atom* a) { return valueVar(falseVar, cs.falseAtoms, cs.falseVars, a); };

    cs.selector = solver.newVar(l_Undef, false);
    Minisat::vec<Minisat::Lit> clause;
    clause.push(~mkLit(cs.selector));
    for (std::size_t i = 0; i < cs.atoms.size(); ++i) clause.push(mkLit(cs.base[i]));
    solver.addClause(clause);

    // The clauses of one rule, from its head atoms and body literals (a choice rule's heads
    // do not exclude each other, so they get no y or T literals).
    std::unordered_set<const Rule*> seen;
    std::vector<const Atom*> heads;
    auto addRule = [&](Rule* r, const std::vector<Literal>& literals, std::size_t bodyFrom, bool isChoice) {
        if (!seen.insert(r).second) return;
        for (const Atom* head : heads) {
            if (!inComponent(head)) continue;
            clause.clear();
            clause.push(~xOf(head->id));
            bool tautology = false;
            for (std::size_t i = bodyFrom; i < literals.size() && !tautology; ++i) {
                const Literal& l = literals[i];
                const Atom* b = l.getAtom();
                if (!l.isPositive()) {
                    clause.push(tOf(b));
                    continue;
                }
                if (b->id == head->id) {
                    tautology = true;
                    break;
                }
                clause.push(fOf(b));
                if (inComponent(b)) clause.push(xOf(b->id));
            }
            if (tautology) continue;
            if (!isChoice)
                for (const Atom* other : heads)
                    if (other != head) clause.push(inComponent(other) ? yOf(other->id) : tOf(other));
            solver.addClause(clause);
        }
    };
    for (unsigned id : cs.atoms) {
        const Atom& a = *atoms[id];
        for (VeskRule* r : a.headRules) {
            heads.clear();
            for (unsigned h = 0; h < r->headSize; ++h) heads.push_back(r->literals[h].getAtom());
            addRule(r, r->literals, r->headSize, false);
        }
        for (ChoiceRule* r : a.headChoiceRules) {
            heads.assign(r->heads.begin(), r->heads.end());
            addRule(r, r->body, 0, true);
        }
    }
    return cs;
}

bool ModelChecker::performComponentCheck(unsigned c) {
    ComponentSolver& cs = componentSolver(c);
    using Minisat::mkLit;
    Minisat::vec<Minisat::Lit>& assumptions = cs.assumptions;
    assumptions.clear();
    assumptions.push(mkLit(cs.selector));
    const std::vector<Atom*>& atoms = program->atoms;
    for (std::size_t i = 0; i < cs.atoms.size(); ++i) {
        const unsigned id = cs.atoms[i];
        const Minisat::Var x = cs.base[i];
        if (!atoms[id]->isTrue()) assumptions.push(~mkLit(x + 1));
        else if (!unfoundedSet.contains(id)) assumptions.push(~mkLit(x));
    }
    // An atom of level 0 keeps its value: its variable is fixed by a unit clause once and
    // leaves the list.
    auto fixed = [&](unsigned id) {
        return levels != nullptr && id < levels->size() && (*levels)[id] == 0;
    };
    auto assume = [&](std::vector<unsigned>& ids, std::vector<Minisat::Var>& vars, bool holdsIfTrue) {
        for (std::size_t k = 0; k < ids.size();) {
            const Atom& a = *atoms[ids[k]];
            const bool holds = holdsIfTrue ? a.isTrue() : a.isFalse();
            if (fixed(a.id)) {
                Minisat::vec<Minisat::Lit> unit;
                unit.push(mkLit(vars[k], !holds));
                cs.solver.addClause(unit);
                ids[k] = ids.back();
                ids.pop_back();
                vars[k] = vars.back();
                vars.pop_back();
                continue;
            }
            if (!holds) assumptions.push(~mkLit(vars[k]));
            ++k;
        }
    };
    assume(cs.trueAtoms, cs.trueVars, true);
    assume(cs.falseAtoms, cs.falseVars, false);
    if (!cs.solver.solve(assumptions)) return false;
    unfoundedSet.clear();
    for (std::size_t i = 0; i < cs.atoms.size(); ++i)
        if (cs.solver.model[cs.base[i]] == l_True) unfoundedSet.insert(cs.atoms[i]);
    return true;
}

bool ModelChecker::operatorR(Interpretation&) {
    bool changed = false;
    const std::vector<Atom*>& atoms = program->atoms;
    for (unsigned p = 0; p < unfoundedSet.size(); ++p) {
        const Atom& a = *atoms[unfoundedSet[p]];
        bool supported = false;
        for (VeskRule* r : a.headRules) {
            if (!r->isRuleActiveForAtom(a.id)) continue;
            if (!positiveBodyMeets(r->literals, r->headSize, unfoundedSet)) {
                supported = true;
                break;
            }
        }
        if (!supported) {
            for (ChoiceRule* cr : a.headChoiceRules) {
                if (cr->falsifyingAtom != 0) continue;
                if (!positiveBodyMeets(cr->body, 0, unfoundedSet)) {
                    supported = true;
                    break;
                }
            }
        }
        if (supported) {
            unfoundedSet.remove(a.id);
            changed = true;
        }
    }
    return changed;
}

bool ModelChecker::isRelevantForTransformation(VeskRule& rule, Interpretation&) {
    if (rule.headSize == 0) return false;
    // A false body satisfies the rule whatever the candidates are (a rule whose two head
    // atoms were true before its body became false still reads status 7).
    if (rule.supportStatus == 3 || bodyIsFalse(rule.literals, rule.headSize)) return false;
    bool trueHead = false;
    for (unsigned h = 0; h < rule.headSize; ++h) {
        const Atom& atom = *rule.literals[h].getAtom();
        if (!atom.isTrue()) continue;
        if (!unfoundedSet.contains(atom.id)) return false;  // satisfied by a head outside
        trueHead = true;
    }
    return trueHead;
}

bool ModelChecker::build_simple_minisat_instance(Minisat::Solver& solver, Interpretation& interpretation) {
    using Minisat::Lit;
    using Minisat::mkLit;
    // Polarity of new variables: default false; --polarity=1 prefers true; --polarity=2 is
    // random (Solver::rnd_pol, set by performSATCheck).
    const Minisat::lbool polarity = solverPolarity == 1 ? l_False : l_Undef;
    auto var = [&](unsigned atomId) {
        while (solver.nVars() <= static_cast<int>(atomId) - 1) solver.newVar(polarity, true);
        return static_cast<Minisat::Var>(atomId - 1);
    };
    const std::vector<Atom*>& atoms = program->atoms;

    clauseRules.clear();
    clauseChoiceRules.clear();
    if (++ruleEpoch == 0) {
        for (Atom* a : atoms) {
            for (VeskRule* r : a->headRules) r->checkerMark = 0;
            for (ChoiceRule* cr : a->headChoiceRules) cr->checkerMark = 0;
        }
        ruleEpoch = 1;
    }
    auto firstSight = [&](Rule* r) {
        if (r->checkerMark == ruleEpoch) return false;
        r->checkerMark = ruleEpoch;
        return true;
    };
    Minisat::vec<Lit> clause;
    for (unsigned p = 0; p < unfoundedSet.size(); ++p) {
        unsigned id = unfoundedSet[p];
        clause.push(mkLit(var(id)));
        const Atom& a = *atoms[id];
        for (VeskRule* r : a.headRules)
            if (firstSight(r) && isRelevantForTransformation(*r, interpretation)) clauseRules.push_back(r);
        for (ChoiceRule* cr : a.headChoiceRules)
            if (firstSight(cr) && !bodyIsFalse(cr->body, 0)) clauseChoiceRules.push_back(cr);
    }
    solver.addClause(clause);

    bool added = false;
    for (VeskRule* r : clauseRules) {
        clause.clear();
        for (unsigned h = 0; h < r->headSize; ++h) {
            const Atom& atom = *r->literals[h].getAtom();
            if (atom.isTrue()) clause.push(~mkLit(var(atom.id)));
        }
        for (std::size_t i = r->headSize; i < r->literals.size(); ++i) {
            const Literal& l = r->literals[i];
            if (l.isPositive() && unfoundedSet.contains(l.getAtomId())) clause.push(mkLit(var(l.getAtomId())));
        }
        solver.addClause(clause);
        added = true;
    }
    // A choice rule is one rule "h :- body." per head atom h.
    for (ChoiceRule* cr : clauseChoiceRules) {
        for (Atom* h : cr->heads) {
            if (!unfoundedSet.contains(h->id)) continue;
            clause.clear();
            clause.push(~mkLit(var(h->id)));
            bool tautology = false;
            for (const Literal& l : cr->body) {
                if (!l.isPositive() || !unfoundedSet.contains(l.getAtomId())) continue;
                if (l.getAtomId() == h->id) {
                    tautology = true;
                    break;
                }
                clause.push(mkLit(var(l.getAtomId())));
            }
            if (tautology) continue;
            solver.addClause(clause);
            added = true;
        }
    }
    return added;
}

bool ModelChecker::performSATCheck(Interpretation& interpretation) {
    Minisat::Solver solver;
    if (solverPolarity == 2) solver.rnd_pol = true;
    if (!build_simple_minisat_instance(solver, interpretation)) {
        // No rule can support any candidate: the first one is unfounded by itself.
        unsigned first = unfoundedSet[0];
        unfoundedSet.clear();
        unfoundedSet.insert(first);
        return true;
    }
    Minisat::vec<Minisat::Lit> assumptions;
    bool result = solver.solve(assumptions) && solver.okay();
    if (result) {
        memberIds.assign(unfoundedSet.begin(), unfoundedSet.end());
        std::sort(memberIds.begin(), memberIds.end());
        for (unsigned id : memberIds)
            if (static_cast<int>(id) - 1 < solver.model.size() && solver.model[id - 1] == l_False)
                unfoundedSet.remove(id);
    }
    return result;
}
