% 13 pigeons, 12 holes: no answer set, and a long search; Ctrl-C reaches every process of the run.
pigeon(1..13). hole(1..12).
1 { in(P, H) : hole(H) } 1 :- pigeon(P).
:- in(P, H), in(Q, H), P < Q.
