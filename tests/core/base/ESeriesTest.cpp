/*
 * Checks the E-series tables and snapping to them. Each table is checked against the standard
 * decade: 6 to 96 members from 100 up to below 1000. For E48 and E96 each member is the rounded
 * 10^(i/N), and each coarser series takes every other member of the next finer one. SnapToSeries
 * must pick the nearest member on a log scale, checked against fixed cases and against a
 * brute-force search on seeded random values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/ESeries.h"

using namespace vorn;

namespace {

const ESeries kAll[] = {ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96};

/// Nearest member on a logarithmic scale by brute force over the neighbouring decades.
double NearestMemberByLog(double v, ESeries s) {
    // Searches the decade below, the one holding v and the one above, so values near a decade edge
    // can snap across it.
    const int e = static_cast<int>(std::floor(std::log10(v)));
    double best = 0.0;
    double bestDist = 1e300;
    for (int d = e - 1; d <= e + 1; ++d)
        for (int m : ESeriesMembers(s)) {
            const double cand = DecimalValue(m, d - 2);
            // Distance is |ln(v/cand)|, so 9.5 and 10 are compared by ratio, not difference.
            const double dist = std::fabs(std::log(v / cand));
            if (dist < bestDist) {
                bestDist = dist;
                best = cand;
            }
        }
    return best;
}

} // namespace

TEST(ESeries, TablesAreTheStandardDecades) {
    const size_t sizes[] = {6, 12, 24, 48, 96};
    for (int i = 0; i < 5; ++i) {
        const auto m = ESeriesMembers(kAll[i]);
        ASSERT_EQ(m.size(), sizes[i]);
        EXPECT_EQ(m.front(), 100);
        for (size_t k = 1; k < m.size(); ++k)
            EXPECT_LT(m[k - 1], m[k]);
        EXPECT_LT(m.back(), 1000);
    }
    // E48 and E96 are 10^(i/N) rounded to three digits; each coarser series is every other
    // member of the next finer one, except E24 whose members are historical.
    for (ESeries s : {ESeries::E48, ESeries::E96}) {
        const auto m = ESeriesMembers(s);
        for (size_t i = 0; i < m.size(); ++i)
            EXPECT_EQ(m[i], std::lround(100.0 * std::pow(10.0, double(i) / m.size()))) << i;
    }
    const auto e96 = ESeriesMembers(ESeries::E96), e48 = ESeriesMembers(ESeries::E48);
    const auto e24 = ESeriesMembers(ESeries::E24), e12 = ESeriesMembers(ESeries::E12);
    const auto e6 = ESeriesMembers(ESeries::E6);
    for (size_t i = 0; i < e48.size(); ++i)
        EXPECT_EQ(e48[i], e96[2 * i]);
    for (size_t i = 0; i < e12.size(); ++i)
        EXPECT_EQ(e12[i], e24[2 * i]);
    for (size_t i = 0; i < e6.size(); ++i)
        EXPECT_EQ(e6[i], e12[2 * i]);
    // E24 departs from the formula: 10^(11/24)·100 ≈ 287, yet the table holds 300.
    EXPECT_EQ(e24[11], 300);
    EXPECT_EQ(e24[23], 910);
}

TEST(ESeries, SnapsToTheNearestMemberOnALogScale) {
    struct Case {
        double v;
        ESeries s;
        double want;
    } cases[] = {
        {4.7, ESeries::E48, 4.64},        {0.0033, ESeries::E48, 0.00332}, {4.7, ESeries::E24, 4.7},
        {9.6, ESeries::E24, 10},          {9.5, ESeries::E24, 9.1},        {1e9, ESeries::E6, 1e9},
        {1.2e-12, ESeries::E12, 1.2e-12}, {21, ESeries::E6, 22},           {12.3, ESeries::E6, 15},
        {12.2, ESeries::E6, 10},          {0.999999, ESeries::E96, 1.0},   {975, ESeries::E96, 976},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapToSeries(c.v, c.s), c.want) << c.v;
    // Zero and negative values come back unchanged.
    EXPECT_EQ(SnapToSeries(0.0, ESeries::E24), 0.0);
    EXPECT_EQ(SnapToSeries(-4.7, ESeries::E48), -4.7);
}

TEST(ESeries, EveryMemberIsAFixedPointAndRandomValuesMatchBruteForce) {
    for (ESeries s : kAll) {
        for (int decade = -12; decade <= 9; ++decade)
            for (int m : ESeriesMembers(s)) {
                const double v = DecimalValue(m, decade - 2);
                // Every member in every decade from 1e-12 to 1e9 must snap to itself.
                EXPECT_EQ(SnapToSeries(v, s), v) << m << "e" << decade - 2;
            }
    }
    // A fixed seed keeps the 4000 random values the same on every run.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> logv(-12.0, 9.0);
    for (int i = 0; i < 4000; ++i) {
        const double v = std::pow(10.0, logv(rng));
        for (ESeries s : kAll)
            EXPECT_EQ(SnapToSeries(v, s), NearestMemberByLog(v, s)) << v;
    }
}
