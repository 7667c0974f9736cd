// Network assembly: gives every terminal of the source, parts, drivers and active blocks a node
// number from the schematic geometry. Node 0 is ground (or, without any ground symbol, the
// source's minus terminal); nodes 1..N-1 are solved for. Sub-networks with no path to the
// source lose their nodes (-1) and the remaining numbers are kept dense.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/WireConnectivity.h"
#include "model/Design.h"

namespace vorn {

/// The point map: grid points that have been given a node, each entered once.
class TNSarray {
public:
    void Clear() { map_.clear(); }
    void Reserve(size_t n) { map_.reserve(n); }
    /// Node entered for `p`, or -1.
    int32_t Lookup(const TPoint &p) const {
        const auto it = map_.find(Key(p));
        return it == map_.end() ? -1 : it->second;
    }
    /// Enters `p` with `node` unless it is already present; true when entered.
    bool Enter(const TPoint &p, int32_t node) { return map_.try_emplace(Key(p), node).second; }
    size_t size() const { return map_.size(); }

    static uint64_t Key(const TPoint &p) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(p.X)) << 32) |
               static_cast<uint32_t>(p.Y);
    }

private:
    struct Mix {
        size_t operator()(uint64_t k) const {
            k ^= k >> 33;
            k *= 0xff51afd7ed558ccdULL;
            k ^= k >> 33;
            return static_cast<size_t>(k);
        }
    };
    std::unordered_map<uint64_t, int32_t, Mix> map_;
};

/// One network assembly pass and its working state. The step functions (SetPointNode ...
/// SetNodeOnWires) act on the design of the last AssembleNetwork.
class NetAnalyzer {
public:
    /// Numbers every terminal node field and every wire's Node of `d`, stores N (the node count,
    /// reference included) in d.NodeCount and returns it.
    int32_t AssembleNetwork(Design &d);

    /// Writes `node` into `field`; enters `p` into the point map unless present (returns true
    /// when entered).
    bool SetPointNode(int32_t &field, const TPoint &p, int32_t node);
    /// Node of `p` in the point map, or -1.
    int32_t LookupPointNode(const TPoint &p) const { return map_.Lookup(p); }
    /// Spreads the Node of wire `wire` to every terminal on it and to every wire connected to it
    /// that has no node yet (their ends enter the point map).
    void FloodWire(int32_t wire);
    /// Every wire on which `p` lies takes `node` and is flooded.
    void SetNodeOnWires(const TPoint &p, int32_t node);

    const TNSarray &PointMap() const { return map_; }

private:
    struct Terminal {
        int32_t *Node;
        TPoint Pt;
    };

    void CollectTerminals();
    void NumberGrounds();
    void NumberTerminals();
    /// Components whose wires pass through `p`: from the points prepared for this pass, or
    /// found by a scan of the wires for any other point.
    std::vector<int32_t> ComponentsThrough(const TPoint &p) const;
    void SetNodeOnComponents(std::span<const int32_t> comps, const TPoint &p, int32_t node);
    void FloodComponent(int32_t comp, int32_t startWire, int32_t node);
    void SetTerminalsOnWire(int32_t wire, int32_t node);
    std::pair<size_t, size_t> TerminalsAt(const TPoint &p) const;

    Design *d_ = nullptr;
    std::vector<Terminal> terms_; ///< in numbering order
    size_t groundBase_ = 0;       ///< query points: terminals, then grounds
    WireConnectivity conn_;
    size_t wireCount_ = 0;               ///< wires when conn_ was built
    std::vector<int32_t> compTermStart_; ///< per component, into compTerms_
    std::vector<int32_t> compTerms_;     ///< terminals lying on each component's wires
    std::vector<uint8_t> flooded_;       ///< per component
    std::vector<std::pair<uint64_t, int32_t>> termsByPoint_;   ///< (point key, terminal), sorted
    std::vector<std::pair<uint64_t, int32_t>> groundsByPoint_; ///< (point key, ground), sorted
    TNSarray map_;
    int32_t counter_ = 0;
};

/// Runs a network assembly pass on `d`; returns N (also stored in d.NodeCount).
int32_t AssembleNetwork(Design &d);

} // namespace vorn
