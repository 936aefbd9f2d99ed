% exists x forall y: (x & y) | (-x & -y): false
exists(x). forall(y).
term(1..2).
pos(1,x). pos(1,y).
neg(2,x). neg(2,y).
