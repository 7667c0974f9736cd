#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <string>

#include "NetAnalyzeReference.h"
#include "engine/NetAnalyze.h"

using namespace vorn;
using namespace vorn::testing;

namespace {

// Objects are placed by their pins directly, so that any geometry a file can hold is possible.

TPart &Part(Design &d, TPoint p1, TPoint p2) {
    TPart &p = d.CreatePart(ptResistor);
    p.Pin1 = p1;
    p.Pin2 = p2;
    return p;
}

TDriver &Driver(Design &d, TPoint p1, TPoint p2) {
    TDriver &r = d.CreateDriver();
    r.Pin1 = p1;
    r.Pin2 = p2;
    return r;
}

TPeq &Block(Design &d, TPoint inPlus, TPoint inMinus, TPoint outPlus, TPoint outMinus) {
    TPeq &b = d.CreateActiveBlock(btPeq);
    b.InPlusPin = inPlus;
    b.InMinusPin = inMinus;
    b.OutPlusPin = outPlus;
    b.OutMinusPin = outMinus;
    return b;
}

void Ground(Design &d, TPoint at) {
    d.CreateGround().Pos = at;
}

void Source(Design &d, TPoint plus, TPoint minus) {
    d.Source.Pin1 = plus;
    d.Source.Pin2 = minus;
}

/// Every node number 1..N-1 is held by some terminal of a part, driver, block or the source.
void ExpectDense(const Design &d) {
    std::set<int32_t> used;
    auto take = [&](int32_t n) {
        EXPECT_LT(n, d.NodeCount);
        EXPECT_GE(n, -1);
        if (n > 0)
            used.insert(n);
    };
    take(d.Source.Node1);
    take(d.Source.Node2);
    for (const auto &p : d.Parts)
        take(p->Node1), take(p->Node2);
    for (const auto &r : d.Drivers)
        take(r->Node1), take(r->Node2);
    for (const auto &b : d.ActiveBlocks)
        take(b->InPlusNode), take(b->InMinusNode), take(b->OutPlusNode), take(b->OutMinusNode);
    for (int32_t n = 1; n < d.NodeCount; ++n)
        EXPECT_TRUE(used.count(n)) << "node " << n << " unused";
}

} // namespace

TEST(NetAnalyze, WithoutGroundTheSourceMinusIsTheReference) {
    Design d;
    Source(d, {0, 0}, {0, 10});
    TPart &r1 = Part(d, {0, 0}, {10, 0});
    TPart &r2 = Part(d, {10, 0}, {10, 10});
    TWire &back = d.CreateWire({10, 10}, {0, 10});
    EXPECT_EQ(AssembleNetwork(d), 3);
    EXPECT_EQ(d.NodeCount, 3);
    EXPECT_EQ(d.Source.Node2, 0);
    EXPECT_EQ(d.Source.Node1, 1);
    EXPECT_EQ(r1.Node1, 1);
    EXPECT_EQ(r1.Node2, 2);
    EXPECT_EQ(r2.Node1, 2);
    EXPECT_EQ(r2.Node2, 0);
    EXPECT_EQ(back.Node, 0);
}

TEST(NetAnalyze, PinsOnOnePointShareANodeWithoutWire) {
    Design d;
    Source(d, {0, 0}, {0, 4});
    Ground(d, {0, 4});
    TPart &a = Part(d, {0, 0}, {6, 0});
    TPart &b = Part(d, {6, 0}, {6, 4});
    TDriver &s = Driver(d, {6, 0}, {0, 4});
    EXPECT_EQ(AssembleNetwork(d), 4);
    EXPECT_EQ(a.Node2, 2);
    EXPECT_EQ(b.Node1, 2);
    EXPECT_EQ(s.Node1, 2);
    EXPECT_EQ(s.Node2, 0);
    EXPECT_EQ(b.Node2, 3) << "an open end of a driven part keeps its own node";
}

TEST(NetAnalyze, PinInTheMiddleOfAWireIsConnected) {
    Design d;
    Source(d, {0, 0}, {0, 10});
    Ground(d, {0, 10});
    d.CreateWire({0, 0}, {20, 0});
    TPart &r = Part(d, {7, 0}, {7, 10});
    d.CreateWire({0, 10}, {20, 10});
    EXPECT_EQ(AssembleNetwork(d), 2);
    EXPECT_EQ(r.Node1, 1);
    EXPECT_EQ(r.Node2, 0);
}

TEST(NetAnalyze, CrossingWiresStaySeparateATeeJoins) {
    for (bool tee : {false, true}) {
        Design d;
        Source(d, {0, 0}, {0, 20});
        Ground(d, {0, 20});
        d.CreateWire({0, 0}, {20, 0});              // from the source plus
        d.CreateWire({10, tee ? 0 : -5}, {10, 10}); // crosses it, or ends on it
        TPart &r = Part(d, {10, 10}, {10, 20});
        d.CreateWire({0, 20}, {10, 20});
        AssembleNetwork(d);
        SCOPED_TRACE(tee ? "tee" : "cross");
        if (tee) {
            EXPECT_EQ(r.Node1, 1);
            EXPECT_EQ(d.NodeCount, 2);
        } else {
            // r's top is a separate sub-network with no path to the source: removed.
            EXPECT_EQ(r.Node1, -1);
            EXPECT_EQ(r.Node2, 0);
            EXPECT_EQ(d.NodeCount, 2);
        }
    }
}

TEST(NetAnalyze, GroundInTheMiddleOfAWireGroundsItsWholeNetwork) {
    Design d;
    Source(d, {0, 0}, {0, 10});
    TWire &w1 = d.CreateWire({0, 10}, {30, 10});
    TWire &w2 = d.CreateWire({30, 10}, {30, 40});
    TWire &w3 = d.CreateWire({30, 25}, {50, 25}); // tee on w2
    Ground(d, {15, 10});
    TPart &r = Part(d, {0, 0}, {50, 25});
    EXPECT_EQ(AssembleNetwork(d), 2);
    EXPECT_EQ(w1.Node, 0);
    EXPECT_EQ(w2.Node, 0);
    EXPECT_EQ(w3.Node, 0);
    EXPECT_EQ(d.Source.Node2, 0);
    EXPECT_EQ(r.Node2, 0);
    EXPECT_EQ(r.Node1, 1);
}

TEST(NetAnalyze, PartAwayFromEverythingIsRemoved) {
    auto build = [](Design &d, bool withStray) {
        Source(d, {0, 0}, {0, 10});
        Ground(d, {0, 10});
        Part(d, {0, 0}, {10, 0});
        if (withStray)
            Part(d, {100, 100}, {106, 100});
        Part(d, {10, 0}, {0, 10});
    };
    Design plain, stray;
    build(plain, false);
    build(stray, true);
    const int32_t n = AssembleNetwork(plain);
    EXPECT_EQ(AssembleNetwork(stray), n);
    EXPECT_EQ(stray.Parts[1]->Node1, -1);
    EXPECT_EQ(stray.Parts[1]->Node2, -1);
    EXPECT_EQ(stray.Parts[2]->Node1, plain.Parts[1]->Node1);
    ExpectDense(stray);
}

TEST(NetAnalyze, HighestNodesRemovedFirstOrLast) {
    // The stray part is numbered last, so its nodes are the highest: removing its first node
    // renumbers its second one into the gap, which then is the highest itself (W == X).
    for (bool reversed : {false, true}) {
        Design d;
        Source(d, {0, 0}, {0, 10});
        Ground(d, {0, 10});
        Part(d, {0, 0}, {0, 10});
        TPart &stray = reversed ? Part(d, {56, 50}, {50, 50}) : Part(d, {50, 50}, {56, 50});
        EXPECT_EQ(AssembleNetwork(d), 2);
        EXPECT_EQ(stray.Node1, -1);
        EXPECT_EQ(stray.Node2, -1);
    }
}

TEST(NetAnalyze, IsolatedSubNetworkKeepsOnlyItsGroundConnection) {
    Design d;
    Source(d, {0, 0}, {0, 10});
    Ground(d, {0, 10});
    Part(d, {0, 0}, {0, 10});
    // A driver wired to its own ground symbol, and a resistor in series with it.
    TDriver &s = Driver(d, {40, 0}, {40, 10});
    d.CreateWire({40, 10}, {40, 20});
    Ground(d, {40, 20});
    TPart &r = Part(d, {40, 0}, {60, 0});
    EXPECT_EQ(AssembleNetwork(d), 2);
    EXPECT_EQ(s.Node2, 0);
    EXPECT_EQ(s.Node1, -1);
    EXPECT_EQ(r.Node1, -1);
    EXPECT_EQ(r.Node2, -1);
    ExpectDense(d);
}

TEST(NetAnalyze, PartShortedByAWireKeepsItsNodes) {
    Design d;
    Source(d, {0, 0}, {0, 10});
    Ground(d, {0, 10});
    TPart &load = Part(d, {0, 0}, {0, 10});
    TPart &shorted = Part(d, {0, 0}, {6, 0});
    d.CreateWire({6, 0}, {6, -4});
    d.CreateWire({6, -4}, {0, -4});
    d.CreateWire({0, -4}, {0, 0});
    EXPECT_EQ(AssembleNetwork(d), 2);
    EXPECT_EQ(shorted.Node1, 1);
    EXPECT_EQ(shorted.Node2, 1);
    EXPECT_EQ(load.Node1, 1);
}

TEST(NetAnalyze, ActiveBlockJoinsAllFourNodes) {
    Design d;
    Source(d, {0, 0}, {0, 10});
    Ground(d, {0, 10});
    Part(d, {0, 0}, {10, 0});
    // Input from the part; output drives a driver that touches nothing else.
    TPeq &b = Block(d, {10, 0}, {0, 10}, {30, 0}, {30, 10});
    TDriver &s = Driver(d, {30, 0}, {30, 10});
    EXPECT_EQ(AssembleNetwork(d), 5);
    EXPECT_EQ(b.InPlusNode, 2);
    EXPECT_EQ(b.InMinusNode, 0);
    EXPECT_GT(b.OutPlusNode, 0);
    EXPECT_GT(b.OutMinusNode, 0);
    EXPECT_EQ(s.Node1, b.OutPlusNode);
    EXPECT_EQ(s.Node2, b.OutMinusNode);
    ExpectDense(d);
}

TEST(NetAnalyze, SourceNodeFollowsTheCompaction) {
    // The source's plus terminal lies where a grounded wire and a free wire cross. The free wire
    // is flooded later from a part pin and gives the terminal a high number; when a stray part's
    // nodes are removed that number moves down, and the source must move with it.
    Design d;
    Source(d, {5, 0}, {5, 10});
    Ground(d, {5, 10});
    d.CreateWire({5, -5}, {5, 10}); // grounded, through the plus terminal
    d.CreateWire({0, 0}, {10, 0});  // crosses it at the plus terminal
    TPart &stray = Part(d, {50, 50}, {56, 50});
    TPart &r = Part(d, {10, 0}, {5, 10});
    EXPECT_EQ(AssembleNetwork(d), 2);
    EXPECT_EQ(stray.Node1, -1);
    EXPECT_EQ(stray.Node2, -1);
    EXPECT_EQ(r.Node1, 1);
    EXPECT_EQ(d.Source.Node1, 1);
    EXPECT_EQ(d.Source.Node2, 0);
}

TEST(NetAnalyze, StepFunctionsOnTheLastPass) {
    Design d;
    Source(d, {0, 0}, {0, 10});
    Ground(d, {0, 10});
    d.CreateWire({0, 0}, {10, 0});
    TPart &r = Part(d, {10, 0}, {0, 10});
    NetAnalyzer a;
    EXPECT_EQ(a.AssembleNetwork(d), 2);
    EXPECT_EQ(a.LookupPointNode({0, 10}), 0);
    EXPECT_EQ(a.LookupPointNode({10, 0}), 1);
    EXPECT_EQ(a.LookupPointNode({5, 5}), -1);
    int32_t field = 7;
    EXPECT_FALSE(a.SetPointNode(field, {10, 0}, 9));
    EXPECT_EQ(field, 9) << "written even when the point is known";
    EXPECT_EQ(a.LookupPointNode({10, 0}), 1);
    EXPECT_TRUE(a.SetPointNode(field, {5, 5}, 3));
    EXPECT_EQ(a.LookupPointNode({5, 5}), 3);
    // Renumbering the wire through (5, 0) reaches the part pin on it.
    a.SetNodeOnWires({5, 0}, 4);
    EXPECT_EQ(d.Wires[0]->Node, 4);
    EXPECT_EQ(r.Node1, 4);
    a.FloodWire(99); // out of range: ignored
    a.SetNodeOnWires({500, 500}, 5);
}

// ---------------------------------------------------------------------------------------------
// Random designs against the plain reference.

namespace {

/// A random small design on a few coordinates (so that points coincide often), with wires of
/// every kind a file can hold: horizontal, vertical, zero-length, overlapping and diagonal.
void RandomDesign(Design &d, uint32_t seed, const std::vector<int32_t> &coords) {
    std::mt19937 rng(seed);
    auto c = [&] { return coords[rng() % coords.size()]; };
    auto pt = [&] { return TPoint{c(), c()}; };
    Source(d, pt(), pt());
    const int parts = static_cast<int>(rng() % 7);
    const int drivers = static_cast<int>(rng() % 4);
    const int blocks = static_cast<int>(rng() % 3);
    const int grounds = static_cast<int>(rng() % 4);
    const int wires = static_cast<int>(rng() % 14);
    for (int i = 0; i < parts; ++i)
        Part(d, pt(), pt());
    for (int i = 0; i < drivers; ++i)
        Driver(d, pt(), pt());
    for (int i = 0; i < blocks; ++i)
        Block(d, pt(), pt(), pt(), pt());
    for (int i = 0; i < grounds; ++i)
        Ground(d, pt());
    for (int i = 0; i < wires; ++i) {
        const TPoint a = pt();
        TPoint b = a;
        switch (rng() % 8) {
        case 0:
            break; // zero length
        case 1:
            b = pt(); // usually diagonal
            break;
        case 2:
        case 3:
        case 4:
            b.X = c();
            break;
        default:
            b.Y = c();
        }
        d.CreateWire(a, b);
    }
}

void ExpectSameNodes(const Design &a, const Design &b) {
    EXPECT_EQ(a.NodeCount, b.NodeCount);
    EXPECT_EQ(a.Source.Node1, b.Source.Node1);
    EXPECT_EQ(a.Source.Node2, b.Source.Node2);
    for (size_t i = 0; i < a.Parts.size(); ++i) {
        EXPECT_EQ(a.Parts[i]->Node1, b.Parts[i]->Node1) << "part " << i;
        EXPECT_EQ(a.Parts[i]->Node2, b.Parts[i]->Node2) << "part " << i;
    }
    for (size_t i = 0; i < a.Drivers.size(); ++i) {
        EXPECT_EQ(a.Drivers[i]->Node1, b.Drivers[i]->Node1) << "driver " << i;
        EXPECT_EQ(a.Drivers[i]->Node2, b.Drivers[i]->Node2) << "driver " << i;
    }
    for (size_t i = 0; i < a.ActiveBlocks.size(); ++i) {
        const TPeq &x = *a.ActiveBlocks[i], &y = *b.ActiveBlocks[i];
        EXPECT_EQ(x.InPlusNode, y.InPlusNode) << "block " << i;
        EXPECT_EQ(x.InMinusNode, y.InMinusNode) << "block " << i;
        EXPECT_EQ(x.OutPlusNode, y.OutPlusNode) << "block " << i;
        EXPECT_EQ(x.OutMinusNode, y.OutMinusNode) << "block " << i;
    }
    for (size_t i = 0; i < a.Wires.size(); ++i)
        EXPECT_EQ(a.Wires[i]->Node, b.Wires[i]->Node) << "wire " << i;
}

void CompareWithReference(uint32_t seed, const std::vector<int32_t> &coords) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Design expected, actual;
    RandomDesign(expected, seed, coords);
    RandomDesign(actual, seed, coords);
    ReferenceNet ref(expected);
    ref.Assemble();
    NetAnalyzer net;
    EXPECT_EQ(net.AssembleNetwork(actual), actual.NodeCount);
    ExpectSameNodes(expected, actual);
    EXPECT_EQ(net.PointMap().size(), ref.Map.size());
    for (const auto &[x, y, n] : ref.Map)
        EXPECT_EQ(net.LookupPointNode({x, y}), n) << x << "," << y;
    ExpectDense(actual);
}

} // namespace

TEST(NetAnalyze, RandomDesignsMatchThePlainProcedure) {
    const std::vector<int32_t> coords = {0, 1, 2, 3, 5, 8};
    for (uint32_t seed = 1; seed <= 3000; ++seed)
        CompareWithReference(seed, coords);
}

TEST(NetAnalyze, CoordinatesAtTheIntegerLimits) {
    const std::vector<int32_t> coords = {INT32_MIN, INT32_MIN + 1, -1,       0,
                                         1,         INT32_MAX - 1, INT32_MAX};
    for (uint32_t seed = 1; seed <= 500; ++seed)
        CompareWithReference(seed, coords);
}

// ---------------------------------------------------------------------------------------------
// Large designs: no deep recursion, no quadratic passes.

TEST(NetAnalyze, LongWireChainAndManyParts) {
    // 20000 wires in one zig-zag chain listed backwards (a recursive flood would nest 20000
    // deep), a ladder of 5000 parts along it, and 5000 stray parts.
    Design d;
    const int32_t n = 20000;
    Source(d, {0, 0}, {0, -10});
    Ground(d, {0, -10});
    for (int32_t i = n - 1; i >= 0; --i) {
        const TPoint a{i, (i % 2) * 3}, b{i + 1, ((i + 1) % 2) * 3};
        d.CreateWire(a, {b.X, a.Y});
        d.CreateWire({b.X, a.Y}, b);
    }
    for (int32_t i = 0; i < 5000; ++i)
        Part(d, {4 * i + 1, 3}, {4 * i + 1, -10});
    d.CreateWire({0, -10}, {n, -10});
    for (int32_t i = 0; i < 5000; ++i)
        Part(d, {i, 1000 + i}, {i + 1, 1000 + i});
    EXPECT_EQ(AssembleNetwork(d), 2);
    for (size_t i = 0; i < 5000; ++i) {
        ASSERT_EQ(d.Parts[i]->Node1, 1) << i;
        ASSERT_EQ(d.Parts[i]->Node2, 0) << i;
    }
    for (size_t i = 5000; i < 10000; ++i)
        ASSERT_EQ(d.Parts[i]->Node1, -1);
    for (const auto &w : d.Wires)
        ASSERT_GE(w->Node, 0);
}

TEST(NetAnalyze, ThousandsOfOverlappingWires) {
    // 5000 copies of one wire and 5000 pins on it: every pin lies on every copy.
    Design d;
    Source(d, {0, 0}, {0, 10});
    Ground(d, {0, 10});
    for (int i = 0; i < 5000; ++i)
        d.CreateWire({0, 0}, {6000, 0});
    for (int32_t i = 0; i < 5000; ++i)
        Part(d, {i + 1, 0}, {i + 1, 10});
    for (int i = 0; i < 5000; ++i)
        d.CreateWire({6000, 10}, {0, 10});
    // And 3000 grounds on one point that 3000 driver pins share.
    for (int i = 0; i < 3000; ++i) {
        Ground(d, {6000, 10});
        Driver(d, {6000, 0}, {6000, 10});
    }
    EXPECT_EQ(AssembleNetwork(d), 2);
    for (const auto &r : d.Drivers) {
        ASSERT_EQ(r->Node1, 1);
        ASSERT_EQ(r->Node2, 0);
    }
    for (const auto &p : d.Parts) {
        ASSERT_EQ(p->Node1, 1);
        ASSERT_EQ(p->Node2, 0);
    }
}
