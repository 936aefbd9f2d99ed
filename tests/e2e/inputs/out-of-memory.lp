% 200000 rules: more than the memory limit of the case allows.
p(1..100000).
q(X) :- p(X), not r(X).
r(X) :- p(X), not q(X).
