% Blocks world: move one clear block per step onto the table or a clear block;
% reach the goal configuration within t steps (plans of exactly t moves, no idle step).
step(1..t).
time(0..t).
loc(table).
loc(B) :- block(B).
1 { move(B,L,T) : block(B), loc(L), B != L } 1 :- step(T).
% preconditions
:- move(B,L,T), on(B2,B,T-1).
:- move(B,L,T), block(L), on(B2,L,T-1).
:- move(B,L,T), on(B,L,T-1).
% effects and inertia
on(B,L,0) :- init(B,L).
on(B,L,T) :- move(B,L,T).
moved(B,T) :- move(B,L,T).
on(B,L,T) :- on(B,L,T-1), step(T), not moved(B,T).
:- goal(B,L), not on(B,L,t).
#show move/3.
