% cores found by the propagation before any decision: a is a fact, c follows from the
% constraint; the only optimum is {a, b, c} with cost 0@2 7@1
a.
{ b; c }.
:- not c.
:~ a. [2@1]
:~ b. [1@1]
:~ c. [4@1]
:~ not b. [1@2]
