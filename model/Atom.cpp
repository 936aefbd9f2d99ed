/*
 * Sets up atoms, reads their aggregate counts by kind and counts the arguments in a name.
 */
#include "model/Atom.h"


Atom::Atom(unsigned id, AtomKind kind)
    : componentId(0),
      id(id),
      supportCount(0),
      trueSupported(false),
      kind(kind) {}

unsigned Atom::getNegativeOccurrencesAggregates() const {
    // The cast relies on every kind but Plain being built through AtomInAggregates.
    return kind == AtomKind::Plain ? 0 : static_cast<const AtomInAggregates*>(this)->negativeAggregateOccurrences;
}

unsigned Atom::getPositiveOccurrencesAggregates() const {
    return kind == AtomKind::Plain ? 0 : static_cast<const AtomInAggregates*>(this)->positiveAggregateOccurrences;
}

unsigned nameArity(const std::string& name) {
    std::size_t i = name.find('(');
    if (i == std::string::npos) return 0;
    unsigned commas = 0;
    int depth = 0;
    bool inString = false, empty = true;
    for (; i < name.size(); ++i) {
        const char c = name[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            // Skipping the update of empty is harmless, since the opening quote has already
            // cleared it.
            continue;
        }
        if (c == '(') {
            // The outer parenthesis does not count as content, so "p()" leaves empty true and
            // gives 0, while "p(a)" gives 0 commas + 1 = 1.
            if (++depth == 1) continue;
        } else if (c == ')') {
            if (--depth == 0) break;
        } else if (c == '"') {
            inString = true;
        } else if (c == ',' && depth == 1) {
            ++commas;
        }
        empty = false;
    }
    return empty ? 0 : commas + 1;
}
