#pragma once

#include <iosfwd>

class Aggregate;
class Atom;
class Literal;

// How atoms, literals and aggregates are written (--printprogram, the program's text,
// messages). One unit: an unnamed aggregate atom is written as its aggregate, whose literals
// are written as atoms.

// Writes the name (from ::printedAtomNames); an unnamed aggregate atom as its aggregate; otherwise "#hidden<id>".
std::ostream& operator<<(std::ostream& out, const Atom& atom);
// "not " for a negative literal, then the atom.
std::ostream& operator<<(std::ostream& out, const Literal& literal);
// "#sum{ <2:a>,<3:not b> } >= 4" / "#count{ <1:a>,<1:b> } >= 1"
std::ostream& operator<<(std::ostream& out, const Aggregate& aggregate);
