% Competition output prints one answer: the final consequences only.
{a;b;c}. :- not a, not b.
