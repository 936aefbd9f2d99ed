#include "model/DependencyGraph.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/strong_components.hpp>
#include <iostream>

struct DependencyGraph::Graph {
    typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS> Type;
    Type g;
};

DependencyGraph::DependencyGraph() : components(nullptr), numberOfComponents(0), graph(new Graph) {}

DependencyGraph::~DependencyGraph() {
    delete[] components;
    delete graph;
}

void DependencyGraph::addEdge(unsigned from, unsigned to) {
    // vecS grows the vertex set up to max(from, to) by itself.
    boost::add_edge(from, to, graph->g);
    if (from == to) selfLoops.insert(from);
}

Component* DependencyGraph::componentsStrongConnected() {
    const Graph::Type& g = graph->g;
    std::size_t n = boost::num_vertices(g);
    std::vector<unsigned> componentOf(n);
    unsigned count = n == 0 ? 0
                            : static_cast<unsigned>(boost::strong_components(
                                  g, boost::make_iterator_property_map(componentOf.begin(),
                                                                       boost::get(boost::vertex_index, g))));
    delete[] components;
    components = new Component[count];
    numberOfComponents = count;
    for (std::size_t v = 0; v < n; ++v) components[componentOf[v]].atoms.push_back(static_cast<unsigned>(v));
    // The edges have been read for the last time: their memory goes back before the engine
    // allocates its own per-atom state.
    delete graph;
    graph = new Graph;
    return components;
}

void DependencyGraph::printAdjacencyList() {
    const Graph::Type& g = graph->g;
    for (std::size_t v = 0; v < boost::num_vertices(g); ++v) {
        std::cout << v << ": ";
        auto range = boost::out_edges(v, g);
        if (range.first == range.second) {
            std::cout << "NO CONNECTION.";
        } else {
            bool first = true;
            for (auto e = range.first; e != range.second; ++e) {
                if (!first) std::cout << ", ";
                std::cout << boost::target(*e, g);
                first = false;
            }
        }
        std::cout << std::endl;
    }
}

unsigned DependencyGraph::numberOfVertices() const { return static_cast<unsigned>(boost::num_vertices(graph->g)); }

std::vector<unsigned> DependencyGraph::outEdges(unsigned vertex) const {
    std::vector<unsigned> targets;
    if (vertex >= boost::num_vertices(graph->g)) return targets;
    auto range = boost::out_edges(vertex, graph->g);
    for (auto e = range.first; e != range.second; ++e)
        targets.push_back(static_cast<unsigned>(boost::target(*e, graph->g)));
    return targets;
}
