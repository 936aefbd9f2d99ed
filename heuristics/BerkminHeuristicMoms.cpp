#include "heuristics/BerkminHeuristicMoms.h"

#include <cstdlib>
#include <iostream>

#include "driver/ExitCodes.h"
#include "engine/ModelGenerator.h"

BerkminHeuristicMoms::BerkminHeuristicMoms(ModelGenerator* engine, unsigned numberOfAtoms)
    : BerkminHeuristic(engine, numberOfAtoms), momsChoices(0) {
    best.reserve(numberOfAtoms);
}

bool BerkminHeuristicMoms::onRestart(unsigned) {
    momsChoices = 0;
    return true;
}

void BerkminHeuristicMoms::makeAChoice() {
    if (pickLiteralFromLearnedConstraints()) return;
    if (pickLiteralWithActivity()) return;
    doMostOccurrences();
}

unsigned BerkminHeuristicMoms::higherGlobalCounterRandom() {
    const Interpretation& interpretation = engine->interpretation;
    const unsigned* values = interpretation.values;
    unsigned last = interpretation.lastUndefined;
    if (last >= numberOfAtoms) last = numberOfAtoms - 1;
    unsigned maximum = 0;
    best.clear();
    unsigned i = interpretation.firstUndefined;
    if (i == 0) i = 1;
    for (; i <= last; ++i) {
        if (!truth::isUndefined(values[i])) continue;
        const unsigned score = activity(i);
        if (score > maximum) {
            maximum = score;
            best.clear();
            best.push_back(i);
        } else if (score == maximum) {
            best.push_back(i);
        }
    }
    if (best.empty()) {
        choiceAtom = 0;
        return 1;
    }
    if (maximum > 0) {
        choiceAtom = best[static_cast<unsigned>(rand()) % best.size()];
        if (best.size() >= 2) {
            choiceValue = truth::FALSE_VALUE;
            return 0;
        }
        if (momsChoices <= 5) return 2;
        choiceValue = truth::FALSE_VALUE;
        return 0;
    }
    // No activity yet: most occurrences, else the first undefined atom.
    unsigned chosen = best[0];
    unsigned most = 0;
    for (unsigned id : best) {
        const unsigned count = occurrences(id);
        if (count > most) {
            most = count;
            chosen = id;
        }
    }
    choiceAtom = chosen;
    return 1;
}

bool BerkminHeuristicMoms::pickLiteralWithActivity() {
    switch (higherGlobalCounterRandom()) {
        case 0:
            return true;
        case 1:
            return false;
        case 2:
            // The single atom of highest activity gets its polarity from the MOMS estimates.
            choosePolarity(*engine->program.atoms[choiceAtom]);
            return true;
        default:
            std::cout.flush();
            std::cerr << "Error while picking a literal." << std::endl;
            std::exit(vesk::EXIT_FATAL);
    }
}

bool BerkminHeuristicMoms::tieBreak(std::vector<unsigned>& candidates) {
    unsigned bestScore = 0;
    unsigned winner = 0;
    unsigned winnerValue = truth::FALSE_VALUE;
    for (unsigned c : candidates) {
        Atom* atom = engine->program.atoms[c];
        const unsigned b = estimateShortVeskRulesPropagation(Literal::negative(atom));
        const unsigned t = estimateShortVeskRulesPropagation(Literal::positive(atom));
        const unsigned score = b + t + 1024u * b * t;
        if (score > bestScore) {
            bestScore = score;
            winner = c;
            winnerValue = b < t ? truth::TRUE_VALUE : truth::FALSE_VALUE;
        }
    }
    if (winner == 0) return false;
    choiceAtom = winner;
    choiceValue = winnerValue;
    return true;
}

void BerkminHeuristicMoms::choosePolarity(Atom& atom) {
    const unsigned b = estimateShortVeskRulesPropagation(Literal::negative(&atom));
    const unsigned t = estimateShortVeskRulesPropagation(Literal::positive(&atom));
    choiceValue = b < t ? truth::TRUE_VALUE : truth::FALSE_VALUE;
    ++momsChoices;
}
