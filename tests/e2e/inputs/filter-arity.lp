% facts only: the answer set needs no decision, so no separator follows it
p. p(f(x)). p("a,b"). p(1,2). p("x,(\"",f(a,b)). p((1,2)). pp(1). pp(1,2). q(1). r. r(1).
