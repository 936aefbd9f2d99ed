#pragma once

#include <unordered_set>
#include <vector>

// A strongly connected component of the positive dependency graph.
struct Component {
    std::vector<unsigned> atoms;  // atom ids, ascending
    bool headCycleFree = false;   // set by the head-cycle-free test (cyclic components only)
    bool cyclic = false;          // more than one atom, or one atom with a self loop
};

// The positive dependency graph: one vertex per atom id, an edge from every head atom to
// every positive body atom of the same rule, and from every atom to the placeholder 0.
// Parallel edges are kept. The edges are one flat list until the components are computed.
//
// Edges may be added at any time before componentsStrongConnected() (e.g. for aggregate
// atoms whose set atoms depend on them); numberOfVertices()/outEdges() expose the graph.
// Computing the components drops the edges (the self loops are kept): nothing reads them
// later, and a large program needs their memory for the search.
class DependencyGraph {
public:
    DependencyGraph();
    virtual ~DependencyGraph();
    DependencyGraph(const DependencyGraph&) = delete;
    DependencyGraph& operator=(const DependencyGraph&) = delete;

    Component* components;                // indexed by component id; owned; null before computed
    unsigned numberOfComponents;
    std::unordered_set<unsigned> selfLoops;

    // Makes sure vertices 0 .. max(from, to) exist and appends the edge from -> to.
    void addEdge(unsigned from, unsigned to);
    bool existSelfLoop(unsigned atom) const { return selfLoops.count(atom) != 0; }
    // Tarjan's components (DFS from 0, then ascending; out-edges in insertion order).
    // A component reachable from another gets a smaller number; the placeholder is 0.
    Component* componentsStrongConnected();
    // Debugging print: "v: t1, t2" or "v: NO CONNECTION." per vertex.
    void printAdjacencyList();

    unsigned numberOfVertices() const;
    std::vector<unsigned> outEdges(unsigned vertex) const;

private:
    struct Edge {
        unsigned from;
        unsigned to;
    };
    // The out-edges of every vertex as rows of `targets`, from rowStart[v] to rowStart[v + 1].
    void buildRows(std::vector<unsigned>& rowStart, std::vector<unsigned>& targets) const;

    std::vector<Edge> edges;  // in the order they were added
    unsigned vertices = 0;    // 1 + the largest vertex of an edge
};
