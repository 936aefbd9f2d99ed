% no answer set, found by propagation
{a;b}. :- a. :- b. :- not a, not b.
