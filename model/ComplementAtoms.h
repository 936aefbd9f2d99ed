#pragma once

class Program;

// Merges the atoms that are only the complement of another into it. A grounder without
// choice rules writes "{a} :- B." as the even loop "a :- B, not a'. a' :- not a." with a
// hidden atom a'; when a' has that one rule and occurs nowhere else but in the negative
// bodies of rules for a, a' holds exactly when a does not, and the rules for a are choice
// rules "{a} :- B.". The pass puts those choice rules in place of the rules of a and a',
// which leaves a' without a rule (false at level 0): one atom to decide instead of two and
// two rules fewer to watch, with the same answer sets on every other atom.
//
// An atom a' stays as it is when it is shown, fixed by the input, projected onto, named by
// a heuristic statement, or occurs in a constraint, a weak constraint, an aggregate, a
// choice rule or a positive body. Runs before the dependency graph is built. Returns the
// number of atoms merged.
unsigned mergeComplementAtoms(Program& program);
