{ a; b }.
c :- a.
c :- b.
:- not c.
e.
