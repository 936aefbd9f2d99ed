#include "model/RecursiveAggregateTranslation.h"

#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/AggregateAtomGreater.h"
#include "model/Program.h"
#include "model/ProgramError.h"
#include "model/StrongComponents.h"

namespace {

// Counter atoms allowed over all translated aggregates before the run gives up.
constexpr std::size_t MAX_COUNTER_ATOMS = 20000000;

struct Element {
    unsigned atom;
    bool positive;
    std::uint64_t weight;
};

// The rule head :- body..., each body literal an atom id and its sign.
void addRule(Program& program, unsigned head, std::initializer_list<std::pair<unsigned, bool>> body) {
    VeskRule* rule = program.newRule(static_cast<unsigned>(body.size()) + 1, 1);
    program.addHeadAtom(rule, program.atoms[head]);
    for (const auto& literal : body) program.addBodyLiteral(rule, program.atoms[literal.first], literal.second);
    program.addRule(rule);
}

void translate(const Aggregate& aggregate, Program& program, std::size_t& counterAtoms) {
    const std::uint64_t originalBound = aggregate.lowerBound;
    std::vector<Element> elements;
    for (unsigned i = 0; i < aggregate.size(); ++i) {
        std::uint64_t w = aggregate.weights[i];
        if (w == 0) continue;
        if (w > originalBound) w = originalBound;
        elements.push_back(Element{aggregate.literals[i].getAtomId(), aggregate.literals[i].isPositive(), w});
    }
    std::uint64_t divisor = 0;
    for (const Element& e : elements) divisor = std::gcd(divisor, e.weight);
    if (divisor == 0) return;
    std::uint64_t bound = (originalBound + divisor - 1) / divisor;
    for (Element& e : elements) e.weight /= divisor;

    const unsigned m = static_cast<unsigned>(elements.size());
    std::vector<std::uint64_t> prefix(m + 1, 0);
    for (unsigned i = 0; i < m; ++i) prefix[i + 1] = prefix[i] + elements[i].weight;
    if (bound == 0 || prefix[m] < bound) return;  // fixed at level 0 by the sums

    // Node (i, k): the first i elements weigh at least k; (m, bound) is the aggregate atom.
    std::vector<std::unordered_map<std::uint64_t, unsigned>> nodes(m + 1);
    std::vector<std::vector<std::uint64_t>> pending(m + 1);
    nodes[m].emplace(bound, aggregate.aggregateAtomId);
    pending[m].push_back(bound);
    auto node = [&](unsigned i, std::uint64_t k) {
        auto it = nodes[i].find(k);
        if (it != nodes[i].end()) return it->second;
        if (++counterAtoms > MAX_COUNTER_ATOMS)
            throw vesk::ProgramError("Aggregate in a positive loop too large to translate.\n");
        unsigned id = program.appendAtom(new Atom(static_cast<unsigned>(program.atoms.size())));
        nodes[i].emplace(k, id);
        pending[i].push_back(k);
        return id;
    };
    for (unsigned i = m; i >= 1; --i) {
        const Element& e = elements[i - 1];
        // pending[i] may not grow while it is walked: nodes are created one level down.
        for (std::size_t p = 0; p < pending[i].size(); ++p) {
            std::uint64_t k = pending[i][p];
            unsigned head = nodes[i][k];
            if (k <= prefix[i - 1]) {
                unsigned below = node(i - 1, k);
                addRule(program, head, {{below, true}});
            }
            if (k <= e.weight) {
                addRule(program, head, {{e.atom, e.positive}});
            } else if (k - e.weight <= prefix[i - 1]) {
                unsigned below = node(i - 1, k - e.weight);
                addRule(program, head, {{e.atom, e.positive}, {below, true}});
            }
        }
        std::vector<std::uint64_t>().swap(pending[i]);
        std::unordered_map<std::uint64_t, unsigned>().swap(nodes[i]);
    }
}

}  // namespace

unsigned translateRecursiveAggregates(Program& program) {
    const std::vector<Atom*>& atoms = program.atoms;
    const unsigned n = static_cast<unsigned>(atoms.size());
    if (n == 0 || program.aggregates.empty()) return 0;

    // An aggregate is recursive only when its atom is on a cycle, so something must depend
    // on it positively: a rule or choice rule with it in the body, or another aggregate with
    // it in the set. When no aggregate atom has such a dependant, the graph is not needed.
    // Ids are checked against a byte per atom: the set atoms themselves are not read.
    std::vector<char> isAggregateAtom(n, 0);
    for (const Aggregate* aggregate : program.aggregates)
        if (aggregate != program.weakConstraintAggregate && aggregate->aggregateAtomId < n)
            isAggregateAtom[aggregate->aggregateAtomId] = 1;
    bool dependedOn = false;
    for (const Aggregate* aggregate : program.aggregates) {
        if (aggregate == program.weakConstraintAggregate) continue;
        for (unsigned i = 0; i < aggregate->size() && !dependedOn; ++i)
            if (aggregate->literals[i].isPositive() && aggregate->atomIds[i] < n && isAggregateAtom[aggregate->atomIds[i]])
                dependedOn = true;
        if (dependedOn) break;
        if (aggregate->aggregateAtomId >= n) continue;
        const Atom& atom = *atoms[aggregate->aggregateAtomId];
        if (!atom.positiveBodyRules.empty() || !atom.positiveBodyChoiceRules.empty()) {
            dependedOn = true;
            break;
        }
    }
    if (!dependedOn) return 0;

    // Positive dependencies, aggregate atoms included.
    std::vector<unsigned> rowStart(n + 1, 0), targets;
    for (unsigned a = 0; a < n; ++a) {
        rowStart[a] = static_cast<unsigned>(targets.size());
        const Atom& atom = *atoms[a];
        for (VeskRule* r : atom.headRules)
            for (std::size_t i = r->headSize; i < r->literals.size(); ++i)
                if (r->literals[i].isPositive()) targets.push_back(r->literals[i].getAtomId());
        for (ChoiceRule* cr : atom.headChoiceRules)
            for (const Literal& l : cr->body)
                if (l.isPositive()) targets.push_back(l.getAtomId());
        if (atom.isAggregate()) {
            const Aggregate* aggregate = static_cast<const AggregateAtomGreater&>(atom).getAggregate();
            if (aggregate != nullptr && aggregate != program.weakConstraintAggregate)
                for (const Literal& l : aggregate->literals)
                    if (l.isPositive()) targets.push_back(l.getAtomId());
        }
    }
    rowStart[n] = static_cast<unsigned>(targets.size());
    std::vector<unsigned> component = strongComponents(n, [&](unsigned v) {
        return std::make_pair(targets.data() + rowStart[v], targets.data() + rowStart[v + 1]);
    });

    std::vector<const Aggregate*> recursive;
    for (const Aggregate* aggregate : program.aggregates) {
        if (aggregate == program.weakConstraintAggregate || aggregate->aggregateAtomId >= n) continue;
        unsigned c = component[aggregate->aggregateAtomId];
        for (const Literal& l : aggregate->literals)
            if (l.isPositive() && component[l.getAtomId()] == c) {
                recursive.push_back(aggregate);
                break;
            }
    }
    std::size_t counterAtoms = 0;
    for (const Aggregate* aggregate : recursive) translate(*aggregate, program, counterAtoms);
    return static_cast<unsigned>(recursive.size());
}
