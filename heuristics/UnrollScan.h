#pragma once

#include <cstddef>
#include <cstdint>

#include "model/Interpretation.h"
#include "model/Stack.h"

namespace heuristics {

// Calls f(id), in trail order, for each atom below numberOfAtoms whose value word was changed
// from `level` on while it was undefined: the atoms an unroll to `level` makes undefined again.
template <typename F>
inline void forEachAtomUndefinedAgain(const Stack<unsigned int>& stack, const Interpretation& interpretation,
                                      unsigned numberOfAtoms, unsigned level, F&& f) {
    if (level >= stack.levelStarts.size()) return;
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(interpretation.values);
    const unsigned limit = numberOfAtoms < interpretation.size ? numberOfAtoms : interpretation.size;
    const std::uintptr_t end = base + std::uintptr_t(limit) * sizeof(unsigned);
    const auto* e = stack.entries.data();
    for (std::size_t i = stack.levelStarts[level], n = stack.entries.size(); i < n; ++i) {
        const std::uintptr_t address = e[i].address;
        // 64-bit words have bit 0 set and fall outside the range test as well.
        if (address < base || address >= end || (address & 1u) != 0) continue;
        if ((e[i].oldValue & 1u) == 0) continue;  // not undefined before this change
        f(static_cast<unsigned>((address - base) / sizeof(unsigned)));
    }
}

}  // namespace heuristics
