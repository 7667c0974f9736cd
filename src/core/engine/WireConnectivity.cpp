#include "engine/WireConnectivity.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace vorn {

namespace {

/// One event of a sweep along a grid line: a wire's span starting, or a point to examine.
struct SweepEvent {
    int32_t Line; ///< Y of a horizontal line, X of a vertical one
    int32_t At;   ///< position along the line
    int32_t Kind; ///< 0: span start (ordered before points at the same position), 1: point
    int32_t Id;   ///< wire (span) or point number
    int32_t End;  ///< last position of the span
    friend bool operator<(const SweepEvent &a, const SweepEvent &b) {
        if (a.Line != b.Line)
            return a.Line < b.Line;
        if (a.At != b.At)
            return a.At < b.At;
        return a.Kind < b.Kind;
    }
};

class DisjointSets {
public:
    explicit DisjointSets(size_t n) : parent_(n), size_(n, 1) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }
    int32_t Find(int32_t x) {
        while (parent_[x] != x) {
            parent_[x] = parent_[parent_[x]];
            x = parent_[x];
        }
        return x;
    }
    void Unite(int32_t a, int32_t b) {
        a = Find(a);
        b = Find(b);
        if (a == b)
            return;
        if (size_[a] < size_[b])
            std::swap(a, b);
        parent_[b] = a;
        size_[a] += size_[b];
    }

private:
    std::vector<int32_t> parent_;
    std::vector<int32_t> size_;
};

/// The spans of the wires lying along lines of one direction: horizontal wires on their Y with
/// their X extent, all other wires on End1.X with their Y extent.
void AddSpans(const OwnedArray<TWire> &wires, bool horizontal, std::vector<SweepEvent> &ev) {
    for (size_t i = 0; i < wires.size(); ++i) {
        const TWire &w = *wires[i];
        if (w.IsHorizontal() != horizontal)
            continue;
        const int32_t id = static_cast<int32_t>(i);
        if (horizontal)
            ev.push_back(
                {w.End1.Y, std::min(w.End1.X, w.End2.X), 0, id, std::max(w.End1.X, w.End2.X)});
        else
            ev.push_back(
                {w.End1.X, std::min(w.End1.Y, w.End2.Y), 0, id, std::max(w.End1.Y, w.End2.Y)});
    }
}

void AddPoint(const TPoint &p, int32_t id, bool horizontal, std::vector<SweepEvent> &ev) {
    if (horizontal)
        ev.push_back({p.Y, p.X, 1, id, 0});
    else
        ev.push_back({p.X, p.Y, 1, id, 0});
}

/// Sweeps sorted events; at each point, `visit(pointId, active)` sees the spans that contain
/// it, as (key, end) entries where spans with equal keys have been merged. `key(wire)` gives
/// the key a span enters with; `visit` may rewrite the active list.
template <class Key, class Visit>
void Sweep(std::vector<SweepEvent> &ev, Key &&key, Visit &&visit) {
    std::sort(ev.begin(), ev.end());
    std::vector<std::pair<int32_t, int32_t>> active; // (key, end)
    int32_t line = 0;
    bool first = true;
    for (const SweepEvent &e : ev) {
        if (first || e.Line != line) {
            active.clear();
            line = e.Line;
            first = false;
        }
        if (e.Kind == 0) {
            active.emplace_back(key(e.Id), e.End);
            continue;
        }
        // Spans that ended before this point can contain no later point either.
        std::erase_if(active, [&](const auto &a) { return a.second < e.At; });
        visit(e.Id, active);
    }
}

} // namespace

void WireConnectivity::Build(const OwnedArray<TWire> &wires, const std::vector<TPoint> &points) {
    const size_t nw = wires.size();
    DisjointSets sets(nw);

    // Each wire end joins its wire with every wire it lies on. The wires found at one point
    // become one set, so the active list collapses to a single entry per point.
    for (bool horizontal : {true, false}) {
        std::vector<SweepEvent> ev;
        ev.reserve(3 * nw);
        AddSpans(wires, horizontal, ev);
        for (size_t i = 0; i < nw; ++i) {
            AddPoint(wires[i]->End1, static_cast<int32_t>(i), horizontal, ev);
            AddPoint(wires[i]->End2, static_cast<int32_t>(i), horizontal, ev);
        }
        Sweep(
            ev, [](int32_t wire) { return wire; },
            [&](int32_t owner, std::vector<std::pair<int32_t, int32_t>> &active) {
                if (active.empty())
                    return;
                int32_t end = INT32_MIN;
                for (const auto &a : active) {
                    sets.Unite(owner, a.first);
                    end = std::max(end, a.second);
                }
                active.assign(1, {owner, end});
            });
    }

    // Components numbered in the order of their lowest wire.
    component_.assign(nw, -1);
    std::vector<int32_t> rootComp(nw, -1);
    int32_t count = 0;
    for (size_t i = 0; i < nw; ++i) {
        const int32_t root = sets.Find(static_cast<int32_t>(i));
        if (rootComp[root] < 0)
            rootComp[root] = count++;
        component_[i] = rootComp[root];
    }
    wireStart_.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t c : component_)
        ++wireStart_[c + 1];
    std::partial_sum(wireStart_.begin(), wireStart_.end(), wireStart_.begin());
    wires_.assign(nw, 0);
    {
        std::vector<int32_t> fill(wireStart_.begin(), wireStart_.end() - 1);
        for (size_t i = 0; i < nw; ++i)
            wires_[fill[component_[i]]++] = static_cast<int32_t>(i);
    }

    // Components through each point: spans keyed by component, merged per component.
    std::vector<std::pair<int32_t, int32_t>> hits; // (point, component)
    std::vector<int32_t> seenAt(static_cast<size_t>(count), -1);
    int32_t stamp = 0;
    for (bool horizontal : {true, false}) {
        std::vector<SweepEvent> ev;
        ev.reserve(nw + points.size());
        AddSpans(wires, horizontal, ev);
        for (size_t i = 0; i < points.size(); ++i)
            AddPoint(points[i], static_cast<int32_t>(i), horizontal, ev);
        std::vector<std::pair<int32_t, int32_t>> merged;
        Sweep(
            ev, [&](int32_t wire) { return component_[wire]; },
            [&](int32_t point, std::vector<std::pair<int32_t, int32_t>> &active) {
                ++stamp;
                merged.clear();
                for (const auto &a : active) {
                    if (seenAt[a.first] == stamp) {
                        for (auto &m : merged)
                            if (m.first == a.first)
                                m.second = std::max(m.second, a.second);
                        continue;
                    }
                    seenAt[a.first] = stamp;
                    merged.push_back(a);
                    hits.emplace_back(point, a.first);
                }
                active.swap(merged);
            });
    }
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    pointStart_.assign(points.size() + 1, 0);
    pointComps_.clear();
    pointComps_.reserve(hits.size());
    for (const auto &h : hits) {
        ++pointStart_[static_cast<size_t>(h.first) + 1];
        pointComps_.push_back(h.second);
    }
    std::partial_sum(pointStart_.begin(), pointStart_.end(), pointStart_.begin());
}

} // namespace vorn
