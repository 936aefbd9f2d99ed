% Minimum vertex cover of a pseudo-random graph on 120 nodes: the first answer sets come at
% once, proving the optimum takes long. The reader of the output is gone from the start.
node(1..120).
edge(X,Y) :- node(X), node(Y), X < Y, (X * 7919 + Y * 104729) \ 23 == 0.
{ in(X) } :- node(X).
:- edge(X,Y), not in(X), not in(Y).
#minimize { 1,X : in(X) }.
#show in/1.
