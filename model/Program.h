#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Aggregate.h"
#include "model/Atom.h"
#include "model/ChoiceRule.h"
#include "model/DependencyGraph.h"
#include "model/HeuristicStatement.h"
#include "model/List.h"
#include "model/VeskRule.h"
#include "model/WeakConstraint.h"

// The ground program. Filled through the operations of "Growing the program" (by the
// readers' builder, input/VeskProgramBuilder.h), completed by prepareProgram
// (model/Preparation.h), then read by the engine, which appends (and deletes) learned
// constraints.
//
// Degenerate input rules (the builder's choice):
//  - a rule with no literal at all is kept in `rules` without watches and sets `incoherent`:
//    the program has no answer set (the engine checks the flag before searching);
//  - a rule with one literal watches it twice like a unit learned constraint, and its
//    consequence is fixed at level 0: a fact "a." puts a in trueSupportedAtoms, a constraint
//    ":- a." puts a in falseAtoms, ":- not a." puts a in trueUnsupportedAtoms.
class Program {
public:
    // Rules with a head, constraints and weak constraints in the order the builder watched
    // them; the engine enters their watches in this order and then empties it.
    std::vector<VeskRule*> watchedRules;
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    std::vector<Aggregate*> aggregates;       // owned; the weak-constraint aggregate is last
    std::vector<Atom*> atoms;                 // owned; atoms[i]->id == i; 0 is the placeholder
    std::vector<unsigned> headCycleFreeComponents;
    Component* components;                    // owned by dependencyGraph
    unsigned numberOfComponents;
    DependencyGraph dependencyGraph;
    bool errorFromGrounding;
    std::vector<Atom*> falseAtoms;
    List<VeskRule*> learnedConstraints;       // owned
    std::uint64_t learnedConstraintsVersion = 0;  // bumped by every append to or removal from it
    bool queryAnsweredByGrounding;
    // The relations of the head-cycle-free components, for the unfounded-set computation,
    // by atom id in flat arrays (built by componentsStrongConnected; other atoms have empty
    // ranges). For an atom a of component c: the rules through which a change of a's support
    // spreads inside c (a in the positive body, a head atom in c not declared true), and the
    // rules supporting a, internal (a positive body atom in c) or external. Each rule entry
    // carries the rule's head atoms in c not declared true (by id) and its positive body atoms
    // in c, as ranges of componentRuleAtoms.
    struct ComponentRuleRef {
        Rule* rule;
        unsigned headsBegin, headsEnd;  // in componentRuleAtoms
        unsigned bodyBegin, bodyEnd;
    };
    struct ComponentAtomIndex {
        unsigned spreadingBegin = 0, spreadingEnd = 0;  // in componentRuleRefs
        unsigned internalBegin = 0, internalEnd = 0;    // in componentRuleRefs
        unsigned externalBegin = 0, externalEnd = 0;    // in componentExternalRules
    };
    std::vector<ComponentAtomIndex> componentAtomIndex;  // by atom id
    std::vector<ComponentRuleRef> componentRuleRefs;
    std::vector<unsigned> componentRuleAtoms;
    std::vector<Rule*> componentExternalRules;
    void buildComponentAtomIndex(std::size_t ruleEntries);
    bool allComponentsHeadCycleFree;
    std::vector<Atom*> trueSupportedAtoms;
    std::vector<Atom*> trueUnsupportedAtoms;
    int queryType;                            // -1 none, 0 brave, other cautious
    int queryAnswerFromGrounding;
    std::vector<VeskRule*> rules;             // owned; weak constraints are not here
    std::vector<ChoiceRule*> choiceRules;     // owned
    std::vector<int> weakConstraintLevels;    // sorted ascending by computeLinearCostsForWeakConstraints
    std::vector<std::int64_t> levelMultipliers;
    std::unordered_map<int, List<WeakConstraint*>> weakConstraintsByLevel;
    Aggregate* weakConstraintAggregate;       // null when no weak constraint can cost anything
    // The list of a level's weak constraints; a level met for the first time becomes one of
    // weakConstraintLevels (a level of the cost even if nothing of it can ever cost).
    List<WeakConstraint*>& weakConstraintsOfLevel(int level) {
        auto it = weakConstraintsByLevel.find(level);
        if (it == weakConstraintsByLevel.end()) {
            it = weakConstraintsByLevel.emplace(level, List<WeakConstraint*>()).first;
            weakConstraintLevels.push_back(level);
        }
        return it->second;
    }

    // Set when the input contains a rule without literals (always violated).
    bool incoherent;
    // Per position of weakConstraintLevels: the sum of the negative weights of the level
    // (see WeakConstraint). getCostOfLevel adds it, so printed costs are the true ones.
    std::vector<std::int64_t> weakConstraintCostOffset;
    // Every weak constraint, in input order (deleted by ~Program).
    std::vector<WeakConstraint*> weakConstraints;
    // Atoms named by the input's projection statements, in input order, without repeats.
    // hasProjectionStatement tells an empty projection apart from none at all.
    std::vector<unsigned> projectionAtoms;
    bool hasProjectionStatement = false;
    // The first shown name of every atom, by id ("" for a hidden atom).
    AtomNames names;
    // The names of an atom after its first shown one (names), in input order,
    // for the atoms that have several; printed wherever the atom is printed true.
    std::unordered_map<unsigned, std::vector<std::string>> moreNames;
    // Appends every name of the atom: each after `separator` unless it is the `first`
    // of a list (which clears `first`), or each followed by it when `trailing`.
    void appendNames(std::string& out, unsigned id, const char* separator, bool trailing, bool& first) const;
    // The input's heuristic statements, in input order.
    std::vector<HeuristicStatement> heuristicStatements;

    // Growing the program. Atoms are appended in id order (atoms[i]->id == i always holds: a
    // gap is filled with hidden atoms); a rule is made by newRule, given its head atoms and
    // body literals, and added by addRule.
    unsigned appendAtom(Atom* atom, std::string_view name = std::string_view());
    // A rule of that many literals with two distinct random watch positions (none drawn for
    // fewer than two literals).
    VeskRule* newRule(unsigned numberOfLiterals, unsigned numberOfHeadAtoms);
    void addHeadAtom(VeskRule* rule, Atom* atom);
    // A body literal of a rule with a head (or of a weak constraint): the atom lists it.
    void addBodyLiteral(VeskRule* rule, Atom* atom, bool positive);
    // A body literal of an integrity constraint: only the watches know it.
    void addConstraintLiteral(VeskRule* rule, Atom* atom, bool positive);
    void addRule(VeskRule* rule);
    // A choice rule: given its head atoms and body literals, then added by addChoiceRule.
    void addHeadAtom(ChoiceRule* rule, Atom* atom);
    void addBodyLiteral(ChoiceRule* rule, Atom* atom, bool positive);
    void addChoiceRule(ChoiceRule* rule);
    // Keeps the rule's two watch positions within its literals and lists it in watchedRules.
    void watch(VeskRule* rule);
    void addAggregateLiteral(Aggregate* aggregate, Atom* atom, bool positive, std::uint64_t weight);
    void addAggregate(Aggregate* aggregate);
    void addTrueSupportedAtom(Atom* atom);
    // The aux atom of each weak constraint, in the order they were given.
    std::vector<std::pair<Atom*, WeakConstraint*>> weakConstraintAuxAtoms;

    void printVeskRule(VeskRule& rule, std::ostream& out);
    void printVeskRule(VeskRule& rule);
    void printVeskRuleStdError(VeskRule& rule);
    std::string veskRuleToString(VeskRule& rule);
    // The program printout: rules, choice rules, "a.", ":- a.", ":- not a." lines.
    void printProgram(std::ostream& out);

    // The cost of every level, highest level first, of a linear cost.
    std::vector<std::int64_t> costVector(std::int64_t linearCost) const;
    // The smallest linear bound B such that a reachable linear cost is below B exactly when
    // its cost vector is lexicographically below `costs` (atMost: at most `costs`). `costs`
    // has one entry per level, highest level first; a shorter vector is padded with the
    // lowest possible costs. Entries out of a level's range are allowed.
    std::uint64_t linearCostBound(const std::vector<std::int64_t>& costs, bool atMost) const;
    // Cost of level position i: (cost mod m[i+1]) / m[i] plus the level's offset.
    std::int64_t getCostOfLevel(int i, std::int64_t cost) const;
    void reduceProgram() {}

    // Counts the occurrences of the aggregate set atoms, for the heuristics that read them.
    void aggregatesInit();
    // Sorts the levels, fills levelMultipliers, weakConstraintCostOffset and every
    // linearWeight. 64-bit; throws vesk::ProgramError when the costs do not fit.
    void computeLinearCostsForWeakConstraints();
    // The sum over the aux atoms of the weak constraints that can cost, bounded by the
    // largest linear cost: weakConstraintAggregate (after computeLinearCostsForWeakConstraints).
    void addWeakConstraintAggregate();
    // Clears every name `shown` refuses; an atom's first name kept becomes its name, the
    // others stay in moreNames.
    void keepNames(const std::function<bool(const std::string&)>& shown);
    void buildDependencyGraph();
    void componentsStrongConnected();
    bool isHeadCycleFree(unsigned component);
    bool isCyclic(unsigned component);
};
