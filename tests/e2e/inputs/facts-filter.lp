% facts only: the answer set needs no decision, so no separator follows it
p. p(f(x)). p("a b"). pp(1). q(1). r.
