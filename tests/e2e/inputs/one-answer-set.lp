% one answer set: {b, c}
a :- not b. b :- not a. :- a. c :- b.
