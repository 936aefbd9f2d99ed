/*
 * Tests atoms in both polarities at level 0 and turns the propagation sizes into a fixed ranking
 * for decisions without activity. onInit drives performLookahead over the window, which fills
 * lookaheadResults; the first pickLiteralWithNoActivity, or one that finds more records than were
 * indexed, rebuilds the ranks and the heap. From then on onUnroll must put back atoms that become
 * undefined again, since picking drops assigned ones.
 */
#include "heuristics/PrelookaheadHeuristic.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "heuristics/Lookahead.h"

int PrelookaheadHeuristic::performLookahead(unsigned atomId) {
    const unsigned r = polarityByOccurrences(atomId);
    const unsigned s = r == truth::TRUE_VALUE ? truth::FALSE_VALUE : truth::TRUE_VALUE;
    std::size_t trailS = 0, trailR = 0;
    const int tested = lookahead::testAtom(search, atomId, s, trailS, trailR);
    if (tested != lookahead::BOTH_PROPAGATE) return tested;
    const std::size_t sum = trailS + trailR;
    // The value with the longer trail is stored: trailS 3 and trailR 8 give r with score 11, while
    // equal trails give s. The sum is capped because score is only an unsigned.
    lookaheadResults.push_back(
        LookaheadResult{atomId, trailS < trailR ? r : s, sum > UINT_MAX ? UINT_MAX : static_cast<unsigned>(sum)});
    return lookahead::assertAndPropagate(search, 0, 0);
}

bool PrelookaheadHeuristic::lookaheadInitial() {
    return lookahead::windowPasses(search, static_cast<unsigned>(settings.lookaheadIterations),
                                   [this](unsigned j) { return performLookahead(j); });
}

bool PrelookaheadHeuristic::onInit() {
    if (!lookahead::atLevelZero(search)) return true;
    return lookahead::initPhase(search, numberOfAtoms, [this]() { return lookaheadInitial(); });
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
        // Repeated passes can record an atom more than once; in descending score order the first
        // record met is its best, so later ones get no rank.
        if (atom >= numberOfAtoms || recordRankOfAtom[atom] != ~0u) continue;
        recordRankOfAtom[atom] = static_cast<unsigned>(recordAtRank.size());
        recordAtRank.push_back(index);
    }
    const unsigned* values = search.values();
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
    // Before the first indexing there is nothing to maintain: indexRecords queues the undefined
    // atoms itself.
    if (!recordsBuilt || lookaheadUnroll) return;
    search.forEachAtomUndefinedAgain(numberOfAtoms, level, [this](unsigned atom) {
        if (rankQueued[atom] || recordRankOfAtom[atom] == ~0u) return;
        rankQueued[atom] = 1;
        rankHeap.push_back(recordRankOfAtom[atom]);
        std::push_heap(rankHeap.begin(), rankHeap.end(), std::greater<unsigned>());
    });
}

void PrelookaheadHeuristic::pickLiteralWithNoActivity() {
    if (!recordsBuilt || recordsIndexed != lookaheadResults.size()) indexRecords();
    const unsigned* values = search.values();
    while (!rankHeap.empty()) {
        const LookaheadResult& best = lookaheadResults[recordAtRank[rankHeap.front()]];
        if (truth::isUndefined(values[best.atomId])) {
            choiceAtom = best.atomId;
            choiceValue = best.value;
            return;
        }
        // The flag must fall together with the heap entry, or onUnroll would take the atom for
        // queued and never bring it back. A chosen atom stays at the front until a later call
        // finds it assigned.
        rankQueued[best.atomId] = 0;
        std::pop_heap(rankHeap.begin(), rankHeap.end(), std::greater<unsigned>());
        rankHeap.pop_back();
    }
    BerkminHeuristic::pickLiteralWithNoActivity();
}
