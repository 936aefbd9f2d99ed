% the Sussman anomaly cannot be solved in two moves
#const t=2.
block(a;b;c).
init(c,a). init(a,table). init(b,table).
goal(a,b). goal(b,c). goal(c,table).
