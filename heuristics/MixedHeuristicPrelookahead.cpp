#include "heuristics/MixedHeuristicPrelookahead.h"

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "heuristics/Lookahead.h"

int MixedHeuristicPrelookahead::performLookahead(unsigned atomId) {
    Atom& atom = *engine->program.atoms[atomId];
    std::size_t trail = 0;
    if (!lookahead::tryValue(*engine, atom, truth::TRUE_VALUE, trail))
        return lookahead::assertAndPropagate(*engine, &atom, truth::FALSE_VALUE);
    if (!lookahead::tryValue(*engine, atom, truth::FALSE_VALUE, trail))
        return lookahead::assertAndPropagate(*engine, &atom, truth::TRUE_VALUE);
    return lookahead::assertAndPropagate(*engine, nullptr, 0);
}

bool MixedHeuristicPrelookahead::lookaheadInitial() {
    return lookahead::windowPasses(engine->interpretation, static_cast<unsigned>(vesk::settings.lookaheadIterations),
                                   [this](unsigned j) { return performLookahead(j); });
}

bool MixedHeuristicPrelookahead::onInit() {
    if (engine->program.rules.size() > 500000) return true;
    if (!lookahead::atLevelZero(*engine)) return true;
    return lookahead::initPhase(*engine, numberOfAtoms, [this]() { return lookaheadInitial(); });
}
