% the Sussman anomaly with three moves
#const t=3.
block(a;b;c).
init(c,a). init(a,table). init(b,table).
goal(a,b). goal(b,c). goal(c,table).
