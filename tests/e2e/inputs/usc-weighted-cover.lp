% Vertex cover, fewest nodes first, then least weight: the second level needs counts over
% outputs of counts, and constraints learned over them serve the searches after.
edge(1,2). edge(1,3). edge(1,4). edge(1,5). edge(2,4).
edge(2,7). edge(3,4). edge(3,5). edge(3,7). edge(4,5).
w(1,1). w(2,4). w(3,3). w(4,2). w(5,2). w(6,4). w(7,2).
node(X) :- edge(X,_).
node(X) :- edge(_,X).
{ in(X) } :- node(X).
:- edge(X,Y), not in(X), not in(Y).
:~ in(X). [1@2,X]
:~ in(X), w(X,W). [W@1,X]
#show in/1.
