% weights at four levels: linear costs above 32 bits, negative weights at two levels
{a;b;c;d}.
:- a, b, c, d.
:~ a. [-3@1, x]
:~ b. [2@1, y]
:~ c, not d. [-1@2, z]
:~ d. [1@2, w]
:~ not a. [1000000000@3, p]
:~ not b. [2000000000@3, q]
:~ c. [200000@4, r]
:~ not c. [199999@4, s]
