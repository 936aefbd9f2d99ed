% disjunction, choice, cardinality and weight rules, a minimize statement,
% a fact, two constraints and a name with a blank
a | b :- not c.
c :- not a, not b.
{ d ; e } :- a.
f :- 2 { a ; b ; d }.
g :- 3 #sum { 2 : a ; 2 : d ; 1 : e }.
p("a b") :- d.
h.
:- not e.
:- f, g.
#minimize { 1 : d ; 2@2 : e }.
