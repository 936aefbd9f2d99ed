#pragma once

#include <cstdint>

// What a search needs from the other searches that run on the same program at the same
// time (the parallel portfolio of the driver). A single search has none.
class SearchCompanion {
public:
    virtual ~SearchCompanion() {}
    // Around the output of one answer set (its cost line and separator included). `cost` is
    // its linear cost, 0 without weak constraints.
    virtual void answerSetBegins() = 0;
    virtual void answerSetEnds(std::uint64_t cost) = 0;
    // The lowest linear cost of an answer set some other search has found, or UINT64_MAX.
    // Polled before each decision of every run: the search in the main process tends to the
    // other searches there.
    virtual std::uint64_t cheapestCostElsewhere() = 0;
    // A linear cost no answer set is below, proven by a search by cores (0 while none is);
    // each search publishes what it proves, and reads the highest any search proved.
    virtual void costLowerBoundProven(std::uint64_t) {}
    virtual std::uint64_t costLowerBound() { return 0; }
};
