#pragma once

class Program;

// Aggregates on positive loops. The dependency graph has no edge through an aggregate, so a
// loop through one would escape the unfounded-set check and the model checker. Every
// aggregate whose aggregate atom lies in one strongly connected component with one of its
// positive set atoms (edges: head -> positive body atom, aggregate atom -> positive set
// atom) gets rules that derive its atom through a sequential weight counter:
//   s(i, k)  "the first i elements weigh at least k"
//   s(i, k) :- s(i-1, k).        s(i, k) :- L_i, s(i-1, k - w_i).   (s(i, k) :- L_i. when k <= w_i)
// with the top node s(n, bound) being the aggregate atom itself. Only the thresholds that
// the top node needs are created, and none beyond the weight of its prefix; weights are
// capped at the bound and divided by their common divisor. So a count over n literals with
// bound b gets at most n * b counter atoms and twice as many rules; a sum gets at most
// n * min(b, 2^n) atoms. The aggregate itself stays and keeps propagating as before.
//
// Called by prepareProgram before the dependency graph is built. Returns the number of
// aggregates translated; throws vesk::ProgramError when the counters would grow too large.
unsigned translateRecursiveAggregates(Program& program);
