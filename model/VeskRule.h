#pragma once

#include <iosfwd>
#include <vector>

#include "model/Literal.h"
#include "model/Rule.h"
#include "model/WatchedList.h"

// A rule stored as a nogood: `literals` holds the head atoms as negative literals
// ("not h", input order), then the body literals as written. The first `headSize` literals
// are the head. The rule is violated when all its literals hold.
//
// Watches: `firstWatch` / `secondWatch` index `literals`; the rule is in one watch list of
// each watched literal's atom (rules with head: positive/negativeWatchingRules; headSize 0:
// positive/negativeWatchingConstraints) at firstWatchPosition / secondWatchPosition.
// A rule with one literal watches index 0 twice (two nodes in the same list).
// A rule without literals has no watches (positions null); the builder marks the program
// incoherent for it.
class VeskRule : public Rule {
public:
    // Reserves room for `size` literals (appended by the creator); support fields 0.
    VeskRule(unsigned size, unsigned headSize, unsigned firstWatch, unsigned secondWatch);

    // supportStatus 3 or 7: false; 1: atomId == supportAtom; otherwise true.
    bool isRuleActiveForAtom(unsigned atomId) const override {
        if ((supportStatus & 3u) == 3u) return false;
        if (supportStatus == 1u) return atomId == supportAtom;
        return true;
    }
    bool isVeskRule() const override { return true; }
    void print() override;
    Literal* getRuleBodyLiteral(unsigned i) override { return &literals[headSize + i]; }
    unsigned getSize() const override { return static_cast<unsigned>(literals.size()) - headSize; }

    virtual ~VeskRule();
    virtual bool isLearned() const { return false; }

    // Writes the rule as text: "a | b :- c, not d." and a newline (no flush).
    void print(std::ostream& out) const;

    unsigned getNumberOfLiterals() const { return static_cast<unsigned>(literals.size()); }
    bool isConstraint() const { return headSize == 0; }
    Atom* getHeadAtom(unsigned i) const { return literals[i].getAtom(); }

    // The literals as codes (atom id << 1 | 1 for a positive literal), in the same order;
    // rebuilt when their number differs from literals.size(). Whoever rewrites `literals`
    // in place with the same length calls invalidateCodes().
    const unsigned* getCodes() const {
        if (codeCount != literals.size()) buildCodes();
        return codeCount <= INLINE_CODES ? inlineCodes : heapCodes.data();
    }
    void invalidateCodes() { codeCount = 0xFFFFFFFFu; }

    unsigned headSize;              // number of head atoms; 0 for a constraint
    unsigned supportStatus;         // 0 open, 1 one head true, 3 body false, 7 two heads true
    unsigned firstWatch;
    unsigned secondWatch;
    WatchedList<VeskRule*>::Position firstWatchPosition;
    WatchedList<VeskRule*>::Position secondWatchPosition;
    std::vector<Literal> literals;  // head atoms (as "not h"), then the body
    unsigned supportAtom;
    unsigned secondSupportAtom;

private:
    static constexpr unsigned INLINE_CODES = 6;
    void buildCodes() const;
    mutable unsigned codeCount;
    mutable unsigned inlineCodes[INLINE_CODES];
    mutable std::vector<unsigned> heapCodes;
};
