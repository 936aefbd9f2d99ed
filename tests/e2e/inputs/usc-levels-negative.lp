% two levels, weights and a negative weight; the only optimum is {b, c} with cost 2@2 1@1
{ a; b; c; d }.
:- not a, not b.
:- not c, not d.
:- a, c.
:~ a. [3@2]
:~ b. [2@2]
:~ c. [1@1]
:~ d. [4@1]
:~ not d. [-2@1]
