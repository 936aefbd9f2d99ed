// Restart schedule (Luby or geometric), restarts, and deletion of inactive learned
// constraints. Thresholds are computed in 64 bits and saturate instead of wrapping.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "engine/Settings.h"
#include "engine/ModelGenerator.h"
#include "engine/ProofLog.h"
#include "engine/DecisionHeuristic.h"

namespace {

const std::uint64_t MAX_U64 = std::numeric_limits<std::uint64_t>::max();
const unsigned MAX_U32 = std::numeric_limits<unsigned>::max();

// Luby term of i >= 1 (0 is read as 1).
std::uint64_t luby(std::uint64_t i) {
    if (i == 0) i = 1;
    for (;;) {
        unsigned k = 63u - static_cast<unsigned>(__builtin_clzll(i));  // 2^k <= i < 2^(k+1)
        std::uint64_t full = k == 63 ? MAX_U64 : (std::uint64_t(1) << (k + 1)) - 1;
        if (i == full) return std::uint64_t(1) << k;
        i = i - (std::uint64_t(1) << k) + 1;
    }
}

// floor(x) for x >= 0 as a 64-bit value, saturated.
std::uint64_t saturatedFloor(double x) {
    if (!(x > 0.0)) return 0;
    if (x >= 18446744073709551616.0) return MAX_U64;
    return static_cast<std::uint64_t>(x);
}

}  // namespace

int computeRestartNumber(int i) {
    // The restart counter is unsigned: an index past INT_MAX arrives here as a negative int.
    std::uint64_t value = luby(static_cast<std::uint32_t>(i));
    return value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                               : static_cast<int>(value);
}

unsigned ModelGenerator::nextRestartThreshold(unsigned previous, unsigned restartCount, unsigned restartConflicts,
                                              bool geometric) {
    std::uint64_t next;
    if (geometric) {
        next = saturatedFloor(static_cast<double>(previous) * 1.5);
    } else {
        // luby(i) <= 2^31 for a 32-bit index, so the product fits in 64 bits.
        next = luby(restartCount) * static_cast<std::uint64_t>(restartConflicts);
    }
    return next > MAX_U32 ? MAX_U32 : static_cast<unsigned>(next);
}

void ModelGenerator::updateRestartThreshold() {
    restartThreshold = nextRestartThreshold(restartThreshold, restartCount, settings.restartConflicts,
                                            settings.geometricRestarts);
}

void ModelGenerator::AlternatingRestarts::reset(bool enabled) {
    *this = AlternatingRestarts();
    on = enabled;
}

bool ModelGenerator::restartDue(unsigned levels) {
    AlternatingRestarts& a = alternatingRestarts;
    if (!a.on) return conflictsSinceRestart == restartThreshold;
    ++a.learned;
    a.levelSum += levels;
    if (a.learned >= a.phaseEnd) {
        a.qualityPhase = !a.qualityPhase;
        decisionHeuristic->onQualityPhase(a.qualityPhase);
        if (a.qualityPhase) a.phaseLength *= 2;
        a.phaseEnd = a.learned + a.phaseLength;
        a.forgetRecent();
    }
    // A quality phase that follows a long Luby step finds conflictsSinceRestart past the
    // threshold: ">=" restarts there at once instead of never.
    if (!a.qualityPhase) return conflictsSinceRestart >= restartThreshold;
    if (a.recentCount < AlternatingRestarts::WINDOW) {
        ++a.recentCount;
    } else {
        a.recentSum -= a.recent[a.recentNext];
    }
    a.recent[a.recentNext] = levels;
    a.recentSum += levels;
    a.recentNext = (a.recentNext + 1) % AlternatingRestarts::WINDOW;
    if (a.recentCount < AlternatingRestarts::WINDOW) return false;
    if (a.recentSum / AlternatingRestarts::WINDOW * AlternatingRestarts::MARGIN <= a.levelSum / a.learned) return false;
    a.forgetRecent();
    return true;
}

bool ModelGenerator::restart() {
    // Back to the enumeration frontier (level 0 outside enumeration).
    unroll(backjumpFloor());
    if (!propagationStack.empty() && !propagate()) return false;
    trimChoices(backjumpFloor());
    propagationStack.clear();
    updateRestartThreshold();
    if (!decisionHeuristic->onRestart(restartCount)) return false;
    if (program.learnedConstraints.size() > 500000) deleteLearnedConstraint();
    return true;
}

std::uint64_t ModelGenerator::deletionActivityThreshold(double activityIncrement, unsigned n) {
    if (n == 0) return 0;
    return saturatedFloor(activityIncrement / static_cast<double>(n));
}

std::uint64_t ModelGenerator::growingDeletionLimit(unsigned initialRuleCount, unsigned restartCount) {
    std::uint64_t grown =
        saturatedFloor(static_cast<double>(initialRuleCount) / 3.0 * std::pow(1.1, static_cast<double>(restartCount)));
    std::uint64_t floorLimit = 3 * static_cast<std::uint64_t>(initialRuleCount);
    return grown < floorLimit ? floorLimit : grown;
}

void ModelGenerator::deleteLearnedConstraintsAfterConflict() {
    const std::uint64_t count = program.learnedConstraints.size();
    switch (deletionPolicy) {
        case vesk::DELETE_BY_QUALITY: {
            const std::size_t words = learnedArenaWords();
            const bool overMemory = words > learnedWordBudget() && words > learnedWordsRecheck;
            if (count > qualityDeletionLimit || overMemory) {
                deleteWorstLearnedConstraints();
                if (overMemory) {
                    // What a round cannot delete (reasons, glue) may fill the budget: the next
                    // memory round waits for an eighth of it more, so that rounds do not follow
                    // each conflict.
                    learnedWordsRecheck = learnedArenaWords() + learnedWordBudget() / 8;
                    if (qualityDeletionLimit > count) qualityDeletionLimit = count;
                } else {
                    // The limit grows with the search: what is kept is worth more and more.
                    qualityDeletionLimit += qualityDeletionLimit / 10;
                }
            }
            break;
        }
        case vesk::DELETE_AFTER_LEARNING:
            if (count > initialRuleCount / 3) deleteLearnedConstraint();
            break;
        case vesk::DELETE_ON_GROWING_LIMIT:
            if (count > growingDeletionLimit(initialRuleCount, restartCount)) deleteLearnedConstraint();
            break;
        default:
            break;
    }
}

void ModelGenerator::deleteLearnedConstraintsAfterPropagation() {
    if (deletionPolicy == vesk::DELETE_AFTER_PROPAGATION && program.learnedConstraints.size() > initialRuleCount / 3)
        deleteLearnedConstraint();
}

void ModelGenerator::removeLearnedConstraint(ListNode<VeskRule*>* node, bool batch) {
    VeskRule* rule = node->element;
    ++statistics.deletedConstraints;
    if (ProofLog::active) ProofLog::active->deleted(*rule);
    if (batch) unwatchRuleLater(*rule);
    else unwatchRule(*rule);
    program.learnedConstraints.unlink(node);
    ++program.learnedConstraintsVersion;
    if (typeid(*rule) == typeid(LearnedVeskRule)) {
        // The object is reused; the room of a long constraint's literals is given back, so
        // that the store does not keep the longest constraints' room for short ones.
        LearnedVeskRule* learned = static_cast<LearnedVeskRule*>(rule);
        if (learned->literals.capacity() > KEPT_LITERAL_ROOM) {
            std::vector<Literal>().swap(learned->literals);
            learned->releaseCodes();
        }
        learnedConstraintStore.free.push_back(learned);
    } else {
        delete rule;
    }
}

std::size_t ModelGenerator::learnedWordBudget() const {
    return std::max(LEARNED_WORDS_FLOOR, programArenaWords / 4);
}

std::size_t ModelGenerator::learnedArenaWords() const {
    const std::size_t live = constraintArena.liveWords();
    return live > programArenaWords ? live - programArenaWords : 0;
}

bool ModelGenerator::isLockedConstraint(LearnedVeskRule& rule) const {
    if (rule.isLocked()) return true;
    // A constraint that propagates keeps the literal it assigned at position 0 of its block.
    return rule.isWatched() && atomReasons[watchedCode(rule, 0) >> 1] == Reason(&rule);
}

void ModelGenerator::deleteLearnedConstraint() {
    const unsigned n = program.learnedConstraints.size();
    if (n == 0) return;
    ++statistics.deletionRounds;
    long long quota = n / 2;
    const double threshold = static_cast<double>(deletionActivityThreshold(activityIncrement, n));
    double sum = 0.0;
    unsigned unlocked = 0;
    deletionSurvivors.clear();

    for (auto node = program.learnedConstraints.first(); node != nullptr;) {
        auto next = node->next;
        VeskRule* rule = node->element;
        if (rule->isLearned()) {
            LearnedVeskRule* learned = static_cast<LearnedVeskRule*>(rule);
            if (!isLockedConstraint(*learned)) {
                sum += learned->activity;
                ++unlocked;
                if (learned->activity < threshold) {
                    removeLearnedConstraint(node, true);
                    --quota;
                } else {
                    deletionSurvivors.push_back(node);
                }
            }
        }
        node = next;
    }
    if (unlocked == 0) {
        dropDeletedWatches();
        return;
    }

    const double average = sum / unlocked;
    for (std::size_t i = 0; i < deletionSurvivors.size() && quota > 0; ++i) {
        auto node = deletionSurvivors[i];
        if (static_cast<LearnedVeskRule*>(node->element)->activity < average) {
            removeLearnedConstraint(node, true);
            --quota;
        }
    }
    deletionSurvivors.clear();
    dropDeletedWatches();
}

namespace {
// A third of the program's rules, between `floor` and 20000.
std::uint64_t thirdOfTheRules(unsigned initialRuleCount, std::uint64_t floor) {
    return std::clamp<std::uint64_t>(initialRuleCount / 3, floor, 20000);
}
}  // namespace

std::uint64_t ModelGenerator::initialQualityDeletionLimit(unsigned initialRuleCount) {
    return thirdOfTheRules(initialRuleCount, 2000);
}

std::uint64_t ModelGenerator::enumerationQualityDeletionLimit(unsigned initialRuleCount) {
    return thirdOfTheRules(initialRuleCount, 300);
}

void ModelGenerator::deleteWorstLearnedConstraints() {
    ++statistics.deletionRounds;
    deletionSurvivors.clear();
    for (auto node = program.learnedConstraints.first(); node != nullptr; node = node->next) {
        VeskRule* rule = node->element;
        if (!rule->isLearned()) continue;
        LearnedVeskRule* learned = static_cast<LearnedVeskRule*>(rule);
        if (learned->lbd <= GLUE_LEVELS || isLockedConstraint(*learned)) continue;
        deletionSurvivors.push_back(node);
    }
    // Worst first: more levels, then less activity; the older constraint first among equals.
    std::stable_sort(deletionSurvivors.begin(), deletionSurvivors.end(),
                     [](ListNode<VeskRule*>* x, ListNode<VeskRule*>* y) {
                         const LearnedVeskRule& a = *static_cast<LearnedVeskRule*>(x->element);
                         const LearnedVeskRule& b = *static_cast<LearnedVeskRule*>(y->element);
                         if (a.lbd != b.lbd) return a.lbd > b.lbd;
                         return a.activity < b.activity;
                     });
    const std::size_t remove = deletionSurvivors.size() / 2;
    for (std::size_t i = 0; i < remove; ++i) removeLearnedConstraint(deletionSurvivors[i], true);
    deletionSurvivors.clear();
    dropDeletedWatches();
}
