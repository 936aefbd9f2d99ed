% the Petersen graph has no Hamiltonian cycle
vertex(0..9).
e(0,1). e(1,2). e(2,3). e(3,4). e(4,0).
e(0,5). e(1,6). e(2,7). e(3,8). e(4,9).
e(5,7). e(7,9). e(9,6). e(6,8). e(8,5).
arc(U,V) :- e(U,V).
arc(V,U) :- e(U,V).
