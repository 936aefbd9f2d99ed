% an empty integrity constraint: the reader sees the program is incoherent
a. :- a.
