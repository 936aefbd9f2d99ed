#pragma once

class Literal;

// A rule that can support atoms: a VeskRule (rules, constraints, weak and learned
// constraints) or a ChoiceRule. No virtual destructor: delete through the concrete type
// (VeskRule has a virtual one).
class Rule {
public:
    // Whether the rule can still support the atom.
    virtual bool isRuleActiveForAtom(unsigned atomId) const = 0;
    virtual bool isVeskRule() const = 0;
    // Writes the rule on standard output, "." and a newline, flushed.
    virtual void print() = 0;
    // Address of the i-th body literal (0-based).
    virtual Literal* getRuleBodyLiteral(unsigned i) = 0;
    // Number of body literals.
    virtual unsigned getSize() const = 0;

    // Scratch stamp of the model checker (a rule is seen when it equals the check's epoch).
    unsigned checkerMark = 0;

protected:
    ~Rule() = default;
};
