/*
 * Checks how AddWire stores a new wire against the design's existing wires. Ends are ordered, and
 * overlapping or end-to-end collinear wires on one row or column become one. A branch at a shared
 * end keeps wires apart, and block wires are not merged. Spans reads every wire's ends in design
 * order, so whole layouts compare in one expectation.
 */
#include <gtest/gtest.h>

#include "model/WireEdit.h"

using namespace vorn;

namespace {

// Defaulted equality lets vectors of spans compare element by element in the expectations.
struct Span {
    TPoint a, b;
    friend bool operator==(const Span&, const Span&) = default;
};

std::vector<Span> Spans(const Design& d) {
    std::vector<Span> out;
    for (const auto& w : d.Wires)
        out.push_back({w->End1, w->End2});
    return out;
}

// GoogleTest picks up this PrintTo for Span, so a failing comparison prints spans as (x,y)-(x,y).
void PrintTo(const Span& s, std::ostream* os) {
    *os << "(" << s.a.X << "," << s.a.Y << ")-(" << s.b.X << "," << s.b.Y << ")";
}

} // namespace

TEST(WireEdit, EndsAreOrderedLeftToRightAndTopToBottom) {
    Design d;
    AddWire(d, {20, 5}, {10, 5});
    AddWire(d, {40, 30}, {40, 10});
    EXPECT_EQ(Spans(d), (std::vector<Span>{{{10, 5}, {20, 5}}, {{40, 10}, {40, 30}}}));
}

TEST(WireEdit, OverlappingCollinearWiresBecomeOne) {
    struct Case {
        const char* what;
        std::vector<Span> before;
        Span added;
        std::vector<Span> after;
    } cases[] = {
        {"overlapping horizontal", {{{10, 5}, {20, 5}}}, {{15, 5}, {30, 5}}, {{{10, 5}, {30, 5}}}},
        // The new wire starts further left: it takes the span and the old one goes.
        {"new wire first", {{{15, 5}, {30, 5}}}, {{20, 5}, {10, 5}}, {{{10, 5}, {30, 5}}}},
        {"contained", {{{10, 5}, {30, 5}}}, {{12, 5}, {18, 5}}, {{{10, 5}, {30, 5}}}},
        {"vertical", {{{7, 0}, {7, 10}}}, {{7, 20}, {7, 4}}, {{{7, 0}, {7, 20}}}},
        {"bridging two",
         {{{0, 5}, {10, 5}}, {{20, 5}, {30, 5}}},
         {{8, 5}, {22, 5}},
         {{{0, 5}, {30, 5}}}},
        {"end to end, no branch", {{{0, 5}, {10, 5}}}, {{10, 5}, {20, 5}}, {{{0, 5}, {20, 5}}}},
        {"other row",
         {{{0, 5}, {10, 5}}},
         {{5, 6}, {20, 6}},
         {{{0, 5}, {10, 5}}, {{5, 6}, {20, 6}}}},
        {"gap", {{{0, 5}, {10, 5}}}, {{11, 5}, {20, 5}}, {{{0, 5}, {10, 5}}, {{11, 5}, {20, 5}}}},
        {"crossing",
         {{{10, 0}, {10, 10}}},
         {{5, 5}, {15, 5}},
         {{{10, 0}, {10, 10}}, {{5, 5}, {15, 5}}}},
    };
    for (const auto& c : cases) {
        Design d;
        for (const Span& s : c.before)
            d.CreateWire(s.a, s.b);
        // In the "gap" case ends one unit apart stay two wires. In "end to end" a shared end with
        // no branch joins them into one.
        AddWire(d, c.added.a, c.added.b);
        EXPECT_EQ(Spans(d), c.after) << c.what;
    }
}

TEST(WireEdit, ABranchAtAJunctionKeepsEndToEndWiresApart) {
    // A vertical wire ending where two horizontal wires meet has two ends with the junction's X.
    Design d;
    d.CreateWire({10, 5}, {10, 15});
    d.CreateWire({0, 5}, {10, 5});
    // The vertical wire's top end sits at (10,5), so the horizontal wire added there stays
    // separate from (0,5)-(10,5), giving three wires.
    AddWire(d, {10, 5}, {20, 5});
    EXPECT_EQ(d.Wires.size(), 3u);
    // Overlap still merges across it.
    AddWire(d, {5, 5}, {12, 5});
    EXPECT_EQ(Spans(d), (std::vector<Span>{{{10, 5}, {10, 15}}, {{0, 5}, {20, 5}}}));
}

TEST(WireEdit, BlockWiresAreLeftAlone) {
    Design d;
    TWire& member = d.CreateWire({0, 5}, {10, 5});
    // SubcktIndex 0 marks the wire as a block member, so the overlapping new wire is kept beside
    // it unmerged.
    member.SubcktIndex = 0;
    AddWire(d, {5, 5}, {20, 5});
    EXPECT_EQ(Spans(d), (std::vector<Span>{{{0, 5}, {10, 5}}, {{5, 5}, {20, 5}}}));
}
