% true, free (forced true by the constraint) and false externals, and one that has a rule
#external e. #external f. [true] #external g. [free] #external h. [true]
a :- e. b :- f. c :- g. :- not g. h :- b, not h.
