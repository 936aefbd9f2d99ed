#include "model/Atom.h"

#include <ostream>

#include "driver/options.h"
#include "model/Aggregate.h"
#include "model/AggregateAtomGreater.h"
#include "model/Literal.h"

Atom::Atom(unsigned id, std::string atomName)
    : name(std::move(atomName)),
      chosen(0),
      componentId(0),
      id(id),
      reason(nullptr),
      trueSupported(false),
      level(-1),
      supportCount(0),
      reasonKind(0),
      supportingRule(nullptr),
      supported(0) {
    const vesk::Options& options = vesk::options;
    if (options.positiveFilter.empty() && options.negativeFilter.empty()) return;
    // The predicate name is the part before the first '('.
    std::string predicate = name.substr(0, name.find('('));
    if (!options.positiveFilter.empty() && options.positiveFilter.count(predicate) == 0) name.clear();
    if (options.negativeFilter.count(predicate) != 0) name.clear();
}

std::ostream& operator<<(std::ostream& out, const Atom& atom) {
    if (!atom.name.empty()) return out << atom.name;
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
