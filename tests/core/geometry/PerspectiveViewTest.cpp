#include <gtest/gtest.h>

#include <cmath>

#include "base/CpxMath.h"
#include "geometry/PerspectiveView.h"

namespace vorn {
namespace {

constexpr int W = 555, H = 522;

TEST(PerspectiveView, StraightAheadProjectsAroundTheCentre) {
    const PerspectiveCamera cam({0, 0}, 39.37, 1.0, W, H);
    EXPECT_DOUBLE_EQ(cam.Scale(), 500.0 * 39.37 / 40.0);
    // The target lies on the axis at the microphone distance.
    const Vec3 target = cam.ToView({0, 0, 0});
    EXPECT_NEAR(target.X, 0, 1e-12);
    EXPECT_NEAR(target.Y, 0, 1e-12);
    EXPECT_NEAR(target.Z, 39.37, 1e-12);
    EXPECT_EQ(cam.Project(target), (PicturePoint{277, 261}));
    // 10 inches right of and above the target: S·10/39.37 = 125 pixels.
    EXPECT_EQ(cam.Project(cam.ToView({10, 0, 0})), (PicturePoint{277 + 125, 261}));
    EXPECT_EQ(cam.Project(cam.ToView({0, 10, 0})), (PicturePoint{277, 261 - 125}));
    // At the microphone's own depth the point maps to the centre; far off it stops at the limit.
    EXPECT_EQ(cam.Project({50, 50, 0.0}), (PicturePoint{277, 261}));
    EXPECT_EQ(cam.Project({1e9, -1e9, 1e-3}),
              (PicturePoint{PictureCoordinateLimit, PictureCoordinateLimit}));
    // Zoom scales the picture about the centre.
    const PerspectiveCamera zoomed({0, 0}, 39.37, 2.0, W, H);
    EXPECT_EQ(zoomed.Project(zoomed.ToView({10, 0, 0})), (PicturePoint{277 + 250, 261}));
}

TEST(PerspectiveView, MicrophoneMovesWithItsAngles) {
    // A label 45 degrees to the right (H = -45) puts the microphone to the right of the target.
    const Vec3 m = MicrophonePosition({-45, 0}, 100);
    EXPECT_NEAR(m.X, 100 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(m.Y, 0, 1e-12);
    EXPECT_NEAR(m.Z, 100 / std::sqrt(2.0), 1e-9);
    EXPECT_GT(MicrophonePosition({0, -30}, 100).Y, 0);
    // Whatever the direction, the target stays at the centre at the microphone distance and
    // the viewing axes stay orthonormal (up stays up).
    for (const ProjectedAngles a :
         {ProjectedAngles{-45, 0}, ProjectedAngles{30, -60}, ProjectedAngles{89, 89}}) {
        SCOPED_TRACE(testing::Message() << a.H << " " << a.V);
        const PerspectiveCamera cam(a, 80, 1.0, W, H);
        const Vec3 t = cam.ToView({0, 0, 0});
        EXPECT_NEAR(t.Z, 80, 1e-9);
        EXPECT_EQ(cam.Project(t), (PicturePoint{277, 261}));
        const Vec3 up = cam.ToView({0, 1, 0});
        EXPECT_GT(up.Y - t.Y, 0);
        EXPECT_NEAR(up.X - t.X, 0, 1e-12);
        const Vec3 x = cam.ToView({1, 0, 0});
        EXPECT_NEAR(std::hypot(x.X - t.X, x.Y - t.Y, x.Z - t.Z), 1, 1e-12);
    }
}

TEST(PerspectiveView, NearPlaneCutsPolygonsAndLines) {
    // A square half behind the microphone keeps its front half, cut exactly at the plane.
    const std::vector<Vec3> square = {{-1, 0, -5}, {1, 0, -5}, {1, 0, 5}, {-1, 0, 5}};
    const std::vector<Vec3> cut = ClipPolygonToNear(square, 1.0);
    ASSERT_EQ(cut.size(), 4u);
    for (const Vec3& v : cut)
        EXPECT_GE(v.Z, 1.0);
    int onPlane = 0;
    for (const Vec3& v : cut)
        onPlane += std::fabs(v.Z - 1.0) < 1e-12;
    EXPECT_EQ(onPlane, 2);
    EXPECT_TRUE(ClipPolygonToNear({{0, 0, -1}, {1, 0, -2}, {0, 1, -3}}, 1.0).empty());

    Vec3 a{0, 0, -3}, b{4, 0, 5};
    ASSERT_TRUE(ClipSegmentToNear(a, b, 1.0));
    EXPECT_DOUBLE_EQ(a.Z, 1.0);
    EXPECT_DOUBLE_EQ(a.X, 2.0);
    Vec3 c{0, 0, -3}, d{0, 0, 0.5};
    EXPECT_FALSE(ClipSegmentToNear(c, d, 1.0));
}

TEST(PerspectiveView, SceneShowsFloorBelowTheTargetAndTheFigureToItsRight) {
    TBaffle baffle;
    TGeometryState geo;
    geo.FloorDistance = 30;
    const std::vector<ScenePolygon> scene = OrientationScene(baffle, geo);
    ASSERT_FALSE(scene.empty());
    EXPECT_EQ(scene.front().Style, SceneStyle::Floor);
    for (const Vec3& p : scene.front().Points)
        EXPECT_EQ(p.Y, -30.0);
    double figureLeft = 1e9;
    for (const ScenePolygon& p : scene)
        if (p.Style == SceneStyle::Figure)
            for (const Vec3& v : p.Points)
                figureLeft = std::min(figureLeft, v.X);
    EXPECT_EQ(figureLeft, 17.0);

    // Seen straight ahead the floor fills the lower part of the picture, every point inside
    // the limits; the floor reaches past the microphone and is cut there.
    const PerspectiveCamera cam({0, 0}, geo.MicDistance, 1.0, W, H);
    const std::vector<PictureShape> shapes = ProjectScene(scene, cam);
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes.front().Style, SceneStyle::Floor);
    for (const PicturePoint& p : shapes.front().Points)
        EXPECT_GT(p.Y, 261);
    for (const PictureShape& s : shapes)
        for (const PicturePoint& p : s.Points) {
            EXPECT_LE(std::abs(p.X), PictureCoordinateLimit);
            EXPECT_LE(std::abs(p.Y), PictureCoordinateLimit);
        }
    // The figure stands right of the centre.
    for (const PictureShape& s : shapes) {
        if (s.Style != SceneStyle::Figure)
            continue;
        for (const PicturePoint& p : s.Points)
            EXPECT_GT(p.X, 277);
    }
}

} // namespace
} // namespace vorn
