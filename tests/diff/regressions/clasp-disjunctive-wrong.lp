% clasp 3.3.5 lists {x, i, j, q}, although {x} is a smaller model of its reduct
p :- not x. x :- not p. i :- p. j :- i, not y. y :- i, not j. q :- j, not z. z :- j, not q. h ; i ; n :- q.
