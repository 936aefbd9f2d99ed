#pragma once

#include "model/AggregateAtomGreater.h"

// The atom of an aggregate with two bounds (not supported by the propagation).
class AggregateAtomDoubleGuards : public AggregateAtomGreater {
public:
    AggregateAtomDoubleGuards(unsigned id, std::string name)
        : AggregateAtomGreater(id, std::move(name), AtomKind::AggregateDoubleGuards) {}
};
