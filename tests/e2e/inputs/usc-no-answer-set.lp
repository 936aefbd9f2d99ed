% three pigeons, two holes: no answer set, found by the search
p(1..3). h(1..2).
1 { in(P,H) : h(H) } 1 :- p(P).
:- in(P,H), in(Q,H), P < Q.
:~ in(P,H). [H@1, P]
