#pragma once

#include "model/LearnedVeskRule.h"

// A constraint learned from a model: never deleted.
class LearnedVeskRuleFromModel : public LearnedVeskRule {
public:
    explicit LearnedVeskRuleFromModel(unsigned size) : LearnedVeskRule(size) {}

    bool isLocked() const override { return true; }
    bool isLearnedFromModel() const override { return true; }
};
