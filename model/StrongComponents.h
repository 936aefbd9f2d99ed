#pragma once

#include <utility>
#include <vector>

// The strongly connected components of a directed graph over the nodes 0..n-1, by iterative
// Tarjan (no recursion: the depth would follow the longest path). `successors(v)` returns the
// range [first, last) of v's successors as two `const unsigned*`. The result gives each node
// its component, numbered in the order Tarjan closes them: a component's successors first.
template <typename Successors>
std::vector<unsigned> strongComponents(unsigned n, Successors&& successors) {
    const unsigned NONE = 0xFFFFFFFFu;
    std::vector<unsigned> index(n, NONE), low(n, 0), component(n, NONE), cursor(n, 0), stack, calls;
    std::vector<char> onStack(n, 0);
    unsigned counter = 0, count = 0;
    for (unsigned root = 0; root < n; ++root) {
        if (index[root] != NONE) continue;
        index[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = 1;
        calls.push_back(root);
        while (!calls.empty()) {
            const unsigned v = calls.back();
            const std::pair<const unsigned*, const unsigned*> range = successors(v);
            if (range.first + cursor[v] < range.second) {
                const unsigned w = range.first[cursor[v]++];
                if (index[w] == NONE) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    calls.push_back(w);
                } else if (onStack[w] && index[w] < low[v]) {
                    low[v] = index[w];
                }
                continue;
            }
            calls.pop_back();
            if (!calls.empty() && low[v] < low[calls.back()]) low[calls.back()] = low[v];
            if (low[v] == index[v]) {
                unsigned w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    component[w] = count;
                } while (w != v);
                ++count;
            }
        }
    }
    return component;
}
