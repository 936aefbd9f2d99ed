#include "input/AspifFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "input/InputSource.h"
#include "input/ParseError.h"

AspifFormat::AspifFormat(ProgramBuilder* builder) : program(builder) {}

void AspifFormat::parse(std::istream& stream) {
    std::string text = vesk::readWholeStream(stream);
    parse(text.data(), text.size());
}

void AspifFormat::parse(const char* bytes, std::size_t size) {
    data = cur = bytes;
    end = bytes + size;
    idOf(0);  // the placeholder
    readHeader();
    readStatements();
    finish();
}

// ------------------------------------------------------------------ scanning

void AspifFormat::fail(const char* expected) {
    std::size_t size = static_cast<std::size_t>(end - data);
    throw vesk::ParseError(data, size, static_cast<std::size_t>(cur - data), std::string(expected) + " expected");
}

void AspifFormat::refuse(const char* statement, const char* reason) {
    const std::size_t line = vesk::lineAt(data, static_cast<std::size_t>(end - data), static_cast<std::size_t>(cur - data));
    throw vesk::ParseError(std::string(statement) + " on line " + std::to_string(line) + " is not supported: " + reason +
                           ".\n");
}

// Skips blanks within the line; true when something other than the line end follows.
bool AspifFormat::blanks() {
    while (cur < end && (*cur == ' ' || *cur == '\t')) ++cur;
    return cur < end && *cur != '\n' && !(*cur == '\r' && (cur + 1 == end || cur[1] == '\n'));
}

std::int64_t AspifFormat::readNumber(std::int64_t minValue, std::int64_t maxValue, const char* expected) {
    if (!blanks()) fail(expected);
    const char* p = cur;
    bool negative = *p == '-';
    if (negative) ++p;
    if (p == end || static_cast<unsigned char>(*p - '0') > 9) fail(expected);
    std::int64_t v = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
        v = v * 10 + (*p - '0');
        if (v > (std::int64_t(1) << 40)) fail(expected);
        ++p;
    }
    if (p < end && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') fail(expected);
    if (negative) v = -v;
    if (v < minValue || v > maxValue) fail(expected);
    cur = p;
    return v;
}

// A count of items that follow on the line: the rest of the input must hold them.
std::uint32_t AspifFormat::readCount(const char* expected) {
    std::int64_t n = readNumber(0, UINT32_MAX, expected);
    if (static_cast<std::uint64_t>(n) * 2 > static_cast<std::uint64_t>(end - cur)) fail(expected);
    return static_cast<std::uint32_t>(n);
}

unsigned int AspifFormat::readAtom() {
    return idOf(static_cast<std::uint32_t>(readNumber(1, UINT32_MAX, "a positive atom")));
}

AspifFormat::Literal AspifFormat::readLiteral() {
    std::int64_t l = readNumber(-static_cast<std::int64_t>(UINT32_MAX), UINT32_MAX, "a literal (a nonzero atom number)");
    if (l == 0) fail("a literal (a nonzero atom number)");
    return Literal(idOf(static_cast<std::uint32_t>(l < 0 ? -l : l)), l > 0);
}

// Atom numbers may leave gaps of any size: each gets the next index when it is
// met first; renumber then orders the ids as the numbers.
unsigned int AspifFormat::idOf(std::uint32_t number) {
    std::uint32_t id = ids.find(number);
    if (id != vesk::NumberMap::NONE) return id;
    id = static_cast<std::uint32_t>(numbers.size());
    ids.insert(number, id);
    numbers.push_back(number);
    program.noteAtom(id);
    return id;
}

void AspifFormat::renumber() {
    std::vector<std::uint32_t> order(numbers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [this](std::uint32_t x, std::uint32_t y) { return numbers[x] < numbers[y]; });
    std::vector<std::uint32_t> id(order.size());
    for (std::size_t rank = 0; rank < order.size(); ++rank) id[order[rank]] = static_cast<std::uint32_t>(rank);
    program.renumber(id);
    for (Output& o : outputs)
        for (Literal& l : o.condition) l.first = id[l.first];
    for (Edge& e : edges)
        for (Literal& l : e.condition) l.first = id[l.first];
    atomCount = static_cast<unsigned int>(numbers.size() - 1);
    numbers.clear();
    ids.clear();
}

void AspifFormat::endLine() {
    if (blanks()) fail("the end of the line");
    if (cur < end && *cur == '\r') ++cur;
    if (cur < end) ++cur;
}

// ------------------------------------------------------------------ statements

// "asp 1 M R" and optional tags.
void AspifFormat::readHeader() {
    while (cur < end && vesk::ByteScanner::isSpace(*cur)) ++cur;
    if (static_cast<std::size_t>(end - cur) < 4 || std::memcmp(cur, "asp ", 4) != 0) fail("the header 'asp 1 0 0'");
    cur += 4;
    readNumber(1, 1, "the major version 1");
    readNumber(0, INT32_MAX, "the minor version");
    readNumber(0, INT32_MAX, "the revision");
    while (blanks()) {
        // blanks() stopped at a character of the tag
        const char* tag = cur;
        while (cur < end && *cur != ' ' && *cur != '\t' && *cur != '\n' &&
               !(*cur == '\r' && (cur + 1 == end || cur[1] == '\n')))
            ++cur;
        if (cur - tag == 11 && std::memcmp(tag, "incremental", 11) == 0) {
            cur = tag;
            refuse("The tag 'incremental' (a program in several steps)", "vesk solves one ground program");
        }
    }
    endLine();
}

void AspifFormat::readStatements() {
    for (;;) {
        while (cur < end && (*cur == '\n' || *cur == '\r' || *cur == ' ' || *cur == '\t')) ++cur;
        if (cur == end) fail("the statement 0 that ends the program");
        std::int64_t type = readNumber(0, 10, "a statement type (0 to 10)");
        switch (type) {
            case 0:
                endLine();
                while (cur < end && vesk::ByteScanner::isSpace(*cur)) ++cur;
                if (cur != end) fail("the end of the input after the statement 0");
                return;
            case 1: readRule(); break;
            case 2: readMinimize(); break;
            case 3: readProjection(); break;
            case 4: readOutput(); break;
            case 5: readExternal(); break;
            case 6: readAssumption(); break;
            case 7: readHeuristic(); break;
            case 8: readEdge(); break;
            case 9:
                refuse("The statement 9 (theory terms and atoms, '&...')", "vesk has no theory solver");
            case 10:
                while (cur < end && *cur != '\n') ++cur;
                continue;
        }
        endLine();
    }
}

// 1 H B: head "0|1 m a1..am", body "0 n l1..ln" or "1 lb n l1 w1..ln wn".
void AspifFormat::readRule() {
    bool choice = readNumber(0, 1, "a head type (0 disjunction, 1 choice)") == 1;
    program.startRule();
    std::uint32_t m = readCount("the number of head atoms");
    for (std::uint32_t i = 0; i < m; ++i) program.addHeadAtom(readAtom());
    bool weightBody = readNumber(0, 1, "a body type (0 normal, 1 weight)") == 1;
    if (!weightBody) {
        std::uint32_t n = readCount("the number of body literals");
        for (std::uint32_t i = 0; i < n; ++i) {
            Literal l = readLiteral();
            if (l.second)
                program.addPositiveBodyAtom(l.first);
            else
                program.addNegativeBodyAtom(l.first);
        }
        program.endRule(choice);
        return;
    }
    std::int64_t bound = readNumber(INT32_MIN, INT32_MAX, "a lower bound");
    std::uint32_t n = readCount("the number of weighted literals");
    weighted.clear();
    bool weights = false;
    for (std::uint32_t i = 0; i < n; ++i) {
        Literal l = readLiteral();
        std::int64_t w = readNumber(INT32_MIN + 1, INT32_MAX, "a weight");
        // w * [l] = w + |w| * [not l]
        if (w < 0) {
            l.second = !l.second;
            w = -w;
            bound += w;
        }
        if (w != 1) weights = true;
        weighted.push_back({l.first, l.second, w});
    }
    int aggregate = program.addWeightBody(bound, weighted, weights);
    if (aggregate == ProgramCollector::TOO_HEAVY) fail("weights with a sum below 2^31");
    if (aggregate == ProgramCollector::NEVER) return;
    program.endRule(choice, aggregate == ProgramCollector::ALWAYS ? ProgramCollector::NO_AGGREGATE : aggregate);
}

// 2 p n l1 w1 .. ln wn: weak constraints at the priority p, a level of the
// cost even when nothing of it can cost.
void AspifFormat::readMinimize() {
    int priority = static_cast<int>(readNumber(INT32_MIN, INT32_MAX, "a priority"));
    std::uint32_t n = readCount("the number of weighted literals");
    program.addLevel(priority);
    for (std::uint32_t i = 0; i < n; ++i) {
        Literal l = readLiteral();
        int w = static_cast<int>(readNumber(INT32_MIN, INT32_MAX, "a weight"));
        if (w != 0) program.addWeakLiteral(l.first, l.second, w, priority);
    }
}

void AspifFormat::readProjection() {
    std::uint32_t n = readCount("the number of atoms");
    program.addProjectionStatement();
    for (std::uint32_t i = 0; i < n; ++i) program.addProjectionAtom(readAtom());
}

void AspifFormat::readCondition(std::vector<Literal>& condition) {
    std::uint32_t n = readCount("the number of condition literals");
    condition.clear();
    for (std::uint32_t i = 0; i < n; ++i) condition.push_back(readLiteral());
}

// 4 m s n l1..ln: the string s of m bytes, shown when the condition holds.
void AspifFormat::readOutput() {
    std::uint32_t m = static_cast<std::uint32_t>(readNumber(0, UINT32_MAX, "the length of the string"));
    if (cur == end || *cur != ' ') fail("one blank before the string");
    ++cur;
    if (static_cast<std::size_t>(end - cur) < m) fail("a string of the given length");
    Output output;
    output.text.assign(cur, m);
    if (output.text.find('\n') != std::string::npos) fail("a string on one line");
    cur += m;
    readCondition(output.condition);
    outputs.push_back(std::move(output));
}

// 5 a v: v 0 free, 1 true, 2 false, 3 release.
void AspifFormat::readExternal() {
    static const ProgramCollector::ExternalValue values[] = {
        ProgramCollector::EXTERNAL_FREE, ProgramCollector::EXTERNAL_TRUE, ProgramCollector::EXTERNAL_FALSE,
        ProgramCollector::RELEASED};
    unsigned int a = readAtom();
    program.addExternal(a, values[readNumber(0, 3, "an initial value (0 free, 1 true, 2 false, 3 release)")]);
}

// 6 n l1..ln: every literal must hold.
void AspifFormat::readAssumption() {
    std::uint32_t n = readCount("the number of literals");
    for (std::uint32_t i = 0; i < n; ++i) {
        Literal l = readLiteral();
        if (l.second)
            program.addTrueUnsupported(l.first);
        else
            program.addFalse(l.first);
    }
}

// 7 m a k p n l1..ln
void AspifFormat::readHeuristic() {
    HeuristicStatement h;
    h.modifier = static_cast<unsigned>(readNumber(0, 5, "a heuristic modifier (0 to 5)"));
    h.atom = readAtom();
    h.value = static_cast<int>(readNumber(INT32_MIN, INT32_MAX, "a heuristic value"));
    h.priority = static_cast<unsigned>(readNumber(0, INT32_MAX, "a priority (0 or more)"));
    readCondition(literals);
    h.condition.assign(literals.begin(), literals.end());
    program.addHeuristicStatement(std::move(h));
}

// 8 u v n l1..ln
void AspifFormat::readEdge() {
    Edge edge;
    edge.from = readNumber(INT32_MIN, INT32_MAX, "a node number");
    edge.to = readNumber(INT32_MIN, INT32_MAX, "a node number");
    readCondition(edge.condition);
    edges.push_back(std::move(edge));
}

// ------------------------------------------------------------------ translation

unsigned int AspifFormat::freshAtom() {
    unsigned int a = ++atomCount;
    program.noteAtom(a);
    return a;
}

// head :- body (head 0: an integrity constraint).
void AspifFormat::addRule(unsigned int head, const std::vector<Literal>& body) {
    program.startRule();
    program.addHeadAtom(head);
    for (const Literal& l : body) {
        if (l.second)
            program.addPositiveBodyAtom(l.first);
        else
            program.addNegativeBodyAtom(l.first);
    }
    program.endRule(false);
}

void AspifFormat::finish() {
    program.applyExternals();
    renumber();
    addAcyclicity();
    addOutputs();
}

// Names come from the output statements. A string shown exactly when one atom
// holds is a name of that atom (an atom may have several); any other string
// gets a fresh atom with one rule per condition, so that it is shown when one
// of them holds (always, for an empty condition).
void AspifFormat::addOutputs() {
    std::vector<GringoAtom> names;
    std::unordered_map<std::string, std::size_t> count;
    for (const Output& o : outputs) ++count[o.text];
    std::unordered_map<std::string, unsigned int> atomOfText;
    for (const Output& o : outputs) {
        if (count[o.text] == 1 && o.condition.size() == 1 && o.condition[0].second) {
            names.push_back(GringoAtom{o.condition[0].first, o.text});
            continue;
        }
        auto it = atomOfText.find(o.text);
        if (it == atomOfText.end()) {
            unsigned int fresh = freshAtom();
            it = atomOfText.emplace(o.text, fresh).first;
            names.push_back(GringoAtom{fresh, o.text});
        }
        addRule(it->second, o.condition);
    }
    outputs.clear();
    std::stable_sort(names.begin(), names.end(), [](const GringoAtom& x, const GringoAtom& y) { return x.id < y.id; });
    program.build(names);
}

// The graph of the edges whose conditions hold must be acyclic. Only edges
// inside a strongly connected component of the graph of all edges can close a
// cycle. For each node s of such a component, hidden atoms r(s, x) say that x
// is reached from s over active edges between nodes that come no earlier than
// s in the component; a cycle shows as r(s, s) for its earliest node s (the
// last node of a component is never the earliest one of a cycle).
void AspifFormat::addAcyclicity() {
    if (edges.empty()) return;
    std::map<std::int64_t, unsigned> index;
    for (const Edge& e : edges) {
        index.emplace(e.from, 0);
        index.emplace(e.to, 0);
    }
    unsigned n = 0;
    for (auto& kv : index) kv.second = n++;
    std::vector<std::vector<std::size_t>> out(n);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        if (e.from == e.to) {
            addRule(0, e.condition);  // a loop must not be active
            continue;
        }
        out[index[e.from]].push_back(i);
    }
    // Tarjan's algorithm, iteratively.
    std::vector<int> low(n, -1), order(n, -1), component(n, -1);
    std::vector<unsigned> stack, path;
    std::vector<std::size_t> next(n, 0);
    int counter = 0, components = 0;
    for (unsigned root = 0; root < n; ++root) {
        if (order[root] >= 0) continue;
        path.push_back(root);
        order[root] = low[root] = counter++;
        stack.push_back(root);
        while (!path.empty()) {
            unsigned v = path.back();
            if (next[v] < out[v].size()) {
                unsigned w = index[edges[out[v][next[v]++]].to];
                if (order[w] < 0) {
                    order[w] = low[w] = counter++;
                    stack.push_back(w);
                    path.push_back(w);
                } else if (component[w] < 0) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            path.pop_back();
            if (!path.empty()) low[path.back()] = std::min(low[path.back()], low[v]);
            if (low[v] == order[v]) {
                unsigned w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    component[w] = components;
                } while (w != v);
                ++components;
            }
        }
    }
    std::vector<std::vector<unsigned>> members(static_cast<std::size_t>(components));
    for (unsigned v = 0; v < n; ++v) members[static_cast<std::size_t>(component[v])].push_back(v);
    std::vector<unsigned> rank(n, 0);
    std::vector<unsigned> reach(n, 0);
    std::vector<Literal> body;
    for (const std::vector<unsigned>& nodes : members) {
        if (nodes.size() < 2) continue;
        for (std::size_t i = 0; i < nodes.size(); ++i) rank[nodes[i]] = static_cast<unsigned>(i);
        int c = component[nodes[0]];
        for (std::size_t s = 0; s + 1 < nodes.size(); ++s) {
            for (std::size_t i = s; i < nodes.size(); ++i) reach[nodes[i]] = freshAtom();
            for (std::size_t i = s; i < nodes.size(); ++i) {
                unsigned v = nodes[i];
                for (std::size_t e : out[v]) {
                    unsigned w = index[edges[e].to];
                    if (component[w] != c || rank[w] < s) continue;
                    body = edges[e].condition;
                    if (i != s) body.emplace_back(reach[v], true);
                    addRule(reach[w], body);
                }
            }
            addRule(0, std::vector<Literal>{Literal(reach[nodes[s]], true)});
        }
    }
}
