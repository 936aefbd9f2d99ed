% Two priorities: open as few facilities as possible (level 2), then
% minimise the total distance of the customers to their facility (level 1).
{ open(F) } :- site(F).
1 { serve(C,F) : site(F) } 1 :- customer(C).
:- serve(C,F), not open(F).
#minimize { 1@2,F : open(F) }.
#minimize { D@1,C : serve(C,F), dist(C,F,D) }.
#show open/1.
#show serve/2.
