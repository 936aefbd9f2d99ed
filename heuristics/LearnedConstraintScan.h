#pragma once

#include "model/Interpretation.h"
#include "model/List.h"
#include "model/VeskRule.h"

namespace heuristics {

// A nogood literal, as a code (atom id << 1 | 1 when positive), is contradicted when its atom
// has the other value, propagated.
inline bool contradicted(unsigned code, const unsigned* values) {
    const unsigned v = values[code >> 1];
    return (code & 1u) != 0 ? truth::isFalsePropagated(v) : truth::isTruePropagated(v);
}

// The newest learned constraint whose two watched literals are not contradicted and that has
// more than one literal, walking newest first and passing over at most limit + 1 constraints.
// `firstUndefined` receives the index of its first literal with an undefined atom; a
// constraint without one is passed over too. Null when there is none. `codes` receives the
// constraint's literal codes.
inline VeskRule* topMostOpenLearnedConstraint(const List<VeskRule*>& constraints, const unsigned* values,
                                              unsigned limit, unsigned& firstUndefined, const unsigned*& codes) {
    unsigned passed = 0;
    for (ListNode<VeskRule*>* node = constraints.last(); node != nullptr; node = node->previous) {
        if (passed > limit) return nullptr;
        VeskRule& rule = *node->element;
        const unsigned size = static_cast<unsigned>(rule.literals.size());
        if (size <= 1) {
            ++passed;
            continue;
        }
        const unsigned* c = rule.getCodes();
        if (contradicted(c[rule.firstWatch], values) || contradicted(c[rule.secondWatch], values)) {
            ++passed;
            continue;
        }
        for (unsigned i = 0; i < size; ++i) {
            if (truth::isUndefined(values[c[i] >> 1])) {
                firstUndefined = i;
                codes = c;
                return &rule;
            }
        }
        ++passed;
    }
    return nullptr;
}

}  // namespace heuristics
