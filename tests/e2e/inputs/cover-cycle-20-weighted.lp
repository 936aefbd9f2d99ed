% The cycle of 20 nodes with two weights on its one level (optimum 10 at the nodes of
% weight 1): the search by cores of -t N is the second, branch and bound keeps the first.
node(1..20).
edge(X,X+1) :- node(X), X < 20.
edge(20,1).
{ in(X) } :- node(X).
:- edge(X,Y), not in(X), not in(Y).
#minimize { 1+(X \ 2),X : in(X) }.
#show in/1.
