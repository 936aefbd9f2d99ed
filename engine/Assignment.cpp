// Engine state: construction, the heuristic handed in, assignment, decision
// levels, backjumping, the window of undefined atoms and the level-0 propagation.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "model/ExitStatus.h"
#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "engine/DecisionHeuristic.h"

// Builds the engine's tables, indexed by atom id, from the program the reader fills, then opens a
// decision level for every choice and takes levels back on a backjump. The constructor reads and
// sets up; setHeuristic has to follow before initialPropagation or makeAChoice, which both use the
// heuristic without testing it for null. Trail, reasons, recorded sums and candidate lists are
// undone together by unroll, while the record of choices is cut back separately by trimChoices.
Interpretation*& ModelGenerator::currentInterpretation = ::currentInterpretation;

ModelGenerator::ModelGenerator(const std::function<void(Program&)>& read, const vesk::SearchSettings& settings)
    : settings(settings),
      lastConflictAtom(0),
      conflictsSinceNotification(0),
      conflictsSinceRestart(0),
      conflictAtom(0),
      conflictType(ConflictKind::Propagated),
      activityFactor(1.001001001001001),
      activityIncrement(1.0),
      decisionHeuristic(nullptr),
      restartCount(1),
      currentChoice(1, truth::TRUE_VALUE),
      answerSetCount(0),
      restartThreshold(0),
      initialRuleCount(0),
      reasonPoolLevelMarks(1, 0),
      pathFound(false),
      pathCursor(0),
      callComputeGUS(true),
      interrupted(false) {
    // The program has to be complete before init, which sizes its tables by program.atoms and
    // empties program.watchedRules.
    read(program);
    init();
}

ModelGenerator::~ModelGenerator() {
    delete decisionHeuristic;
    // A reason list is owned by one of two pools: reasonPool while in use, reasonListStore once
    // unroll has recycled it. Since unroll moves a list from one to the other, no list it recycles
    // is deleted twice.
    for (std::vector<unsigned>* list : reasonPool) delete list;
    for (std::vector<unsigned>* list : reasonListStore) delete list;
    // The global pointer may already name an engine constructed later, so it is reset only if it
    // still names this one.
    if (currentInterpretation == &interpretation) currentInterpretation = nullptr;
}

void ModelGenerator::init() {
    const unsigned atomCount = static_cast<unsigned>(program.atoms.size());
    // Level -1 marks an unassigned atom; unroll restores the same value.
    atomLevels.assign(atomCount, -1);
    atomReasons.assign(atomCount, Reason());
    atomChosen.assign(atomCount, 0);
    atomSupportCounts.resize(atomCount);
    atomSupportingRules.assign(atomCount, nullptr);
    atomSupported.resize(atomCount);
    atomPropagation.assign(atomCount, 0);
    for (unsigned i = 0; i < atomCount; ++i) {
        const Atom& atom = *program.atoms[i];
        atomSupportCounts[i] = atom.supportCount;
        atomSupported[i] = atom.trueSupported ? 1 : 0;
        // One byte per atom tells which kinds of occurrence lists are not empty, with the atom's
        // kind in the bits from KIND_SHIFT up. The cast to unsigned char would cut off a kind too
        // large for the bits left.
        atomPropagation[i] = static_cast<unsigned char>(
            (atom.negativeBodyRules.empty() ? 0 : HAS_NEGATIVE_BODY_RULES) | (atom.headRules.empty() ? 0 : HAS_HEAD_RULES) |
            (atom.positiveBodyRules.empty() ? 0 : HAS_POSITIVE_BODY_RULES) |
            (atom.negativeBodyChoiceRules.empty() ? 0 : HAS_NEGATIVE_BODY_CHOICE_RULES) |
            (atom.positiveBodyChoiceRules.empty() ? 0 : HAS_POSITIVE_BODY_CHOICE_RULES) |
            (static_cast<unsigned>(atom.kind) << KIND_SHIFT));
    }
    aggregateOccurrences.clear();
    // The occurrences of atom i lie from starts[i] up to, but not including, starts[i + 1]; hence
    // the extra entry. If atom 1 has two occurrences and atom 3 has one, four atoms give the
    // starts 0, 0, 2, 2, 3.
    aggregateOccurrenceStarts.assign(static_cast<std::size_t>(atomCount) + 1, 0);
    // Counted first: grown by doubling, the table would touch about three times its pages.
    std::size_t occurrenceCount = 0;
    for (unsigned i = 0; i < atomCount; ++i)
        if (program.atoms[i]->kind == AtomKind::InAggregateSets)
            occurrenceCount += static_cast<const AtomInAnAggregateSet&>(*program.atoms[i]).aggregates.size();
    aggregateOccurrences.reserve(occurrenceCount);
    for (unsigned i = 0; i < atomCount; ++i) {
        // Written before the kind is tested, so that an atom in no aggregate set gets an empty
        // range and not a stale start.
        aggregateOccurrenceStarts[i] = static_cast<unsigned>(aggregateOccurrences.size());
        if (program.atoms[i]->kind != AtomKind::InAggregateSets) continue;
        const AtomInAnAggregateSet& setAtom = static_cast<const AtomInAnAggregateSet&>(*program.atoms[i]);
        // Each occurrence keeps the raw address of the set's atomIds array: that vector must not
        // grow or be replaced as long as the occurrences are used.
        for (std::size_t j = 0; j < setAtom.aggregates.size(); ++j)
            aggregateOccurrences.push_back(
                AggregateOccurrence{setAtom.aggregates[j], setAtom.aggregates[j]->atomIds.data(), setAtom.positions[j],
                                    setAtom.positive[j] != 0 ? 1u : 0u});
    }
    aggregateOccurrenceStarts[atomCount] = static_cast<unsigned>(aggregateOccurrences.size());
    // A full assignment records an undo entry per sum an occurrence moves or window it
    // narrows, and about one per atom. Reserved once, the stack of a program with large sets
    // is not copied at every doubling; the part never reached is never touched.
    backtrackingStack.entries.reserve(2 * aggregateOccurrences.size() + atomCount);
    trail.reserve(atomCount);  // an atom is on the trail once at most
    ruleWatches.clear();
    ruleWatches.resize(2 * static_cast<std::size_t>(atomCount));
    constraintWatches.clear();
    constraintWatches.resize(2 * static_cast<std::size_t>(atomCount));
    std::size_t programWords = 0;
    for (const VeskRule* rule : program.watchedRules)
        if (!rule->literals.empty()) programWords += ConstraintArena::blockWords(static_cast<unsigned>(rule->literals.size()));
    constraintArena.reserve(programWords);
    for (VeskRule* rule : program.watchedRules) watchRule(*rule);
    // Swapping with an empty vector gives the memory back, which clear() would not. The rules
    // themselves are not deleted, but a second init would find none left to watch.
    std::vector<VeskRule*>().swap(program.watchedRules);
    // The program's vectors were grown by doubling while it was read: the search keeps them
    // as they are, so their slack goes now.
    program.rules.shrink_to_fit();
    program.choiceRules.shrink_to_fit();
    program.atoms.shrink_to_fit();
    // Taken after the program's own rules are watched and before the search starts, so learned
    // constraints are not part of it.
    programArenaWords = constraintArena.liveWords();

    initialRuleCount = static_cast<unsigned>(program.rules.size());
    qualityDeletionLimit = initialQualityDeletionLimit(initialRuleCount);
    interpretation.init(atomCount);
    currentChoice = AtomValue(1, truth::TRUE_VALUE);
    activityIncrement = 1.0;
    activityFactor = 1.001001001001001;
    answerSetCount = 0;
    conflictsSinceNotification = 0;
    conflictsSinceRestart = 0;
    restartCount = 1;
    restartThreshold = firstRestartThreshold();
    alternatingRestarts.reset(alternatingRestarts.on);
    callComputeGUS = true;
    conflictAtom = 0;
    lastConflictAtom = 0;
    conflictReason = Reason();
    currentInterpretation = &interpretation;

    // Without a component table there are no candidate lists, so code that indexes them by
    // component has to check the size first, as initialPropagation does.
    unfoundedCandidates.clear();
    unfoundedCandidates.resize(program.components != nullptr ? program.numberOfComponents : 0);
}

unsigned ModelGenerator::firstRestartThreshold() const {
    return settings.geometricRestarts ? settings.restartConflicts
                                      : static_cast<unsigned>(computeRestartNumber(1)) * settings.restartConflicts;
}

// An explicit setting wins; only DELETE_DEFAULT asks the heuristic, which must therefore be set by
// then.
void ModelGenerator::chooseDeletionPolicy() {
    // Keeping learned constraints pays under the VSIDS heuristic; the Berkmin family reads
    // the learned constraints newest first at every decision, and is faster with few.
    deletionPolicy = settings.deletionPolicy;
    if (deletionPolicy == vesk::DELETE_DEFAULT)
        deletionPolicy =
            decisionHeuristic->prefersQualityDeletion() ? vesk::DELETE_BY_QUALITY : vesk::DELETE_AFTER_LEARNING;
}

// Takes ownership: the destructor or the next call deletes the heuristic. The pointer is replaced
// before the restart mode and the deletion policy are chosen, since both may ask the new
// heuristic. Alternating restarts are used only if no restart schedule was given.
void ModelGenerator::setHeuristic(std::unique_ptr<DecisionHeuristic> heuristic) {
    delete decisionHeuristic;
    decisionHeuristic = heuristic.release();
    restartThreshold = firstRestartThreshold();
    alternatingRestarts.reset(!settings.restartScheduleGiven && decisionHeuristic->prefersAlternatingRestarts());
    chooseDeletionPolicy();
}

void ModelGenerator::setDecisionReason(Atom& atom) {
    setReason(atom, Reason(ReasonKind::Decision));
}

void ModelGenerator::makeAChoice() {
    decisionHeuristic->makeAChoice();
    unsigned atomId = decisionHeuristic->choiceAtom;
    unsigned value = decisionHeuristic->choiceValue;
    // Never decide on atom 0 or on an assigned atom: take the first undefined atom instead.
    if (atomId == 0 || atomId >= interpretation.size || interpretation.values[atomId] != truth::UNDEFINED) {
        // Here 0 means that nothing was found. The scan takes the lowest undefined id of the
        // window: if the heuristic proposes atom 7, already assigned, and atom 4 is the first
        // undefined one, atom 4 is decided false. With no undefined atom left the process ends, so
        // callers must make sure that one remains.
        atomId = 0;
        for (unsigned i = interpretation.firstUndefined; i <= interpretation.lastUndefined && i < interpretation.size; ++i) {
            if (interpretation.values[i] == truth::UNDEFINED) {
                atomId = i;
                break;
            }
        }
        if (atomId == 0) {
            std::cout.flush();
            std::cerr << "Error while picking a literal." << std::endl;
            std::exit(vesk::EXIT_FATAL);
        }
        value = truth::FALSE_VALUE;
    }
    if (projecting) steerDecisionToProjection(atomId, value);
    // Done after the projection step so that the decision is one of the two final values, never
    // undefined or queued.
    if (value != truth::TRUE_VALUE) value = truth::FALSE_VALUE;
    currentChoice = AtomValue(atomId, value);
    // The level is opened first: the choice is recorded under its own new level, the number
    // trimChoices compares with.
    nextLevel();
    choices.push_back(currentChoice);
    choiceLevels.push_back(currentLevel());
    Atom& atom = *program.atoms[atomId];
    markChosen(atomId);
    setDecisionReason(atom);
}

// Undoes `level` and every level above it, so that level - 1 becomes the current one. With trail
// starts 0, 3, 7, 12 and 15 atoms on the trail, unroll(2) clears entries 7 to 14 and leaves the
// starts 0, 3.
void ModelGenerator::unroll(unsigned level) {
    // Level 0 is never closed.
    if (level == 0) level = 1;
    // The conflict's reason can refer to a list that is recycled below, so it is dropped first.
    conflictReason = Reason();
    // The heuristic sees the entries about to be undone (atoms becoming undefined again).
    if (decisionHeuristic != nullptr) decisionHeuristic->onUnroll(level);
    backtrackingStack.unroll(level);
    if (level < trailLevelStarts.size()) {
        const std::size_t start = trailLevelStarts[level];
        unsigned* values = interpretation.values;
        for (std::size_t i = start; i < trail.size(); ++i) {
            const unsigned id = trail[i];
            values[id] = truth::UNDEFINED;
            atomLevels[id] = -1;
            atomReasons[id] = Reason();
        }
        trail.resize(start);
        trailLevelStarts.resize(level);
        assignmentWords = assignmentWordLevelStarts[level];
        assignmentWordLevelStarts.resize(level);
    }
    // Lists go back to the store only after the atoms that used them have lost their reasons
    // above. Clearing a list keeps its capacity, so reuse saves an allocation.
    if (level < reasonPoolLevelMarks.size()) {
        const std::size_t mark = reasonPoolLevelMarks[level];
        for (std::size_t i = reasonPool.size(); i > mark; --i) {
            std::vector<unsigned>* list = reasonPool[i - 1];
            list->clear();
            reasonListStore.push_back(list);
        }
        reasonPool.resize(mark);
        reasonPoolLevelMarks.resize(level);
    }
    // Only registered components are cleared: whoever puts the first candidate into an empty list
    // must also add the component to componentsWithCandidates.
    for (unsigned id : componentsWithCandidates) unfoundedCandidates[id].clear();
    componentsWithCandidates.clear();
}

// Levels rise along the list, so popping from the back is enough: with levels 1, 2, 3,
// trimChoices(2) keeps only the first choice. If none is left, currentChoice keeps its former
// value.
void ModelGenerator::trimChoices(unsigned level) {
    while (!choiceLevels.empty() && choiceLevels.back() >= level) {
        choiceLevels.pop_back();
        choices.pop_back();
    }
    if (!choices.empty()) currentChoice = choices.back();
}

void ModelGenerator::computeDeterministicConsequences() {
    for (Atom* atom : program.trueSupportedAtoms) {
        // A count of -1 marks support that does not depend on counting rules, and keeps the atom
        // out of the test for count 0 below.
        atomSupportCounts[atom->id] = -1;
        if (!atom->isTrue()) {
            setDecisionReason(*atom);
            pushAtomInStack(*atom, truth::TRUE_VALUE);
        }
    }
    // These atoms keep their count: one with count 0 is also queued as false below, which makes
    // the contradiction show.
    for (Atom* atom : program.trueUnsupportedAtoms) {
        if (!atom->isTrue()) {
            setDecisionReason(*atom);
            pushAtomInStack(*atom, truth::TRUE_VALUE);
        }
    }
    for (Atom* atom : program.falseAtoms) {
        if (!atom->isFalse()) {
            setDecisionReason(*atom);
            pushAtomInStack(*atom, truth::FALSE_VALUE);
        }
    }
    const std::size_t atomCount = program.atoms.size();
    for (std::size_t i = 1; i < atomCount; ++i) {
        Atom& atom = *program.atoms[i];
        if (atom.isAggregate()) {
            // With nothing true yet, weights 2 and 3 give possibleSum 5 and trueSum 0: a bound of
            // 6 makes the atom false, a bound of 0 makes it true, and a bound of 4 leaves it open.
            const Aggregate* aggregate = static_cast<AggregateAtomGreater&>(atom).getAggregate();
            if (aggregate == nullptr) continue;
            // An atom that already has the value gets no second reason (it would be taken
            // for the reason of a conflict).
            if (aggregate->possibleSum < aggregate->lowerBound) {
                if (!atom.isFalse()) {
                    setDecisionReason(atom);
                    pushAtomInStack(atom, truth::FALSE_VALUE);
                }
            } else if (aggregate->lowerBound <= aggregate->trueSum) {
                if (!atom.isTrue()) {
                    setDecisionReason(atom);
                    pushAtomInStack(atom, truth::TRUE_VALUE);
                }
            }
        } else if (atomSupportCounts[i] == 0 && !atom.isFalse()) {
            setDecisionReason(atom);
            pushAtomInStack(atom, truth::FALSE_VALUE);
        }
    }
    for (ChoiceRule* rule : program.choiceRules) {
        if (rule->undefinedBodyCount != 0) continue;
        for (Atom* head : rule->heads) atomSupportCounts[head->id] = -1;
    }
}

// Returns false if propagation without decisions already fails or the heuristic's own start does.
bool ModelGenerator::initialPropagation() {
    // A rule without literals is always violated.
    if (program.incoherent) return false;

    computeDeterministicConsequences();

    for (unsigned c : program.headCycleFreeComponents) {
        if (c >= unfoundedCandidates.size()) continue;
        List<Atom*>& candidates = unfoundedCandidates[c];
        // Every atom of these components starts as a candidate, so the first computeGUS looks at
        // them all. The component is registered with its first atom only, and so just once.
        for (unsigned id : program.components[c].atoms) {
            if (candidates.empty()) componentsWithCandidates.push_back(c);
            candidates.pushBack(program.atoms[id]);
        }
    }

    // A conflict may be recorded without anything queued (an atom both given true and
    // false, or a true atom found unfounded): propagate reports it.
    if ((!propagationStack.empty() || conflictAtom != 0) && !propagate()) return false;
    // Runs on the settled assignment; whatever it queues, or a conflict it records, is handled by
    // the second propagation.
    computeGUS();
    if ((!propagationStack.empty() || conflictAtom != 0) && !propagate()) return false;
    return decisionHeuristic->onInit();
}
