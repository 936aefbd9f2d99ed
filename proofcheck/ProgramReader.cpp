#include "proofcheck/ProgramReader.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "model/StrongComponents.h"

namespace proofcheck {

void Reader::addAtomInTheAggregate(int atomId, int weight, ::Aggregate* aggregate, unsigned int) {
    Aggregate& a = p.aggregates[index(aggregate)];
    // A negative weight stands for the negative literal of the atom.
    std::int64_t w = weight;
    a.literals.push_back(w < 0 ? -atomId : atomId);
    a.weights.push_back(static_cast<std::uint64_t>(w < 0 ? -w : w));
}

::WeakConstraint* Reader::startWeakConstraint(unsigned int, int weight, int level) {
    p.weakConstraints.emplace_back();
    p.weakConstraints.back().weight = weight;
    p.weakConstraints.back().level = level;
    p.levels.push_back(level);
    p.rules.emplace_back();
    weakRules.push_back(p.rules.size() - 1);
    return handle<::WeakConstraint>(p.weakConstraints.size() - 1);
}

void Reader::addAuxAtomInWeakConstraint(::WeakConstraint* constraint, unsigned int atomId) {
    std::size_t i = index(constraint);
    p.weakConstraints[i].aux = static_cast<int>(atomId);
    p.rules[weakRules[i]].head.push_back(static_cast<int>(atomId));
}

void Reader::addLiteralInWeakConstraint(::WeakConstraint* constraint, unsigned int atomId, bool positive) {
    std::size_t i = index(constraint);
    p.weakConstraints[i].body.push_back(literal(atomId, positive));
    p.rules[weakRules[i]].body.push_back(literal(atomId, positive));
}

void Reader::endWeakConstraint(::WeakConstraint*) {}

// An aggregate on a positive loop is founded through a sequential weight counter:
// s(i, k) "the first i elements weigh at least k", s(i, k) :- s(i-1, k) and
// s(i, k) :- L_i, s(i-1, k - w_i) (s(i, k) :- L_i when k <= w_i), with s(n, bound) the
// aggregate atom; weights above the bound count as the bound, and all are divided by their
// greatest common divisor. The counter atoms are numbered in the order the solver numbers
// them, after the atom of the weak-constraint sum when there is one.
void Reader::translateRecursiveAggregates() {
    bool weakSum = false;
    for (const WeakConstraint& w : p.weakConstraints)
        if (w.weight != 0) weakSum = true;
    if (weakSum) p.atomCount++;
    const unsigned n = p.atomCount;
    if (p.aggregates.empty()) return;
    std::vector<std::vector<unsigned>> edges(n);
    for (const Rule& r : p.rules)
        for (int h : r.head)
            for (int l : r.body)
                if (l > 0) edges[h].push_back(static_cast<unsigned>(l));
    for (const Aggregate& a : p.aggregates)
        for (int l : a.literals)
            if (l > 0) edges[a.atom].push_back(static_cast<unsigned>(l));
    // The strongly connected components of the positive dependency graph.
    const std::vector<unsigned> component = strongComponents(n, [&](unsigned v) {
        return std::make_pair(edges[v].data(), edges[v].data() + edges[v].size());
    });
    std::vector<std::size_t> recursive;
    for (std::size_t k = 0; k < p.aggregates.size(); ++k) {
        const Aggregate& a = p.aggregates[k];
        for (int l : a.literals)
            if (l > 0 && component[l] == component[a.atom]) {
                recursive.push_back(k);
                break;
            }
    }
    for (std::size_t k : recursive) {
        const Aggregate a = p.aggregates[k];
        struct Element {
            int literal;
            std::uint64_t weight;
        };
        std::vector<Element> elements;
        for (std::size_t i = 0; i < a.literals.size(); ++i) {
            std::uint64_t w = a.weights[i];
            if (w == 0) continue;
            elements.push_back({a.literals[i], std::min(w, a.bound)});
        }
        std::uint64_t divisor = 0;
        for (const Element& e : elements) divisor = std::gcd(divisor, e.weight);
        if (divisor == 0) continue;
        const std::uint64_t bound = (a.bound + divisor - 1) / divisor;
        for (Element& e : elements) e.weight /= divisor;
        const std::size_t m = elements.size();
        std::vector<std::uint64_t> prefix(m + 1, 0);
        for (std::size_t i = 0; i < m; ++i) prefix[i + 1] = prefix[i] + elements[i].weight;
        if (bound == 0 || prefix[m] < bound) continue;
        // From here the atom is founded by rules, like any other atom.
        p.aggregateAtom[a.atom] = 0;
        std::vector<std::unordered_map<std::uint64_t, unsigned>> nodes(m + 1);
        std::vector<std::vector<std::uint64_t>> pending(m + 1);
        nodes[m].emplace(bound, static_cast<unsigned>(a.atom));
        pending[m].push_back(bound);
        auto node = [&](std::size_t i, std::uint64_t weight) {
            auto it = nodes[i].find(weight);
            if (it != nodes[i].end()) return it->second;
            unsigned id = p.atomCount++;
            nodes[i].emplace(weight, id);
            pending[i].push_back(weight);
            return id;
        };
        auto rule = [&](unsigned head, std::vector<int> body) {
            p.rules.emplace_back();
            p.rules.back().head.push_back(static_cast<int>(head));
            p.rules.back().body = std::move(body);
        };
        for (std::size_t i = m; i >= 1; --i) {
            const Element& e = elements[i - 1];
            for (std::size_t q = 0; q < pending[i].size(); ++q) {
                const std::uint64_t weight = pending[i][q];
                const unsigned head = nodes[i][weight];
                if (weight <= prefix[i - 1]) rule(head, {static_cast<int>(node(i - 1, weight))});
                if (weight <= e.weight) rule(head, {e.literal});
                else if (weight - e.weight <= prefix[i - 1])
                    rule(head, {e.literal, static_cast<int>(node(i - 1, weight - e.weight))});
            }
            std::vector<std::uint64_t>().swap(pending[i]);
            std::unordered_map<std::uint64_t, unsigned>().swap(nodes[i]);
        }
    }
}

void Reader::endProgram() {
    std::sort(p.levels.begin(), p.levels.end());
    p.levels.erase(std::unique(p.levels.begin(), p.levels.end()), p.levels.end());
    p.aggregateAtom.resize(p.atomCount, 0);
    translateRecursiveAggregates();
    p.aggregateAtom.resize(p.atomCount, 0);
}

}  // namespace proofcheck
