% Hamiltonian cycle in a directed graph, starting at vertex 1.
{ in(U,V) } :- arc(U,V).
:- vertex(U), #count{ V : in(U,V) } != 1.
:- vertex(V), #count{ U : in(U,V) } != 1.
reach(1).
reach(V) :- reach(U), in(U,V).
:- vertex(V), not reach(V).
#show in/2.
