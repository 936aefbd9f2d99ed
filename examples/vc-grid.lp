% 4x4 grid
vertex((X,Y)) :- X = 1..4, Y = 1..4.
edge((X,Y),(X+1,Y)) :- X = 1..3, Y = 1..4.
edge((X,Y),(X,Y+1)) :- X = 1..4, Y = 1..3.
