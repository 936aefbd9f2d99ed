#const n=8.
