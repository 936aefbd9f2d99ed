#include "model/DependencyGraph.h"

#include <iostream>

#include "model/StrongComponents.h"

DependencyGraph::DependencyGraph() : components(nullptr), numberOfComponents(0) {}

DependencyGraph::~DependencyGraph() { delete[] components; }

void DependencyGraph::addEdge(unsigned from, unsigned to) {
    // One flat list of pairs: a vector of edges per vertex would cost an allocation (and its
    // regrowths) for every atom of a large program.
    edges.push_back(Edge{from, to});
    unsigned top = from > to ? from : to;
    if (top >= vertices) vertices = top + 1;
    if (from == to) selfLoops.insert(from);
}

void DependencyGraph::buildRows(std::vector<unsigned>& rowStart, std::vector<unsigned>& targets) const {
    // A counting sort by source keeps every vertex's out-edges in the order they were added.
    rowStart.assign(vertices + 1, 0);
    for (const Edge& e : edges) ++rowStart[e.from + 1];
    for (unsigned v = 0; v < vertices; ++v) rowStart[v + 1] += rowStart[v];
    targets.resize(edges.size());
    std::vector<unsigned> next(rowStart.begin(), rowStart.end() - 1);
    for (const Edge& e : edges) targets[next[e.from]++] = e.to;
}

Component* DependencyGraph::componentsStrongConnected() {
    std::vector<unsigned> rowStart, targets;
    buildRows(rowStart, targets);
    // The edges have been read for the last time: their memory goes back before the engine
    // allocates its own per-atom state.
    std::vector<Edge>().swap(edges);
    const unsigned n = vertices;
    vertices = 0;
    // Tarjan from vertex 0, then ascending, out-edges in insertion order: a component gets
    // its number when it closes, so one reachable from another has the smaller number.
    std::vector<unsigned> componentOf = strongComponents(n, [&](unsigned v) {
        return std::make_pair(targets.data() + rowStart[v], targets.data() + rowStart[v + 1]);
    });
    std::vector<unsigned>().swap(targets);
    unsigned count = 0;
    for (unsigned c : componentOf)
        if (c + 1 > count) count = c + 1;
    std::vector<unsigned> sizes(count, 0);
    for (unsigned c : componentOf) ++sizes[c];
    delete[] components;
    components = new Component[count];
    numberOfComponents = count;
    for (unsigned c = 0; c < count; ++c) components[c].atoms.reserve(sizes[c]);
    for (unsigned v = 0; v < n; ++v) components[componentOf[v]].atoms.push_back(v);
    return components;
}

void DependencyGraph::printAdjacencyList() {
    std::vector<unsigned> rowStart, targets;
    buildRows(rowStart, targets);
    for (unsigned v = 0; v < vertices; ++v) {
        std::cout << v << ": ";
        if (rowStart[v] == rowStart[v + 1]) {
            std::cout << "NO CONNECTION.";
        } else {
            for (unsigned i = rowStart[v]; i < rowStart[v + 1]; ++i) {
                if (i != rowStart[v]) std::cout << ", ";
                std::cout << targets[i];
            }
        }
        std::cout << std::endl;
    }
}

unsigned DependencyGraph::numberOfVertices() const { return vertices; }

std::vector<unsigned> DependencyGraph::outEdges(unsigned vertex) const {
    std::vector<unsigned> targets;
    for (const Edge& e : edges)
        if (e.from == vertex) targets.push_back(e.to);
    return targets;
}
