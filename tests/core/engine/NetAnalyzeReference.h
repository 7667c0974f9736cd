// Network assembly written as plainly as possible: linear point map, recursive flood, passes
// over every object. Slow, but obviously right step by step; the tests compare the real
// pass against it.
#pragma once

#include <tuple>
#include <vector>

#include "model/Design.h"

namespace vorn::testing {

// Gives node numbers to the pins of the source, parts, drivers and active blocks of a Design,
// doing each step by plain loops over every object. Assemble first resets every pin and wire to
// -1. It then gives node 0 to each ground point and to everything wired to it, and numbers the
// remaining pins in a fixed order, with FloodWire and SetNodeOnWires spreading each number along
// touching wires. Map records which grid point holds which node, and Lookup and SetPointNode read
// and extend it. Last, Assemble marks the objects reachable from the source's nodes and drops the
// nodes held only by unreached objects, moving the highest number into each freed slot. It writes
// the pin nodes, the wire nodes and NodeCount into the design.
class ReferenceNet {
public:
    explicit ReferenceNet(Design &d) : d_(d) {}

    // Only the first entry for a point counts, because Lookup scans in insertion order.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> Map; ///< (X, Y, node)

    int32_t Lookup(const TPoint &p) const {
        for (const auto &[x, y, n] : Map)
            if (x == p.X && y == p.Y)
                return n;
        // -1 marks a point that has no node yet.
        return -1;
    }
    // The field always takes the node, but the map keeps any node the point already had, so the
    // return value only reports whether a new entry was added.
    bool SetPointNode(int32_t &field, const TPoint &p, int32_t node) {
        field = node;
        if (Lookup(p) >= 0)
            return false;
        Map.emplace_back(p.X, p.Y, node);
        return true;
    }
    // The check runs both ways, so a wire end that lands on the middle of another wire joins them
    // whichever wire is listed first.
    static bool Touch(const TWire &a, const TWire &b) {
        return a.Contains(b.End1) || a.Contains(b.End2) || b.Contains(a.End1) || b.Contains(a.End2);
    }
    void FloodWire(size_t w) {
        const TWire &wire = *d_.Wires[w];
        const int32_t a = wire.Node;
        TSource &s = d_.Source;
        if (wire.Contains(s.Pin1))
            SetPointNode(s.Node1, s.Pin1, a);
        if (wire.Contains(s.Pin2))
            SetPointNode(s.Node2, s.Pin2, a);
        for (auto &p : d_.Parts) {
            if (wire.Contains(p->Pin1))
                SetPointNode(p->Node1, p->Pin1, a);
            if (wire.Contains(p->Pin2))
                SetPointNode(p->Node2, p->Pin2, a);
        }
        for (auto &r : d_.Drivers) {
            if (wire.Contains(r->Pin1))
                SetPointNode(r->Node1, r->Pin1, a);
            if (wire.Contains(r->Pin2))
                SetPointNode(r->Node2, r->Pin2, a);
        }
        for (auto &b : d_.ActiveBlocks) {
            if (wire.Contains(b->InPlusPin))
                SetPointNode(b->InPlusNode, b->InPlusPin, a);
            if (wire.Contains(b->InMinusPin))
                SetPointNode(b->InMinusNode, b->InMinusPin, a);
            if (wire.Contains(b->OutPlusPin))
                SetPointNode(b->OutPlusNode, b->OutPlusPin, a);
            if (wire.Contains(b->OutMinusPin))
                SetPointNode(b->OutMinusNode, b->OutMinusPin, a);
        }
        for (size_t v = 0; v < d_.Wires.size(); ++v) {
            TWire &other = *d_.Wires[v];
            // A wire is skipped once it holds any node, which ends the recursion on loops of
            // wires; the recursion can go as deep as the number of wires.
            if (v == w || other.Node != -1 || !Touch(wire, other))
                continue;
            other.Node = a;
            // Only the map entries for the wire ends matter here, and the field write is thrown
            // away.
            int32_t scratch;
            SetPointNode(scratch, other.End1, a);
            SetPointNode(scratch, other.End2, a);
            FloodWire(v);
        }
    }
    // Unlike the guard in FloodWire, this overwrites whatever node the containing wires held
    // before flooding them.
    void SetNodeOnWires(const TPoint &p, int32_t node) {
        for (size_t w = 0; w < d_.Wires.size(); ++w)
            if (d_.Wires[w]->Contains(p)) {
                d_.Wires[w]->Node = node;
                FloodWire(w);
            }
    }

    int32_t Assemble() {
        Design &d = d_;
        TSource &s = d.Source;
        // The map is rebuilt from nothing, so numbers from an earlier run cannot leak into Lookup.
        Map.clear();
        s.Node1 = s.Node2 = -1;
        for (auto &p : d.Parts)
            p->Node1 = p->Node2 = -1;
        for (auto &r : d.Drivers)
            r->Node1 = r->Node2 = -1;
        for (auto &b : d.ActiveBlocks)
            b->InPlusNode = b->InMinusNode = b->OutPlusNode = b->OutMinusNode = -1;
        for (auto &w : d.Wires)
            w->Node = -1;

        // Node 0 is kept for ground when grounds exist; with no grounds, the first pin numbered
        // takes 0 instead.
        int32_t counter = d.Grounds.empty() ? 0 : 1;
        for (auto &g : d.Grounds) {
            const TPoint G = g->Pos;
            if (s.Pin1 == G)
                SetPointNode(s.Node1, G, 0);
            if (s.Pin2 == G)
                SetPointNode(s.Node2, G, 0);
            for (auto &p : d.Parts) {
                if (p->Pin1 == G)
                    SetPointNode(p->Node1, G, 0);
                if (p->Pin2 == G)
                    SetPointNode(p->Node2, G, 0);
            }
            for (auto &r : d.Drivers) {
                if (r->Pin1 == G)
                    SetPointNode(r->Node1, G, 0);
                if (r->Pin2 == G)
                    SetPointNode(r->Node2, G, 0);
            }
            for (auto &b : d.ActiveBlocks) {
                if (b->InPlusPin == G)
                    SetPointNode(b->InPlusNode, G, 0);
                if (b->InMinusPin == G)
                    SetPointNode(b->InMinusNode, G, 0);
                if (b->OutPlusPin == G)
                    SetPointNode(b->OutPlusNode, G, 0);
                if (b->OutMinusPin == G)
                    SetPointNode(b->OutMinusNode, G, 0);
            }
            for (size_t w = 0; w < d.Wires.size(); ++w)
                if (d.Wires[w]->Contains(G)) {
                    int32_t scratch;
                    SetPointNode(scratch, G, 0);
                    d.Wires[w]->Node = 0;
                    FloodWire(w);
                }
        }

        // A pin takes the node already mapped at its point, else the next counter value, which is
        // then spread along the wires through that point.
        auto number = [&](int32_t &field, const TPoint &p) {
            const int32_t known = Lookup(p);
            if (known >= 0) {
                field = known;
                return;
            }
            field = counter;
            Map.emplace_back(p.X, p.Y, counter);
            SetNodeOnWires(p, counter);
            ++counter;
        };
        // The order fixes the numbers: with no grounds the source's second pin becomes node 0 and
        // its first pin node 1.
        number(s.Node2, s.Pin2);
        number(s.Node1, s.Pin1);
        for (auto &p : d.Parts)
            number(p->Node1, p->Pin1);
        for (auto &p : d.Parts)
            number(p->Node2, p->Pin2);
        for (auto &b : d.ActiveBlocks)
            number(b->InPlusNode, b->InPlusPin);
        for (auto &b : d.ActiveBlocks)
            number(b->InMinusNode, b->InMinusPin);
        for (auto &b : d.ActiveBlocks)
            number(b->OutPlusNode, b->OutPlusPin);
        for (auto &b : d.ActiveBlocks)
            number(b->OutMinusNode, b->OutMinusPin);
        for (auto &r : d.Drivers)
            number(r->Node1, r->Pin1);
        for (auto &r : d.Drivers)
            number(r->Node2, r->Pin2);

        // Holds the nodes reached from the source, kept in a list without duplicates; node 0 is
        // never entered.
        std::vector<int32_t> driven;
        auto inSet = [&](int32_t n) {
            for (int32_t x : driven)
                if (x == n)
                    return true;
            return false;
        };
        auto add = [&](int32_t n) {
            if (n != 0 && !inSet(n))
                driven.push_back(n);
        };
        add(s.Node1);
        add(s.Node2);
        std::vector<bool> partSeen(d.Parts.size()), drvSeen(d.Drivers.size()),
            blkSeen(d.ActiveBlocks.size());
        // Rescans until a full pass marks nothing. An object is marked at most once, and a two-pin
        // object with one driven node drives its other node.
        for (bool marked = true; marked;) {
            marked = false;
            auto pass2 = [&](auto &list, std::vector<bool> &seen, bool first) {
                for (size_t i = 0; i < list.size(); ++i) {
                    if (seen[i])
                        continue;
                    auto &o = *list[i];
                    if (inSet(first ? o.Node1 : o.Node2)) {
                        add(first ? o.Node2 : o.Node1);
                        seen[i] = marked = true;
                    }
                }
            };
            pass2(d.Parts, partSeen, true);
            pass2(d.Parts, partSeen, false);
            pass2(d.Drivers, drvSeen, true);
            pass2(d.Drivers, drvSeen, false);
            // k picks which pin of the block was found driven, and each branch then drives the
            // other three pins.
            for (int k = 0; k < 4; ++k)
                for (size_t i = 0; i < d.ActiveBlocks.size(); ++i) {
                    if (blkSeen[i])
                        continue;
                    TPeq &b = *d.ActiveBlocks[i];
                    const int32_t key[4] = {b.InPlusNode, b.InMinusNode, b.OutPlusNode,
                                            b.OutMinusNode};
                    if (!inSet(key[k]))
                        continue;
                    if (k == 0) {
                        add(b.InMinusNode), add(b.OutMinusNode), add(b.OutPlusNode);
                    } else if (k == 1) {
                        add(b.InPlusNode), add(b.OutMinusNode), add(b.OutPlusNode);
                    } else if (k == 2) {
                        add(b.OutMinusNode), add(b.InPlusNode), add(b.InMinusNode);
                    } else {
                        add(b.OutPlusNode), add(b.InPlusNode), add(b.InMinusNode);
                    }
                    blkSeen[i] = marked = true;
                }
        }

        // Pointers into every pin field except the source's, built again on each call so they
        // follow the current lists.
        auto allFields = [&]() {
            std::vector<int32_t *> f;
            for (auto &p : d.Parts)
                f.insert(f.end(), {&p->Node1, &p->Node2});
            for (auto &r : d.Drivers)
                f.insert(f.end(), {&r->Node1, &r->Node2});
            for (auto &b : d.ActiveBlocks)
                f.insert(f.end(),
                         {&b->InPlusNode, &b->InMinusNode, &b->OutPlusNode, &b->OutMinusNode});
            return f;
        };
        // Ground, unset and driven nodes are kept. Otherwise fields holding w become -1 and the
        // top node takes w's number: with counter 5, removing 2 clears the 2s, renames 4 to 2 and
        // leaves counter at 4.
        auto remove = [&](int32_t w) {
            if (w <= 0 || inSet(w))
                return;
            const int32_t x = counter - 1;
            for (int32_t *f : allFields())
                if (*f == w)
                    *f = -1;
            for (int32_t *f : allFields())
                if (*f == x)
                    *f = w;
            // The source follows the renumbering too (a node it holds is never removed).
            if (s.Node1 == x)
                s.Node1 = w;
            if (s.Node2 == x)
                s.Node2 = w;
            counter = x;
        };
        // An unmarked object's nodes go only if no marked object drives them, since remove skips
        // driven nodes.
        for (size_t i = 0; i < d.Parts.size(); ++i)
            if (!partSeen[i]) {
                remove(d.Parts[i]->Node1);
                remove(d.Parts[i]->Node2);
            }
        for (size_t i = 0; i < d.Drivers.size(); ++i)
            if (!drvSeen[i]) {
                remove(d.Drivers[i]->Node1);
                remove(d.Drivers[i]->Node2);
            }
        for (size_t i = 0; i < d.ActiveBlocks.size(); ++i)
            if (!blkSeen[i]) {
                TPeq &b = *d.ActiveBlocks[i];
                remove(b.InPlusNode);
                remove(b.InMinusNode);
                remove(b.OutPlusNode);
                remove(b.OutMinusNode);
            }
        // The count includes node 0 and is the counter after all removals.
        d.NodeCount = counter;
        return counter;
    }

private:
    // A reference only, so the design must outlive this object.
    Design &d_;
};

} // namespace vorn::testing
