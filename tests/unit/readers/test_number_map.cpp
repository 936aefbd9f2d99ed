#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "input/NumberMap.h"

// Numbers far beyond the entries go to the hash map and move to the vector
// (here 70000 and 100000, when the vector doubles past 65536)
// once it grows over them; every number keeps its value on the way.
TEST(NumberMap, SparseNumbersKeepTheirValues) {
    vesk::NumberMap map;
    std::map<std::uint32_t, std::uint32_t> expected;
    const std::uint32_t far[] = {100000, 4294967295u, 3000000000u, 70000};
    std::uint32_t value = 0;
    for (std::uint32_t n : far) {
        EXPECT_EQ(map.find(n), vesk::NumberMap::NONE);
        map.insert(n, value);
        expected[n] = value++;
    }
    for (std::uint32_t n = 1; n <= 66000; ++n) {
        map.insert(n, value);
        expected[n] = value++;
    }
    for (const auto& e : expected) EXPECT_EQ(map.find(e.first), e.second) << e.first;
    EXPECT_EQ(map.find(0), vesk::NumberMap::NONE);
    EXPECT_EQ(map.find(66001), vesk::NumberMap::NONE);
    EXPECT_EQ(map.find(4294967294u), vesk::NumberMap::NONE);
}
