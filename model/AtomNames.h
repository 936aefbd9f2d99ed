#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The names of a program's atoms, by atom id, kept in one character table instead of one
// string per atom: an entry is where the name starts in `chars` and how long it is. An
// empty name marks a hidden atom. Renaming appends the new characters (names change only
// while the program is read and once in Program::keepNames, so little is left unused).
class AtomNames {
public:
    // The name of atom `id`; "" for a hidden atom or an id past the last entry.
    std::string_view operator[](unsigned id) const {
        if (id >= sizes.size() || sizes[id] == 0) return std::string_view();
        return std::string_view(chars.data() + begins[id], sizes[id]);
    }
    bool hidden(unsigned id) const { return id >= sizes.size() || sizes[id] == 0; }
    void set(unsigned id, std::string_view name);
    void clear(unsigned id) {
        if (id < sizes.size()) sizes[id] = 0;
    }

private:
    std::string chars;                  // every name, one after the other
    std::vector<std::uint64_t> begins;  // by atom id, in chars
    std::vector<std::uint32_t> sizes;   // by atom id; 0 for a hidden atom
};

// The names operator<< writes for an atom: those of the latest Program constructed (the one
// the run reads and solves). A Program clears it when it is destroyed.
extern const AtomNames* printedAtomNames;
