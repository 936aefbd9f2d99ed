{ a; b; c }.
d :- a.
#show d/0.
