#pragma once

// A map from the atom numbers of an input, which may leave gaps of any size,
// to the dense ids the readers give the atoms. Numbers up to about twice the
// entries held are looked up in a vector, larger ones in a hash map, so that
// memory follows the entries and not the largest number.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vesk {

class NumberMap {
public:
    static constexpr std::uint32_t NONE = UINT32_MAX;

    // The value of a number, NONE when it is not in the map. A number that the
    // vector covers is never in the hash map.
    std::uint32_t find(std::uint32_t number) const {
        if (number < direct.size()) return direct[number];
        if (sparse.empty()) return NONE;
        auto it = sparse.find(number);
        return it == sparse.end() ? NONE : it->second;
    }

    // Adds a number that is not in the map yet.
    void insert(std::uint32_t number, std::uint32_t value) {
        ++entries;
        if (number >= direct.size() && number <= 2 * static_cast<std::uint64_t>(entries) + 65536) {
            std::size_t size = std::max<std::size_t>(static_cast<std::size_t>(number) + 1, direct.size() * 2);
            direct.resize(size, NONE);
            // numbers held in the hash map that the vector now covers move over
            for (auto it = sparse.begin(); it != sparse.end();) {
                if (it->first < direct.size()) {
                    direct[it->first] = it->second;
                    it = sparse.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (number < direct.size())
            direct[number] = value;
        else
            sparse.emplace(number, value);
    }

    void clear() {
        direct.clear();
        direct.shrink_to_fit();
        sparse.clear();
        entries = 0;
    }

private:
    std::vector<std::uint32_t> direct;
    std::unordered_map<std::uint32_t, std::uint32_t> sparse;
    std::size_t entries = 0;
};

}  // namespace vesk
