// Conflict analysis: the first unique implication point by a dominator search over the
// implication graph, the learned constraint, and the activity of learned constraints.

#include <typeinfo>
#include <utility>

#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "engine/DecisionHeuristic.h"

namespace {

const unsigned CONFLICT_POSITION_ATOM = 0xFFFFFFFFu;

// Calls f(atom id) for every antecedent of `atomId` under the reason, in reason order
// (duplicates and the atom itself included; callers filter).
template <class F>
inline void forEachAntecedent(const Program& program, unsigned atomId, Reason reason, F f) {
    switch (reason.kind()) {
        case ReasonKind::Rule: {
            const VeskRule* rule = reason.rule();
            if (rule == nullptr) return;
            const unsigned* codes = rule->getCodes();
            const std::size_t n = rule->literals.size();
            for (std::size_t i = 0; i < n; ++i) f(codes[i] >> 1);
            return;
        }
        case ReasonKind::AtomList: {
            const std::vector<unsigned>* list = reason.list();
            if (list == nullptr) return;
            for (unsigned id : *list) f(id);
            return;
        }
        case ReasonKind::Atom:
            f(reason.atom());
            return;
        case ReasonKind::NoSupport: {
            const Atom& atom = *program.atoms[atomId];
            for (const VeskRule* rule : atom.headRules) f(ModelGenerator::getReasonForSupport(*rule, atomId));
            for (const ChoiceRule* rule : atom.headChoiceRules) f(rule->falsifyingAtom);
            return;
        }
        default:
            return;
    }
}

// The antecedents of an atom under the reason as an array read in place: the literal codes
// of a rule (atom id = code >> shift, shift 1) or the atom ids of a list (shift 0). The atoms of
// a no-support reason are computed, and the one antecedent of an Atom reason is copied: appended
// to `scratch`, and `items` is null.
struct AntecedentArray {
    const unsigned* items;
    unsigned size;
    unsigned shift;
};

inline AntecedentArray antecedentArray(const Program& program, unsigned atomId, Reason reason,
                                       std::vector<unsigned>& scratch) {
    switch (reason.kind()) {
        case ReasonKind::Rule: {
            const VeskRule* rule = reason.rule();
            if (rule == nullptr) break;
            return {rule->getCodes(), static_cast<unsigned>(rule->literals.size()), 1};
        }
        case ReasonKind::AtomList: {
            const std::vector<unsigned>* list = reason.list();
            if (list == nullptr) break;
            return {list->data(), static_cast<unsigned>(list->size()), 0};
        }
        case ReasonKind::Atom:
        case ReasonKind::NoSupport: {
            const std::size_t before = scratch.size();
            forEachAntecedent(program, atomId, reason, [&](unsigned id) { scratch.push_back(id); });
            return {nullptr, static_cast<unsigned>(scratch.size() - before), 0};
        }
        default:
            break;
    }
    return {nullptr, 0, 0};
}

}  // namespace

void ModelGenerator::appendAntecedents(std::vector<unsigned>& out, unsigned atom, Reason reason) const {
    forEachAntecedent(program, atom, reason, [&](unsigned id) { out.push_back(id); });
}

void ModelGenerator::bumpActivity(LearnedVeskRule& rule) {
    rule.activity += activityIncrement;
    if (rule.activity > 1e20) {
        for (auto node = program.learnedConstraints.first(); node != nullptr; node = node->next) {
            VeskRule* learned = node->element;
            if (learned->isLearned()) static_cast<LearnedVeskRule*>(learned)->activity *= 1e-20;
        }
        activityIncrement *= 1e-20;
    }
}

void ModelGenerator::incrementLearnedVeskRuleActivity(VeskRule* rule) {
    if (rule != nullptr && rule->isLearned()) bumpActivity(*static_cast<LearnedVeskRule*>(rule));
}

// An atom waiting in the queue when the conflict was found has no level yet: it was
// assigned at the current level.
void ModelGenerator::calculateAtomNeighbours(std::vector<unsigned>& out, unsigned atom, Reason reason) {
    if (reason.kind() == ReasonKind::Rule) incrementLearnedVeskRuleActivity(reason.rule());
    neighbourSet.clear();
    const int level = static_cast<int>(currentLevel());
    const int* levels = atomLevels.data();
    forEachAntecedent(program, atom, reason, [&](unsigned id) {
        if (id == atom || id == 0 || !neighbourSet.insert(id)) return;
        int atomLevel = levels[id];
        if ((atomLevel == level || atomLevel < 0) && fromDecision.contains(id)) out.push_back(id);
    });
}

// An atom can take its value at this level from atoms of lower levels only (a consequence
// that was not drawn when they were assigned, such as one of a tightened cost bound). No
// implication path from the decision reaches it: the search for the implication point
// leaves it out, and learnRule resolves it into its antecedents. Marks, among the atoms of
// this level behind the conflict, those that the decision implies: passes over them until
// none changes (reason lists may name each other).
void ModelGenerator::markAtomsFromDecision(unsigned conflict, unsigned decision) {
    const int level = static_cast<int>(currentLevel());
    const int* levels = atomLevels.data();
    auto ofThisLevel = [&](unsigned id) { return id != 0 && (levels[id] == level || levels[id] < 0); };
    coneSet.clear();
    coneAtoms.clear();
    coneEdges.clear();
    if (coneEdgeBegin.size() < program.atoms.size()) {
        coneEdgeBegin.resize(program.atoms.size(), 0);
        coneEdgeEnd.resize(program.atoms.size(), 0);
    }
    auto collect = [&](unsigned id) {
        if (id != conflict && ofThisLevel(id) && coneSet.insert(id)) coneAtoms.push_back(id);
    };
    forEachAntecedent(program, conflict, conflictReason, collect);
    forEachAntecedent(program, conflict, atomReasons[conflict], collect);
    // The one scan of the cone's reasons here: each atom's antecedents of this level are kept
    // (in reason order) for the passes below and for the search of the implication point.
    for (std::size_t i = 0; i < coneAtoms.size(); ++i) {
        const unsigned x = coneAtoms[i];
        coneEdgeBegin[x] = static_cast<unsigned>(coneEdges.size());
        if (x != decision) {
            forEachAntecedent(program, x, atomReasons[x], [&](unsigned id) {
                if (id == x || !ofThisLevel(id)) return;
                coneEdges.push_back(id);
                if (id != conflict && coneSet.insert(id)) coneAtoms.push_back(id);
            });
        }
        coneEdgeEnd[x] = static_cast<unsigned>(coneEdges.size());
    }
    const unsigned* edges = coneEdges.data();
    fromDecision.clear();
    fromDecision.insert(decision);
    // One pass in trail order settles every atom whose antecedents were assigned before it;
    // the passes below run only when an antecedent of this level came later in the trail (or
    // an atom of the cone is not in this level's part of the trail).
    conePassed.clear();
    bool settled = true;
    std::size_t passed = 0;
    for (std::size_t i = trailLevelStarts[static_cast<std::size_t>(level)]; i < trail.size(); ++i) {
        const unsigned x = trail[i];
        if (!coneSet.contains(x)) continue;
        conePassed.insert(x);
        ++passed;
        if (x == decision) continue;
        bool reached = false;
        bool later = false;
        for (unsigned k = coneEdgeBegin[x], end = coneEdgeEnd[x]; k < end; ++k) {
            const unsigned id = edges[k];
            if (fromDecision.contains(id)) {
                reached = true;
                break;
            }
            if (coneSet.contains(id) && !conePassed.contains(id)) later = true;
        }
        if (reached) fromDecision.insert(x);
        else if (later) settled = false;
    }
    if (settled && passed == coneAtoms.size()) return;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = coneAtoms.size(); i-- > 0;) {
            const unsigned x = coneAtoms[i];
            if (fromDecision.contains(x)) continue;
            bool reached = false;
            for (unsigned k = coneEdgeBegin[x], end = coneEdgeEnd[x]; k < end && !reached; ++k)
                reached = fromDecision.contains(edges[k]);
            if (reached) {
                fromDecision.insert(x);
                changed = true;
            }
        }
    }
}

// calculateAtomNeighbours for an atom of the cone, from the antecedents markAtomsFromDecision kept.
void ModelGenerator::coneNeighbours(std::vector<unsigned>& out, unsigned atom) {
    const Reason reason = atomReasons[atom];
    if (reason.kind() == ReasonKind::Rule) incrementLearnedVeskRuleActivity(reason.rule());
    neighbourSet.clear();
    const unsigned* edges = coneEdges.data();
    for (unsigned k = coneEdgeBegin[atom], end = coneEdgeEnd[atom]; k < end; ++k) {
        const unsigned id = edges[k];
        if (neighbourSet.insert(id) && fromDecision.contains(id)) out.push_back(id);
    }
}

void ModelGenerator::calculateAtomNeighboursLearning(std::vector<unsigned>& out, unsigned atom, Reason reason) {
    if (reason.kind() == ReasonKind::Rule) incrementLearnedVeskRuleActivity(reason.rule());
    neighbourSet.clear();
    const bool skipConflictAtom = reason.kind() == ReasonKind::AtomList || reason.kind() == ReasonKind::NoSupport;
    const unsigned conflict = lastConflictAtom;
    // An atom learnRule has examined is passed over when met again: leaving it out changes nothing.
    forEachAntecedent(program, atom, reason, [&](unsigned id) {
        if (id == atom || id == 0 || visitedAtoms.contains(id)) return;
        if (skipConflictAtom && id == conflict) return;
        if (neighbourSet.insert(id)) out.push_back(id);
    });
}

// Where every atom of this level behind the conflict follows from atoms of this level before
// it in the trail and the decision is the level's first atom, the dominator search's answer
// is the classic one: walking the trail backwards with the atoms still to resolve marked, the
// first marked atom met while it is the only one left. The walk goes on to the decision: the
// dominator search bumps the learned reason of every atom of this level between the decision
// and the conflict, and so does this pass (in trail order; bumps of one conflict all add the
// same increment). Anything else gives 0, with nothing bumped: an antecedent met after its
// atom in the walk (a cycle among reason lists, or one assigned later), an atom of this level
// that follows from lower levels (and the conflict atom) only, which the dominator search
// leaves out, or a marked atom the walk does not meet (not in the trail).
unsigned ModelGenerator::firstUIPFromTrail(unsigned conflict, unsigned decision) {
    const int level = static_cast<int>(currentLevel());
    const std::size_t start = trailLevelStarts[static_cast<std::size_t>(level)];
    if (start >= trail.size() || trail[start] != decision) return 0;
    const int* levels = atomLevels.data();
    const Reason* reasons = atomReasons.data();
    if (trailMarks.size() < program.atoms.size()) trailMarks.resize(program.atoms.size(), 0);
    unsigned char* marks = trailMarks.data();
    trailMarked.clear();
    unsigned pending = 0;  // marked atoms the walk has not met yet
    bool sound = true;

    auto markConflictAntecedent = [&](unsigned id) {
        if (id == conflict || id == 0 || (levels[id] != level && levels[id] >= 0) || marks[id] != 0) return;
        marks[id] = 1;
        trailMarked.push_back(id);
        ++pending;
        if (reasons[id].kind() == ReasonKind::Rule) __builtin_prefetch(reasons[id].pointer());
    };
    forEachAntecedent(program, conflict, conflictReason, markConflictAntecedent);
    forEachAntecedent(program, conflict, reasons[conflict], markConflictAntecedent);

    unsigned uip = pending == 0 ? decision : 0;
    unsigned ofLevel = 0;  // antecedents of this level of the atom being resolved
    // The conflict atom is no node of the graph: the dominator search drops the edges into it.
    auto markAntecedent = [&](unsigned x, unsigned id) {
        if (id == x || id == 0 || id == conflict || (levels[id] != level && levels[id] >= 0)) return;
        ++ofLevel;
        const unsigned char mark = marks[id];
        if (mark == 0) {
            marks[id] = 1;
            trailMarked.push_back(id);
            ++pending;
            // The walk reads the atom's reason when it reaches it: a rule's object is fetched now.
            if (reasons[id].kind() == ReasonKind::Rule) __builtin_prefetch(reasons[id].pointer());
        } else if (mark == 2) {
            sound = false;
        }
    };
    const unsigned* entries = trail.data();
    for (std::size_t i = trail.size(); pending != 0 && sound && i-- > start;) {
        const unsigned x = entries[i];
        if (marks[x] != 1) continue;
        marks[x] = 2;
        if (pending-- == 1 && uip == 0) uip = x;
        if (x == decision) break;
        ofLevel = 0;
        forEachAntecedent(program, x, reasons[x], [&](unsigned id) { markAntecedent(x, id); });
        if (ofLevel == 0) sound = false;
    }
    sound = sound && pending == 0;
    if (sound) {
        if (conflictReason.kind() == ReasonKind::Rule) incrementLearnedVeskRuleActivity(conflictReason.rule());
        if (reasons[conflict].kind() == ReasonKind::Rule) incrementLearnedVeskRuleActivity(reasons[conflict].rule());
    }
    for (unsigned x : trailMarked) {
        if (sound && x != decision && reasons[x].kind() == ReasonKind::Rule) incrementLearnedVeskRuleActivity(reasons[x].rule());
        marks[x] = 0;
    }
    return sound ? uip : 0;
}

unsigned ModelGenerator::calculateFirstUIP() {
    pathFound = false;
    const unsigned conflict = lastConflictAtom;
    const unsigned decision = currentChoice.first;
    if (conflict == decision) return conflict;
    if (!decisionHeuristic->followsUIPTraversal()) {
        const unsigned uip = firstUIPFromTrail(conflict, decision);
        if (uip != 0) return uip;
    }
    return dominatorUIP(conflict, decision);
}

// The first implication point as the dominator of the conflict closest to it, by a depth-first
// search over the atoms of this level that the decision implies.
unsigned ModelGenerator::dominatorUIP(unsigned conflict, unsigned decision) {
    markAtomsFromDecision(conflict, decision);
    uipImplicants.clear();
    calculateAtomNeighbours(uipImplicants, conflict, conflictReason);
    calculateAtomNeighbours(uipImplicants, conflict, atomReasons[conflict]);

    pathAtoms.clear();
    pathLinks.clear();
    pathPositions.clear();
    pathAtoms.push_back(CONFLICT_POSITION_ATOM);
    pathLinks.push_back(1);

    const unsigned* values = interpretation.values;
    for (std::size_t i = 0; i < uipImplicants.size(); ++i) {
        unsigned implicant = uipImplicants[i];
        pathCursor = 0;
        decisionHeuristic->onUIPComputationTraversal(implicant, values[implicant] == truth::TRUE_VALUE);
        findConnection(implicant, decision);
        unsigned target = pathPositions[implicant];
        while (pathLinks[pathCursor] < target) pathLinks[pathCursor] = pathLinks[pathLinks[pathCursor]];
    }

    // Without any chain (no implicant at this level) the decision is the implication point.
    unsigned result = pathLinks[0] < pathAtoms.size() ? pathAtoms[pathLinks[0]] : decision;
    pathAtoms.clear();
    pathLinks.clear();
    pathPositions.clear();
    uipImplicants.clear();
    return result;
}

// Depth-first over the implication graph, with an explicit stack of frames instead of
// recursion: an implication chain can be as long as the program. Each frame walks the
// neighbours of one atom in order; a neighbour is entered, searched to the end, and then
// the frame's atom is tightened against it. An atom met again while its own neighbours are
// being walked (a cycle among reason lists) counts as reached.
bool ModelGenerator::findConnection(unsigned atom, unsigned target) {
    const std::size_t base = connectionFrames.size();
    const unsigned* values = interpretation.values;

    auto enter = [&](unsigned b) {
        if (connectionOnPath.contains(b)) return;
        ConnectionFrame frame;
        frame.atom = b;
        frame.extending = !pathFound;
        frame.awaitingChild = false;
        if (!pathFound) {
            unsigned position = static_cast<unsigned>(pathAtoms.size());
            pathPositions[b] = position;
            pathAtoms.push_back(b);
            pathLinks.push_back(position + 1);
            if (b == target) {
                pathFound = true;
                pathCursor = position;
                return;
            }
            frame.position = position;
        } else {
            if (pathPositions.count(b)) return;
            frame.position = 0;
        }
        frame.begin = static_cast<unsigned>(connectionNeighbours.size());
        coneNeighbours(connectionNeighbours, b);
        frame.end = static_cast<unsigned>(connectionNeighbours.size());
        frame.next = frame.begin;
        connectionOnPath.insert(b);
        connectionFrames.push_back(frame);
    };

    enter(atom);
    while (connectionFrames.size() > base) {
        ConnectionFrame& frame = connectionFrames.back();
        if (frame.awaitingChild) {
            unsigned neighbour = connectionNeighbours[frame.next];
            if (!frame.extending && frame.next == frame.begin) {
                unsigned joined = pathPositions[neighbour];
                pathPositions[frame.atom] = joined;
            }
            unsigned bound = pathPositions[neighbour];
            while (pathLinks[pathCursor] < bound) pathLinks[pathCursor] = pathLinks[pathLinks[pathCursor]];
            frame.awaitingChild = false;
            ++frame.next;
            continue;
        }
        if (frame.next == frame.end) {
            connectionOnPath.erase(frame.atom);
            connectionNeighbours.resize(frame.begin);
            connectionFrames.pop_back();
            continue;
        }
        unsigned neighbour = connectionNeighbours[frame.next];
        if (frame.extending) pathCursor = frame.position;
        frame.awaitingChild = true;
        decisionHeuristic->onUIPComputationTraversal(neighbour, values[neighbour] == truth::TRUE_VALUE);
        enter(neighbour);  // may grow connectionFrames: `frame` is not used after this
    }
    return true;
}

void ModelGenerator::fileLearnedConstraint(LearnedVeskRule& rule) {
    rule.lbd = countDistinctLevels(rule.literals);
    watchRule(rule);
    program.learnedConstraints.pushBack(&rule);
    ++program.learnedConstraintsVersion;
    backtrackingStack.push(&rule.lockCount);
    rule.lockCount = 1;
    bumpActivity(rule);
}

// Whether the atom's literal in the constraint being learned follows from the others: every
// antecedent of its reason is of level 0, in the constraint, or (recursively) follows from it.
// Depth first with an explicit stack; an antecedent met again while its own antecedents are
// being walked (a cycle among reason lists) counts as not following, and so does anything of
// the current level, a decision, or an atom of a level without a literal in the constraint.
// Each atom's reason is scanned in place, and whole before the search descends into it: most
// atoms fail on a cheap antecedent (a decision, a level the constraint lacks), and an aggregate's
// reason can name hundreds of atoms that a descent into the first ones would walk for nothing.
bool ModelGenerator::isImpliedByConstraint(unsigned atom) {
    const int* levels = atomLevels.data();
    const Reason* reasons = atomReasons.data();
    const int current = static_cast<int>(currentLevel());
    auto explained = [&](unsigned id) {
        const ReasonKind kind = reasons[id].kind();
        return kind == ReasonKind::Rule || kind == ReasonKind::AtomList || kind == ReasonKind::NoSupport ||
               kind == ReasonKind::Atom;
    };
    if (!explained(atom)) return false;
    unsigned char* marks = minimiseMarks.data();
    // An antecedent that needs no descent.
    auto settled = [&](unsigned q) {
        return levels[q] == 0 || marks[q] == MARK_CLAUSE || marks[q] == MARK_IMPLIED;
    };
    // An antecedent (not settled) that cannot follow.
    auto hopeless = [&](unsigned q) {
        const int level = levels[q];
        return level < 0 || level == current || marks[q] != MARK_NONE ||
               !levelsOfConstraint.contains(static_cast<unsigned>(level)) || !explained(q);
    };

    // Pushes the frame of `id` unless an antecedent of it is hopeless (then false).
    auto enter = [&](unsigned id) {
        MinimiseFrame frame;
        frame.atom = id;
        frame.begin = static_cast<unsigned>(minimiseNeighbours.size());
        AntecedentArray antecedents = antecedentArray(program, id, reasons[id], minimiseNeighbours);
        frame.items = antecedents.items;
        frame.shift = antecedents.shift;
        frame.next = antecedents.items != nullptr ? 0 : frame.begin;
        frame.end = frame.next + antecedents.size;
        const unsigned* items = antecedents.items != nullptr ? antecedents.items : minimiseNeighbours.data() + frame.begin;
        // Out of budget: what is left counts as not implied (a longer constraint, still sound).
        if (antecedents.size > minimiseBudget) {
            minimiseBudget = 0;
            if (id != atom) setMinimiseMark(id, MARK_NOT_IMPLIED);
            return false;
        }
        minimiseBudget -= antecedents.size;
        for (unsigned i = 0; i < antecedents.size; ++i) {
            const unsigned q = items[i] >> frame.shift;
            if (q == id || q == 0 || settled(q)) continue;
            if (hopeless(q)) {
                if (id != atom) setMinimiseMark(id, MARK_NOT_IMPLIED);
                return false;
            }
        }
        if (id != atom) setMinimiseMark(id, MARK_ON_PATH);
        minimiseFrames.push_back(frame);
        return true;
    };
    minimiseFrames.clear();
    minimiseNeighbours.clear();
    auto fail = [&]() {
        for (const MinimiseFrame& f : minimiseFrames)
            if (f.atom != atom) marks[f.atom] = MARK_NOT_IMPLIED;
        minimiseFrames.clear();
        return false;
    };
    if (!enter(atom)) return false;
    // What the scan on entry let through is settled now, or untouched: a descent that fails
    // ends the whole search, and only the frames above an atom are on the path.
    while (!minimiseFrames.empty()) {
        MinimiseFrame& frame = minimiseFrames.back();
        if (frame.next == frame.end) {
            if (frame.atom != atom) marks[frame.atom] = MARK_IMPLIED;
            minimiseNeighbours.resize(frame.begin);
            minimiseFrames.pop_back();
            continue;
        }
        const unsigned q = frame.items != nullptr ? frame.items[frame.next] >> frame.shift : minimiseNeighbours[frame.next];
        ++frame.next;
        if (q == frame.atom || q == 0 || settled(q)) continue;
        if (!enter(q)) return fail();  // may grow minimiseFrames: `frame` is not used after this
    }
    return true;
}

unsigned ModelGenerator::countDistinctLevels(const std::vector<Literal>& literals) {
    lbdLevels.clear();
    unsigned count = 0;
    for (const Literal& literal : literals) {
        int atomLevel = atomLevels[literal.getAtom()->id];
        if (atomLevel > 0 && lbdLevels.insert(static_cast<unsigned>(atomLevel))) ++count;
    }
    return count;
}

LearnedVeskRule* ModelGenerator::newLearnedConstraint(unsigned n) {
    if (learnedConstraintStore.free.empty()) return new LearnedVeskRule(n);
    LearnedVeskRule* rule = learnedConstraintStore.free.back();
    learnedConstraintStore.free.pop_back();
    rule->literals.clear();
    rule->literals.reserve(n);
    rule->invalidateCodes();
    rule->headSize = 0;
    rule->firstWatch = 0;
    rule->secondWatch = n > 0 ? n - 1 : 0;
    rule->blockRef = VeskRule::NOT_WATCHED;
    rule->supportStatus = VeskRule::SUPPORT_OPEN;
    rule->supportAtom = 0;
    rule->secondSupportAtom = 0;
    rule->activity = 0.0;
    rule->lockCount = 0;
    rule->lbd = 0;
    return rule;
}

VeskRule* ModelGenerator::learnRule(unsigned uip, unsigned& level) {
    const unsigned conflict = lastConflictAtom;
    const int current = static_cast<int>(currentLevel());
    const std::vector<Atom*>& atoms = program.atoms;

    learnTempSet.clear();
    learnTempVector.clear();
    learnImplicants.clear();
    visitedAtoms.clear();

    learnTempSet.insert(uip);
    learnTempVector.push_back(uip);
    level = 0;
    std::size_t highest = 0;

    const int* levels = atomLevels.data();
    if (chosen(conflict)) {
        if (learnTempSet.insert(conflict)) learnTempVector.push_back(conflict);
        if (levels[conflict] != current && levels[conflict] > 0) {
            level = static_cast<unsigned>(levels[conflict]) + 1;
            for (std::size_t i = 0; i < learnTempVector.size(); ++i)
                if (learnTempVector[i] == conflict) highest = i;
        }
    }

    calculateAtomNeighboursLearning(learnImplicants, conflict, atomReasons[conflict]);
    calculateAtomNeighboursLearning(learnImplicants, conflict, conflictReason);

    while (!learnImplicants.empty()) {
        unsigned h = learnImplicants.back();
        learnImplicants.pop_back();
        if (h == uip || h == 0 || visitedAtoms.contains(h)) continue;
        visitedAtoms.insert(h);
        int atomLevel = levels[h];
        if (atomLevel == current || atomLevel < 0) {
            // Of this level (or queued at it): resolved away, follow its reason.
            decisionHeuristic->onConflictAtomResolved(h);
            calculateAtomNeighboursLearning(learnImplicants, h, atomReasons[h]);
        } else if (atomLevel == 0) {
            continue;
        } else if (learnTempSet.insert(h)) {
            learnTempVector.push_back(h);
            if (level <= static_cast<unsigned>(atomLevel)) {
                level = static_cast<unsigned>(atomLevel) + 1;
                highest = learnTempVector.size() - 1;
            }
        }
    }

    // Drop the literals of lower levels that the others imply; the literal of the highest
    // remaining level goes last (the first one met among equals, as above).
    if (deletionPolicy == vesk::DELETE_BY_QUALITY && learnTempVector.size() > 2) {
        levelsOfConstraint.clear();
        if (minimiseMarks.size() < atoms.size()) minimiseMarks.resize(atoms.size(), MARK_NONE);
        for (unsigned x : learnTempVector) setMinimiseMark(x, MARK_CLAUSE);
        minimiseBudget = MINIMISE_READS_PER_LITERAL * learnTempVector.size() + MINIMISE_READS_BASE;
        for (std::size_t i = 1; i < learnTempVector.size(); ++i)
            levelsOfConstraint.insert(static_cast<unsigned>(levels[learnTempVector[i]]));
        std::size_t kept = 1;
        level = 0;
        highest = 0;
        for (std::size_t i = 1; i < learnTempVector.size(); ++i) {
            unsigned x = learnTempVector[i];
            if (isImpliedByConstraint(x)) continue;
            learnTempVector[kept] = x;
            unsigned atomLevel = static_cast<unsigned>(levels[x]);
            if (level <= atomLevel) {
                level = atomLevel + 1;
                highest = kept;
            }
            ++kept;
        }
        for (unsigned x : minimiseTouched) minimiseMarks[x] = MARK_NONE;
        minimiseTouched.clear();
        statistics.minimisedLiterals += learnTempVector.size() - kept;
        learnTempVector.resize(kept);
    }

    const std::size_t n = learnTempVector.size();
    if (n == 1) {
        level = 1;
    } else if (n == 0) {
        level = 0xFFFFFFFFu;
        return nullptr;
    } else {
        std::swap(learnTempVector[n - 1], learnTempVector[highest]);
    }

    LearnedVeskRule* rule = newLearnedConstraint(static_cast<unsigned>(n));
    const unsigned* values = interpretation.values;
    for (unsigned x : learnTempVector) {
        unsigned value = values[x];
        decisionHeuristic->onLearnedVeskRule(x, value == truth::TRUE_VALUE);
        rule->literals.push_back(Literal(atoms[x], truth::isTrue(value)));
    }

    fileLearnedConstraint(*rule);
    if (ProofLog::active) ProofLog::active->learned(*rule);

    learnTempSet.clear();
    learnTempVector.clear();
    learnImplicants.clear();
    visitedAtoms.clear();
    return rule;
}
