% clasp 3.3.5 prints four answer sets (e and f support each other through the choice rule); with --eq=0 it
% prints none, as the definition says: its equivalence preprocessing is wrong here. vesk: INCOHERENT.
{c; f; a} :- e.
e :- f, #count{e0: not f} = 0.
d :- c.
c :- #sum{2,e0: f; 2,e1: e} <= 0.
e :- #count{e0: e; e1: d} >= 1.
