% A long program to read (100,000 choices besides 13 pigeons in 12 holes, no answer set): a stop comes
% while the searches started after the first still read it.
pigeon(1..13). hole(1..12).
1 { in(P, H) : hole(H) } 1 :- pigeon(P).
:- in(P, H), in(Q, H), P < Q.
f(1..100000).
{ g(X) } :- f(X).
