// Brave and cautious consequences by iterative strengthening in one search.
//
// The candidate set starts as the shown atoms of the first answer set. Brave: it grows by
// the true atoms of each further answer set, and the search is constrained to answer sets
// with a shown atom outside it. Cautious: it shrinks to the atoms true in each further
// answer set, and the search is constrained to answer sets that miss one of its atoms.
// Each constraint is stronger than the one before, which it replaces. When no answer set
// is left, the candidate set is the consequences.

#include "engine/AnswerSink.h"
#include "engine/ModelGenerator.h"
#include "engine/DecisionHeuristic.h"

void ModelGenerator::foldIntoConsequences() {
    const unsigned n = static_cast<unsigned>(program.atoms.size());
    const unsigned* values = interpretation.values;
    if (!consequencesStarted) {
        consequencesStarted = true;
        consequenceCandidate.assign(n, 0);
        for (unsigned id = 1; id < n; ++id)
            consequenceCandidate[id] = !program.names.hidden(id) && values[id] == truth::TRUE_VALUE;
        return;
    }
    for (unsigned id = 1; id < n; ++id) {
        if (braveConsequences) {
            if (values[id] == truth::TRUE_VALUE && !program.names.hidden(id)) consequenceCandidate[id] = 1;
        } else if (values[id] != truth::TRUE_VALUE) {
            consequenceCandidate[id] = 0;
        }
    }
}

void ModelGenerator::printConsequences(bool withSeparator) {
    const unsigned n = static_cast<unsigned>(program.atoms.size());
    if (consequenceView.size != n) consequenceView.init(n);
    for (unsigned id = 1; id < n; ++id)
        consequenceView.values[id] = consequenceCandidate[id] ? truth::TRUE_VALUE : truth::FALSE_VALUE;
    sink->consequences(consequenceView, program);
    if (withSeparator) sink->onAnswerSetDone();
}

void ModelGenerator::printDeferredConsequences() {
    if (answerSetMode == AnswerSetMode::Consequences && consequencesStarted && sink->defersConsequences())
        printConsequences(true);
}

bool ModelGenerator::onConsequenceModel(unsigned maxModels) {
    ++answerSetCount;
    noteAnswerSet();
    foldIntoConsequences();
    if (!sink->defersConsequences()) printConsequences(true);
    if (answerSetCount >= maxModels) {
        moreAnswerSetsPossible = !choices.empty();
        return false;
    }
    return strengthenConsequences();
}

bool ModelGenerator::strengthenConsequences() {
    unroll(1);
    trimChoices(1);

    // The previous constraint is implied by the new one. It stays only where it is the
    // reason of a level-0 assignment.
    if (consequenceConstraint != nullptr) {
        VeskRule* old = consequenceConstraint->element;
        bool reason = false;
        for (const Literal& l : old->literals) {
            reason = reason || atomReasons[l.getAtomId()] == Reason(old);
        }
        if (!reason) removeLearnedConstraint(consequenceConstraint);
        consequenceConstraint = nullptr;
    }

    // The nogood: every open candidate true (cautious), every open non-candidate false (brave).
    // Atoms fixed at level 0 cannot change the consequences any more.
    modelFoundAtoms.clear();
    const unsigned n = static_cast<unsigned>(program.atoms.size());
    for (unsigned id = 1; id < n; ++id) {
        if (program.names.hidden(id) || !truth::isUndefined(interpretation.values[id])) continue;
        if (braveConsequences != (consequenceCandidate[id] != 0)) modelFoundAtoms.push_back(id);
    }
    const bool recordsTrue = !braveConsequences;
    if (modelFoundAtoms.empty()) return false;
    if (modelFoundAtoms.size() == 1) {
        Atom& atom = *program.atoms[modelFoundAtoms[0]];
        setDecisionReason(atom);
        pushAtomInStack(atom, recordsTrue ? truth::FALSE_VALUE : truth::TRUE_VALUE);
        modelFoundAtoms.clear();
        return true;
    }
    LearnedVeskRuleFromModel* rule = new LearnedVeskRuleFromModel(static_cast<unsigned>(modelFoundAtoms.size()));
    for (unsigned id : modelFoundAtoms) {
        decisionHeuristic->onLearnedVeskRule(id, recordsTrue);
        rule->literals.push_back(Literal(program.atoms[id], recordsTrue));
    }
    modelFoundAtoms.clear();
    ++statistics.modelConstraints;
    fileLearnedConstraint(*rule);
    consequenceConstraint = program.learnedConstraints.last();
    return true;
}
