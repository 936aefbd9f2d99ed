#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Settings.h"
#include "engine/StabilityCheck.h"
#include "model/Aggregate.h"
#include "model/AggregateAtomGreater.h"
#include "model/Atom.h"
#include "model/AtomInAnAggregateSet.h"
#include "model/ChoiceRule.h"
#include "model/Interpretation.h"
#include "model/LearnedVeskRule.h"
#include "model/LearnedVeskRuleFromModel.h"
#include "model/List.h"
#include "model/Literal.h"
#include "model/Program.h"
#include "model/RuleContainer.h"
#include "model/Stack.h"
#include "model/VeskRule.h"
#include "engine/Watches.h"
#include "engine/Reason.h"
#include "engine/SearchView.h"
#include "engine/Statistics.h"

class AnswerSink;
class DecisionHeuristic;
class StabilityCheck;
class SearchCompanion;

// An assignment waiting for propagation, or a decision: (atom id, 2 true / 4 false).
typedef std::pair<unsigned, unsigned> AtomValue;

// How the first clash of a propagation arose. A queued atom keeps the value it was queued with
// when the conflict is reported: the two queued kinds are that value.
enum class ConflictKind : unsigned {
    Propagated = 1,                    // the opposite value was already propagated
    QueuedTrue = truth::TRUE_VALUE,    // false asked for an atom queued true
    QueuedFalse = truth::FALSE_VALUE,  // true asked for an atom queued false
};

// The i-th term (i >= 1) of the Luby sequence: 1, 1, 2, 1, 1, 2, 4, ...
int computeRestartNumber(int i);

// The search engine. One per process: it owns the program, the heuristic and the reason lists
// of the current branch; it reports the run to an answer sink and asks a stability check
// about the answer sets of programs that are not head-cycle-free.
//
// Assignments are undone from the trail: unroll() makes the atoms of the levels it closes
// undefined again, with no level and no reason. Every other change of search state is
// recorded on backtrackingStack before it is made (backtrackingStack.push(&word)); unroll()
// writes the old values back. Watch positions, source pointers of unfounded sets and the
// cost bound are the only exceptions.
namespace vesk {
class LearnedExchange;
}

class ModelGenerator {
public:
    // Over the program that `read` fills (the driver's reading step, or a test's), run with
    // `settings` (copied). The search needs a heuristic (setHeuristic), an answer sink and a
    // stability check before it runs.
    explicit ModelGenerator(const std::function<void(Program&)>& read,
                            const vesk::SearchSettings& settings = vesk::SearchSettings());
    ~ModelGenerator();
    ModelGenerator(const ModelGenerator&) = delete;
    ModelGenerator& operator=(const ModelGenerator&) = delete;

    // The interpretation read by the atoms' truth queries; the same pointer as
    // ::currentInterpretation (model/Interpretation.h). init() points it at `interpretation`.
    static Interpretation*& currentInterpretation;

    // ---------------------------------------------------------------------------------
    // Engine state and assignment
    // ---------------------------------------------------------------------------------

    void init();
    Program& getProgram() { return program; }
    // What the search runs with: the record handed to the constructor. A search of the parallel
    // portfolio replaces it before mg(), then sets its heuristic.
    vesk::SearchSettings settings;
    // Takes the decision heuristic (built over searchView) in place of the one before, and
    // recomputes the first restart threshold and the deletion policy from the settings; before
    // mg(), also in a search of the parallel portfolio that runs with settings of its own.
    void setHeuristic(std::unique_ptr<DecisionHeuristic> heuristic);
    // From the settings: the first restart threshold, and the deletion policy for the heuristic built.
    unsigned firstRestartThreshold() const;
    void chooseDeletionPolicy();

    // Assigns 2 (true) or 4 (false) to an undefined atom and queues it; records a conflict
    // when the atom has or waits for the other value. Does not touch the reason.
    inline void pushAtomInStack(unsigned id, unsigned value);
    void pushAtomInStack(Atom& atom, unsigned value) { pushAtomInStack(atom.id, value); }

    // Opens a decision level without a decision.
    void nextLevel() {
        backtrackingStack.levelStarts.push_back(static_cast<unsigned>(backtrackingStack.entries.size()));
        trailLevelStarts.push_back(static_cast<unsigned>(trail.size()));
        assignmentWordLevelStarts.push_back(assignmentWords);
        reasonPoolLevelMarks.push_back(static_cast<unsigned>(reasonPool.size()));
    }

    // Every atom that takes a value (queued, or decided), in order: the undo of assignments.
    std::vector<unsigned> trail;
    std::vector<unsigned> trailLevelStarts = std::vector<unsigned>(1, 0);  // trail.size() when each level began
    // The words the assignments would take on an undo stack that recorded each of them
    // (queued value, level, value and reason), and their number when each level began:
    // undoSize() is that stack's size, which the look-ahead heuristics compare between trials.
    std::size_t assignmentWords = 0;
    std::vector<std::size_t> assignmentWordLevelStarts = std::vector<std::size_t>(1, 0);
    std::size_t undoSize() const { return backtrackingStack.entries.size() + assignmentWords; }
    unsigned currentLevel() const { return static_cast<unsigned>(backtrackingStack.levelStarts.size()) - 1; }

    // Asks the heuristic for a decision and opens a level for it (the value is not assigned).
    void makeAChoice();
    // Undoes the levels from `level` on; the decision level becomes level - 1.
    void unroll(unsigned level);
    void unrollOne() { unroll(static_cast<unsigned>(backtrackingStack.levelStarts.size()) - 1); }
    // Trims choices/choiceLevels to the decisions below `level` and resets currentChoice.
    void trimChoices(unsigned level);

    // Narrows firstUndefined / lastUndefined past assigned atoms (recorded).
    inline void updateInterpretationWatch();
    bool isInterpretationTotal() const {
        return interpretation.firstUndefined >= interpretation.lastUndefined &&
               (interpretation.firstUndefined >= interpretation.size ||
                !truth::isUndefined(interpretation.values[interpretation.firstUndefined]));
    }

    bool initialPropagation();
    void computeDeterministicConsequences();

    // Gives an atom the reason of a decision or level-0 fact; or the conflict reason.
    void setDecisionReason(Atom& atom);
    // Marks the atom as a decision (undone on backtracking).
    void markChosen(unsigned id) {
        backtrackingStack.push(&atomChosen[id]);
        atomChosen[id] = 1;
    }

    // Per-atom search state, indexed by atom id (entry 0 unused); sized by init().
    std::vector<int> atomLevels;              // decision level of propagation, -1 when unassigned
    std::vector<Reason> atomReasons;          // why the atom has its value; none when unassigned
    std::vector<unsigned> atomChosen;         // 1 while the atom is a decision
    std::vector<int> atomSupportCounts;       // rules that may still support it; -1: not tracked (supported)
    std::vector<Rule*> atomSupportingRules;   // source pointer for unfounded sets (not undone)
    std::vector<unsigned> atomSupported;      // well-founded support flag (0/1)
    // What propagating an atom needs of its object, one byte per atom: its kind (bits 5-6)
    // and which of its rule lists have entries (the bits below). The lists do not change
    // once the search is built: a program of constraints alone never reads an atom object
    // while it propagates, and the others read it only for a list that has rules.
    std::vector<unsigned char> atomPropagation;
    static constexpr unsigned HAS_NEGATIVE_BODY_RULES = 1;
    static constexpr unsigned HAS_HEAD_RULES = 2;
    static constexpr unsigned HAS_POSITIVE_BODY_RULES = 4;
    static constexpr unsigned HAS_NEGATIVE_BODY_CHOICE_RULES = 8;
    static constexpr unsigned HAS_POSITIVE_BODY_CHOICE_RULES = 16;
    static constexpr unsigned KIND_SHIFT = 5;
    int level(unsigned id) const { return atomLevels[id]; }
    Reason reason(unsigned id) const { return atomReasons[id]; }
    bool chosen(unsigned id) const { return atomChosen[id] != 0; }
    int supportCount(unsigned id) const { return atomSupportCounts[id]; }

    // A cleared reason list for kind-2 reasons. Append it to reasonPool once it is the
    // reason of some assignment (or always: unroll recycles what is in the pool).
    std::vector<unsigned>* newReasonList() {
        if (reasonListStore.empty()) return new std::vector<unsigned>();
        std::vector<unsigned>* list = reasonListStore.back();
        reasonListStore.pop_back();
        return list;
    }
    // Gives back a list obtained from newReasonList() that was never appended to reasonPool.
    void releaseReasonList(std::vector<unsigned>* list) {
        list->clear();
        reasonListStore.push_back(list);
    }

    std::vector<AtomValue> choices;       // decisions of the current branch, oldest first
    std::vector<unsigned> choiceLevels;   // decision level of each entry of choices
    Stack<unsigned int> backtrackingStack;
    unsigned lastConflictAtom;
    unsigned conflictsSinceNotification;
    unsigned conflictsSinceRestart;
    Reason conflictReason;                // none when there is no conflict reason
    unsigned conflictAtom;                // 0 while there is no conflict
    ConflictKind conflictType;            // of conflictAtom
    double activityFactor;
    double activityIncrement;
    DecisionHeuristic* decisionHeuristic;  // owned
    unsigned restartCount;
    AtomValue currentChoice;
    Interpretation interpretation;
    StabilityCheck* stabilityCheck = nullptr;  // of components that are not head-cycle-free; not owned
    void setStabilityCheck(StabilityCheck* check) {
        stabilityCheck = check;
        if (check != nullptr) check->levels = &atomLevels;
    }
    unsigned answerSetCount;
    unsigned restartThreshold;
    Program program;
    AnswerSink* sink = nullptr;           // where the run is reported; not owned
    void setAnswerSink(AnswerSink* answerSink) { sink = answerSink; }
    unsigned progressPolls = 0;           // turns of the search loop, for the sink's progress lines
    unsigned initialRuleCount;
    std::vector<AtomValue> propagationStack;  // last in, first out
    std::vector<std::vector<unsigned>*> reasonPool;  // kind-2 reason lists of the branch, owned
    std::vector<unsigned> reasonPoolLevelMarks;      // reasonPool.size() when each level began
    std::vector<std::vector<unsigned>*> reasonListStore;  // cleared lists kept for reuse, owned

    // ---------------------------------------------------------------------------------
    // Propagation and support
    // ---------------------------------------------------------------------------------

    // Propagates the queue to a fixpoint; false on a conflict (then lastConflictAtom and
    // conflictReason describe it).
    bool propagate();
    // `flags`: the atom's atomPropagation byte.
    void unitPropagation(unsigned id, Atom& atom, unsigned flags);
    void checkForSatisfyVeskRules(const RuleContainer<VeskRule*>& rules, Atom& atom);
    void checkForSatisfyVeskRulesForAtomsInHead(const RuleContainer<VeskRule*>& rules, Atom& atom);
    void updateSupportCountersForHeadAtoms(VeskRule& rule, Atom* except);
    void updateSupportCountersForOneAtom(Rule& rule, Atom* atom);
    void updateSupportCounterForHeadAtomsChoiceRule(ChoiceRule& rule);
    void checkForFalsifyChoiceRulesBody(const RuleContainer<ChoiceRule*>& rules, Atom& atom);
    void checkForUpdateChoiceRulesStatus(const RuleContainer<ChoiceRule*>& rules, Atom& atom);
    void lastSupportingRule(Atom& atom);
    // Walks the watches on the literal `code`, which now holds.
    template <bool Constraints>
    void updateWatches(WatchList& list, unsigned code);

    // Watch lists by literal code (Literal::code()), visited when the literal holds: rules
    // with a head, and constraints (input, learned, loop formulas). Sized by init().
    std::vector<WatchList> ruleWatches;
    std::vector<WatchList> constraintWatches;
    // The codes of every watched rule, watched literals first (engine/Watches.h).
    ConstraintArena constraintArena;
    WatchList& watchListOf(const VeskRule& rule, unsigned code) {
        return rule.headSize > 0 ? ruleWatches[code] : constraintWatches[code];
    }
    // Gives the rule a block (its literals firstWatch and secondWatch watched) and enters
    // both watches; unwatchRule takes them out of their lists and gives the block back.
    void watchRule(VeskRule& rule);
    void unwatchRule(VeskRule& rule);
    // Gives the block back at once but leaves the watches to dropDeletedWatches(), which
    // clears the lists they are in with one pass each: for deleting many constraints.
    void unwatchRuleLater(VeskRule& rule);
    void dropDeletedWatches();
    std::vector<unsigned> listsWithDeletedWatches;  // constraint list codes, each once
    std::vector<unsigned char> listHasDeletedWatches;
    // Moves the arena's live blocks together once half of it is given back.
    void compactConstraintArena();
    // The code of watched literal `which` (0 or 1) of a watched rule.
    unsigned watchedCode(const VeskRule& rule, unsigned which) const {
        return ConstraintArena::codes(constraintArena.block(rule.blockRef))[which];
    }
    // Watches the literal with the code instead of watched literal `which` (the code is an
    // unwatched literal of the rule).
    void moveWatch(VeskRule& rule, unsigned which, unsigned code);
    std::vector<unsigned> arrangedCodes;  // watchRule scratch

    // The first reason of an atom wins; a contradicting derivation leaves its reason in
    // conflictReason (when that is still empty).
    void setReason(Atom& atom, Reason reason) { setReason(atom.id, reason); }
    void setReason(unsigned id, Reason reason) {
        Reason& word = atomReasons[id];
        if (word.isNone()) {
            ++assignmentWords;
            word = reason;
        } else if (conflictReason.isNone()) {
            conflictReason = reason;
        }
    }
    // The atom whose assignment made `rule` stop supporting `atomId`.
    static unsigned getReasonForSupport(const VeskRule& rule, unsigned atomId) {
        return rule.supportAtom == atomId ? rule.secondSupportAtom : rule.supportAtom;
    }

    // ---------------------------------------------------------------------------------
    // Aggregate propagation
    // ---------------------------------------------------------------------------------

    void aggregatesPropagationAtom(unsigned id);
    // The occurrences of every atom in aggregate sets, atom after atom in one array (the
    // atom's own three arrays cost three misses per assignment), in the atom's order; an
    // atom's run starts at aggregateOccurrenceStarts[id] and ends where the next atom's starts.
    struct AggregateOccurrence {
        Aggregate* aggregate;
        const unsigned* ids;  // aggregate->atomIds.data()
        unsigned position;
        unsigned positive;  // 1 where the literal is the atom's positive one
    };
    std::vector<AggregateOccurrence> aggregateOccurrences;
    std::vector<unsigned> aggregateOccurrenceStarts;  // atom count + 1 entries, set by init()
    void aggregatesPropagationGreater(Atom& atom);
    void aggregatesPropagationDoubleGuards(Atom& atom);
    // The literal of the occurrence became true / false.
    void literalInTheAggregateSetIsTrue(const AggregateOccurrence& occurrence);
    void literalInTheAggregateSetIsFalse(const AggregateOccurrence& occurrence);
    void aggregateIsTrue(Aggregate& aggregate);
    void aggregateIsFalse(Aggregate& aggregate);
    // The aggregate atom made true (Holding) or false by the sums, with its reason.
    template <bool Holding>
    void deriveAggregateAtom(Aggregate& aggregate);
    template <bool MakeTrue>
    void forceAggregateLiterals(Aggregate& aggregate);
    void computeTrueAtomAsReasonsForAggregate(std::vector<unsigned>* list, Aggregate& aggregate);
    void computeFalseAtomAsReasonsForAggregate(std::vector<unsigned>* list, Aggregate& aggregate);

    // ---------------------------------------------------------------------------------
    // Conflict analysis and learning
    // ---------------------------------------------------------------------------------

    unsigned calculateFirstUIP();
    unsigned dominatorUIP(unsigned conflict, unsigned decision);
    bool findConnection(unsigned atom, unsigned target);
    void calculateAtomNeighbours(std::vector<unsigned>& out, unsigned atom, Reason reason);
    void calculateAtomNeighboursLearning(std::vector<unsigned>& out, unsigned atom, Reason reason);
    void incrementLearnedVeskRuleActivity(VeskRule* rule);
    // Adds activityIncrement to the constraint's activity, rescaling all above 1e20.
    void bumpActivity(LearnedVeskRule& rule);
    // `level` receives the number of levels to keep (backjump target + 1); 0xFFFFFFFF: none.
    VeskRule* learnRule(unsigned uip, unsigned& level);

    bool pathFound;
    unsigned pathCursor;
    std::vector<unsigned> pathAtoms;
    std::vector<unsigned> pathLinks;
    // A set of atom ids over a flat array: an id is in the set while its stamp equals the
    // epoch, so clear() is constant time and nothing is allocated once the array has grown.
    struct AtomStampSet {
        std::vector<unsigned> stamps;
        unsigned epoch = 1;
        bool contains(unsigned id) const { return id < stamps.size() && stamps[id] == epoch; }
        // True when the id was not in the set.
        bool insert(unsigned id) {
            if (id >= stamps.size()) stamps.resize(static_cast<std::size_t>(id) + 1, 0);
            if (stamps[id] == epoch) return false;
            stamps[id] = epoch;
            return true;
        }
        void erase(unsigned id) {
            if (id < stamps.size()) stamps[id] = 0;
        }
        void clear() {
            if (++epoch == 0) {
                for (unsigned& s : stamps) s = 0;
                epoch = 1;
            }
        }
    };
    // Atom id -> position on the UIP path; reading an id without entry gives it position 0.
    struct PathPositionMap {
        AtomStampSet present;
        std::vector<unsigned> positions;
        bool count(unsigned id) const { return present.contains(id); }
        unsigned& operator[](unsigned id) {
            if (id >= positions.size()) positions.resize(static_cast<std::size_t>(id) + 1, 0);
            if (present.insert(id)) positions[id] = 0;
            return positions[id];
        }
        void clear() { present.clear(); }
    };
    // One atom whose neighbours the UIP search is walking (the search is iterative).
    struct ConnectionFrame {
        unsigned atom;
        unsigned position;         // the atom's path position (search still extending the path)
        unsigned next;             // index into connectionNeighbours of the neighbour in hand
        unsigned end;              // one past the atom's last neighbour
        unsigned begin;            // first neighbour
        bool extending;            // entered before the chain to the decision was found
        bool awaitingChild;        // the neighbour at `next` is being searched
    };
    PathPositionMap pathPositions;
    // Scratch containers, kept across conflicts.
    std::vector<unsigned> uipImplicants;           // calculateFirstUIP
    AtomStampSet neighbourSet;                     // calculateAtomNeighbours(Learning)
    AtomStampSet fromDecision;                     // calculateFirstUIP: atoms of this level that the decision implies
    AtomStampSet coneSet;                          // calculateFirstUIP: atoms of this level behind the conflict
    std::vector<unsigned> coneAtoms;
    AtomStampSet conePassed;                       // markAtomsFromDecision: cone atoms met in the trail pass
    std::vector<unsigned> coneEdges;               // the antecedents of this level of the cone's atoms
    std::vector<unsigned> coneEdgeBegin;           // by atom id: its range in coneEdges (atoms of the cone)
    std::vector<unsigned> coneEdgeEnd;
    void coneNeighbours(std::vector<unsigned>& out, unsigned atom);
    void markAtomsFromDecision(unsigned conflict, unsigned decision);
    // The implication point by one pass backwards over this level's trail; 0 where the pass
    // cannot stand in for the dominator search (see Learning.cpp).
    unsigned firstUIPFromTrail(unsigned conflict, unsigned decision);
    std::vector<unsigned char> trailMarks;         // firstUIPFromTrail, by atom id: 1 to resolve, 2 resolved
    std::vector<unsigned> trailMarked;             // firstUIPFromTrail: the atoms marked, in the order met
    AtomStampSet learnTempSet;                     // learnRule
    std::vector<unsigned> learnTempVector;         // learnRule: atoms of the constraint
    std::vector<unsigned> learnImplicants;         // learnRule: atoms still to examine
    AtomStampSet visitedAtoms;                     // learnRule
    std::vector<ConnectionFrame> connectionFrames; // findConnection: the atoms being walked
    std::vector<unsigned> connectionNeighbours;    // findConnection: their neighbours
    AtomStampSet connectionOnPath;                 // findConnection: atoms of connectionFrames
    // Minimisation of the learned constraint: a literal of a lower level is dropped when its
    // reason is made of literals of the constraint, of level 0, or of literals dropped that way
    // (recursively). The marks cache what one conflict proved.
    bool isImpliedByConstraint(unsigned atom);
    AtomStampSet levelsOfConstraint;               // decision levels of the literals kept
    // What minimisation knows of an atom, one byte per atom id (one read on the hot path);
    // cleared through minimiseTouched when the constraint is done.
    enum MinimiseMark : unsigned char {
        MARK_NONE = 0,
        MARK_CLAUSE = 1,       // a literal of the constraint
        MARK_IMPLIED = 2,      // proven implied by the constraint
        MARK_NOT_IMPLIED = 3,  // proven not implied (or on a cycle)
        MARK_ON_PATH = 4,      // an atom of minimiseFrames
    };
    std::vector<unsigned char> minimiseMarks;
    std::vector<unsigned> minimiseTouched;         // the atoms whose mark is not MARK_NONE
    // Antecedents minimisation may still read for the constraint in hand: a bound on the work
    // of the recursion, far above what it needs on the benchmark (about 3 to 35 per literal).
    std::size_t minimiseBudget = 0;
    static constexpr std::size_t MINIMISE_READS_PER_LITERAL = 256;
    static constexpr std::size_t MINIMISE_READS_BASE = 4096;
    void setMinimiseMark(unsigned id, MinimiseMark mark) {
        if (minimiseMarks[id] == MARK_NONE) minimiseTouched.push_back(id);
        minimiseMarks[id] = mark;
    }
    struct MinimiseFrame {
        unsigned atom;
        const unsigned* items;  // the reason's own array (rule codes or atom ids); null: minimiseNeighbours
        unsigned shift;         // 1 for rule codes (id = code >> 1), else 0
        unsigned begin;         // minimiseNeighbours.size() when the frame was entered
        unsigned next;          // the antecedent in hand: index into items or minimiseNeighbours
        unsigned end;
    };
    std::vector<MinimiseFrame> minimiseFrames;
    std::vector<unsigned> minimiseNeighbours;
    // Number of distinct decision levels among the atoms of the literals (0 for level 0 and
    // unassigned atoms not counted).
    unsigned countDistinctLevels(const std::vector<Literal>& literals);
    AtomStampSet lbdLevels;
    // Learned constraints given back by deletion, reused by learnRule (owned).
    struct LearnedConstraintStore {
        std::vector<LearnedVeskRule*> free;
        LearnedConstraintStore() = default;
        LearnedConstraintStore(const LearnedConstraintStore&) = delete;
        LearnedConstraintStore& operator=(const LearnedConstraintStore&) = delete;
        ~LearnedConstraintStore() {
            for (LearnedVeskRule* rule : free) delete rule;
        }
    };
    LearnedConstraintStore learnedConstraintStore;
    // A learned constraint with room for n literals, no head, watches 0 and n - 1, activity
    // and lock 0: from the store when possible.
    LearnedVeskRule* newLearnedConstraint(unsigned n);
    // Watches the filled constraint, appends it to the learned ones, locks it (undone on
    // backtracking) and bumps its activity.
    void fileLearnedConstraint(LearnedVeskRule& rule);
    // The searches of a parallel run that pass learned constraints to each other (not owned;
    // null in a single search and wherever a constraint could depend on more than the program).
    vesk::LearnedExchange* exchange = nullptr;
    // Offers a constraint just learned from a conflict to the others when it is worth it.
    void shareLearned(const LearnedVeskRule& rule);
    // Propagated, at any level: adds the constraints the others offered since the last read.
    // One that is unit or violated here backjumps to the level where it is unit and asserts
    // its literal there; above level 0 that ends the call, and the rest of the batch waits
    // for the next call (sharedDue). False when one is violated at level 0 (the program has
    // no answer set).
    bool takeShared();
    bool sharedDue() const {
        return sharedNext < sharedBatch.size() || statistics.conflicts >= nextSharedRead ||
               (!sharedWaiting.empty() && currentLevel() == 0);
    }
    std::vector<unsigned> sharedBatch;                   // the constraints being added, as the exchange gives them
    std::size_t sharedNext = 0;                          // ... the next one's position in it
    std::vector<unsigned> sharedWaiting;                 // those that wait for level 0, in the same form
    std::uint64_t nextSharedRead = 0;                    // the conflict count at which the ring is read again
    // A search's first conflicts are its own: the configurations of a portfolio differ most at
    // their start, and the others' constraints taken from the first conflict draw every search
    // after the others (3-colouring of 500 nodes: one configuration decides it alone in 116
    // conflicts, but not with constraints taken in from the start; -t 4 37 ms instead of 167).
    std::uint64_t sharedFirstRead = 300;
    std::vector<unsigned> sharedKept;                    // takeShared scratch: the literals not fixed at level 0

    // ---------------------------------------------------------------------------------
    // Restarts and deletion
    // ---------------------------------------------------------------------------------

    bool restart();
    void deleteLearnedConstraint();
    // Next restartThreshold after restartCount has moved (Luby or geometric), saturated.
    void updateRestartThreshold();
    // After a conflict whose learned constraint ties `levels` decision levels together: whether
    // the schedule in force restarts now.
    bool restartDue(unsigned levels);
    // The default schedule under the VSIDS heuristic (no restart option): phases of the Luby
    // schedule alternate with phases that restart when the constraints learned last are worse
    // (tie more levels together) than those learned so far on the whole. Luby phases keep a
    // satisfiable search near the assignment it has built, quality phases leave an
    // unsatisfiable part of the search early. The first phase (Luby) lasts PHASE_CONFLICTS
    // conflicts; each quality phase, and the Luby phase after it, twice as long as the one before.
    struct AlternatingRestarts {
        static constexpr unsigned PHASE_CONFLICTS = 2000;
        static constexpr unsigned WINDOW = 50;      // the constraints learned last
        static constexpr double MARGIN = 0.8;       // restart when recent mean * MARGIN > overall mean
        bool on = false;                            // the schedule in force
        bool qualityPhase = false;
        std::uint64_t phaseLength = PHASE_CONFLICTS;
        std::uint64_t phaseEnd = PHASE_CONFLICTS;   // in learned constraints
        std::uint64_t learned = 0;                  // learned constraints seen, and their levels
        double levelSum = 0.0;
        unsigned recent[WINDOW] = {};               // ring of the last WINDOW constraints' levels
        unsigned recentCount = 0, recentNext = 0;
        double recentSum = 0.0;
        void reset(bool enabled);
        void forgetRecent() { recentCount = recentNext = 0; recentSum = 0.0; }
    };
    AlternatingRestarts alternatingRestarts;
    // The deletion test of the current policy after a conflict (no restart) and after a
    // propagation without conflict; each deletes when the limit is exceeded.
    void deleteLearnedConstraintsAfterConflict();
    void deleteLearnedConstraintsAfterPropagation();
    // floor(activityIncrement / n), saturated to 64 bits.
    static std::uint64_t deletionActivityThreshold(double activityIncrement, unsigned n);
    // Policy 3: max(floor(initialRuleCount / 3.0 * 1.1^restartCount), 3 * initialRuleCount),
    // saturated to 64 bits.
    static std::uint64_t growingDeletionLimit(unsigned initialRuleCount, unsigned restartCount);
    // Luby value times restartConflicts, or the previous threshold times 1.5; saturated.
    static unsigned nextRestartThreshold(unsigned previous, unsigned restartCount, unsigned restartConflicts,
                                         bool geometric);
    // The default policy: when more than qualityDeletionLimit constraints are learned, the
    // worse half of those that are no reason and tie more than GLUE_LEVELS decision levels
    // together goes (more levels first, then less activity), and the limit grows by a tenth.
    void deleteWorstLearnedConstraints();
    static std::uint64_t initialQualityDeletionLimit(unsigned initialRuleCount);
    // The limit from the first answer set of an enumeration by backtracking on: the search
    // then runs through many small subtrees, and what it learned in one seldom propagates in
    // the next, while every learned constraint is visited on its watches at each assignment.
    // clamp(initialRuleCount / 3, 300, 20000): below the limit of the search for one answer
    // set on programs of fewer than 6000 rules, the same on larger ones.
    static std::uint64_t enumerationQualityDeletionLimit(unsigned initialRuleCount);
    static constexpr unsigned GLUE_LEVELS = 2;
    std::uint64_t qualityDeletionLimit = 2000;
    // The memory side of the default policy: the learned blocks of the arena may take
    // max(LEARNED_WORDS_FLOOR, programArenaWords / 4) words; past that a round runs as if the
    // count were reached, and the count limit does not grow. Small programs never reach the
    // floor (the bench's largest use is a tenth of it); on a program of millions of rules the
    // learned part stays within a quarter of its size.
    static constexpr std::size_t LEARNED_WORDS_FLOOR = std::size_t(4) << 20;
    std::size_t programArenaWords = 0;       // the arena's words when the program's rules were watched
    std::size_t learnedWordsRecheck = 0;     // no memory round below this many learned words
    std::size_t learnedWordBudget() const;
    std::size_t learnedArenaWords() const;
    // The deletion policy in force (settings.deletionPolicy with the default resolved).
    // Learned constraints are minimised under DELETE_BY_QUALITY, which keeps them; under the
    // other policies most are deleted soon, and minimising them costs more than it brings.
    int deletionPolicy = 0;
    // Whether the constraint must stay: it is the reason of an assigned atom, or locked
    // (isLocked(): just learned, or learned from a model).
    bool isLockedConstraint(LearnedVeskRule& rule) const;
    // Unlinks and recycles a learned constraint that is no reason. In a batch its watches stay
    // until the caller's dropDeletedWatches().
    void removeLearnedConstraint(ListNode<VeskRule*>* node, bool batch = false);
    std::vector<ListNode<VeskRule*>*> deletionSurvivors;  // deleteLearnedConstraint scratch
    static constexpr std::size_t KEPT_LITERAL_ROOM = 64;  // literals a recycled constraint keeps room for

    // ---------------------------------------------------------------------------------
    // Unfounded sets
    // ---------------------------------------------------------------------------------

    void haveToCalculateGUS(Atom& atom, Rule* rule);
    void computeGUS(List<Atom*>& candidates);
    // Makes the unfounded set false in closed subsets, each with a reason of its own.
    void computeGUSFinal(List<Atom*>& unfounded);
    // The closed subset from `seed` among the atoms in GUS_IN_SET: made false (placed), or
    // the conflict when the seed is true.
    void placeUnfoundedSubset(Atom& seed);
    // Runs the computation for every component in componentsWithCandidates, then empties it.
    void computeGUS();

    bool callComputeGUS;
    // Candidate list per component id (sized by init to the number of components).
    std::vector<List<Atom*>> unfoundedCandidates;
    std::vector<unsigned> componentsWithCandidates;
    std::vector<Atom*> gusSpreadStack;  // computeGUS scratch: the queue of atoms whose support spreads
    // computeGUSFinal scratch, by atom id: outside the unfounded set, in it, in the subset being
    // built, or placed (false) before; GUS_OUTSIDE between calls.
    enum : unsigned char { GUS_OUTSIDE = 0, GUS_IN_SET, GUS_IN_SUBSET, GUS_PLACED };
    std::vector<unsigned char> gusState;
    std::vector<unsigned> gusSubset;  // the subset being built
    AtomStampSet gusReasonAtoms;      // the atoms its reason names

    // The well-founded run mode: writes the well-founded model into `interpretation`
    // (2 true, 1 undefined, 4 false) without searching.
    void computeWellFoundedModel();

    // ---------------------------------------------------------------------------------
    // Optimisation, enumeration and queries
    // ---------------------------------------------------------------------------------

    void learnRuleModelFound();
    LearnedVeskRuleFromModel* insertConstraintFromModel(std::vector<unsigned>& atomIds);
    bool updateAggregateRepresentingWeakConstraints();

    // Cost vectors have one entry per level, highest level first (the order of the COST
    // line); Program::costVector and Program::linearCostBound convert.
    // The cost of the current assignment (of the answer set just found, when it is total).
    std::vector<std::int64_t> currentCost() const;
    std::uint64_t currentLinearCost() const;
    // Lowers the bound on the linear cost to `bound` (never raises it), backjumps until the
    // cost is below it and no undefined cost literal alone could reach it, and propagates the
    // bound. False when no assignment below the bound is left: the search is over.
    bool tightenCostBound(std::uint64_t bound);
    // A bound from outside the search (another solver, a user): every later answer set must
    // cost less than `costs` (atMost: at most `costs`). Safe to call at any time, also between
    // two steps of the search; the search loop applies it before its next decision. When
    // nothing below it is left, the search ends with costBoundExhausted set (and whatever
    // answer sets were printed before).
    void imposeCostBound(const std::vector<std::int64_t>& costs, bool atMost);
    // The search loop's side of imposeCostBound; false when the search is over.
    bool applyPendingCostBound();
    bool hasPendingCostBound() const { return pendingCostBound != UINT64_MAX; }
    std::uint64_t pendingCostBound = UINT64_MAX;
    bool costBoundExhausted = false;
    std::vector<unsigned> modelFoundAtoms;  // learnRuleModelFound scratch
private:
    bool propagateCostBound();
public:

    // ---------------------------------------------------------------------------------
    // Search under assumptions (engine/CoreGuidedOptimisation.cpp)
    // ---------------------------------------------------------------------------------

    // How a search under assumptions ended.
    enum class AssumptionOutcome {
        Hold,         // an answer set (in the interpretation) in which the assumptions left hold
        NoAnswerSet,  // no answer set at all, whatever the assumptions
        Interrupted,
        OptimumElsewhere,  // another search found an answer set as cheap as a proven lower bound
    };
    // Searches for one answer set in which every assumption holds. The assumptions are the
    // first decisions, in order, each on a level of its own; when one is found violated, the
    // assumptions it follows from (and itself) are a core: it goes to assumptionCores, its
    // assumptions are dropped, and the search goes on, so that the cores are disjoint.
    // Nothing is printed. Call once, instead of mg().
    AssumptionOutcome solveUnderAssumptions();
    std::vector<AtomValue> assumptions;      // (atom id, value assumed)
    std::vector<unsigned> assumptionCore;    // atom ids of the last core
    std::vector<std::vector<unsigned>> assumptionCores;  // the cores found, in order
    void setCoreAside();
    bool searchingUnderAssumptions = false;
    bool assumptionsHold = false;            // the search ended on an answer set
    bool assumptionViolated = false;         // the search ended on a core
    std::vector<unsigned char> assumedAtom;  // by atom id: 1 for an atom of `assumptions`
    // Opens a level for the first undefined assumption; false when every assumption is
    // assigned (or one is violated: then assumptionViolated is set and the core collected).
    bool decideAssumption();
    // Whether an assumption is violated in the total assignment in hand (the core collected).
    bool assumptionViolatedInAnswerSet();
    // Fills assumptionCore for the violated assumption on `atomId`: the decisions (every one an
    // assumption) that its value follows from, through the reasons.
    void collectAssumptionCore(unsigned atomId);
    // The atoms the reason of `atom` names (the atom itself and duplicates included).
    void appendAntecedents(std::vector<unsigned>& out, unsigned atom, Reason reason) const;

    // ---------------------------------------------------------------------------------
    // Answer-set control: enumeration, consequences, optimal answer sets
    // ---------------------------------------------------------------------------------

    // What the search does with the next answer set it finds.
    enum class AnswerSetMode {
        Enumerate,     // print it and go on to the next one (by its decisions, or a blocking constraint)
        Optimise,      // print it with its cost and ask for a cheaper one
        Consequences,  // fold it into the brave or cautious consequences
    };
    // Chooses the mode from the options and the program; called once before the search.
    void configureAnswerSetControl();
    // Handles the stable total assignment in hand; false when the search is over.
    bool onAnswerSet(unsigned maxModels);
    // A conflict at or below the enumeration frontier; false when the search is over.
    bool onConflictAtFrontier();
    // The lowest level that a backjump, a restart or a learning step may undo.
    unsigned backjumpFloor() const { return enumerationFrontier + 1; }
    // Undoes the levels from `level` on and gives the decision of `level` the other value
    // one level lower, where it stays: the branch of the old value has been searched.
    // False when `level` has no decision.
    bool flipDecision(unsigned level);
    // Assigns an atom at the current level with the reason of a decision.
    void assertWithoutReason(Atom& atom, unsigned value);
    // The decision level of the last decision on a projected atom; 0 when there is none.
    unsigned lastProjectedDecisionLevel() const;
    // Replaces a decision on an atom outside the projection while a projected atom is open.
    void steerDecisionToProjection(unsigned& atomId, unsigned& value);
    // Whether an answer set is printed with its cost line.
    bool costsShown() const;
    // Counts an answer set about to be reported (statistics, interrupt status, best cost).
    void noteAnswerSet();
    // Counts and prints the answer set in hand with its cost line when costs are shown, and
    // the separator after it when asked; a parallel search's companion hears of it.
    void printAnswerSet(bool separator);
    // The answer set of a program decided without search, printed as the mode wants it.
    void reportAnswerSetWithoutSearch();
    // optN: the optimum is known; undo the search, drop what was learned under the strict
    // bound and enumerate the answer sets of that cost. False when nothing is left.
    bool beginOptimalEnumeration();
    // Brave/cautious: updates, prints and strengthens the consequences; false when final.
    bool onConsequenceModel(unsigned maxModels);
    void foldIntoConsequences();
    void printConsequences(bool withSeparator);
    void printDeferredConsequences();   // the final consequences, when the sink defers them
    bool strengthenConsequences();

    AnswerSetMode answerSetMode = AnswerSetMode::Enumerate;
    bool enumerateByBlocking = false;   // --enum-mode=record: blocking constraints
    bool optimalEnumerationPending = false;  // optN before the optimum is known
    bool optimalEnumeration = false;    // optN after the optimum is known
    bool braveConsequences = false;     // Consequences: brave (else cautious)
    bool projecting = false;
    unsigned enumerationFrontier = 0;   // no level up to this one is ever undone
    unsigned enumeratedAnswerSets = 0;  // printed in the Enumerate mode (optN: of the optimum)
    std::uint64_t bestCost = 0;         // linear cost of the last answer set of Optimise
    // Unit learned constraints asserted above level 0: asserted again whenever the
    // frontier moves down past them.
    std::vector<AtomValue> unitsAboveLevelZero;
    std::vector<unsigned char> projectedAtom;  // by atom id
    std::vector<unsigned> projectionOrder;     // the projected atoms, decided in this order
    std::vector<unsigned char> consequenceCandidate;  // by atom id
    bool consequencesStarted = false;
    ListNode<VeskRule*>* consequenceConstraint = nullptr;  // the current strengthening
    Interpretation consequenceView;     // the consequences as an interpretation, for printing

    // ---------------------------------------------------------------------------------
    // Model checking
    // ---------------------------------------------------------------------------------

    // Learns the loop nogood of the unfounded set the stability check found, goes back to its
    // highest level and leaves it there as the conflict to analyse; false when no answer set
    // is left (engine/LoopNogoods.cpp).
    bool learnRuleModelCheckerFailure();
    // The stability check of the partial assignment at a fixpoint; an unfounded set found
    // is left as the conflict (conflictAtom set). False when no answer set is left.
    bool checkPartialAssignment();
    bool partialCheckDue = false;  // a partial check at the next fixpoint: an unfounded set was just found
    std::vector<std::pair<unsigned, unsigned>> loopNogood;  // (atom id, value) scratch
    AtomStampSet loopNogoodAtoms;                           // the atoms of loopNogood
    LearnedVeskRule* insertConstraintFromLoopFormula(std::vector<std::pair<unsigned, unsigned>>& literals);

    // ---------------------------------------------------------------------------------
    // Services for the heuristics
    // ---------------------------------------------------------------------------------

    // MOMS estimate over the per-atom lists of short rules; nothing fills those lists.
    unsigned estimateShortVeskRulesPropagation(const Literal&) const { return 0; }

    // ---------------------------------------------------------------------------------
    // Search loop and answer-set control
    // ---------------------------------------------------------------------------------

    void mg();
    void backtracking();
    void onModelFound();

    // Set when the search stopped on an interrupt or the time limit.
    bool interrupted;
    // Set when the search stopped at the requested number of answer sets with part of the
    // search space still open: more answer sets may exist.
    bool moreAnswerSetsPossible = false;
    // The other searches of a parallel run (not owned; null in a single search), and
    // whether one of them found an answer set whose cost became this search's bound: then
    // the run has an answer set even if this search printed none.
    SearchCompanion* companion = nullptr;
    bool answerSetFoundElsewhere = false;
    // Set when the cheapest answer set of another search costs a proven lower bound: the
    // run's optimum is known, and the search ends.
    bool optimumFoundElsewhere = false;
    // Counters for --stats.
    Statistics statistics;
    // The trial propagation of look-ahead heuristics, over this engine (engine/TrialPropagation.cpp).
    class Trials final : public SearchTrials {
    public:
        explicit Trials(ModelGenerator& engine) : engine(engine) {}
        void assume(unsigned atom, unsigned value) override;
        void assertFact(unsigned atom, unsigned value) override;
        bool propagate() override;
        std::size_t trailSize() const override;
        bool propagationPending() const override;
        std::size_t queuedAssignments() const override;
        bool conflictRecorded() const override;
        void undoLevel() override;
        bool setUnfoundedSetChecks(bool on) override;
        bool computeUnfoundedSets() override;
        unsigned shortRulePropagationEstimate(const Literal& literal) const override;

    private:
        ModelGenerator& engine;
    };
    Trials trials{*this};
    // What the heuristic reads of the search.
    SearchView searchView{trials, interpretation, atomLevels, program, constraintWatches,
                          constraintArena, backtrackingStack, trail, trailLevelStarts, statistics};
};

inline void ModelGenerator::pushAtomInStack(unsigned id, unsigned value) {
    unsigned* word = &interpretation.values[id];
    unsigned v = *word;
    if (value == truth::TRUE_VALUE) {
        if (v == truth::UNDEFINED) {
            trail.push_back(id);
            ++assignmentWords;
            *word = truth::TRUE_QUEUED;
            propagationStack.emplace_back(id, truth::TRUE_VALUE);
        } else if (v == truth::FALSE_VALUE || v == truth::FALSE_QUEUED) {
            if (conflictAtom == 0) {
                conflictAtom = id;
                conflictType = v == truth::FALSE_VALUE ? ConflictKind::Propagated : ConflictKind::QueuedFalse;
            }
        }
    } else {
        if (v == truth::UNDEFINED) {
            trail.push_back(id);
            ++assignmentWords;
            *word = truth::FALSE_QUEUED;
            propagationStack.emplace_back(id, value);
        } else if (v == truth::TRUE_VALUE || v == truth::TRUE_QUEUED) {
            if (conflictAtom == 0) {
                conflictAtom = id;
                conflictType = v == truth::TRUE_VALUE ? ConflictKind::Propagated : ConflictKind::QueuedTrue;
            }
        }
    }
}

inline void ModelGenerator::updateInterpretationWatch() {
    unsigned f = interpretation.firstUndefined;
    unsigned l = interpretation.lastUndefined;
    if (f >= l) return;
    const unsigned* values = interpretation.values;
    if (!truth::isUndefined(values[f])) {
        backtrackingStack.push(&interpretation.firstUndefined);
        while (f < l && !truth::isUndefined(values[f])) ++f;
        interpretation.firstUndefined = f;
        if (f >= l) return;
    }
    if (!truth::isUndefined(values[l])) {
        backtrackingStack.push(&interpretation.lastUndefined);
        while (!truth::isUndefined(values[l])) --l;
        interpretation.lastUndefined = l;
    }
}
