/*
 * Builds the orientation picture. OrientationScene lays out the floor, the wall behind, a cross at
 * the target and a reference box in scene inches. PerspectiveCamera puts its eye at the microphone
 * and turns scene points into viewing coordinates. ProjectScene clips each polygon or line at
 * NearPlaneDepth and projects it to pixels. The faces of the reference box are held back, sorted
 * by depth and appended after every other shape, so they are drawn last and from far to near.
 */
#include "PerspectiveView.h"

#include <algorithm>
#include <cmath>

#include "base/CpxMath.h"

namespace vorn {

namespace {

Vec3 Sub(Vec3 a, Vec3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
double Dot(Vec3 a, Vec3 b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
Vec3 Normalised(Vec3 a) {
    const double n = std::sqrt(Dot(a, a));
    // A zero vector becomes +Z instead of dividing by zero.
    return n > 0.0 ? Vec3{a.X / n, a.Y / n, a.Z / n} : Vec3{0.0, 0.0, 1.0};
}
Vec3 Lerp(Vec3 a, Vec3 b, double t) {
    return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
}
Vec3 AtDepth(Vec3 a, Vec3 b, double z) {
    // Precondition: a.Z and b.Z differ. The clip functions call it only when one end lies on each
    // side of z.
    return Lerp(a, b, (z - a.Z) / (b.Z - a.Z));
}

int PictureCoordinate(double v) {
    const double lim = PictureCoordinateLimit;
    // NaN is the one value not equal to itself. It maps to 0 instead of reaching the cast.
    if (!(v == v))
        return 0;
    // Clamping before the cast keeps huge or infinite values inside the int picture range.
    return static_cast<int>(std::clamp(v, -lim, lim));
}

/// The six faces of the box between corners lo and hi.
void AddBox(std::vector<ScenePolygon>& scene, Vec3 lo, Vec3 hi) {
    const Vec3 c[8] = {{lo.X, lo.Y, lo.Z}, {hi.X, lo.Y, lo.Z}, {hi.X, hi.Y, lo.Z},
                       {lo.X, hi.Y, lo.Z}, {lo.X, lo.Y, hi.Z}, {hi.X, lo.Y, hi.Z},
                       {hi.X, hi.Y, hi.Z}, {lo.X, hi.Y, hi.Z}};
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    for (const auto& f : faces)
        scene.push_back({{c[f[0]], c[f[1]], c[f[2]], c[f[3]]}, true, SceneStyle::Figure});
}

} // namespace

Vec3 MicrophonePosition(ProjectedAngles mic, double micDistance) {
    // The minus signs put a negative H to the right (+X) and a negative V above. H = V = 0 gives
    // dir (0,0,1), the microphone on the +Z axis; H = 45 gives (-0.707, 0, 0.707).
    const Vec3 dir = Normalised({-std::tan(mic.H * RadPerDeg), -std::tan(mic.V * RadPerDeg), 1.0});
    return {dir.X * micDistance, dir.Y * micDistance, dir.Z * micDistance};
}

PerspectiveCamera::PerspectiveCamera(ProjectedAngles mic, double micDistance, double zoom,
                                     int width, int height)
    : eye_(MicrophonePosition(mic, micDistance)), scale_(zoom * 500.0 * micDistance / 40.0),
      cx_(width / 2), cy_(height / 2) {
    forward_ = Normalised({-eye_.X, -eye_.Y, -eye_.Z});
    // Right is forward crossed with world up. At |V| = 90 that cross product is zero and
    // Normalised falls back to +Z, which is why the header asks for |V| below 90.
    right_ = Normalised(Cross(forward_, {0.0, 1.0, 0.0}));
    // right × forward is already a unit vector, orthogonal to both, pointing up.
    up_ = Cross(right_, forward_);
}

Vec3 PerspectiveCamera::ToView(Vec3 scene) const {
    const Vec3 q = Sub(scene, eye_);
    return {Dot(q, right_), Dot(q, up_), Dot(q, forward_)};
}

PicturePoint PerspectiveCamera::Project(Vec3 view) const {
    // Points almost level with the eye go to the centre so the division below cannot blow up.
    if (std::fabs(view.Z) <= 1e-5)
        return {PictureCoordinate(cx_), PictureCoordinate(cy_)};
    return {PictureCoordinate(cx_ + std::round(scale_ * view.X / view.Z)),
            PictureCoordinate(cy_ - std::round(scale_ * view.Y / view.Z))};
}

std::vector<Vec3> ClipPolygonToNear(const std::vector<Vec3>& polygon, double nearZ) {
    std::vector<Vec3> out;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo closes the polygon with the edge from the last point back to the first.
        const Vec3 a = polygon[i], b = polygon[(i + 1) % n];
        const bool aIn = a.Z >= nearZ, bIn = b.Z >= nearZ;
        if (aIn)
            out.push_back(a);
        // An edge crossing the near plane contributes its crossing point. Kept vertices plus
        // crossings give the clipped polygon in order.
        if (aIn != bIn)
            out.push_back(AtDepth(a, b, nearZ));
    }
    return out;
}

bool ClipSegmentToNear(Vec3& a, Vec3& b, double nearZ) {
    const bool aIn = a.Z >= nearZ, bIn = b.Z >= nearZ;
    if (!aIn && !bIn)
        return false;
    // Only the end behind the plane is moved, to the crossing point.
    if (!aIn)
        a = AtDepth(a, b, nearZ);
    else if (!bIn)
        b = AtDepth(a, b, nearZ);
    return true;
}

std::vector<ScenePolygon> OrientationScene(const TBaffle& baffle, const TGeometryState& geometry) {
    std::vector<ScenePolygon> scene;
    // The target is the origin, so the floor lies FloorDistance below it and the ceiling
    // CeilingHeight above the floor.
    const double floorY = -geometry.FloorDistance;
    const double ceilingY = floorY + baffle.CeilingHeight;
    const double left = -baffle.LeftWallDist, right = baffle.RightWallDist;
    const double back = -baffle.WallBehind;
    // The floor reaches 240 inches past the microphone so it still fills the view ahead.
    const double front = geometry.MicDistance + 240.0;
    scene.push_back({{{left, floorY, back},
                      {right, floorY, back},
                      {right, floorY, front},
                      {left, floorY, front}},
                     true,
                     SceneStyle::Floor});
    // The wall behind is an open line of three segments (left edge, top, right edge). Its bottom
    // edge would coincide with the floor's back edge.
    scene.push_back({{{left, floorY, back},
                      {left, ceilingY, back},
                      {right, ceilingY, back},
                      {right, floorY, back}},
                     false,
                     SceneStyle::Outline});
    // Two 4-inch lines form the cross at the target.
    scene.push_back({{{-2.0, 0.0, 0.0}, {2.0, 0.0, 0.0}}, false, SceneStyle::Outline});
    scene.push_back({{{0.0, -2.0, 0.0}, {0.0, 2.0, 0.0}}, false, SceneStyle::Outline});
    // An 8-inch cube spanning X 17..25 and Z -4..4, resting on the floor.
    AddBox(scene, {17.0, floorY, -4.0}, {25.0, floorY + 8.0, 4.0});
    return scene;
}

std::vector<PictureShape> ProjectScene(const std::vector<ScenePolygon>& scene,
                                       const PerspectiveCamera& camera) {
    struct Pending {
        PictureShape Shape;
        double Depth;
    };
    std::vector<PictureShape> out;
    std::vector<Pending> figure;
    for (const ScenePolygon& poly : scene) {
        std::vector<Vec3> view;
        view.reserve(poly.Points.size());
        for (const Vec3& p : poly.Points)
            view.push_back(camera.ToView(p));
        PictureShape shape;
        shape.Closed = poly.Closed;
        shape.Style = poly.Style;
        if (poly.Closed) {
            view = ClipPolygonToNear(view, NearPlaneDepth);
            // A polygon wholly behind the near plane clips to nothing and is dropped.
            if (view.size() < 3)
                continue;
            for (const Vec3& v : view)
                shape.Points.push_back(camera.Project(v));
        } else {
            // An open line is cut segment by segment; the pieces in front of the microphone
            // become lines of their own.
            for (size_t i = 0; i + 1 < view.size(); ++i) {
                Vec3 a = view[i], b = view[i + 1];
                if (!ClipSegmentToNear(a, b, NearPlaneDepth))
                    continue;
                // Each surviving segment becomes its own two-point open shape.
                out.push_back({{camera.Project(a), camera.Project(b)}, false, poly.Style});
            }
            continue;
        }
        if (poly.Style == SceneStyle::Figure) {
            // The mean z of the clipped vertices is the face's sort key.
            double depth = 0.0;
            for (const Vec3& v : view)
                depth += v.Z;
            figure.push_back({std::move(shape), depth / static_cast<double>(view.size())});
        } else {
            out.push_back(std::move(shape));
        }
    }
    // Descending depth puts the farthest face first. stable_sort keeps scene order among equal
    // depths.
    std::stable_sort(figure.begin(), figure.end(),
                     [](const Pending& a, const Pending& b) { return a.Depth > b.Depth; });
    for (Pending& f : figure)
        out.push_back(std::move(f.Shape));
    return out;
}

} // namespace vorn
