#include "model/Atom.h"

#include <ostream>

#include "model/Aggregate.h"
#include "model/AggregateAtomDoubleGuards.h"
#include "model/AggregateAtomGreater.h"
#include "model/AtomInAnAggregateSet.h"
#include "model/Literal.h"

Atom::Atom(unsigned id, AtomKind kind)
    : componentId(0),
      id(id),
      supportCount(0),
      trueSupported(false),
      kind(kind) {}

void Atom::destroy(Atom* atom) {
    if (atom == nullptr) return;
    switch (atom->kind) {
        case AtomKind::Plain: delete atom; return;
        case AtomKind::InAggregateSets: delete static_cast<AtomInAnAggregateSet*>(atom); return;
        case AtomKind::AggregateGreater: delete static_cast<AggregateAtomGreater*>(atom); return;
        case AtomKind::AggregateDoubleGuards: delete static_cast<AggregateAtomDoubleGuards*>(atom); return;
    }
}

unsigned Atom::getNegativeOccurrencesAggregates() const {
    switch (kind) {
        case AtomKind::Plain: return 0;
        case AtomKind::InAggregateSets: return static_cast<const AtomInAnAggregateSet*>(this)->negativeAggregateOccurrences;
        case AtomKind::AggregateGreater:
        case AtomKind::AggregateDoubleGuards:
            return static_cast<const AggregateAtomGreater*>(this)->negativeAggregateOccurrences;
    }
    return 0;
}

unsigned Atom::getPositiveOccurrencesAggregates() const {
    switch (kind) {
        case AtomKind::Plain: return 0;
        case AtomKind::InAggregateSets: return static_cast<const AtomInAnAggregateSet*>(this)->positiveAggregateOccurrences;
        case AtomKind::AggregateGreater:
        case AtomKind::AggregateDoubleGuards:
            return static_cast<const AggregateAtomGreater*>(this)->positiveAggregateOccurrences;
    }
    return 0;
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
            continue;
        }
        if (c == '(') {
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

std::ostream& operator<<(std::ostream& out, const Atom& atom) {
    if (printedAtomNames != nullptr && !printedAtomNames->hidden(atom.id)) return out << (*printedAtomNames)[atom.id];
    if (atom.isAggregate()) {
        const Aggregate* aggregate = static_cast<const AggregateAtomGreater&>(atom).getAggregate();
        if (aggregate != nullptr) return out << *aggregate;
    }
    return out << "#hidden" << atom.id;
}

std::ostream& operator<<(std::ostream& out, const Literal& literal) {
    if (literal.isNegative()) out << "not ";
    return out << *literal.getAtom();
}
