% 2QBF by saturation: exists X forall Y, phi, with phi in DNF given by terms
% term(T), pos(T,V), neg(T,V). exists(V) / forall(V) mark the variables.
{ t(V) } :- exists(V).
f(V) :- exists(V), not t(V).
t(V) ; f(V) :- forall(V).
% a term is true when all its literals are
holds :- term(T), t(V) : pos(T,V); f(V) : neg(T,V).
t(V) :- holds, forall(V).
f(V) :- holds, forall(V).
:- not holds.
#show t/1.
#show f/1.
