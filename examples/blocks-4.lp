% tower a on b on c on d, reversed as goal
#const t=4.
block(a;b;c;d).
init(a,b). init(b,c). init(c,d). init(d,table).
goal(d,c). goal(c,b). goal(b,a). goal(a,table).
