% the 3-cube with arcs both ways
vertex(1..8).
e(1,2). e(2,3). e(3,4). e(4,1). e(5,6). e(6,7). e(7,8). e(8,5). e(1,5). e(2,6). e(3,7). e(4,8).
arc(U,V) :- e(U,V).
arc(V,U) :- e(U,V).
