#pragma once

#include <iosfwd>
#include <vector>

#include "model/Literal.h"
#include "model/Rule.h"

// { h1 ; ... ; hk } :- body. Never forces anything; supports its heads while the body is not
// false. Not watched.
class ChoiceRule final : public Rule {
public:
    ChoiceRule(unsigned id, unsigned headCount, unsigned bodyCount);
    ~ChoiceRule();

    bool isRuleActiveForAtom(unsigned) const override { return falsifyingAtom == 0; }
    bool isVeskRule() const override { return false; }
    void print() override;
    Literal* getRuleBodyLiteral(unsigned i) override { return &body[i]; }
    unsigned getSize() const override { return static_cast<unsigned>(body.size()); }

    // "{ a ; b} :- c." and a newline (no flush).
    void print(std::ostream& out) const;

    unsigned id;                  // position in Program::choiceRules
    std::vector<Atom*> heads;
    std::vector<Literal> body;
    unsigned undefinedBodyCount;  // body literals not yet true; 0: body always true
    unsigned falsifyingAtom;      // atom that made the body false; 0 while it is not false
};
