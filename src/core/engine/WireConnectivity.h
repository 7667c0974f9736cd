// Which wires of a schematic are connected to each other, and which connected groups pass
// through given grid points. Works by sorting and sweeping each grid line, so that thousands of
// wires, overlapping or not, cost O(n log n) rather than a comparison of every pair.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/Design.h"

namespace vorn {

/// A point P lies on a wire when, for a horizontal wire (End1.Y == End2.Y, zero length
/// included), P.Y == End1.Y and P.X is between the ends; for any other wire, P.X == End1.X and
/// P.Y is between the ends' Y. Two wires touch when an end of either lies on the other; wires
/// that merely cross do not. A component is a set of wires joined by chains of touching wires.
class WireConnectivity {
public:
    /// Groups `wires` into components and finds, for each of `points`, the components having a
    /// wire on which the point lies.
    void Build(const OwnedArray<TWire> &wires, const std::vector<TPoint> &points);

    size_t ComponentCount() const { return wireStart_.empty() ? 0 : wireStart_.size() - 1; }
    int32_t ComponentOf(size_t wire) const { return component_[wire]; }
    /// Wire indices of a component, increasing.
    std::span<const int32_t> Wires(int32_t comp) const {
        return {wires_.data() + wireStart_[comp], wires_.data() + wireStart_[comp + 1]};
    }
    /// Components through points[i], each once, increasing.
    std::span<const int32_t> ComponentsAt(size_t i) const {
        return {pointComps_.data() + pointStart_[i], pointComps_.data() + pointStart_[i + 1]};
    }

private:
    std::vector<int32_t> component_; ///< per wire
    std::vector<int32_t> wireStart_; ///< per component, into wires_
    std::vector<int32_t> wires_;
    std::vector<int32_t> pointStart_; ///< per point, into pointComps_
    std::vector<int32_t> pointComps_;
};

} // namespace vorn
