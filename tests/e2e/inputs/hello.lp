% Colour the corners of a triangle with red, green and blue so that
% neighbouring corners differ, and keep corner 1 red.
corner(1..3).
edge(1,2). edge(2,3). edge(1,3).
colour(red; green; blue).

1 { paint(C, X) : colour(X) } 1 :- corner(C).
:- edge(C, D), paint(C, X), paint(D, X).
:- not paint(1, red).

#show paint/2.
