{ a; b; c }.
:- a, b.
d :- not c.
