% exists x1 x2 forall y1 y2: (x1 & y1) | (x1 & -y1 & x2) | (-y2 & -x2) | (x2 & y2 & x1)
exists(x1;x2). forall(y1;y2).
term(1..4).
pos(1,x1). pos(1,y1).
pos(2,x1). neg(2,y1). pos(2,x2).
neg(3,y2). neg(3,x2).
pos(4,x2). pos(4,y2). pos(4,x1).
