% gringo -o smodels gives atom 2 the names _atom(2) and _heuristic(c,sign,1,0)
{b}. c :- b. :- not b. #heuristic c : b. [1,sign] #heuristic b. [1,sign]
