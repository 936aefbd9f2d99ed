/*
 * Manages the ground program's atoms, rules and aggregates and derives from them the data a search
 * reads. One part folds the weights of all weak constraint levels into single 64-bit linear costs,
 * and the cost functions decode or bound such numbers through the same multipliers. Another builds
 * the positive dependency graph, classifies its components and flattens the rules of the
 * head-cycle-free ones into offset ranges. Order matters: the linear costs must be computed before
 * a cost is decoded, and the graph must be built before its components.
 */
#include "model/Program.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>
#include <unordered_set>

#include "model/AggregateAtomDoubleGuards.h"
#include "model/AggregateAtomGreater.h"
#include "model/AtomInAnAggregateSet.h"
#include "model/ProgramError.h"
#include "model/ProgramText.h"

namespace {
// Deletes the atom as the class its kind names (Atom has no virtual destructor).
void destroyAtom(Atom* atom) {
    if (atom == nullptr) return;
    switch (atom->kind) {
        case AtomKind::Plain: delete atom; return;
        case AtomKind::InAggregateSets: delete static_cast<AtomInAnAggregateSet*>(atom); return;
        case AtomKind::AggregateGreater: delete static_cast<AggregateAtomGreater*>(atom); return;
        case AtomKind::AggregateDoubleGuards: delete static_cast<AggregateAtomDoubleGuards*>(atom); return;
    }
}
}  // namespace

Program::Program()
    : components(nullptr),
      numberOfComponents(0),
      errorFromGrounding(false),
      queryAnsweredByGrounding(false),
      allComponentsHeadCycleFree(true),
      queryType(-1),
      queryAnswerFromGrounding(-1),
      weakConstraintAggregate(nullptr),
      incoherent(false) {
    // The pointer is shared by the whole process, so the Program constructed last is the one whose
    // names it shows.
    printedAtomNames = &names;
}

Program::~Program() {
    // Cleared only while it still points here: a Program constructed later may have redirected it
    // to its own table, which must stay in place.
    if (printedAtomNames == &names) printedAtomNames = nullptr;
    for (Atom* atom : atoms) destroyAtom(atom);
    for (VeskRule* rule : rules) delete rule;
    for (ChoiceRule* rule : choiceRules) delete rule;
    for (Aggregate* aggregate : aggregates) delete aggregate;
    // Only the constraints are deleted here; the list's own destructor releases the nodes
    // afterwards. Weak constraints are deleted through weakConstraints alone, as the per-level
    // lists hold the same pointers.
    for (auto node = learnedConstraints.first(); node != nullptr; node = node->next) delete node->element;
    for (WeakConstraint* constraint : weakConstraints) delete constraint;
}

void Program::printVeskRule(VeskRule& rule, std::ostream& out) {
    rule.print(out);
    out.flush();
}

void Program::printVeskRule(VeskRule& rule) { printVeskRule(rule, std::cout); }

void Program::printVeskRuleStdError(VeskRule& rule) { printVeskRule(rule, std::cerr); }

std::string Program::veskRuleToString(VeskRule& rule) {
    std::ostringstream out;
    rule.print(out);
    return out.str();
}

// Prints rules and choice rules first, then the atoms fixed at level 0 as facts or constraints.
// Aggregates, weak constraints and learned constraints are not part of this walk.
void Program::printProgram(std::ostream& out) {
    for (VeskRule* rule : rules) printVeskRule(*rule, out);
    for (ChoiceRule* rule : choiceRules) {
        rule->print(out);
        out.flush();
    }
    for (Atom* atom : trueSupportedAtoms) out << *atom << "." << std::endl;
    for (Atom* atom : falseAtoms) out << ":- " << *atom << "." << std::endl;
    for (Atom* atom : trueUnsupportedAtoms) out << ":- not " << *atom << "." << std::endl;
}

// Reads one digit of the mixed-radix cost. With weights 2 and 3 on the lowest level and 4 on the
// next, the multipliers are 1, 6, 30; cost 27 gives 27 % 6 / 1 = 3 for position 0 and 27 % 30 / 6
// = 4 for position 1. A position outside the levels yields 0; the last multiplier has no level of
// its own and serves only as the upper modulus.
std::int64_t Program::getCostOfLevel(int i, std::int64_t cost) const {
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= levelMultipliers.size()) return 0;
    std::int64_t levelCost = (cost % levelMultipliers[i + 1]) / levelMultipliers[i];
    if (static_cast<std::size_t>(i) < weakConstraintCostOffset.size()) levelCost += weakConstraintCostOffset[i];
    return levelCost;
}

std::vector<std::int64_t> Program::costVector(std::int64_t linearCost) const {
    std::vector<std::int64_t> costs;
    // Positions ascend by level, so they are walked backwards to put the highest level first: with
    // multipliers 1, 6, 30 and no offsets, cost 27 becomes {4, 3}.
    for (std::size_t i = weakConstraintLevels.size(); i > 0; --i)
        costs.push_back(getCostOfLevel(static_cast<int>(i - 1), linearCost));
    return costs;
}

// Needs computeLinearCostsForWeakConstraints to have run since the last level was added, because
// it reads one multiplier beyond the last level. With multipliers 1, 6, 30 and no offsets, {4, 3}
// gives 4 * 6 + 3 = 27, or 28 with atMost. Without levels the result is 0, or 1 with atMost.
std::uint64_t Program::linearCostBound(const std::vector<std::int64_t>& costs, bool atMost) const {
    // Mixed radix: the digit of level position k is its cost minus its offset, in 0..W_k,
    // worth m[k] each. Walk the levels from the highest: a digit above the range puts every
    // cost with the prefix so far below the vector, one below the range puts none there.
    std::uint64_t prefix = 0;
    const std::size_t n = weakConstraintLevels.size();
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = n - 1 - j;
        const std::int64_t offset = k < weakConstraintCostOffset.size() ? weakConstraintCostOffset[k] : 0;
        // The division is exact: each linear weight of a level is a multiple of that level's
        // multiplier, so the next multiplier is one too.
        const std::int64_t radix = levelMultipliers[k + 1] / levelMultipliers[k];  // 1 + W_k
        // The lowest cost of a level is its offset: a missing entry takes it.
        const std::int64_t cost = j < costs.size() ? costs[j] : offset;
        // No reachable cost shares this prefix and has so low a digit, so the lower levels no
        // longer matter and atMost makes no difference.
        if (cost < offset) return prefix;
        // Subtracted as unsigned because a large cost minus a negative offset may exceed the
        // signed range; cost >= offset holds here, so the difference is correct.
        const std::uint64_t digit = static_cast<std::uint64_t>(cost) - static_cast<std::uint64_t>(offset);
        // Every cost with this prefix qualifies, so the bound is the start of the next prefix.
        // With multipliers 1, 6, 30 and no offsets, {2, 9} stops at the low level with 12 + 6 =
        // 18.
        if (digit >= static_cast<std::uint64_t>(radix)) return prefix + static_cast<std::uint64_t>(levelMultipliers[k + 1]);
        prefix += digit * static_cast<std::uint64_t>(levelMultipliers[k]);
    }
    // The bound is strict, so including the vector itself takes one more.
    return atMost ? prefix + 1 : prefix;
}

// Adds to counters without resetting them, so a second call would count every occurrence twice. An
// atom that stands in several sets is counted once for each.
void Program::aggregatesInit() {
    // Occurrence estimates for the heuristics: one per literal of a set.
    for (Aggregate* aggregate : aggregates) {
        for (const Literal& literal : aggregate->literals) {
            Atom* atom = literal.getAtom();
            // Only this kind of atom is an AtomInAnAggregateSet, so the test must come before the
            // cast.
            if (atom->kind != AtomKind::InAggregateSets) continue;
            AtomInAnAggregateSet* setAtom = static_cast<AtomInAnAggregateSet*>(atom);
            if (literal.isPositive()) setAtom->incrementPositiveOccurrencesForAggregates(1);
            else setAtom->incrementNegativeOccurrencesForAggregates(1);
        }
    }
}

namespace {
[[noreturn]] void costOverflow() {
    throw vesk::ProgramError("The weights of the weak constraints are too large: the total cost does not fit in 64 bits.\n");
}

std::int64_t checkedMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t result;
    // The builtin returns true when the exact product does not fit, so overflow becomes an
    // exception instead of undefined behaviour.
    if (__builtin_mul_overflow(a, b, &result)) costOverflow();
    return result;
}

std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result;
    if (__builtin_add_overflow(a, b, &result)) costOverflow();
    return result;
}
}  // namespace

// Gives each level a multiplier one larger than the greatest total of all lower levels, so one
// unit on a level outweighs everything beneath it. Weights 2 and 3 on the lowest level take
// multiplier 1 and bring running to 6; weight 4 on the next becomes 24 and brings it to 30. The
// results are rebuilt from scratch on each call.
void Program::computeLinearCostsForWeakConstraints() {
    // Ascending order gives the lowest level the smallest multiplier, and positions in
    // levelMultipliers and weakConstraintCostOffset follow this order.
    std::sort(weakConstraintLevels.begin(), weakConstraintLevels.end());
    levelMultipliers.clear();
    weakConstraintCostOffset.clear();
    levelMultipliers.push_back(1);
    // Always one more than the sum of the linear weights so far, so the final multiplier exceeds
    // the largest possible total cost.
    std::int64_t running = 1;
    for (int level : weakConstraintLevels) {
        std::int64_t multiplier = levelMultipliers.back();
        std::int64_t offset = 0;
        auto it = weakConstraintsByLevel.find(level);
        if (it != weakConstraintsByLevel.end()) {
            for (auto node = it->second.first(); node != nullptr; node = node->next) {
                WeakConstraint* constraint = node->element;
                std::int64_t weight = constraint->weight;
                // A negative weight is split into an offset and its magnitude, which keeps linear
                // costs nonnegative. A lone weight of -3 gives offset -3 and magnitude 3: digit 0
                // then reads as cost -3 and digit 3 as cost 0.
                if (weight < 0) {
                    offset += weight;  // at most 2^32 weights of 32 bits: no overflow
                    weight = -weight;
                }
                constraint->linearWeight = checkedMultiply(multiplier, weight);
                running = checkedAdd(running, constraint->linearWeight);
            }
        }
        // Pushed even for a level without constraints, which repeats the previous multiplier. Its
        // digit is then always 0, and there stays one more multiplier than levels.
        levelMultipliers.push_back(running);
        weakConstraintCostOffset.push_back(offset);
    }
}

// Draws edges from each head atom to the positive body atoms of its rules; negative literals add
// none, so cycles stand for positive recursion. Sets inside aggregates are not followed, which is
// why prepareProgram translates aggregates on positive loops beforehand.
void Program::buildDependencyGraph() {
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        unsigned from = static_cast<unsigned>(i);
        // Added before the null check, so every id has at least one edge, even one with no atom or
        // no rules.
        dependencyGraph.addEdge(from, 0);
        Atom* atom = atoms[i];
        if (atom == nullptr) continue;
        for (VeskRule* rule : atom->headRules) {
            for (std::size_t j = rule->headSize; j < rule->literals.size(); ++j) {
                const Literal& literal = rule->literals[j];
                if (literal.isPositive() && literal.getAtom()->id > 0) dependencyGraph.addEdge(from, literal.getAtom()->id);
            }
        }
        for (ChoiceRule* rule : atom->headChoiceRules) {
            for (const Literal& literal : rule->body) {
                if (literal.isPositive() && literal.getAtom()->id > 0) dependencyGraph.addEdge(from, literal.getAtom()->id);
            }
        }
    }
}

// Sets the component's flag as well as answering. A single atom counts as cyclic only if it
// depends on itself directly, as in "a :- a, b."
bool Program::isCyclic(unsigned component) {
    Component& c = components[component];
    if (c.atoms.size() == 1 && !dependencyGraph.existSelfLoop(c.atoms[0])) return false;
    c.cyclic = true;
    return true;
}

// Fails as soon as one rule is reached from two atoms of the component, meaning two of its heads
// lie there, as "a | b." does when a and b depend on each other. The flag is set only on success,
// and choice rules are not considered.
bool Program::isHeadCycleFree(unsigned component) {
    Component& c = components[component];
    // A rule with one head atom is met once at most (heads carry no duplicates), so only
    // disjunctive rules can be met twice.
    std::unordered_set<VeskRule*> seen;
    for (unsigned atomId : c.atoms) {
        for (VeskRule* rule : atoms[atomId]->headRules) {
            if (rule->headSize < 2) continue;
            if (!seen.insert(rule).second) return false;
        }
    }
    c.headCycleFree = true;
    return true;
}

namespace {
// Whether the rule has a head atom in component c that is not true-supported, that is,
// whether the first pass gives it an entry in headAtomsInComponent.
bool hasRelevantHeadInComponent(const VeskRule* rule, unsigned c) {
    for (unsigned i = 0; i < rule->headSize; ++i) {
        const Atom* head = rule->literals[i].getAtom();
        if (head->componentId == c && !head->trueSupported) return true;
    }
    return false;
}

bool hasRelevantHeadInComponent(const ChoiceRule* rule, unsigned c) {
    for (const Atom* head : rule->heads)
        if (head->componentId == c && !head->trueSupported) return true;
    return false;
}
}  // namespace

// Must follow buildDependencyGraph. Component 0 is left out of every pass here, and acyclic
// components get neither flags nor index entries.
void Program::componentsStrongConnected() {
    if (atoms.empty()) return;
    components = dependencyGraph.componentsStrongConnected();
    numberOfComponents = dependencyGraph.numberOfComponents;
    // All ids must be assigned before the index is built, since it decides what is inside a
    // component by comparing componentId.
    for (unsigned c = 1; c < numberOfComponents; ++c)
        for (unsigned atomId : components[c].atoms) atoms[atomId]->componentId = c;

    // Classify first, so that the relations can be sized once.
    std::size_t ruleEntries = 0;
    for (unsigned c = 1; c < numberOfComponents; ++c) {
        Component& component = components[c];
        if (component.atoms.size() == 1 && !dependencyGraph.existSelfLoop(component.atoms[0])) continue;
        component.cyclic = true;
        // A component that fails is still marked cyclic but gets no index, so its atoms keep empty
        // ranges.
        if (!isHeadCycleFree(c)) {
            allComponentsHeadCycleFree = false;
            continue;
        }
        headCycleFreeComponents.push_back(c);
        for (unsigned atomId : component.atoms)
            ruleEntries += atoms[atomId]->headRules.size() + atoms[atomId]->headChoiceRules.size();
    }
    // With no such component the index is never built and componentAtomIndex stays empty, so it
    // must not be subscripted by atom id then.
    if (headCycleFreeComponents.empty()) return;
    buildComponentAtomIndex(ruleEntries);
}

namespace {

// The head atoms of a rule that are in component c and not declared true, by ascending id
// (an atom heading the rule twice is there twice); the positive body atoms in c, in order.
void relevantHeads(const VeskRule& rule, unsigned c, std::vector<unsigned>& out) {
    for (unsigned i = 0; i < rule.headSize; ++i) {
        const Atom* head = rule.literals[i].getAtom();
        if (head->componentId == c && !head->trueSupported) out.push_back(head->id);
    }
}
void relevantHeads(const ChoiceRule& rule, unsigned c, std::vector<unsigned>& out) {
    for (const Atom* head : rule.heads)
        if (head->componentId == c && !head->trueSupported) out.push_back(head->id);
}
void bodyInComponent(const VeskRule& rule, unsigned c, std::vector<unsigned>& out) {
    for (std::size_t j = rule.headSize; j < rule.literals.size(); ++j) {
        const Literal& literal = rule.literals[j];
        if (literal.isPositive() && literal.getAtom()->componentId == c) out.push_back(literal.getAtomId());
    }
}
void bodyInComponent(const ChoiceRule& rule, unsigned c, std::vector<unsigned>& out) {
    for (const Literal& literal : rule.body)
        if (literal.isPositive() && literal.getAtom()->componentId == c) out.push_back(literal.getAtomId());
}

}  // namespace

// Lays the rules out per atom. For "a :- b.", "b :- a.", "a :- c." with ids 1, 2, 3 and a, b in
// one component, atom a gets spreading range 0..1 (b :- a), internal range 1..2 (a :- b) and
// external range 0..1 (a :- c), while componentRuleAtoms starts 2, 1, 1, 2. Ends are exclusive.
void Program::buildComponentAtomIndex(std::size_t ruleEntries) {
    componentAtomIndex.assign(atoms.size(), ComponentAtomIndex());
    componentRuleRefs.clear();
    componentRuleAtoms.clear();
    componentExternalRules.clear();
    // ruleEntries counts head occurrences, which bounds the internal and external entries
    // together; the second half is only an estimate for the spreading ones, and the vector grows
    // if it is too low.
    componentRuleRefs.reserve(2 * ruleEntries);
    componentExternalRules.reserve(ruleEntries);
    std::vector<char> headCycleFree(numberOfComponents, 0);
    for (unsigned c : headCycleFreeComponents) headCycleFree[c] = 1;

    std::vector<unsigned> scratch;
    // Appends one entry with its heads and then its body atoms, so the body range begins where the
    // heads end. The rule is passed twice because the entry stores the base pointer while the
    // helpers are overloaded on the concrete type.
    auto ref = [&](unsigned c, Rule* rule, auto& typed) {
        ComponentRuleRef r;
        r.rule = rule;
        scratch.clear();
        relevantHeads(typed, c, scratch);
        std::stable_sort(scratch.begin(), scratch.end());
        r.headsBegin = static_cast<unsigned>(componentRuleAtoms.size());
        componentRuleAtoms.insert(componentRuleAtoms.end(), scratch.begin(), scratch.end());
        r.headsEnd = r.bodyBegin = static_cast<unsigned>(componentRuleAtoms.size());
        bodyInComponent(typed, c, componentRuleAtoms);
        r.bodyEnd = static_cast<unsigned>(componentRuleAtoms.size());
        componentRuleRefs.push_back(r);
    };
    std::vector<VeskRule*> internalRules;
    std::vector<ChoiceRule*> internalChoiceRules;
    std::vector<unsigned> body;
    for (std::size_t id = 1; id < atoms.size(); ++id) {
        const Atom& atom = *atoms[id];
        const unsigned c = atom.componentId;
        // The bound is tested first because componentId is then used as a subscript.
        if (c >= numberOfComponents || !headCycleFree[c]) continue;
        ComponentAtomIndex& index = componentAtomIndex[id];

        // Rules through which a change of the atom's support spreads inside the component.
        index.spreadingBegin = static_cast<unsigned>(componentRuleRefs.size());
        for (VeskRule* rule : atom.positiveBodyRules)
            if (hasRelevantHeadInComponent(rule, c)) ref(c, rule, *rule);
        for (ChoiceRule* rule : atom.positiveBodyChoiceRules)
            if (hasRelevantHeadInComponent(rule, c)) ref(c, rule, *rule);
        index.spreadingEnd = static_cast<unsigned>(componentRuleRefs.size());

        // Supporting rules, split by whether their positive body reaches into the component.
        index.internalBegin = index.internalEnd = static_cast<unsigned>(componentRuleRefs.size());
        index.externalBegin = index.externalEnd = static_cast<unsigned>(componentExternalRules.size());
        if (atom.trueSupported) continue;
        internalRules.clear();
        internalChoiceRules.clear();
        for (VeskRule* rule : atom.headRules) {
            body.clear();
            bodyInComponent(*rule, c, body);
            // An empty list means that no positive body atom lies in the component, so this
            // support does not rest on the component itself.
            if (body.empty()) componentExternalRules.push_back(rule);
            else internalRules.push_back(rule);
        }
        for (ChoiceRule* rule : atom.headChoiceRules) {
            body.clear();
            bodyInComponent(*rule, c, body);
            if (body.empty()) componentExternalRules.push_back(rule);
            else internalChoiceRules.push_back(rule);
        }
        index.externalEnd = static_cast<unsigned>(componentExternalRules.size());
        for (VeskRule* rule : internalRules) ref(c, rule, *rule);
        for (ChoiceRule* rule : internalChoiceRules) ref(c, rule, *rule);
        index.internalEnd = static_cast<unsigned>(componentRuleRefs.size());
    }
    // The reservations were estimates. Ranges are stored as offsets, not pointers, so neither
    // growth during the build nor this reallocation invalidates them.
    componentRuleRefs.shrink_to_fit();
    componentRuleAtoms.shrink_to_fit();
    componentExternalRules.shrink_to_fit();
}

// For names a and b with separator ", " and first set, the result is "a, b"; with trailing and
// separator " " it is "a b ". Both modes clear first. An empty name is not skipped, so its
// separator may still be written.
void Program::appendNames(std::string& out, unsigned id, const char* separator, bool trailing, bool& first) const {
    const std::vector<std::string>* more = nullptr;
    if (!moreNames.empty()) {
        auto it = moreNames.find(id);
        if (it != moreNames.end()) more = &it->second;
    }
    const std::size_t n = more ? more->size() + 1 : 1;
    for (std::size_t k = 0; k < n; ++k) {
        // Index 0 is the name in the main table; later indices are shifted by one into the extra
        // names.
        const std::string_view name = k == 0 ? names[id] : std::string_view((*more)[k - 1]);
        if (trailing) {
            out += name;
            out += separator;
        } else {
            if (!first) out += separator;
            out += name;
        }
        first = false;
    }
}
