#const n=6.
