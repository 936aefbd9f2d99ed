% answer sets {a}, {b}, ...; the optimum is {b} with cost 0 at level 2 and 2 at level 1
{a;b;c}.
:- not a, not b.
:~ a. [3@1]
:~ b. [2@1]
:~ c. [1@1]
:~ a. [1@2]
