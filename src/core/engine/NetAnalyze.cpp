#include "engine/NetAnalyze.h"

#include <algorithm>

namespace vorn {

// Wires are handled per component (a maximal set of touching wires). A flood starting at a wire
// whose component has no node yet reaches exactly that component, so flooding it as a whole
// gives the same nodes and point-map entries as a wire-by-wire depth-first flood: every wire
// takes the node, every wire but the starting one enters its ends, and every terminal on one of
// its wires takes the node.

void NetAnalyzer::CollectTerminals() {
    Design &d = *d_;
    terms_.clear();
    terms_.reserve(2 + 2 * d.Parts.size() + 2 * d.Drivers.size() + 4 * d.ActiveBlocks.size());
    terms_.push_back({&d.Source.Node2, d.Source.Pin2});
    terms_.push_back({&d.Source.Node1, d.Source.Pin1});
    for (auto &p : d.Parts)
        terms_.push_back({&p->Node1, p->Pin1});
    for (auto &p : d.Parts)
        terms_.push_back({&p->Node2, p->Pin2});
    for (auto &b : d.ActiveBlocks)
        terms_.push_back({&b->InPlusNode, b->InPlusPin});
    for (auto &b : d.ActiveBlocks)
        terms_.push_back({&b->InMinusNode, b->InMinusPin});
    for (auto &b : d.ActiveBlocks)
        terms_.push_back({&b->OutPlusNode, b->OutPlusPin});
    for (auto &b : d.ActiveBlocks)
        terms_.push_back({&b->OutMinusNode, b->OutMinusPin});
    for (auto &r : d.Drivers)
        terms_.push_back({&r->Node1, r->Pin1});
    for (auto &r : d.Drivers)
        terms_.push_back({&r->Node2, r->Pin2});

    termsByPoint_.clear();
    termsByPoint_.reserve(terms_.size());
    for (size_t i = 0; i < terms_.size(); ++i)
        termsByPoint_.emplace_back(TNSarray::Key(terms_[i].Pt), static_cast<int32_t>(i));
    std::sort(termsByPoint_.begin(), termsByPoint_.end());
    groundsByPoint_.clear();
    for (size_t i = 0; i < d.Grounds.size(); ++i)
        groundsByPoint_.emplace_back(TNSarray::Key(d.Grounds[i]->Pos), static_cast<int32_t>(i));
    std::sort(groundsByPoint_.begin(), groundsByPoint_.end());

    // Which components pass through every terminal and ground point, and from that the
    // terminals lying on each component.
    std::vector<TPoint> points;
    points.reserve(terms_.size() + d.Grounds.size());
    for (const Terminal &t : terms_)
        points.push_back(t.Pt);
    groundBase_ = points.size();
    for (const auto &g : d.Grounds)
        points.push_back(g->Pos);
    conn_.Build(d.Wires, points);
    wireCount_ = d.Wires.size();
    const size_t comps = conn_.ComponentCount();
    compTermStart_.assign(comps + 1, 0);
    for (size_t t = 0; t < terms_.size(); ++t)
        for (int32_t c : conn_.ComponentsAt(t))
            ++compTermStart_[static_cast<size_t>(c) + 1];
    for (size_t c = 0; c < comps; ++c)
        compTermStart_[c + 1] += compTermStart_[c];
    compTerms_.assign(static_cast<size_t>(compTermStart_[comps]), 0);
    std::vector<int32_t> fill(compTermStart_.begin(), compTermStart_.end() - 1);
    for (size_t t = 0; t < terms_.size(); ++t)
        for (int32_t c : conn_.ComponentsAt(t))
            compTerms_[static_cast<size_t>(fill[c]++)] = static_cast<int32_t>(t);
    flooded_.assign(comps, 0);
}

bool NetAnalyzer::SetPointNode(int32_t &field, const TPoint &p, int32_t node) {
    field = node;
    return map_.Enter(p, node);
}

std::pair<size_t, size_t> NetAnalyzer::TerminalsAt(const TPoint &p) const {
    const uint64_t key = TNSarray::Key(p);
    const auto lo = std::lower_bound(termsByPoint_.begin(), termsByPoint_.end(),
                                     std::make_pair(key, INT32_MIN));
    auto hi = lo;
    while (hi != termsByPoint_.end() && hi->first == key)
        ++hi;
    return {static_cast<size_t>(lo - termsByPoint_.begin()),
            static_cast<size_t>(hi - termsByPoint_.begin())};
}

std::vector<int32_t> NetAnalyzer::ComponentsThrough(const TPoint &p) const {
    const auto [lo, hi] = TerminalsAt(p);
    if (lo != hi) {
        const auto comps = conn_.ComponentsAt(static_cast<size_t>(termsByPoint_[lo].second));
        return {comps.begin(), comps.end()};
    }
    const uint64_t key = TNSarray::Key(p);
    const auto g = std::lower_bound(groundsByPoint_.begin(), groundsByPoint_.end(),
                                    std::make_pair(key, INT32_MIN));
    if (g != groundsByPoint_.end() && g->first == key) {
        const auto comps = conn_.ComponentsAt(groundBase_ + static_cast<size_t>(g->second));
        return {comps.begin(), comps.end()};
    }
    std::vector<int32_t> comps;
    for (size_t w = 0; w < d_->Wires.size(); ++w)
        if (d_->Wires[w]->Contains(p))
            comps.push_back(conn_.ComponentOf(w));
    std::sort(comps.begin(), comps.end());
    comps.erase(std::unique(comps.begin(), comps.end()), comps.end());
    return comps;
}

void NetAnalyzer::FloodComponent(int32_t comp, int32_t startWire, int32_t node) {
    flooded_[static_cast<size_t>(comp)] = 1;
    for (int32_t w : conn_.Wires(comp)) {
        TWire &wire = *d_->Wires[static_cast<size_t>(w)];
        wire.Node = node;
        if (w != startWire) {
            map_.Enter(wire.End1, node);
            map_.Enter(wire.End2, node);
        }
    }
    for (int32_t i = compTermStart_[comp]; i < compTermStart_[comp + 1]; ++i) {
        const Terminal &t = terms_[static_cast<size_t>(compTerms_[static_cast<size_t>(i)])];
        SetPointNode(*t.Node, t.Pt, node);
    }
}

void NetAnalyzer::SetTerminalsOnWire(int32_t wire, int32_t node) {
    const TWire &w = *d_->Wires[static_cast<size_t>(wire)];
    const int32_t comp = conn_.ComponentOf(static_cast<size_t>(wire));
    for (int32_t i = compTermStart_[comp]; i < compTermStart_[comp + 1]; ++i) {
        const Terminal &t = terms_[static_cast<size_t>(compTerms_[static_cast<size_t>(i)])];
        if (w.Contains(t.Pt))
            SetPointNode(*t.Node, t.Pt, node);
    }
}

void NetAnalyzer::FloodWire(int32_t wire) {
    if (!d_ || wire < 0 || static_cast<size_t>(wire) >= wireCount_ ||
        static_cast<size_t>(wire) >= d_->Wires.size())
        return;
    const int32_t node = d_->Wires[static_cast<size_t>(wire)]->Node;
    const int32_t comp = conn_.ComponentOf(static_cast<size_t>(wire));
    if (!flooded_[static_cast<size_t>(comp)])
        FloodComponent(comp, wire, node);
    else
        SetTerminalsOnWire(wire, node); // the rest of the component has its node already
}

void NetAnalyzer::SetNodeOnComponents(std::span<const int32_t> comps, const TPoint &p,
                                      int32_t node) {
    for (int32_t c : comps) {
        const bool fresh = !flooded_[static_cast<size_t>(c)];
        for (int32_t w : conn_.Wires(c)) {
            TWire &wire = *d_->Wires[static_cast<size_t>(w)];
            if (!wire.Contains(p))
                continue;
            wire.Node = node;
            if (fresh) {
                // The first wire through p floods the whole component; later ones through p
                // only repeat what that flood did.
                FloodComponent(c, w, node);
                break;
            }
            SetTerminalsOnWire(w, node);
        }
    }
}

void NetAnalyzer::SetNodeOnWires(const TPoint &p, int32_t node) {
    if (!d_ || d_->Wires.size() != wireCount_)
        return;
    const std::vector<int32_t> comps = ComponentsThrough(p);
    SetNodeOnComponents(comps, p, node);
}

void NetAnalyzer::NumberGrounds() {
    Design &d = *d_;
    for (size_t g = 0; g < d.Grounds.size(); ++g) {
        const TPoint pos = d.Grounds[g]->Pos;
        // A second ground on the same point would repeat the first one's work, all with node 0.
        const uint64_t key = TNSarray::Key(pos);
        const auto first = std::lower_bound(groundsByPoint_.begin(), groundsByPoint_.end(),
                                            std::make_pair(key, INT32_MIN));
        if (first->second != static_cast<int32_t>(g))
            continue;
        const auto [lo, hi] = TerminalsAt(pos);
        for (size_t i = lo; i < hi; ++i) {
            const Terminal &t = terms_[static_cast<size_t>(termsByPoint_[i].second)];
            SetPointNode(*t.Node, pos, 0);
        }
        const auto comps = conn_.ComponentsAt(groundBase_ + g);
        if (comps.empty())
            continue;
        map_.Enter(pos, 0);
        // A component already flooded holds node 0 everywhere (grounds are numbered first and
        // all get 0), so flooding it again would change nothing.
        for (int32_t c : comps)
            if (!flooded_[static_cast<size_t>(c)])
                SetNodeOnComponents({&c, 1}, pos, 0);
    }
}

void NetAnalyzer::NumberTerminals() {
    counter_ = d_->Grounds.empty() ? 0 : 1;
    for (size_t i = 0; i < terms_.size(); ++i) {
        const Terminal &t = terms_[i];
        const int32_t known = map_.Lookup(t.Pt);
        if (known >= 0) {
            *t.Node = known;
            continue;
        }
        *t.Node = counter_;
        map_.Enter(t.Pt, counter_);
        SetNodeOnComponents(conn_.ComponentsAt(i), t.Pt, counter_);
        ++counter_;
    }
}

namespace {

/// The node fields of the objects that take part in the driven-set and removal passes, object by
/// object: parts (Node1, Node2), drivers (Node1, Node2), blocks (InPlus, InMinus, OutPlus,
/// OutMinus).
struct ObjectNodes {
    std::vector<int32_t *> Fields;
    std::vector<int32_t> Start; ///< per object, into Fields

    explicit ObjectNodes(Design &d) {
        Fields.reserve(2 * d.Parts.size() + 2 * d.Drivers.size() + 4 * d.ActiveBlocks.size());
        auto object = [&](std::initializer_list<int32_t *> f) {
            Start.push_back(static_cast<int32_t>(Fields.size()));
            Fields.insert(Fields.end(), f);
        };
        for (auto &p : d.Parts)
            object({&p->Node1, &p->Node2});
        for (auto &r : d.Drivers)
            object({&r->Node1, &r->Node2});
        for (auto &b : d.ActiveBlocks)
            object({&b->InPlusNode, &b->InMinusNode, &b->OutPlusNode, &b->OutMinusNode});
        Start.push_back(static_cast<int32_t>(Fields.size()));
    }
    size_t Count() const { return Start.size() - 1; }
};

} // namespace

int32_t NetAnalyzer::AssembleNetwork(Design &d) {
    d_ = &d;
    // 1. Reset.
    map_.Clear();
    CollectTerminals();
    map_.Reserve(terms_.size() + 2 * d.Wires.size() + d.Grounds.size());
    for (const Terminal &t : terms_)
        *t.Node = -1;
    for (auto &w : d.Wires)
        w->Node = -1;
    // 2. Grounds, 3. every terminal in the fixed order.
    NumberGrounds();
    NumberTerminals();

    // 4. Nodes connected to the source through parts, drivers and blocks. Node 0 is never
    // entered, so nothing is connected through ground. The passes of repeated scanning end
    // with exactly the nodes reachable from the source's, and an object is visited when one
    // of its nodes is among them.
    ObjectNodes objects(d);
    const size_t nodes = static_cast<size_t>(counter_);
    std::vector<int32_t> adjStart(nodes + 1, 0);
    for (size_t o = 0; o < objects.Count(); ++o)
        for (int32_t f = objects.Start[o]; f < objects.Start[o + 1]; ++f)
            if (*objects.Fields[static_cast<size_t>(f)] > 0)
                ++adjStart[static_cast<size_t>(*objects.Fields[static_cast<size_t>(f)]) + 1];
    for (size_t n = 0; n < nodes; ++n)
        adjStart[n + 1] += adjStart[n];
    std::vector<int32_t> adj(static_cast<size_t>(adjStart[nodes]));
    {
        std::vector<int32_t> fill(adjStart.begin(), adjStart.end() - 1);
        for (size_t o = 0; o < objects.Count(); ++o)
            for (int32_t f = objects.Start[o]; f < objects.Start[o + 1]; ++f) {
                const int32_t n = *objects.Fields[static_cast<size_t>(f)];
                if (n > 0)
                    adj[static_cast<size_t>(fill[static_cast<size_t>(n)]++)] =
                        static_cast<int32_t>(o);
            }
    }
    std::vector<uint8_t> driven(nodes, 0);
    std::vector<uint8_t> visited(objects.Count(), 0);
    std::vector<int32_t> stack;
    for (int32_t n : {d.Source.Node1, d.Source.Node2})
        if (n > 0 && static_cast<size_t>(n) < nodes && !driven[static_cast<size_t>(n)]) {
            driven[static_cast<size_t>(n)] = 1;
            stack.push_back(n);
        }
    while (!stack.empty()) {
        const int32_t n = stack.back();
        stack.pop_back();
        for (int32_t i = adjStart[static_cast<size_t>(n)]; i < adjStart[static_cast<size_t>(n) + 1];
             ++i) {
            const int32_t o = adj[static_cast<size_t>(i)];
            if (visited[static_cast<size_t>(o)])
                continue;
            visited[static_cast<size_t>(o)] = 1;
            for (int32_t f = objects.Start[static_cast<size_t>(o)];
                 f < objects.Start[static_cast<size_t>(o) + 1]; ++f) {
                const int32_t m = *objects.Fields[static_cast<size_t>(f)];
                if (m > 0 && !driven[static_cast<size_t>(m)]) {
                    driven[static_cast<size_t>(m)] = 1;
                    stack.push_back(m);
                }
            }
        }
    }

    // 5. Removal and compaction. Every positive node of an unvisited object is undriven (an
    // object with a driven node is visited). Removing node W renumbers the highest node X to W,
    // so numbers stay dense; nodes are tracked by their number after step 3 (their id) so that
    // a renumbering costs O(1), and the fields are written once at the end. Wire nodes keep
    // their numbers. The source's nodes are driven, so they are never removed; they follow a
    // renumbering like every other terminal. (Usually they are the lowest numbers and never
    // move, but a later flood through a source terminal lying where two unconnected wires cross
    // can give it a high number; left behind, it would point past N.)
    std::vector<int32_t> number(nodes), holder(nodes);
    std::vector<uint8_t> removed(nodes, 0);
    for (size_t n = 0; n < nodes; ++n)
        number[n] = holder[n] = static_cast<int32_t>(n);
    std::vector<int32_t> ids(objects.Fields.size());
    for (size_t f = 0; f < ids.size(); ++f)
        ids[f] = *objects.Fields[f];
    int32_t counter = counter_;
    for (size_t o = 0; o < objects.Count(); ++o) {
        if (visited[o])
            continue;
        for (int32_t f = objects.Start[o]; f < objects.Start[o + 1]; ++f) {
            const int32_t id = ids[static_cast<size_t>(f)];
            if (id <= 0 || removed[static_cast<size_t>(id)])
                continue;
            const int32_t w = number[static_cast<size_t>(id)];
            if (w <= 0 || driven[static_cast<size_t>(id)])
                continue;
            const int32_t x = counter - 1;
            removed[static_cast<size_t>(id)] = 1;
            const int32_t idX = holder[static_cast<size_t>(x)];
            if (idX != id) {
                number[static_cast<size_t>(idX)] = w;
                holder[static_cast<size_t>(w)] = idX;
            }
            counter = x;
        }
    }
    for (size_t f = 0; f < ids.size(); ++f) {
        const int32_t id = ids[f];
        if (id > 0)
            *objects.Fields[f] =
                removed[static_cast<size_t>(id)] ? -1 : number[static_cast<size_t>(id)];
    }
    for (int32_t *field : {&d.Source.Node1, &d.Source.Node2})
        if (*field > 0 && !removed[static_cast<size_t>(*field)])
            *field = number[static_cast<size_t>(*field)];
    counter_ = counter;

    // 6. N.
    d.NodeCount = counter_;
    return counter_;
}

int32_t AssembleNetwork(Design &d) {
    NetAnalyzer analyzer;
    return analyzer.AssembleNetwork(d);
}

} // namespace vorn
