#pragma once

#include <iosfwd>
#include <vector>

#include "model/Literal.h"
#include "model/Rule.h"

// A rule stored as a nogood: `literals` holds the head atoms as negative literals
// ("not h", input order), then the body literals as written. The first `headSize` literals
// are the head. The rule is violated when all its literals hold.
//
// Watches: `firstWatch` / `secondWatch` index `literals`: the literals the rule is first
// watched on. From then on the engine keeps the codes in a block of its own (blockRef) whose
// first two codes are the watched literals, and moves the watches there only
// (ModelGenerator::watchedCode reads them); rules with a head and constraints have watch
// lists of their own. A rule with one literal watches it twice (two entries in the same
// list). A rule without literals has no watches (NOT_WATCHED); the builder marks the
// program incoherent for it.
class VeskRule : public Rule {
public:
    // Which head atoms the rule can still support. Bit 0 set: the rule is satisfied (a head
    // atom true or the body false), so its watches need no visit.
    enum SupportStatus : unsigned {
        SUPPORT_OPEN = 0,        // body not false, no head atom true
        SUPPORT_ONE_HEAD = 1,    // one head atom (supportAtom) true: supports that one only
        SUPPORT_BODY_FALSE = 3,  // the body is false (supportAtom broke it): supports none
        SUPPORT_TWO_HEADS = 7,   // two head atoms true (supportAtom, secondSupportAtom): none
    };

    // Reserves room for `size` literals (appended by the creator); support fields 0.
    VeskRule(unsigned size, unsigned headSize, unsigned firstWatch, unsigned secondWatch);

    // Whether the rule can still support the atom.
    bool isRuleActiveForAtom(unsigned atomId) const override {
        if ((supportStatus & 3u) == 3u) return false;
        if (supportStatus == SUPPORT_ONE_HEAD) return atomId == supportAtom;
        return true;
    }
    // Supports none of its head atoms.
    bool supportsNone() const { return supportStatus == SUPPORT_BODY_FALSE || supportStatus == SUPPORT_TWO_HEADS; }
    bool isVeskRule() const override { return true; }
    void print() override;
    Literal* getRuleBodyLiteral(unsigned i) override { return &literals[headSize + i]; }
    unsigned getSize() const override { return static_cast<unsigned>(literals.size()) - headSize; }

    virtual ~VeskRule();
    VeskRule(const VeskRule&) = delete;
    VeskRule& operator=(const VeskRule&) = delete;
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
        return heapCapacity == 0 ? codes.inline_ : codes.heap;
    }
    void invalidateCodes() { codeCount = 0xFFFFFFFFu; }
    // Gives back the heap room of the codes (rebuilt on the next getCodes()).
    void releaseCodes();

    unsigned headSize;              // number of head atoms; 0 for a constraint
    SupportStatus supportStatus;
    unsigned firstWatch;
    unsigned secondWatch;
    static constexpr unsigned NOT_WATCHED = 0xFFFFFFFFu;
    unsigned blockRef;              // the engine's block of the watched codes; NOT_WATCHED if none
    bool isWatched() const { return blockRef != NOT_WATCHED; }
    std::vector<Literal> literals;  // head atoms (as "not h"), then the body
    unsigned supportAtom;
    unsigned secondSupportAtom;

private:
    // A program of millions of short rules keeps one of these per rule: four codes fit in
    // the pointer's room, longer rules keep theirs on the heap.
    static constexpr unsigned INLINE_CODES = 4;
    void buildCodes() const;
    mutable unsigned codeCount;
    mutable unsigned heapCapacity = 0;  // codes.heap's room; 0 while the codes are inline
    mutable union {
        unsigned inline_[INLINE_CODES];
        unsigned* heap;
    } codes;
};
// One per rule of the program, which can have millions: 96 bytes with the allocator's word.
static_assert(sizeof(VeskRule) <= 88, "a rule object stays small");
