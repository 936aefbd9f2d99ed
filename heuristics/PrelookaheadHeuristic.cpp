#include "heuristics/PrelookaheadHeuristic.h"

#include <climits>

#include "driver/options.h"
#include "engine/ModelGenerator.h"
#include "heuristics/Lookahead.h"

int PrelookaheadHeuristic::performLookahead(unsigned atomId, Program& program,
                                            std::vector<std::pair<unsigned, unsigned>>&, Stack<unsigned int>&) {
    Atom& atom = *program.atoms[atomId];
    const unsigned r = polarityByOccurrences(atomId);
    const unsigned s = r == truth::TRUE_VALUE ? truth::FALSE_VALUE : truth::TRUE_VALUE;
    std::size_t trailS = 0, trailR = 0;
    if (!lookahead::tryValue(*engine, atom, s, trailS)) return lookahead::assertAndPropagate(*engine, &atom, r);
    if (!lookahead::tryValue(*engine, atom, r, trailR)) return lookahead::assertAndPropagate(*engine, &atom, s);
    const std::size_t sum = trailS + trailR;
    lookaheadResults.push_back(
        LookaheadResult{atomId, trailS < trailR ? r : s, sum > UINT_MAX ? UINT_MAX : static_cast<unsigned>(sum)});
    return lookahead::assertAndPropagate(*engine, nullptr, 0);
}

bool PrelookaheadHeuristic::lookaheadInitial() {
    Program& program = engine->program;
    return lookahead::windowPasses(engine->interpretation, static_cast<unsigned>(vesk::options.lookaheadIterations),
                                   [&](unsigned j) {
                                       return performLookahead(j, program, engine->propagationStack,
                                                               engine->backtrackingStack);
                                   });
}

bool PrelookaheadHeuristic::onInit() {
    if (!lookahead::atLevelZero(*engine)) return true;
    return lookahead::initPhase(*engine, numberOfAtoms, [this]() { return lookaheadInitial(); });
}

void PrelookaheadHeuristic::pickLiteralWithNoActivity() {
    const unsigned* values = engine->interpretation.values;
    const LookaheadResult* best = nullptr;
    for (const LookaheadResult& record : lookaheadResults)
        if (truth::isUndefined(values[record.atomId]) && (best == nullptr || record.score > best->score))
            best = &record;
    if (best != nullptr) {
        choiceAtom = best->atomId;
        choiceValue = best->value;
        return;
    }
    BerkminHeuristic::pickLiteralWithNoActivity();
}
