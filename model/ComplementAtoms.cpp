#include "model/ComplementAtoms.h"

#include <algorithm>
#include <vector>

#include "model/Program.h"

namespace {

// Rule::checkerMark of a rule the pass removes (deleted at its end, before any check sees it;
// every rule of the input still has the mark 0).
constexpr unsigned REMOVED = ~0u;
bool isRemoved(const VeskRule* rule) { return rule->checkerMark == REMOVED; }

// The atom a of the rule "a' :- not a.", or null when the rule is not of that form.
Atom* complementOf(const VeskRule& rule) {
    if (rule.headSize != 1 || rule.literals.size() != 2 || rule.literals[1].isPositive()) return nullptr;
    return rule.literals[1].getAtom();
}

}  // namespace

unsigned mergeComplementAtoms(Program& program) {
    const std::size_t atomCount = program.atoms.size();
    // Atoms that must keep their rules: what the user sees or fixes, and every atom whose
    // occurrences the rules of the pass do not describe (constraints, weak constraints and
    // aggregates do not list their literals in the atom).
    if (atomCount < 3) return 0;
    std::vector<char> kept(atomCount, 0);
    kept[0] = 1;
    for (std::size_t id = 0; id < atomCount; ++id)
        if (!program.names.hidden(static_cast<unsigned>(id)) || program.atoms[id]->kind != AtomKind::Plain ||
            program.atoms[id]->trueSupported)
            kept[id] = 1;
    for (const auto& entry : program.moreNames) kept[entry.first] = 1;
    for (Atom* atom : program.trueSupportedAtoms) kept[atom->id] = 1;
    for (Atom* atom : program.trueUnsupportedAtoms) kept[atom->id] = 1;
    for (Atom* atom : program.falseAtoms) kept[atom->id] = 1;
    for (unsigned id : program.projectionAtoms)
        if (id < atomCount) kept[id] = 1;
    for (const HeuristicStatement& statement : program.heuristicStatements) {
        if (statement.atom < atomCount) kept[statement.atom] = 1;
        for (const auto& literal : statement.condition)
            if (literal.first < atomCount) kept[literal.first] = 1;
    }
    for (const Aggregate* aggregate : program.aggregates) {
        if (aggregate->aggregateAtomId < atomCount) kept[aggregate->aggregateAtomId] = 1;
        for (const Literal& literal : aggregate->literals) kept[literal.getAtomId()] = 1;
    }
    for (const VeskRule* rule : program.rules)
        if (rule->isConstraint())
            for (const Literal& literal : rule->literals) kept[literal.getAtomId()] = 1;
    // Every atom of a weak constraint, its aux atom too: no weak constraint is then a rule of
    // an atom the pass looks at.
    for (const WeakConstraint* constraint : program.weakConstraints)
        for (const Literal& literal : constraint->literals) kept[literal.getAtomId()] = 1;

    std::size_t removedCount = 0;
    std::vector<char> touched(atomCount, 0);
    auto remove = [&](VeskRule* rule) {
        rule->checkerMark = REMOVED;
        ++removedCount;
        for (const Literal& literal : rule->literals) touched[literal.getAtomId()] = 1;
    };
    unsigned merged = 0;
    for (std::size_t id = 1; id < atomCount; ++id) {
        Atom* complement = program.atoms[id];
        if (kept[id] || complement->headRules.size() != 1 || complement->supportCount != 1 ||
            !complement->positiveBodyRules.empty() || complement->negativeBodyRules.empty() ||
            !complement->headChoiceRules.empty() || !complement->positiveBodyChoiceRules.empty() ||
            !complement->negativeBodyChoiceRules.empty())
            continue;
        VeskRule* definition = complement->headRules[0];
        Atom* atom = complementOf(*definition);
        if (atom == nullptr || atom == complement || atom->isAggregate() || isRemoved(definition))
            continue;
        // Every other occurrence: "not a'" in the body of a rule whose only head atom is a.
        bool merge = true;
        for (const VeskRule* rule : complement->negativeBodyRules)
            if (rule->headSize != 1 || rule->getHeadAtom(0) != atom || isRemoved(rule)) {
                merge = false;
                break;
            }
        if (!merge) continue;

        // "not a'" stands for "not not a" there: "a :- B, not not a." is "{a} :- B.".
        for (VeskRule* rule : complement->negativeBodyRules) {
            ChoiceRule* choice = new ChoiceRule(0, 1, rule->getSize() - 1);
            program.addHeadAtom(choice, atom);
            for (unsigned i = rule->headSize; i < rule->literals.size(); ++i) {
                const Literal& literal = rule->literals[i];
                if (literal.getAtom() != complement)
                    program.addBodyLiteral(choice, literal.getAtom(), literal.isPositive());
            }
            program.addChoiceRule(choice);
            --atom->supportCount;
            remove(rule);
        }
        remove(definition);
        complement->supportCount = 0;
        // a is now the atom of choice rules; it must not vanish as someone's complement.
        kept[atom->id] = 1;
        kept[id] = 1;
        ++merged;
    }
    if (merged == 0) return 0;

    for (std::size_t id = 0; id < atomCount; ++id) {
        if (!touched[id]) continue;
        Atom* atom = program.atoms[id];
        atom->headRules.removeIf(isRemoved);
        atom->positiveBodyRules.removeIf(isRemoved);
        atom->negativeBodyRules.removeIf(isRemoved);
    }
    program.watchedRules.erase(std::remove_if(program.watchedRules.begin(), program.watchedRules.end(), isRemoved),
                               program.watchedRules.end());
    std::vector<VeskRule*> rules;
    rules.reserve(program.rules.size() - removedCount);
    for (VeskRule* rule : program.rules) {
        if (isRemoved(rule)) delete rule;
        else rules.push_back(rule);
    }
    program.rules.swap(rules);
    return merged;
}
