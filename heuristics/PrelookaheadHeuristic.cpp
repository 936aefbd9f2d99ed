#include "heuristics/PrelookaheadHeuristic.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "heuristics/Lookahead.h"
#include "heuristics/UnrollScan.h"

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
    return lookahead::windowPasses(engine->interpretation, static_cast<unsigned>(vesk::settings.lookaheadIterations),
                                   [&](unsigned j) {
                                       return performLookahead(j, program, engine->propagationStack,
                                                               engine->backtrackingStack);
                                   });
}

bool PrelookaheadHeuristic::onInit() {
    if (!lookahead::atLevelZero(*engine)) return true;
    return lookahead::initPhase(*engine, numberOfAtoms, [this]() { return lookaheadInitial(); });
}

void PrelookaheadHeuristic::indexRecords() {
    const std::size_t n = lookaheadResults.size();
    std::vector<unsigned> byScore(n);
    for (std::size_t i = 0; i < n; ++i) byScore[i] = static_cast<unsigned>(i);
    std::stable_sort(byScore.begin(), byScore.end(), [this](unsigned a, unsigned b) {
        return lookaheadResults[a].score > lookaheadResults[b].score;
    });
    recordRankOfAtom.assign(numberOfAtoms, ~0u);
    recordAtRank.clear();
    for (unsigned index : byScore) {
        const unsigned atom = lookaheadResults[index].atomId;
        if (atom >= numberOfAtoms || recordRankOfAtom[atom] != ~0u) continue;
        recordRankOfAtom[atom] = static_cast<unsigned>(recordAtRank.size());
        recordAtRank.push_back(index);
    }
    const unsigned* values = engine->interpretation.values;
    rankQueued.assign(numberOfAtoms, 0);
    rankHeap.clear();
    for (unsigned rank = 0; rank < recordAtRank.size(); ++rank) {
        const unsigned atom = lookaheadResults[recordAtRank[rank]].atomId;
        if (truth::isUndefined(values[atom])) {
            rankHeap.push_back(rank);  // ascending: already a min-heap
            rankQueued[atom] = 1;
        }
    }
    recordsIndexed = n;
    recordsBuilt = true;
}

void PrelookaheadHeuristic::onUnroll(unsigned level) {
    BerkminHeuristic::onUnroll(level);
    if (!recordsBuilt || lookaheadUnroll) return;
    heuristics::forEachAtomUndefinedAgain(engine->backtrackingStack, engine->interpretation, numberOfAtoms, level,
                                          [this](unsigned atom) {
                                              if (rankQueued[atom] || recordRankOfAtom[atom] == ~0u) return;
                                              rankQueued[atom] = 1;
                                              rankHeap.push_back(recordRankOfAtom[atom]);
                                              std::push_heap(rankHeap.begin(), rankHeap.end(),
                                                             std::greater<unsigned>());
                                          });
}

void PrelookaheadHeuristic::pickLiteralWithNoActivity() {
    if (!recordsBuilt || recordsIndexed != lookaheadResults.size()) indexRecords();
    const unsigned* values = engine->interpretation.values;
    while (!rankHeap.empty()) {
        const LookaheadResult& best = lookaheadResults[recordAtRank[rankHeap.front()]];
        if (truth::isUndefined(values[best.atomId])) {
            choiceAtom = best.atomId;
            choiceValue = best.value;
            return;
        }
        rankQueued[best.atomId] = 0;
        std::pop_heap(rankHeap.begin(), rankHeap.end(), std::greater<unsigned>());
        rankHeap.pop_back();
    }
    BerkminHeuristic::pickLiteralWithNoActivity();
}
