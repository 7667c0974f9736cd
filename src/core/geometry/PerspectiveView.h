// The orientation window's picture: the room seen from the microphone looking at the target.
// Scene coordinates are inches with the target at the origin, X to the right, Y up and Z
// towards the front (where the microphone stands when both its angles are 0).
#pragma once

#include <vector>

#include "geometry/OrientationAngles.h"
#include "model/Baffle.h"

namespace vorn {

struct Vec3 {
    double X = 0.0, Y = 0.0, Z = 0.0;
};

struct PicturePoint {
    int X = 0, Y = 0;
    bool operator==(const PicturePoint&) const = default;
};

/// Picture coordinates never leave ±PictureCoordinateLimit.
inline constexpr int PictureCoordinateLimit = 30000;
/// Depth (inches) in front of the microphone below which scene parts are cut off.
inline constexpr double NearPlaneDepth = 1.0;

/// Position of the microphone: `micDistance` inches from the target in the direction with
/// projected angles (H, V); a negative H puts it to the right, a negative V above.
Vec3 MicrophonePosition(ProjectedAngles mic, double micDistance);

/// Rotation and perspective of the picture: the line from the microphone to the target is the
/// viewing axis, the scene's up direction stays up (|V| below 90 degrees).
class PerspectiveCamera {
public:
    /// `zoom` is the picture zoom (1 by default); the picture is width × height pixels.
    PerspectiveCamera(ProjectedAngles mic, double micDistance, double zoom, int width, int height);

    /// Scale S = zoom·500·micDistance/40 (pixels per unit of x/z).
    double Scale() const { return scale_; }
    /// A scene point in viewing coordinates: x right, y up, z the distance along the axis.
    Vec3 ToView(Vec3 scene) const;
    /// (cx + round(S·x/z), cy - round(S·y/z)) for the picture centre (cx, cy); the centre when
    /// |z| <= 1e-5; each coordinate limited to ±PictureCoordinateLimit.
    PicturePoint Project(Vec3 view) const;

private:
    Vec3 eye_, right_, up_, forward_;
    double scale_;
    int cx_, cy_;
};

/// The part of a closed polygon (viewing coordinates) with z >= nearZ.
std::vector<Vec3> ClipPolygonToNear(const std::vector<Vec3>& polygon, double nearZ);
/// The part of a segment with z >= nearZ; false when nothing is left.
bool ClipSegmentToNear(Vec3& a, Vec3& b, double nearZ);

enum class SceneStyle { Floor, Outline, Figure };

struct ScenePolygon {
    std::vector<Vec3> Points;
    bool Closed = true; ///< false: an open line through the points
    SceneStyle Style = SceneStyle::Outline;
};

/// The room in drawing order: the floor plane (floor distance below the target, from the left
/// to the right wall, from the wall behind to well past the microphone), the outline of the
/// wall behind up to the ceiling, a cross at the target, and a small reference figure (a box
/// 17 inches to the right of the target standing on the floor).
std::vector<ScenePolygon> OrientationScene(const TBaffle& baffle, const TGeometryState& geometry);

struct PictureShape {
    std::vector<PicturePoint> Points;
    bool Closed = true;
    SceneStyle Style = SceneStyle::Outline;
};

/// The scene's polygons cut at the near plane and projected; the faces of the reference figure
/// are ordered far to near. Shapes with nothing in front of the microphone are left out.
std::vector<PictureShape> ProjectScene(const std::vector<ScenePolygon>& scene,
                                       const PerspectiveCamera& camera);

} // namespace vorn
