#const n=3.
