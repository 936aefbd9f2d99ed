/*
 * Stores names by appending their characters to one table and recording start and length by id.
 */
#include "model/AtomNames.h"

#include <stdexcept>

const AtomNames* printedAtomNames = nullptr;

void AtomNames::set(unsigned id, std::string_view name) {
    if (name.empty()) {
        clear(id);
        return;
    }
    if (name.size() > UINT32_MAX) throw std::length_error("atom name too long");
    // Ids may come in any order: setting id 7 first grows both vectors to 8 entries, and the
    // skipped ids stay hidden.
    if (id >= sizes.size()) {
        begins.resize(static_cast<std::size_t>(id) + 1, 0);
        sizes.resize(static_cast<std::size_t>(id) + 1, 0);
    }
    begins[id] = chars.size();
    sizes[id] = static_cast<std::uint32_t>(name.size());
    chars.append(name.data(), name.size());
}
