/*
 * Table-driven checks of the microphone direction controls. Track-bar positions convert to
 * projected horizontal/vertical angles, those convert to the spherical θ/φ shown in the spinners,
 * and spinner angles and clicks in the picture convert back to positions. Label angles are checked
 * against the same positions. SCOPED_TRACE tags each row with its inputs, so a failing row can be
 * found.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/MicrophoneControls.h"

namespace vorn {
namespace {

// One track-bar step is half a degree with the sign turned: position 90 gives H = -45 and position
// 60 gives V = 30, and position 178 already reaches the ±89 limit. The labels show the half-angle
// with the other sign (horizontal 90 gives label 45, vertical 60 gives label -30). φ follows the
// projected direction: positive H gives 0, negative H 180, positive V 90 and negative V 270.
TEST(MicrophoneControls, TrackBarsGiveProjectedAndSphericalAngles) {
    struct Case {
        int HPos, VPos;
        double H, V, Theta, Phi, HLabel, VLabel;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        // 45 degrees to the right on the label.
        {90, 0, -45, 0, 45, 180, 45, 0},
        {-60, 0, 30, 0, 30, 0, -30, 0},
        {0, 60, 0, 30, 30, 90, 0, -30},
        {0, -60, 0, -30, 30, 270, 0, 30},
        // Beyond ±89 degrees the angles stop at the limit.
        {178, -178, -89, -89, 89.5, 225, 89, 89},
        // 45/45: θ = arccos(1/sqrt 3) = 54.7356 rounds to 54.5.
        {-90, 90, 45, 45, 54.5, 45, -45, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.HPos << " " << c.VPos);
        const ProjectedAngles p = TrackBarsToProjected({c.HPos, c.VPos});
        EXPECT_DOUBLE_EQ(p.H, c.H);
        EXPECT_DOUBLE_EQ(p.V, c.V);
        const SphericalAngles s = SpinnerAngles(p);
        EXPECT_DOUBLE_EQ(s.Theta, c.Theta);
        EXPECT_DOUBLE_EQ(s.Phi, c.Phi);
        EXPECT_DOUBLE_EQ(HorizontalLabelAngle(c.HPos), c.HLabel);
        EXPECT_DOUBLE_EQ(VerticalLabelAngle(c.VPos), c.VLabel);
        // A zero vertical label must be +0, not -0. EXPECT_DOUBLE_EQ treats the two as equal, so
        // only std::signbit catches a sign flip applied to position 0.
        EXPECT_FALSE(std::signbit(VerticalLabelAngle(c.VPos)) && c.VLabel == 0);
    }
}

TEST(MicrophoneControls, SphericalSpinnersMoveTheTrackBars) {
    struct Case {
        double Theta, Phi;
        int HPos, VPos;
    };
    const Case cases[] = {
        {30, 90, 0, 60}, {45, 180, 90, 0}, {30, 0, -60, 0},   {30, 270, 0, -60},
        {0, 123, 0, 0},  {88, 0, -176, 0}, {88, 180, 176, 0}, {45, 45, -71, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Theta << " " << c.Phi);
        const TrackBarPositions t = SphericalToTrackBars(c.Theta, c.Phi);
        EXPECT_EQ(t.Horizontal, c.HPos);
        EXPECT_EQ(t.Vertical, c.VPos);
    }
    // θ 30, φ 90 round trip: H 0, V 30 and the spinners show 30 / 90 again.
    const ProjectedAngles p = TrackBarsToProjected(SphericalToTrackBars(30, 90));
    EXPECT_DOUBLE_EQ(p.H, 0.0);
    EXPECT_DOUBLE_EQ(p.V, 30.0);
    EXPECT_DOUBLE_EQ(SpinnerAngles(p).Theta, 30.0);
    EXPECT_DOUBLE_EQ(SpinnerAngles(p).Phi, 90.0);

    // φ is brought into the range from 0 up to but not including 360, and values already inside,
    // fractions included, pass unchanged.
    EXPECT_DOUBLE_EQ(WrapSpinnerPhi(-2), 358);
    EXPECT_DOUBLE_EQ(WrapSpinnerPhi(360), 0);
    EXPECT_DOUBLE_EQ(WrapSpinnerPhi(362), 2);
    EXPECT_DOUBLE_EQ(WrapSpinnerPhi(359.5), 359.5);
    // A φ that rounds up to 360 shows as 0.
    EXPECT_DOUBLE_EQ(SpinnerAngles({30.0, -0.1}).Phi, 0.0);
}

// Picture coordinates map linearly onto ±178 around the centre, with y growing downward so the top
// edge gives vertical -178. For the quarter point x = 0.75 · 555 = 416.25: (416.25 - 277.5) /
// 277.5 · 178 = 89.
TEST(MicrophoneControls, PicturePointsGiveTrackBarPositions) {
    constexpr int W = 555, H = 522;
    struct Case {
        double X, Y;
        int HPos, VPos;
    };
    // The integer centre 555 / 2 = 277 lies half a pixel left of 277.5. That is -0.32 steps and
    // still rounds to 0, so both spellings of the centre must give position 0.
    const Case cases[] = {
        {W / 2, H / 2, 0, 0},
        {W / 2.0, H / 2.0, 0, 0},
        {W, H / 2, 178, 0},
        {0, H / 2, -178, 0},
        {W / 2, 0, 0, -178},
        {W / 2, H, 0, 178},
        {W * 0.75, H * 0.25, 89, -89},
        // Outside the picture (a drag beyond its edge) the positions stop at the range.
        {W * 2, -H, 178, -178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << " " << c.Y);
        const TrackBarPositions t = PictureToTrackBars(c.X, c.Y, W, H);
        EXPECT_EQ(t.Horizontal, c.HPos);
        EXPECT_EQ(t.Vertical, c.VPos);
    }
    // A zero-sized picture must still give position 0.
    EXPECT_EQ(PictureToTrackBars(10, 10, 0, 0).Horizontal, 0);
}

} // namespace
} // namespace vorn
