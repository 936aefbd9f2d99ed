#pragma once

class Interpretation;
class Program;

// Prints answer sets, cost lines and query answers on standard output. Every line ends
// with a newline followed by a flush.
class OutputBuilder {
public:
    virtual ~OutputBuilder() {}
    virtual void onAnswerSetFound(Interpretation& interpretation, Program& program) = 0;
    virtual void onProgramIncoherent() = 0;
    // "COST c@l ..." from the highest level down; nothing without weak constraints.
    virtual void onAnswerSetFoundWithWeakConstraint(Interpretation& interpretation, Program& program);
    // The brave or cautious consequences known so far: the true atoms of `consequences`.
    // The last call of a run gives the consequences. Printed as an answer set by default.
    virtual void onConsequencesFound(Interpretation& consequences, Program& program) {
        onAnswerSetFound(consequences, program);
    }

protected:
    // Writes the named atoms whose value is exactly true, in id order, with `separator`
    // between them, or after each of them when `trailing`.
    static void printTrueAtoms(Interpretation& interpretation, Program& program, const char* separator,
                               bool trailing);
};

// "{a, b}" / "INCOHERENT".
class VeskOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// Answer sets as the default printer; nothing for an incoherent program.
class SilentOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// "ANSWER" / "a. b. " with exit status 10; "INCONSISTENT" with exit status 20.
class CompetitionOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// "ANSWER SET FOUND" / "a. b. "; "INCONSISTENT".
class ThirdCompetitionOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// An answer set refutes the query: "no."; none: "yes.".
class QueryOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};

// "ANSWER" then "no." (exit 20) or "yes." (exit 10).
class QueryCompetitionOutputBuilder : public OutputBuilder {
public:
    void onAnswerSetFound(Interpretation& interpretation, Program& program) override;
    void onProgramIncoherent() override;
};
