% Minimum vertex cover.
{ in(V) } :- vertex(V).
:- edge(U,V), not in(U), not in(V).
#minimize { 1,V : in(V) }.
#show in/1.
