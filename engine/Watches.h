#pragma once

#include <vector>

class VeskRule;

// One watch of a rule on a literal. otherId / brokenValue: a hint kept by the watch updates,
// the rule's other watched literal as (atom id, value of the atom that breaks it: 4 for a,
// 2 for "not a"); brokenValue 8 (no value matches) means unknown.
struct Watch {
    VeskRule* rule;
    unsigned otherId;
    unsigned short brokenValue;
    unsigned short which;  // 0: the rule's first watch, 1: its second
};

// The watches on one literal, in one array. A rule keeps the index of each of its two
// entries (VeskRule::watchIndex); removing an entry moves the last one into its place.
typedef std::vector<Watch> WatchList;
