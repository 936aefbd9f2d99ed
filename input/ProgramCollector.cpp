/*
 * Buffers a ground program in flat vectors while a reader feeds it, then replays it to the builder
 * in one pass. Per-atom stamp arrays find repeated and contradictory atoms within a rule, and
 * endRule turns one-literal rules into fixed atoms or appends the rule to a shared pool. Weight
 * bodies are filed before the rule that refers to them by index. Once the input is read, externals
 * are resolved, ids may be renumbered, and build comes last because it frees the rules and the
 * pool as it goes.
 */
#include "input/ProgramCollector.h"

#include <algorithm>
#include <cstdio>

#include "input/ParseError.h"

ProgramCollector::ProgramCollector(ProgramBuilder* builder) : builder(builder) {}

void ProgramCollector::incoherent() { throw vesk::IncoherentInput(); }

// Grows the three stamp arrays together, which is why the add methods can index them without a
// bounds check: an id that skipped this call could read past the end. Growth at least doubles, so
// with 4 entries id 5 gives max(6, 8) = 8.
void ProgramCollector::noteAtom(unsigned int id) {
    if (id > maxAtomId) maxAtomId = id;
    if (id >= headSeen.size()) {
        std::size_t size = std::max<std::size_t>(static_cast<std::size_t>(id) + 1, headSeen.size() * 2);
        headSeen.resize(size, 0);
        positiveSeen.resize(size, 0);
        negativeSeen.resize(size, 0);
    }
}

// A new stamp for the rule's scratch (cleared when the counter wraps) and an empty rule.
void ProgramCollector::startRule() {
    // Raising the stamp makes the marks of earlier rules stale without touching the arrays. 0 is
    // what resize writes for an atom not seen yet, so it must not serve as a stamp; after the wrap
    // the arrays are wiped and counting restarts at 1.
    if (++stamp == 0) {
        std::fill(headSeen.begin(), headSeen.end(), 0);
        std::fill(positiveSeen.begin(), positiveSeen.end(), 0);
        std::fill(negativeSeen.begin(), negativeSeen.end(), 0);
        stamp = 1;
    }
    head.clear();
    positiveBody.clear();
    negativeBody.clear();
    dropped = false;
}

void ProgramCollector::addHeadAtom(unsigned int a) {
    // A false atom adds nothing to a disjunctive head, so it is left out rather than stored.
    if (a == 0 || headSeen[a] == stamp) return;
    headSeen[a] = stamp;
    head.push_back(a);
}

// The false atom drops itself from a negative body.
void ProgramCollector::addNegativeBodyAtom(unsigned int d) {
    if (d == 0 || negativeSeen[d] == stamp) return;
    negativeSeen[d] = stamp;
    // a and not a: the body never holds
    if (positiveSeen[d] == stamp) dropped = true;
    negativeBody.push_back(d);
}

// The false atom in a positive body drops the rule.
void ProgramCollector::addPositiveBodyAtom(unsigned int d) {
    if (d == 0) {
        dropped = true;
        return;
    }
    if (positiveSeen[d] == stamp) return;
    positiveSeen[d] = stamp;
    // The same test as in addNegativeBodyAtom, seen from the other side: whichever of the two
    // literals arrives second finds the clash, so the order of the body does not matter.
    if (negativeSeen[d] == stamp) dropped = true;
    positiveBody.push_back(d);
}

void ProgramCollector::endRule(bool choice, int aggregate) {
    if (dropped) {
        // lastHead() reads this vector, so it has to be empty for a rule that is not kept.
        head.clear();
        return;
    }

    // A head atom whose negation is in the body cannot be supported by this
    // rule. A head atom in the positive body makes a rule always satisfied; in
    // a choice rule it only takes that atom out of the choice.
    std::size_t kept = 0;
    // Compacts the head in place; kept cannot overtake the read position. For "a | b :- not a, c"
    // the atom a goes and "b :- not a, c" remains, while "a | b :- a" is discarded whole unless it
    // is a choice.
    for (unsigned int a : head) {
        if (negativeSeen[a] == stamp) continue;
        if (positiveSeen[a] == stamp) {
            if (!choice) {
                head.clear();
                return;
            }
            continue;
        }
        head[kept++] = a;
    }
    head.resize(kept);

    // Every negative code counts as "no aggregate", ALWAYS and NEVER included, so the caller must
    // act on NEVER and TOO_HEAVY itself before ending the rule.
    bool withAggregate = aggregate >= 0;
    if (!choice) {
        // Counts head and body together, since a rule with one literal in all just fixes an atom:
        // "a." is a fact, ":- a." makes a false, ":- not a." makes a true without support. "a :-
        // not a." also ends up as the last, because the loop above empties its head. Choice rules
        // are exempt, as a choice without a body forces nothing.
        std::size_t k = head.size() + positiveBody.size() + negativeBody.size() + (withAggregate ? 1 : 0);
        if (k == 1) {
            if (withAggregate) {
                // the constraint ":- aggregate.": filed with the rules, as the
                // aggregate's atom exists only then
            } else {
                if (!head.empty())
                    addFact(head[0]);
                else if (!positiveBody.empty())
                    falseAtoms.push_back(positiveBody[0]);
                else
                    trueUnsupportedAtoms.push_back(negativeBody[0]);
                return;
            }
        }
        if (k == 0) {
            // Only flagged here, so that reading can go on; build raises it.
            inconsistent = true;
            head.clear();
            return;
        }
    }

    // Marks the surviving head atoms as defined, which keeps applyExternals from overriding their
    // rules.
    for (unsigned int a : head) define(a);
    GringoRule rule;
    // The three groups are appended in the order head, positive, negative; build and renumber find
    // them again from this start and the counts alone.
    rule.start = static_cast<std::uint32_t>(pool.size());
    rule.headCount = static_cast<std::uint32_t>(head.size());
    rule.positiveCount = static_cast<std::uint32_t>(positiveBody.size());
    rule.negativeCount = static_cast<std::uint32_t>(negativeBody.size());
    rule.aggregate = withAggregate ? aggregate : NO_AGGREGATE;
    rule.kind = choice ? CHOICE : NORMAL;
    pool.insert(pool.end(), head.begin(), head.end());
    pool.insert(pool.end(), positiveBody.begin(), positiveBody.end());
    pool.insert(pool.end(), negativeBody.begin(), negativeBody.end());
    rules.push_back(rule);
}

// The false atom never counts; its negation always does.
int ProgramCollector::addWeightBody(std::int64_t bound, const std::vector<WeightedLiteral>& literals, bool weighted) {
    GringoAggregate aggregate;
    aggregate.bound = 0;
    aggregate.sum = weighted;
    aggregate.auxAtom = 0;
    std::int64_t total = 0;
    for (const WeightedLiteral& l : literals) {
        if (l.weight == 0) continue;
        if (l.atom == 0) {
            if (!l.positive) bound -= l.weight;
            continue;
        }
        total += l.weight;
        // Tested before the bound, so TOO_HEAVY wins even where the bound would decide the body.
        // It also keeps the narrowing to int and the negation below in range.
        if (total > INT32_MAX) return TOO_HEAVY;
        if (!l.positive) aggregate.sum = true;
        int w = static_cast<int>(l.weight);
        aggregate.elements.emplace_back(l.atom, l.positive ? w : -w);
    }
    if (bound <= 0) return ALWAYS;
    if (bound > total) return NEVER;
    aggregate.bound = static_cast<unsigned int>(bound);
    // Ascending by absolute weight, as the sign only encodes the literal: 3, -1, 2 becomes -1, 2,
    // 3. Equal weights keep their input order.
    std::stable_sort(aggregate.elements.begin(), aggregate.elements.end(),
                     [](const std::pair<unsigned int, int>& x, const std::pair<unsigned int, int>& y) {
                         return (x.second < 0 ? -x.second : x.second) < (y.second < 0 ? -y.second : y.second);
                     });
    // Remembers which atoms the final atom pass must announce through addAtomInAnAggregateSet.
    for (const auto& e : aggregate.elements) {
        if (e.first >= aggregateTypes.size())
            aggregateTypes.resize(std::max<std::size_t>(e.first + 1, aggregateTypes.size() * 2), 0);
        aggregateTypes[e.first] = 1;
    }
    aggregates.push_back(std::move(aggregate));
    return static_cast<int>(aggregates.size() - 1);
}

// The negation of the false atom is always violated; the false atom never is.
void ProgramCollector::addWeakLiteral(unsigned int atom, bool positive, int weight, int level) {
    if (atom == 0 && positive) return;
    weakLiterals.push_back(GringoWeakLiteral{atom, positive, atom == 0, weight, level});
}

void ProgramCollector::addExternal(unsigned int atom, ExternalValue value) {
    if (atom >= externalValues.size())
        externalValues.resize(std::max<std::size_t>(atom + 1, externalValues.size() * 2), NOT_EXTERNAL);
    if (externalValues[atom] != RELEASED) externalValues[atom] = value;
}

// Must run before renumber, which maps neither externalValues nor defined.
void ProgramCollector::applyExternals() {
    for (unsigned int a = 0; a < externalValues.size(); ++a) {
        if (a < defined.size() && defined[a]) continue;
        if (externalValues[a] == EXTERNAL_TRUE) {
            if (a == 0) incoherent();  // the false atom cannot be true
            addFact(a);
        } else if (externalValues[a] == EXTERNAL_FREE && a != 0) {
            // The start is taken before the atom is pushed, so the rule covers exactly that one
            // pool entry: a choice with one head atom and no body.
            rules.push_back(GringoRule{static_cast<std::uint32_t>(pool.size()), 1, 0, 0, NO_AGGREGATE, CHOICE});
            pool.push_back(a);
        }
    }
    externalValues.clear();
}

// `id` must cover every id stored here, as lookups are unchecked. With {0, 2, 1}, atoms 1 and 2
// trade places. The `projected` marks are not mapped, so projection atoms have to be added before
// this.
void ProgramCollector::renumber(const std::vector<std::uint32_t>& id) {
    for (const GringoRule& rule : rules) {
        std::uint32_t* p = pool.data() + rule.start;
        for (std::uint32_t i = 0, k = rule.headCount + rule.positiveCount + rule.negativeCount; i < k; ++i) p[i] = id[p[i]];
    }
    for (GringoAggregate& aggregate : aggregates)
        for (auto& e : aggregate.elements) e.first = id[e.first];
    for (GringoWeakLiteral& w : weakLiterals) w.atom = id[w.atom];
    for (unsigned int& a : trueAtoms) a = id[a];
    for (unsigned int& a : trueUnsupportedAtoms) a = id[a];
    for (unsigned int& a : falseAtoms) a = id[a];
    for (unsigned int& a : projectionAtoms) a = id[a];
    for (HeuristicStatement& h : heuristics) {
        h.atom = id[h.atom];
        for (auto& l : h.condition) l.first = id[l.first];
    }
    std::vector<std::uint8_t> types(id.size(), 0);
    // Here the position moves and not the value: the flag of old atom i lands at id[i].
    for (std::size_t i = 0; i < aggregateTypes.size() && i < id.size(); ++i) types[id[i]] = aggregateTypes[i];
    aggregateTypes.swap(types);
    maxAtomId = id.empty() ? 0 : static_cast<unsigned int>(id.size() - 1);
}

void ProgramCollector::addProjectionAtom(unsigned int atom) {
    if (atom >= projected.size()) projected.resize(std::max<std::size_t>(atom + 1, projected.size() * 2), false);
    if (projected[atom]) return;
    projected[atom] = true;
    projectionAtoms.push_back(atom);
}

void ProgramCollector::addAtom(unsigned int id, const std::string& name) {
    if (id < aggregateTypes.size() && aggregateTypes[id] == 1)
        builder->addAtomInAnAggregateSet(id, name);
    else
        builder->addAtom(id, name);
}

void ProgramCollector::build(const std::vector<GringoAtom>& names) {
    // Thrown before startProgram, so the builder receives no call at all.
    if (inconsistent) incoherent();
    builder->startProgram();

    std::size_t named = 0;
    // Walks ids and sorted names side by side. Names (1, "a"), (1, "b"), (3, "c") with largest id
    // 3 give 0 and 2 an empty name, and 1 the name "a" with "b" as a further one. An entry out of
    // order would hold up all names after it.
    for (unsigned int id = 0; id <= maxAtomId; ++id) {
        if (named < names.size() && names[named].id == id) {
            addAtom(id, names[named].name);
            for (++named; named < names.size() && names[named].id == id; ++named)
                builder->addAtomName(id, names[named].name);
        } else {
            addAtom(id, std::string());
        }
    }

    // The rules below refer to these atoms, so they are created first, although the aggregates
    // themselves are passed on only after the rules.
    for (GringoAggregate& aggregate : aggregates) aggregate.auxAtom = builder->addAuxAggregateAtomGreater();

    for (const GringoRule& rule : rules) {
        const std::uint32_t* headAtoms = pool.data() + rule.start;
        const std::uint32_t* positive = headAtoms + rule.headCount;
        const std::uint32_t* negative = positive + rule.positiveCount;
        bool withAggregate = rule.aggregate >= 0;
        unsigned int aux = withAggregate ? aggregates[static_cast<std::size_t>(rule.aggregate)].auxAtom : 0;
        std::uint32_t bodySize = rule.positiveCount + rule.negativeCount + (withAggregate ? 1 : 0);
        if (rule.kind == CHOICE) {
            ChoiceRule* choice = builder->startChoiceRule(bodySize, rule.headCount);
            for (std::uint32_t i = 0; i < rule.headCount; ++i) builder->addHeadAtomInChoiceRule(choice, headAtoms[i]);
            for (std::uint32_t i = 0; i < rule.positiveCount; ++i) builder->addBodyLiteralInChoiceRule(choice, positive[i], true);
            if (withAggregate) builder->addBodyLiteralInChoiceRule(choice, aux, true);
            for (std::uint32_t i = 0; i < rule.negativeCount; ++i) builder->addBodyLiteralInChoiceRule(choice, negative[i], false);
            builder->endChoiceRule(choice);
            continue;
        }
        std::uint32_t h = rule.headCount;
        // This adds to falseAtoms, so that list may be handed over only after this loop.
        if (h == 0 && bodySize == 1 && withAggregate) {
            // head false: the aggregate must not hold
            falseAtoms.push_back(aux);
            continue;
        }
        VeskRule* r = builder->startVeskRule(h + bodySize, h);
        for (std::uint32_t i = 0; i < h; ++i) builder->addHeadAtom(r, headAtoms[i]);
        if (h > 0) {
            for (std::uint32_t i = 0; i < rule.positiveCount; ++i) builder->addBodyLiteral(r, positive[i], true);
            if (withAggregate) builder->addBodyLiteral(r, aux, true);
            for (std::uint32_t i = 0; i < rule.negativeCount; ++i) builder->addBodyLiteral(r, negative[i], false);
        } else {
            for (std::uint32_t i = 0; i < rule.positiveCount; ++i) builder->addBodyLiteralInConstraint(r, positive[i], true);
            if (withAggregate) builder->addBodyLiteralInConstraint(r, aux, true);
            for (std::uint32_t i = 0; i < rule.negativeCount; ++i) builder->addBodyLiteralInConstraint(r, negative[i], false);
        }
        builder->endVeskRule(r);
    }
    // Freed, not cleared: the builder's aggregates and the engine reuse the blocks.
    std::vector<GringoRule>().swap(rules);
    std::vector<std::uint32_t>().swap(pool);

    for (const GringoAggregate& aggregate : aggregates) {
        unsigned int n = static_cast<unsigned int>(aggregate.elements.size());
        // Only the lower bound matters: the upper guard is the largest unsigned value, beyond any
        // total addWeightBody accepts.
        Aggregate* a = aggregate.sum ? builder->startAggregateSum(aggregate.auxAtom, aggregate.bound, 4294967295u, n)
                                     : builder->startAggregateCount(aggregate.auxAtom, aggregate.bound, 4294967295u, n);
        for (unsigned int i = 0; i < n; ++i)
            builder->addAtomInTheAggregate(static_cast<int>(aggregate.elements[i].first), aggregate.elements[i].second, a, i);
        if (aggregate.sum)
            builder->endAggregateSum(a);
        else
            builder->endAggregateCount(a);
    }

    for (int level : levels) builder->addWeakConstraintLevel(level);
    // Each literal becomes its own weak constraint with a fresh auxiliary atom; one that is
    // violated in any case holds just that atom, hence size 1 instead of 2.
    for (const GringoWeakLiteral& w : weakLiterals) {
        unsigned int aux = builder->addAuxAtomForWeakConstraint();
        WeakConstraint* c = builder->startWeakConstraint(w.alwaysViolated ? 1 : 2, w.weight, w.level);
        builder->addAuxAtomInWeakConstraint(c, aux);
        if (!w.alwaysViolated) builder->addLiteralInWeakConstraint(c, w.atom, w.positive);
        builder->endWeakConstraint(c);
    }

    for (unsigned int id : trueAtoms) builder->addTrueSupportedAtom(id);
    for (unsigned int id : trueUnsupportedAtoms) builder->addTrueUnsupportedAtom(id);
    for (unsigned int id : falseAtoms) builder->addFalseAtom(id);
    // Depends on addProjectionStatement alone; adding projection atoms does not set the flag.
    if (projection) builder->addProjectionStatement();
    for (unsigned int id : projectionAtoms) builder->addProjectionAtom(id);
    for (const HeuristicStatement& h : heuristics) builder->addHeuristicStatement(h);
    builder->endProgram();
}
