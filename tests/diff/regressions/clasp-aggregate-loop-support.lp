% clasp 3.3.5 prints four answer sets (e f, e f a, c d e f, c d e f a); the definition gives none:
% in each of them e and f only support each other. With --eq=0 clasp prints none. vesk: INCOHERENT.
{c; f; a} :- e.
e :- f, #count{e0: not f} = 0.
d :- c.
c :- #sum{2,e0: f; 2,e1: e} <= 0.
e :- #count{e0: e; e1: d} >= 1.
