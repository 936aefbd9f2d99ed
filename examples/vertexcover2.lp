% Vertex cover with two priorities: the fewest vertices first (level 2),
% then the lightest cover among those (level 1).
{ in(V) } :- vertex(V).
:- edge(U,V), not in(U), not in(V).
#minimize { 1@2,V : in(V) }.
#minimize { W@1,V : in(V), weight(V,W) }.
#show in/1.
