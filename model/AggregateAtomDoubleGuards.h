#pragma once

#include "model/AggregateAtomGreater.h"

// The atom of an aggregate with two bounds (not supported by the propagation).
class AggregateAtomDoubleGuards : public AggregateAtomGreater {
public:
    explicit AggregateAtomDoubleGuards(unsigned id) : AggregateAtomGreater(id, AtomKind::AggregateDoubleGuards) {}
};
