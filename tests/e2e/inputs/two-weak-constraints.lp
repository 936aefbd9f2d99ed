{ a; b }.
:- not a, not b.
:~ a. [1@1, a]
:~ b. [2@1, b]
