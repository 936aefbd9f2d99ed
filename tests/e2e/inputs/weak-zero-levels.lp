{a;b}. :- not a, not b.
#minimize{0,a:a}. #minimize{1@2,b:b}. :~ a. [0@-1]
