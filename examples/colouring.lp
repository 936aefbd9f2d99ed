% Graph colouring: adjacent vertices get different colours.
colour(1..k).
1 { col(V,C) : colour(C) } 1 :- vertex(V).
:- edge(U,V), col(U,C), col(V,C).
#show col/2.
