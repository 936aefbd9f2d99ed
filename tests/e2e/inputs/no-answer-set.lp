% no answer set
a :- not b. b :- not a. :- a. :- b.
