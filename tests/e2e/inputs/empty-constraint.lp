% gringo writes the empty integrity constraint 1 1 0 0 for this program
a. :- a.
