% Vertex cover of a cycle of 20 nodes (optimum 10): 20 cost literals of one weight on the
% most important level, so the search by cores of -t N runs first, in the main process.
node(1..20).
edge(X,X+1) :- node(X), X < 20.
edge(20,1).
{ in(X) } :- node(X).
:- edge(X,Y), not in(X), not in(Y).
#minimize { 1,X : in(X) }.
#show in/1.
