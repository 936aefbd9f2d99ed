#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Statistics.h"
#include "engine/Watches.h"
#include "model/Atom.h"
#include "model/Interpretation.h"
#include "model/List.h"
#include "model/Program.h"
#include "model/Stack.h"
#include "model/VeskRule.h"

class Aggregate;
class Literal;
class VeskRule;

// The trial propagation a look-ahead asks for, which the engine implements
// (ModelGenerator::Trials): the view reaches the engine only through it. One virtual call per
// trial step, never one per propagated literal.
class SearchTrials {
public:
    // Opens a decision level and assigns `value` (2 true, 4 false) to the undefined atom as its
    // decision, not yet propagated.
    virtual void assume(unsigned atom, unsigned value) = 0;
    // Gives the atom `value` as a fact of the current level (a decision's reason), queued.
    virtual void assertFact(unsigned atom, unsigned value) = 0;
    // Propagates the queue to a fixpoint; false on a conflict.
    virtual bool propagate() = 0;
    // The number of changes recorded since the search began (ModelGenerator::undoSize()).
    virtual std::size_t trailSize() const = 0;
    // Whether assignments wait for propagation or a conflict is recorded.
    virtual bool propagationPending() const = 0;
    virtual std::size_t queuedAssignments() const = 0;
    virtual bool conflictRecorded() const = 0;
    // Undoes the current decision level.
    virtual void undoLevel() = 0;
    // Whether propagate() runs the unfounded-set computation; the old setting.
    virtual bool setUnfoundedSetChecks(bool on) = 0;
    // Runs the unfounded-set computation on the candidates collected so far; false on a conflict.
    virtual bool computeUnfoundedSets() = 0;
    // MOMS estimate of the literal's propagation over the engine's short rules.
    virtual unsigned shortRulePropagationEstimate(const Literal& literal) const = 0;

protected:
    ~SearchTrials() = default;  // never deleted through the interface
};

// What a decision heuristic sees of the search: the assignment and the levels, the program it
// scores, the learned constraints it scans, counters; and the trial propagation a look-ahead
// asks for. The readers are inline over the engine's own data; the trials go to the engine
// through SearchTrials. The engine owns one view and hands it to the heuristic it builds.
class SearchView {
public:
    SearchView(SearchTrials& trials, Interpretation& interpretation, const std::vector<int>& levels, Program& program,
               const std::vector<WatchList>& constraintWatches, const ConstraintArena& arena, Stack<unsigned int>& undo,
               const std::vector<unsigned>& trail, const std::vector<unsigned>& trailLevelStarts, Statistics& statistics)
        : trials(&trials), interpretation(&interpretation), levels(&levels), program(&program),
          constraintWatches(&constraintWatches), arena(&arena), undo(&undo), trail(&trail), trailLevelStarts(&trailLevelStarts),
          statistics(&statistics) {}

    // ---- The assignment (codes of model/Interpretation.h)

    // One value word per atom id, for scans; entry 0 is the placeholder.
    const unsigned* values() const { return interpretation->values; }
    unsigned value(unsigned atom) const { return interpretation->values[atom]; }
    bool isUndefined(unsigned atom) const { return truth::isUndefined(interpretation->values[atom]); }
    // Entries of values(), the placeholder included.
    unsigned valueCount() const { return interpretation->size; }
    // Every atom below firstUndefined() and above lastUndefined() is assigned.
    unsigned firstUndefined() const { return interpretation->firstUndefined; }
    unsigned lastUndefined() const { return interpretation->lastUndefined; }
    // The decision level of an assigned atom, -1 for an unassigned one.
    int level(unsigned atom) const { return (*levels)[atom]; }
    unsigned decisionLevel() const { return static_cast<unsigned>(undo->levelStarts.size()) - 1; }
    // The number of changes recorded since the search began: what a trial propagated shows as
    // its growth (ModelGenerator::undoSize()).
    std::size_t trailSize() const { return trials->trailSize(); }

    // Calls f(id), in trail order, for each atom below `limit` whose value was set from decision
    // level `level` on while it was undefined: the atoms an undo of `level` makes undefined
    // again (an atom may come more than once). Called from DecisionHeuristic::onUnroll, before
    // the undo.
    template <typename F>
    void forEachAtomUndefinedAgain(unsigned limit, unsigned level, F&& f) const;
    // The atoms assigned, in the order of assignment, and the position in it where decision
    // level `level` begins (the end for a level not open).
    const std::vector<unsigned>& assignedAtoms() const { return *trail; }
    std::size_t levelStart(unsigned level) const {
        return level < trailLevelStarts->size() ? (*trailLevelStarts)[level] : trail->size();
    }

    // ---- The program

    unsigned atomCount() const { return static_cast<unsigned>(program->atoms.size()); }
    const Atom& atom(unsigned id) const { return *program->atoms[id]; }
    Atom* atomPointer(unsigned id) const { return program->atoms[id]; }
    std::size_t ruleCount() const { return program->rules.size(); }
    // The constraints (input and learned) watching the literal `atom` (positive) or `not atom`.
    const WatchList& watchingConstraints(unsigned atom, bool positive) const {
        return (*constraintWatches)[2 * atom + (positive ? 1 : 0)];
    }
    // The constraint of an entry of watchingConstraints().
    const VeskRule& constraintOf(const Watch& watch) const { return *ConstraintArena::rule(arena->block(watch.block())); }
    // The code of watched literal `which` (0 or 1) of a watched constraint.
    unsigned watchedCode(const VeskRule& rule, unsigned which) const {
        return ConstraintArena::codes(arena->block(rule.blockRef))[which];
    }
    // Every aggregate, the weak-constraint aggregate (if any) last.
    const std::vector<Aggregate*>& aggregates() const { return program->aggregates; }
    // The aggregate over the weak constraints' literals; null without costs.
    const Aggregate* weakConstraintAggregate() const { return program->weakConstraintAggregate; }
    // The linear weight of one unit of each level, lowest level first, then one past the top.
    const std::vector<std::int64_t>& levelMultipliers() const { return program->levelMultipliers; }
    // Oldest first; the version moves with every append and removal.
    const List<VeskRule*>& learnedConstraints() const { return program->learnedConstraints; }
    std::uint64_t learnedConstraintsVersion() const { return program->learnedConstraintsVersion; }

    // ---- Counters

    std::uint64_t conflicts() const { return statistics->conflicts; }
    void countLookaheadProbe(bool failed) {
        ++statistics->lookaheadProbes;
        statistics->lookaheadFailed += failed;
    }

    // ---- Trial propagation (SearchTrials says what each does)

    void assume(unsigned atom, unsigned value) { trials->assume(atom, value); }
    void assertFact(unsigned atom, unsigned value) { trials->assertFact(atom, value); }
    bool propagate() { return trials->propagate(); }
    bool propagationPending() const { return trials->propagationPending(); }
    std::size_t queuedAssignments() const { return trials->queuedAssignments(); }
    bool conflictRecorded() const { return trials->conflictRecorded(); }
    void undoLevel() { trials->undoLevel(); }
    bool setUnfoundedSetChecks(bool on) { return trials->setUnfoundedSetChecks(on); }
    bool computeUnfoundedSets() { return trials->computeUnfoundedSets(); }
    unsigned shortRulePropagationEstimate(const Literal& literal) const {
        return trials->shortRulePropagationEstimate(literal);
    }

private:
    SearchTrials* trials;
    Interpretation* interpretation;
    const std::vector<int>* levels;
    Program* program;
    const std::vector<WatchList>* constraintWatches;
    const ConstraintArena* arena;
    Stack<unsigned int>* undo;
    const std::vector<unsigned>* trail;
    const std::vector<unsigned>* trailLevelStarts;
    Statistics* statistics;
};

template <typename F>
inline void SearchView::forEachAtomUndefinedAgain(unsigned limit, unsigned level, F&& f) const {
    if (level >= trailLevelStarts->size()) return;
    const std::vector<unsigned>& atoms = *trail;
    for (std::size_t i = (*trailLevelStarts)[level], n = atoms.size(); i < n; ++i)
        if (atoms[i] < limit) f(atoms[i]);
}
