/*
 * Replays a solver's proof line by line against a ground program and confirms the claim on its
 * last line. The constructor turns the program into clauses and weighted sums over signed literal
 * codes, then propagates them to a fixpoint; the resulting trail is the top level that later steps
 * extend. Clause steps are tested by assuming their negation, propagating and undoing, while
 * answer sets are evaluated on the program itself without using the propagation state. Each
 * accepted cost lowers the bound of the cost sum, so a top-level conflict afterwards means that no
 * cheaper answer set remains. Once conflictAtTop is set it stays set, and clauses are no longer
 * stored.
 */
#include "proofcheck/ProofChecker.h"

#include <algorithm>
#include <cstdlib>

#include <minisat/core/Solver.h>

namespace proofcheck {

namespace {

// The numbers of a step up to its terminating 0; false on anything else.
bool readList(const char*& p, const char* end, std::vector<long long>& out) {
    // On success p is left just behind the 0, so a caller can read a second list from there or
    // compare p with end to refuse trailing text.
    out.clear();
    for (;;) {
        while (p < end && *p == ' ') ++p;
        // Reaching the end here means that the terminating 0 is missing.
        if (p >= end) return false;
        const char* start = p;
        if (*p == '-') ++p;
        if (p >= end || *p < '0' || *p > '9') return false;
        long long v = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            v = v * 10 + (*p - '0');
            // The test after each digit keeps v far from overflowing a long long, however many
            // digits follow. Whether the number is an atom of the program is decided later, by the
            // literals lambda in check.
            if (v > 4000000000LL) return false;
            ++p;
        }
        // A number ends at a space or at the end of the line, so "3x" is refused instead of being
        // read as 3.
        if (p < end && *p != ' ') return false;
        if (*start == '-') v = -v;
        if (v == 0) return true;
        out.push_back(v);
    }
}

// The levels are stored ascending and printed from the highest down: levels {1, 3} with costs {5,
// 2} give "2@3 5@1".
std::string describe(const std::vector<int>& levels, const std::vector<long long>& costs) {
    std::string text;
    for (std::size_t i = levels.size(); i > 0; --i) {
        if (!text.empty()) text += ' ';
        text += std::to_string(costs[i - 1]) + "@" + std::to_string(levels[i - 1]);
    }
    return text;
}

}  // namespace

// The order matters: the per-variable tables are sized before the first clause, because addClause
// reads values and may propagate at once. Rules become clauses, then each atom gets a clause
// demanding a support, then the sums are added. Sums come last and so miss the assignments made
// before them, which is why they are checked once at the end.
ProofChecker::ProofChecker(const GroundProgram& p) : program(p) {
    const unsigned n = p.atomCount;
    if (p.neverSatisfied) conflictAtTop = true;
    values.assign(n, 0);
    watches.assign(2 * n, {});
    occurrences.assign(n, {});
    headRules.assign(n, {});
    alwaysSupported.assign(n, 0);
    // By atom: the literals of which at least one must hold for the atom to be true.
    std::vector<std::vector<unsigned>> supports(n);

    for (int a : p.facts) {
        addProgramClause({code(a)});
        // A fact needs no further support, and checkUnfounded refuses to see it in an unfounded
        // set.
        alwaysSupported[a] = 1;
    }
    for (int a : p.falseAtoms) addProgramClause({code(-a)});
    // Unlike a fact, such an atom is not marked as always supported: it is forced true here and
    // must still find a support among the rules.
    for (int a : p.trueAtoms) addProgramClause({code(a)});

    // s <=> conjunction: a new variable, or none (0) for the empty conjunction.
    auto conjunction = [&](const std::vector<int>& literals) -> unsigned {
        // Atom ids start at 1, so 0 is free to mean "holds unconditionally".
        if (literals.empty()) return 0;
        unsigned s = newVariable();
        // For literals x and y the clauses are {-s, x}, {-s, y} and {s, -x, -y}. The first two
        // make s imply the conjunction, and the long one makes the conjunction imply s.
        std::vector<unsigned> all{2 * s};
        for (int l : literals) {
            addProgramClause({2 * s + 1, code(l)});
            all.push_back(code(l) ^ 1u);
        }
        addProgramClause(all);
        return s;
    };
    for (std::size_t r = 0; r < p.rules.size(); ++r) {
        const Rule& rule = p.rules[r];
        // checkUnfounded later walks these rules to look for a support from outside the set.
        for (int h : rule.head) headRules[h].push_back(r);
        // A choice rule never forces its head, so it adds no clause of its own. Its body is just a
        // possible support, shared by the head atoms; with an empty body they are supported
        // unconditionally.
        if (rule.choice) {
            unsigned s = conjunction(rule.body);
            for (int h : rule.head) {
                if (s == 0) alwaysSupported[h] = 1;
                else supports[h].push_back(2 * s);
            }
            continue;
        }
        // The rule as an implication: a | b :- c, not d becomes {a, b, -c, d}. A constraint has no
        // head literals, so its clause says that some body literal is false.
        std::vector<unsigned> clause;
        for (int h : rule.head) clause.push_back(code(h));
        for (int l : rule.body) clause.push_back(code(l) ^ 1u);
        addProgramClause(clause);
        for (int h : rule.head) {
            // In a disjunction an atom is supported only when the body holds and the other head
            // atoms are false: for a | b :- c the support of a is the conjunction of c and -b.
            std::vector<int> condition(rule.body);
            for (int other : rule.head)
                if (other != h) condition.push_back(-other);
            // A rule that needs its head false never supports it.
            if (std::find(condition.begin(), condition.end(), -h) != condition.end()) continue;
            unsigned s = conjunction(condition);
            if (s == 0) alwaysSupported[h] = 1;
            else supports[h].push_back(2 * s);
        }
    }
    // An atom that is neither an aggregate's nor always supported holds only with a support.
    for (unsigned a = 1; a < n; ++a) {
        // Aggregate atoms are defined by their sums instead. The reader clears the mark of an
        // aggregate it has translated into counter rules, so such an atom does need a support from
        // those rules.
        if (p.aggregateAtom[a] || alwaysSupported[a]) continue;
        // With no supports at all this is the unit clause -a, which fixes the atom to false.
        std::vector<unsigned> clause{code(-static_cast<int>(a))};
        clause.insert(clause.end(), supports[a].begin(), supports[a].end());
        addProgramClause(clause);
    }

    // Ties the variable to "the true literals weigh at least the bound". The elements are sorted
    // by descending weight because checkAggregate stops its scans at the first element too light
    // to matter.
    auto addSum = [&](unsigned variable, std::uint64_t bound, std::vector<std::pair<std::uint64_t, int>> elements) {
        std::stable_sort(elements.begin(), elements.end(),
                         [](const std::pair<std::uint64_t, int>& x, const std::pair<std::uint64_t, int>& y) {
                             return x.first > y.first;
                         });
        Sum s;
        s.variable = variable;
        s.bound = bound;
        for (const auto& e : elements) {
            std::size_t position = s.literals.size();
            s.literals.push_back(code(e.second));
            s.weights.push_back(e.first);
            // An unsigned sum smaller than one of its terms has wrapped around.
            if (s.total + e.first < s.total) costsFit = false;
            s.total += e.first;
            // Clauses added before may have fixed the literal already.
            if (value(code(e.second)) == 1) s.trueSum += e.first;
            else if (value(code(e.second)) == -1) s.falseSum += e.first;
            // sums.size() is the index this sum gets when it is pushed below. An atom listed twice
            // gets two entries, so each of its weights is counted.
            occurrences[static_cast<unsigned>(std::abs(e.second))].push_back({sums.size(), position});
        }
        // The sum's own variable carries no weight. The SIZE_MAX position makes assign and
        // backtrackTo skip it, while propagate still rechecks the sum when the variable gets a
        // value.
        occurrences[variable].push_back({sums.size(), SIZE_MAX});
        sums.push_back(std::move(s));
    };
    for (const Aggregate& a : p.aggregates) {
        std::vector<std::pair<std::uint64_t, int>> elements;
        for (std::size_t i = 0; i < a.literals.size(); ++i) elements.emplace_back(a.weights[i], a.literals[i]);
        addSum(static_cast<unsigned>(a.atom), a.bound, elements);
    }

    // The cost as one number: level i (ascending) counts multipliers[i] per unit above its
    // least cost; the levels cannot overlap, so the order of the numbers is the order of the costs.
    if (!p.weakConstraints.empty() || !p.levels.empty()) {
        // With ranges 3 at level 1 and 2 at level 2 the multipliers are 1 and 4. One unit at level
        // 2 then counts 4, more than the 3 that level 1 can reach in total.
        const std::size_t L = p.levels.size();
        std::vector<unsigned __int128> range(L, 0);
        offsets.assign(L, 0);
        // The search finds the exact level: the reader records the level of each weak constraint
        // and sorts the list without repeats.
        auto levelIndex = [&](int level) {
            return static_cast<std::size_t>(std::lower_bound(p.levels.begin(), p.levels.end(), level) - p.levels.begin());
        };
        for (const WeakConstraint& w : p.weakConstraints) {
            std::size_t i = levelIndex(w.level);
            range[i] += static_cast<unsigned __int128>(w.weight < 0 ? -w.weight : w.weight);
            // The least cost of a level is reached when its negative weights are all collected, so
            // the offset is their sum.
            if (w.weight < 0) offsets[i] += w.weight;
        }
        const unsigned __int128 LIMIT = static_cast<unsigned __int128>(UINT64_MAX);
        unsigned __int128 m = 1;
        for (std::size_t i = 0; i < L; ++i) {
            multipliers.push_back(static_cast<std::uint64_t>(m));
            // After the last level m is one more than the largest possible total. Passing this
            // test for each level therefore also keeps that total below UINT64_MAX.
            m *= range[i] + 1;
            if (m > LIMIT) {
                // An 'o' step is refused once costsFit is false. Restarting m at 1 keeps the later
                // products within 128 bits and the stored multipliers within 64.
                costsFit = false;
                m = 1;
            }
        }
        std::vector<std::pair<std::uint64_t, int>> elements;
        unsigned __int128 total = 0;
        for (const WeakConstraint& w : p.weakConstraints) {
            if (w.weight == 0) continue;
            std::size_t i = levelIndex(w.level);
            unsigned __int128 weight = static_cast<unsigned __int128>(w.weight < 0 ? -w.weight : w.weight) * multipliers[i];
            total += weight;
            if (total > LIMIT) costsFit = false;
            // A negative weight is counted as a penalty for not collecting it. For weight -3 the
            // offset is -3 and the element is (3, -aux): a true aux adds 0 above the least cost, a
            // false one adds 3.
            elements.emplace_back(static_cast<std::uint64_t>(weight), w.weight < 0 ? -w.aux : w.aux);
        }
        unsigned variable = newVariable();
        // The variable means "the cost reaches the bound" and is false from the start, so
        // propagation admits only costs strictly below the bound. The first bound is the largest
        // 64-bit value; 'o' steps lower it.
        addProgramClause({2 * variable + 1});
        boundSum = sums.size();
        addSum(variable, UINT64_MAX, elements);
    }

    // Literals fixed before their sum existed triggered no check of it, so each sum is examined
    // once here. The assignments this makes are then propagated together.
    for (std::size_t k = 0; k < sums.size() && !conflictAtTop; ++k)
        if (!checkAggregate(k)) conflictAtTop = true;
    if (!conflictAtTop && !propagate()) conflictAtTop = true;
}

// Auxiliary variables are numbered from atomCount upwards, so a proof cannot name them: check
// refuses ids in that range. Each variable needs two watch lists, one per sign.
unsigned ProofChecker::newVariable() {
    unsigned v = static_cast<unsigned>(values.size());
    values.push_back(0);
    watches.emplace_back();
    watches.emplace_back();
    occurrences.emplace_back();
    return v;
}

void ProofChecker::addProgramClause(std::vector<unsigned> clause) { addClause(std::move(clause), false); }

// Called at the top level only, so what it assigns is never undone. Returns the index of the
// stored clause, or SIZE_MAX when nothing is stored: for a tautology, an empty or a unit clause,
// or after a conflict. A unit clause lives on as an assignment on the trail.
std::size_t ProofChecker::addClause(std::vector<unsigned> clause, bool isRemovable) {
    // The codes of a literal and its negation differ in the lowest bit alone, so after sorting
    // they are neighbours and one pass finds a tautology.
    std::sort(clause.begin(), clause.end());
    clause.erase(std::unique(clause.begin(), clause.end()), clause.end());
    for (std::size_t i = 1; i < clause.size(); ++i)
        if ((clause[i] ^ 1u) == clause[i - 1]) return SIZE_MAX;  // always satisfied
    std::string key;
    if (isRemovable) {
        // The key is taken from the sorted clause before the watch order shuffles it. A 'd' step
        // builds its key in the same way, so the literal order in the proof does not matter.
        key.assign(reinterpret_cast<const char*>(clause.data()), clause.size() * sizeof(unsigned));
    }
    if (conflictAtTop) return SIZE_MAX;
    if (clause.empty()) {
        conflictAtTop = true;
        return SIZE_MAX;
    }
    // Watch two literals that are not false (the true ones first) where there are two.
    std::stable_partition(clause.begin(), clause.end(), [&](unsigned c) { return value(c) == 1; });
    // Together the two stable partitions give the order true, open, false. The first literal then
    // tells whether the clause is violated, and the second whether it is unit.
    std::stable_partition(clause.begin(), clause.end(), [&](unsigned c) { return value(c) != -1; });
    std::size_t index = SIZE_MAX;
    if (clause.size() >= 2) {
        index = clauses.size();
        watches[clause[0]].push_back(index);
        watches[clause[1]].push_back(index);
        clauses.push_back(Clause{clause, false});
        if (isRemovable) removable[key].push_back(index);
    }
    // The non-false literals come first, so a false first literal means that the whole clause is
    // false.
    if (value(clause[0]) == -1) {
        conflictAtTop = true;
    } else if (value(clause[0]) == 0 && (clause.size() == 1 || value(clause[1]) == -1)) {
        if (!assign(clause[0]) || !propagate()) conflictAtTop = true;
    }
    return index;
}

// Returns false when the literal is already false, and changes nothing when it is already true.
// The sums are updated here rather than when propagate reaches the literal, so backtrackTo can
// undo any trail entry alike, propagated or not.
bool ProofChecker::assign(unsigned c) {
    int v = value(c);
    if (v == 1) return true;
    if (v == -1) return false;
    values[c >> 1] = (c & 1u) ? -1 : 1;
    trail.push_back(c);
    for (const Occurrence& o : occurrences[c >> 1]) {
        if (o.position == SIZE_MAX) continue;
        Sum& s = sums[o.sum];
        // An occurrence is found by atom, so the sum may hold this literal or its negation; the
        // comparison decides which side gains the weight.
        if (s.literals[o.position] == c) s.trueSum += s.weights[o.position];
        else s.falseSum += s.weights[o.position];
    }
    return true;
}

// Pops the trail down to the given size and takes back exactly what assign added to the sums. The
// watch lists need no repair, since two watched literals remain valid when assignments are
// removed.
void ProofChecker::backtrackTo(std::size_t size) {
    while (trail.size() > size) {
        unsigned c = trail.back();
        trail.pop_back();
        for (const Occurrence& o : occurrences[c >> 1]) {
            if (o.position == SIZE_MAX) continue;
            Sum& s = sums[o.sum];
            if (s.literals[o.position] == c) s.trueSum -= s.weights[o.position];
            else s.falseSum -= s.weights[o.position];
        }
        values[c >> 1] = 0;
    }
    // The queue position must not point past the shortened trail, or later assignments would be
    // skipped.
    if (propagated > size) propagated = size;
}

// Draws the consequences of one sum in both directions and returns false on a conflict. Take
// weights 3, 2, 2 and bound 5. If the atom is true, 7 - 3 = 4 misses the bound, so the 3 must
// hold, while 7 - 2 = 5 still reaches it and the scan stops. If the atom is false and one 2 is
// true, 2 + 3 reaches the bound, so the 3 must be false, while 2 + 2 does not.
bool ProofChecker::checkAggregate(std::size_t k) {
    Sum& s = sums[k];
    const unsigned atom = 2 * s.variable;
    const std::uint64_t possible = s.total - s.falseSum;
    int v = value(atom);
    if (s.trueSum >= s.bound) {
        if (!assign(atom)) return false;
        v = 1;
    } else if (possible < s.bound) {
        if (!assign(atom ^ 1u)) return false;
        v = -1;
    }
    if (v == 1) {
        // Every open literal without which the bound is out of reach holds (the weight of a
        // false one is not in `possible`: it tells nothing about the others).
        for (std::size_t i = 0; i < s.literals.size(); ++i) {
            if (value(s.literals[i]) != 0) continue;
            // The weights descend, so if the bound survives without this literal it survives
            // without any later one.
            if (possible - s.weights[i] >= s.bound) break;
            if (!assign(s.literals[i])) return false;
        }
    } else if (v == -1) {
        // Every open literal that would reach the bound is false.
        const std::uint64_t t = s.trueSum;
        for (std::size_t i = 0; i < s.literals.size(); ++i) {
            // Here too the later weights are no larger, so none of them can reach the bound
            // either.
            if (t + s.weights[i] < s.bound) break;
            if (value(s.literals[i]) == 0 && !assign(s.literals[i] ^ 1u)) return false;
        }
    }
    return true;
}

// Uses the trail as its queue: propagated marks the first literal whose consequences are still to
// be drawn. Returns false at the first conflict and may leave later entries unprocessed; rup then
// backtracks, and the other callers record a top-level conflict.
bool ProofChecker::propagate() {
    while (propagated < trail.size()) {
        const unsigned c = trail[propagated++];
        const unsigned f = c ^ 1u;
        // The reference stays valid during the loop: a new watch is never f, which is false, so
        // the push below goes to another list and the outer vector does not grow.
        std::vector<std::size_t>& ws = watches[f];
        std::size_t i = 0, j = 0;
        bool conflict = false;
        while (i < ws.size()) {
            const std::size_t ci = ws[i++];
            Clause& clause = clauses[ci];
            // A deleted clause is dropped from the list here, when it is next visited, because it
            // is not copied back.
            if (clause.deleted) continue;
            std::vector<unsigned>& l = clause.literals;
            // Afterwards the false literal is in place 1, and place 0 holds the one that may
            // become unit.
            if (l[0] == f) std::swap(l[0], l[1]);
            if (value(l[0]) == 1) {
                ws[j++] = ci;
                continue;
            }
            bool moved = false;
            for (std::size_t k = 2; k < l.size(); ++k)
                if (value(l[k]) != -1) {
                    std::swap(l[1], l[k]);
                    watches[l[1]].push_back(ci);
                    moved = true;
                    break;
                }
            if (moved) continue;
            // No replacement was found, so the other literals are false and l[0] must hold; the
            // clause keeps its watches.
            ws[j++] = ci;
            if (!assign(l[0])) {
                conflict = true;
                break;
            }
        }
        while (i < ws.size()) ws[j++] = ws[i++];
        // After a conflict the unvisited watches were moved down first, so that cutting the list
        // loses none of them.
        ws.resize(j);
        if (conflict) return false;
        for (const Occurrence& o : occurrences[c >> 1])
            if (!checkAggregate(o.sum)) return false;
    }
    return true;
}

// The clause follows if making all its literals false leads to a conflict by propagation alone. A
// literal that is already true gives that conflict at once. The trail is restored in either case.
bool ProofChecker::rup(const std::vector<unsigned>& clause) {
    if (conflictAtTop) return true;
    const std::size_t mark = trail.size();
    bool conflict = false;
    for (unsigned c : clause) {
        if (!assign(c ^ 1u)) {
            conflict = true;
            break;
        }
    }
    if (!conflict) conflict = !propagate();
    backtrackTo(mark);
    return conflict;
}

bool ProofChecker::topLevelConflict() { return conflictAtTop; }

// Evaluates the bodies of the weak constraints directly instead of reading the auxiliary atoms.
// The result runs parallel to program.levels, lowest level first, and may be negative.
std::vector<long long> ProofChecker::costOf(const std::vector<char>& in) const {
    std::vector<long long> cost(program.levels.size(), 0);
    for (const WeakConstraint& w : program.weakConstraints) {
        bool holds = true;
        for (int l : w.body)
            if ((l > 0) != (in[static_cast<unsigned>(std::abs(l))] != 0)) {
                holds = false;
                break;
            }
        if (holds) {
            std::size_t i = static_cast<std::size_t>(
                std::lower_bound(program.levels.begin(), program.levels.end(), w.level) - program.levels.begin());
            cost[i] += w.weight;
        }
    }
    return cost;
}

// Tests first that the set is a model of the program, then that it is founded. On failure, why
// receives the reason: the comma expressions assign it and then yield false.
bool ProofChecker::isAnswerSet(const std::vector<int>& atoms, std::string& why) {
    std::vector<char> in(program.atomCount, 0);
    for (int a : atoms) in[static_cast<unsigned>(a)] = 1;
    auto holds = [&](int l) { return (l > 0) == (in[static_cast<unsigned>(std::abs(l))] != 0); };
    for (int a : program.facts)
        if (!in[a]) return why = "the fact " + std::to_string(a) + " is missing", false;
    for (int a : program.trueAtoms)
        if (!in[a]) return why = "atom " + std::to_string(a) + " must be true", false;
    for (int a : program.falseAtoms)
        if (in[a]) return why = "atom " + std::to_string(a) + " must be false", false;
    for (const Aggregate& a : program.aggregates) {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < a.literals.size(); ++i)
            if (holds(a.literals[i])) sum += a.weights[i];
        // Both directions count: the atom must be in the set when the bound is reached and out of
        // it when not.
        if ((sum >= a.bound) != (in[a.atom] != 0))
            return why = "aggregate atom " + std::to_string(a.atom) + " does not match its aggregate", false;
    }
    bool disjunctive = false;
    for (const Rule& r : program.rules) {
        if (r.choice) continue;
        // The least model is unique only when each rule derives a single atom. Choice rules do not
        // count here, as their chosen heads are derived one by one.
        if (r.head.size() > 1) disjunctive = true;
        bool body = std::all_of(r.body.begin(), r.body.end(), holds);
        // For a constraint the head is empty and none_of is true, so a body that holds is already
        // a violation.
        if (body && std::none_of(r.head.begin(), r.head.end(), [&](int h) { return in[h] != 0; }))
            return why = "a rule is violated", false;
    }
    return disjunctive ? minimalBySat(in, why) : leastModelIsStable(in, why);
}

bool ProofChecker::leastModelIsStable(const std::vector<char>& in, std::string& why) {
    // The least model of the program reduced by the candidate.
    const unsigned n = program.atomCount;
    std::vector<char> derived(n, 0);
    std::vector<unsigned> queue;
    auto derive = [&](int a) {
        if (!derived[a]) {
            derived[a] = 1;
            queue.push_back(static_cast<unsigned>(a));
        }
    };
    // One rule instance for one head atom; the head is derived when missing, the number of
    // positive body literals not yet derived, drops to 0.
    struct Unit {
        int head;
        unsigned missing;
    };
    std::vector<Unit> units;
    std::vector<std::vector<std::size_t>> positive(n);
    for (const Rule& r : program.rules) {
        if (r.head.empty()) continue;
        bool blocked = false;
        for (int l : r.body)
            if (l < 0 && in[-l]) blocked = true;
        if (blocked) continue;
        for (int h : r.head) {
            // A choice rule may derive only the atoms that the candidate chose.
            if (r.choice && !in[h]) continue;
            std::size_t u = units.size();
            units.push_back({h, 0});
            for (int l : r.body)
                if (l > 0) {
                    // A literal repeated in the body is counted twice and also registered twice,
                    // so the count still reaches 0.
                    ++units[u].missing;
                    positive[l].push_back(u);
                }
            if (units[u].missing == 0) derive(h);
        }
    }
    for (int a : program.facts) derive(a);
    std::vector<std::uint64_t> sum(program.aggregates.size(), 0);
    std::vector<std::vector<std::pair<std::size_t, std::uint64_t>>> inAggregate(n);
    for (std::size_t k = 0; k < program.aggregates.size(); ++k) {
        const Aggregate& a = program.aggregates[k];
        for (std::size_t i = 0; i < a.literals.size(); ++i) {
            if (a.literals[i] < 0) {
                // Negative literals are settled by the candidate and count from the start,
                // positive ones only once they are derived. With bound 3 and a true negative
                // literal of weight 2, deriving a positive one of weight 1 completes the sum.
                if (!in[-a.literals[i]]) sum[k] += a.weights[i];
            } else {
                inAggregate[a.literals[i]].emplace_back(k, a.weights[i]);
            }
        }
        if (sum[k] >= a.bound) derive(a.atom);
    }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        unsigned x = queue[q];
        for (std::size_t u : positive[x])
            if (--units[u].missing == 0) derive(units[u].head);
        for (const auto& o : inAggregate[x]) {
            sum[o.first] += o.second;
            if (sum[o.first] >= program.aggregates[o.first].bound) derive(program.aggregates[o.first].atom);
        }
    }
    for (unsigned a = 1; a < n; ++a)
        if (in[a] != derived[a])
            return why = "atom " + std::to_string(a) + (in[a] ? " is unfounded" : " is derived but not in the set"), false;
    return true;
}

// Searches for a counterexample: only atoms of the candidate get a variable, and the clause in
// smaller demands that at least one of them is false. An unsatisfiable solver thus means that the
// candidate is minimal.
bool ProofChecker::minimalBySat(const std::vector<char>& in, std::string& why) {
    // A model of the reduct that is a proper subset of the candidate refutes it.
    Minisat::Solver solver;
    std::vector<Minisat::Var> var(program.atomCount, -1);
    Minisat::vec<Minisat::Lit> smaller;
    for (unsigned a = 1; a < program.atomCount; ++a)
        if (in[a]) {
            var[a] = solver.newVar();
            smaller.push(~Minisat::mkLit(var[a]));
        }
    // The empty set has no proper subset.
    if (smaller.size() == 0) return true;
    solver.addClause(smaller);
    // The variable exists because isAnswerSet has already found each fact in the candidate.
    for (int a : program.facts) solver.addClause(Minisat::mkLit(var[a]));
    for (const Rule& r : program.rules) {
        // The candidate satisfies each constraint, so a constraint whose negative literals hold
        // has a positive atom outside the candidate. That atom is missing from the subsets as
        // well.
        if (r.head.empty()) continue;
        bool applies = true;
        // A rule with a positive body atom outside the candidate cannot fire in a subset, and one
        // with a false negative literal is not in the reduct.
        for (int l : r.body)
            if ((l < 0 && in[-l]) || (l > 0 && !in[l])) applies = false;
        if (!applies) continue;
        Minisat::vec<Minisat::Lit> body;
        for (int l : r.body)
            if (l > 0) body.push(~Minisat::mkLit(var[l]));
        if (r.choice) {
            for (int h : r.head)
                if (in[h]) {
                    Minisat::vec<Minisat::Lit> clause;
                    body.copyTo(clause);
                    clause.push(Minisat::mkLit(var[h]));
                    solver.addClause(clause);
                }
        } else {
            Minisat::vec<Minisat::Lit> clause;
            body.copyTo(clause);
            // Head atoms outside the candidate are false in any subset and are left out.
            for (int h : r.head)
                if (in[h]) clause.push(Minisat::mkLit(var[h]));
            solver.addClause(clause);
        }
    }
    // An aggregate atom of the candidate belongs to a smaller model once that model's
    // positive literals, with the weights of the negative literals the candidate makes
    // true, reach the bound (an aggregate atom outside the candidate cannot: the aggregate
    // only loses weight in a subset). The sums are no clauses: a model that breaks one gets
    // the clause "one of the literals it counted is false, or the atom holds", which the
    // reduct implies, until a model keeps every sum or there is none.
    struct Reduced {
        int atom;
        std::uint64_t need;
        std::vector<std::pair<std::uint64_t, int>> positive;  // by descending weight
    };
    std::vector<Reduced> reduced;
    for (const Aggregate& a : program.aggregates) {
        if (!in[a.atom]) continue;
        std::uint64_t fixed = 0;
        Reduced r{a.atom, 0, {}};
        for (std::size_t i = 0; i < a.literals.size(); ++i) {
            if (a.literals[i] < 0 && !in[-a.literals[i]]) fixed += a.weights[i];
            else if (a.literals[i] > 0 && in[a.literals[i]] && a.weights[i] > 0) r.positive.emplace_back(a.weights[i], a.literals[i]);
        }
        // The negative literals alone reach the bound, so the atom belongs to each model of the
        // reduct.
        if (fixed >= a.bound) {
            solver.addClause(Minisat::mkLit(var[a.atom]));
            continue;
        }
        // With bound 5 and fixed 2, positive literals weighing 3 are enough. The subtraction
        // cannot wrap, since the other case has just been handled.
        r.need = a.bound - fixed;
        std::stable_sort(r.positive.begin(), r.positive.end(),
                         [](const std::pair<std::uint64_t, int>& x, const std::pair<std::uint64_t, int>& y) {
                             return x.first > y.first;
                         });
        reduced.push_back(std::move(r));
    }
    for (;;) {
        if (!solver.solve()) return true;
        auto holds = [&](int atom) { return solver.modelValue(var[atom]) == Minisat::lbool(true); };
        bool broken = false;
        for (const Reduced& r : reduced) {
            if (holds(r.atom)) continue;
            std::uint64_t sum = 0;
            Minisat::vec<Minisat::Lit> clause;
            clause.push(Minisat::mkLit(var[r.atom]));
            // Taking the heaviest true literals first keeps the clause short. With need 3 and true
            // weights 2, 2, 1 the first two suffice, giving "the atom holds, or one of these two
            // is false".
            for (const auto& e : r.positive) {
                if (!holds(e.second)) continue;
                sum += e.first;
                clause.push(~Minisat::mkLit(var[e.second]));
                if (sum >= r.need) break;
            }
            if (sum < r.need) continue;
            // The current model violates this clause, so no model comes back twice and the loop
            // ends.
            solver.addClause(clause);
            broken = true;
        }
        if (!broken) return why = "a smaller model of the reduct exists", false;
    }
}

// The step assumes that the literals of clause are false and shows that the set then has no
// support from outside itself. For a :- b, b :- a and a :- not c, the set {a, b} is unfounded
// under the clause {-c}, that is, when c is true. The clauses {-a, -c} and {-b, -c} are then
// added.
bool ProofChecker::checkUnfounded(const std::vector<int>& set, const std::vector<int>& clause, std::string& why) {
    if (set.empty()) return why = "empty unfounded set", false;
    // An atom is marked when its stamp equals the current epoch, so the arrays need no clearing
    // between steps. When the counter wraps to 0, old stamps could match again and are wiped.
    if (++epoch == 0) {
        std::fill(stampU.begin(), stampU.end(), 0);
        std::fill(stampC.begin(), stampC.end(), 0);
        epoch = 1;
    }
    stampU.resize(program.atomCount, 0);
    stampC.resize(2 * program.atomCount, 0);
    for (int a : set) stampU[a] = epoch;
    for (int l : clause) stampC[code(l)] = epoch;
    auto inU = [&](int a) { return stampU[a] == epoch; };
    auto falseUnderStep = [&](int l) { return stampC[code(l)] == epoch; };  // l is one of the clause's literals
    for (int a : set) {
        if (program.aggregateAtom[a] || alwaysSupported[a])
            return why = "atom " + std::to_string(a) + " cannot be unfounded", false;
        for (std::size_t r : headRules[a]) {
            const Rule& rule = program.rules[r];
            // A rule whose positive body uses an atom of the set cannot support the set from
            // outside.
            bool external = true;
            for (int l : rule.body)
                if (l > 0 && inU(l)) {
                    external = false;
                    break;
                }
            if (!external) continue;
            bool blocked = std::any_of(rule.body.begin(), rule.body.end(), falseUnderStep);
            // A disjunctive rule is also spent when a head atom outside the set is true, which the
            // step expresses by listing -h in its clause. The heads of a choice rule do not
            // compete, so this does not apply to them.
            if (!blocked && !rule.choice)
                for (int h : rule.head)
                    if (!inU(h) && falseUnderStep(-h)) blocked = true;
            if (!blocked) return why = "atom " + std::to_string(a) + " keeps a support from outside the set", false;
        }
    }
    for (int a : set) {
        std::vector<unsigned> c{code(-a)};
        for (int l : clause) c.push_back(code(l));
        addClause(c, true);
    }
    return true;
}

// Reads a header line, then one step per line, then exactly one claim. Returns false with the
// reason in error at the first line that fails, and on success leaves the confirmed statement in
// claim.
bool ProofChecker::check(const std::string& proof, std::string& error) {
    if (program.unsupported) return error = "programs with grounder messages are not checked", false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    bool header = false;
    bool claimed = false;
    std::vector<long long> a, b;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    auto literals = [&](const std::vector<long long>& in, std::vector<unsigned>& out) {
        out.clear();
        for (long long v : in) {
            long long x = v < 0 ? -v : v;
            // This refuses ids beyond the program's atoms, and with them the auxiliary variables
            // of the constructor. It also makes the narrowing to int in the next line lossless for
            // accepted ids.
            if (x >= static_cast<long long>(program.atomCount)) return false;
            out.push_back(code(static_cast<int>(v)));
        }
        return true;
    };
    auto asInts = [](const std::vector<long long>& in) { return std::vector<int>(in.begin(), in.end()); };
    std::vector<unsigned> clause;
    while (pos < proof.size()) {
        ++lineNumber;
        std::size_t nl = proof.find('\n', pos);
        // The final line needs its newline too, so a proof cut in the middle of a line is noticed.
        if (nl == std::string::npos) return fail("the last line is cut off");
        const char* p = proof.data() + pos;
        const char* end = proof.data() + nl;
        pos = nl + 1;
        if (claimed) return fail("a step after the claim");
        if (!header) {
            if (std::string(p, end) != "p vesk-proof 1") return fail("not a proof of this format");
            header = true;
            continue;
        }
        if (end - p < 1 || (end - p >= 2 && p[1] != ' ')) return fail("unknown step");
        const char kind = *p++;
        switch (kind) {
            case 'l':
            case 't':
            case 'd':
                if (!readList(p, end, a) || p != end || !literals(a, clause)) return fail("malformed clause");
                if (kind == 'l') {
                    if (!rup(clause)) return fail("the clause does not follow by unit propagation");
                    addClause(clause, true);
                } else if (kind == 't') {
                    // A 't' clause is added without a derivation; the counter records how many
                    // there were.
                    ++trustedSteps;
                    addClause(clause, true);
                } else {
                    // The same normal form as in addClause, so that the key matches.
                    std::sort(clause.begin(), clause.end());
                    clause.erase(std::unique(clause.begin(), clause.end()), clause.end());
                    std::string key(reinterpret_cast<const char*>(clause.data()), clause.size() * sizeof(unsigned));
                    auto it = removable.find(key);
                    // A clause that was never added (satisfied, unit) has nothing to delete.
                    if (it != removable.end() && !it->second.empty()) {
                        // Equal clauses share a key, and one 'd' step removes one copy. Clauses of
                        // the program are never entered in removable, so a proof cannot delete
                        // them. What a deleted clause has already implied at the top level stays
                        // on the trail.
                        clauses[it->second.back()].deleted = true;
                        it->second.pop_back();
                    }
                }
                break;
            case 'u': {
                // The line holds two lists, each closed by its own 0: first the atoms of the set,
                // then the literals of the clause.
                if (!readList(p, end, a) || !readList(p, end, b) || p != end || !literals(a, clause) ||
                    !literals(b, clause))
                    return fail("malformed unfounded-set step");
                for (long long x : a)
                    if (x <= 0) return fail("malformed unfounded-set step");
                std::string why;
                if (!checkUnfounded(asInts(a), asInts(b), why)) return fail(why);
                break;
            }
            case 'o': {
                if (!readList(p, end, a) || p != end || !literals(a, clause)) return fail("malformed answer set");
                for (long long x : a)
                    if (x <= 0) return fail("malformed answer set");
                if (boundSum == SIZE_MAX) return fail("a bound for a program without weak constraints");
                if (!costsFit) return fail("the costs of the program do not fit in 64 bits");
                std::string why;
                if (!isAnswerSet(asInts(a), why)) return fail("not an answer set: " + why);
                std::vector<char> in(program.atomCount, 0);
                for (long long x : a) in[x] = 1;
                std::vector<long long> cost = costOf(in);
                std::uint64_t linear = 0;
                // Each level's difference to its least cost is never negative, so the cast is
                // exact. The result is in the same scale as the cost sum built by the constructor.
                for (std::size_t i = 0; i < cost.size(); ++i)
                    linear += static_cast<std::uint64_t>(cost[i] - offsets[i]) * multipliers[i];
                // Later answer sets that do not fall below the bound are verified but change
                // neither best nor the bound.
                if (!haveBest || linear < sums[boundSum].bound) {
                    best = cost;
                    haveBest = true;
                    if (!conflictAtTop) {
                        sums[boundSum].bound = linear;
                        // Changing the bound assigns nothing, so propagate alone would not look at
                        // this sum; it has to be checked explicitly first.
                        if (!checkAggregate(boundSum) || !propagate()) conflictAtTop = true;
                    }
                }
                break;
            }
            case 's': {
                claimed = true;
                while (p < end && *p == ' ') ++p;
                std::string word;
                while (p < end && *p != ' ') word += *p++;
                if (word == "NO-ANSWER-SET") {
                    if (p != end) return fail("malformed claim");
                    // After an answer set has lowered the bound, a conflict only shows that
                    // nothing cheaper exists, not that there is no answer set.
                    if (haveBest) return fail("claims no answer set after showing one");
                    if (!topLevelConflict()) return fail("no answer set claimed, but propagation finds no conflict");
                    claim = "no answer set";
                } else if (word == "OPTIMUM") {
                    if (!haveBest) return fail("an optimum claimed without an answer set");
                    std::vector<long long> numbers;
                    while (p < end) {
                        while (p < end && *p == ' ') ++p;
                        char* stop = nullptr;
                        numbers.push_back(std::strtoll(p, &stop, 10));
                        if (stop == p) return fail("malformed claim");
                        p = stop;
                    }
                    const std::size_t L = program.levels.size();
                    // The claim lists the number of levels, then a level and its cost for each,
                    // highest level first. For levels {1, 3} and best costs {5, 2} it reads 2 3 2
                    // 1 5.
                    if (numbers.empty() || numbers[0] != static_cast<long long>(L) || numbers.size() != 1 + 2 * L)
                        return fail("the claimed cost does not list every level");
                    for (std::size_t k = 0; k < L; ++k)
                        if (numbers[1 + 2 * k] != program.levels[L - 1 - k] || numbers[2 + 2 * k] != best[L - 1 - k])
                            return fail("the claimed cost is not the cost of the best answer set shown (" +
                                        describe(program.levels, best) + ")");
                    // The cost sum demands a cost strictly below the best one shown, so a conflict
                    // at this point proves that one optimal.
                    if (!topLevelConflict())
                        return fail("optimum claimed, but propagation under the bound finds no conflict");
                    claim = "optimum " + describe(program.levels, best);
                } else if (word == "ANSWER-SET") {
                    // This claim rests on the direct check of the set alone and needs no conflict
                    // or earlier step.
                    if (!readList(p, end, a) || p != end || !literals(a, clause)) return fail("malformed answer set");
                    for (long long x : a)
                        if (x <= 0) return fail("malformed answer set");
                    std::string why;
                    if (!isAnswerSet(asInts(a), why)) return fail("not an answer set: " + why);
                    claim = "an answer set";
                } else {
                    return fail("unknown claim");
                }
                break;
            }
            default:
                return fail("unknown step");
        }
    }
    if (!header) return error = "the proof is empty", false;
    if (!claimed) return error = "the proof ends without a claim (truncated?)", false;
    return true;
}

}  // namespace proofcheck
