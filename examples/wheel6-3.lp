% wheel with a rim of 5 vertices (odd): needs 4 colours, so 3 fail
#const k=3.
vertex(0..5).
edge(0,1). edge(1,2). edge(2,3). edge(3,4). edge(4,0).
edge(5,0). edge(5,1). edge(5,2). edge(5,3). edge(5,4).
