// Baffle and room geometry, and the design-wide state of the geometric model.
#pragma once

#include <array>
#include <string>

#include "base/CpxMath.h"

namespace vorn {

/// Boundary surfaces that carry a reflection response file.
enum SurfaceIndex : int { sfFloor = 0, sfCeiling = 1, sfLeftWall = 2, sfRightWall = 3, sfBackWall = 4 };
inline constexpr int NumSurfaces = 5;

/// Lengths in inches, angles in degrees.
struct TBaffle {
    double Height = 30.0;
    double WidthTop = 16.0;
    double WidthBottom = 16.0;
    double BackSlant = 0.0;
    double Height2 = 40.0;       ///< the second height value of the file
    double ToeIn = 0.0;
    double CeilingHeight = 108.0;
    double WallBehind = 36.0;    ///< distance from target to the wall behind it
    double CabinetDepth = 12.0;  ///< cabinet depth behind the target
    bool FloorOn = false;
    bool WallBehindOn = false;
    bool CeilingOn = false;
    int FloorModel = 0;
    int CeilingModel = 0;
    int WallModel = 0;
    bool LockDelay = true;       ///< keep the microphone distance from changing the delay
    bool LeftWallOn = false;
    bool RightWallOn = false;
    double LeftWallDist = 84.0;
    double RightWallDist = 60.0;
    int LeftWallModel = 0;
    int RightWallModel = 0;
    std::array<std::string, NumSurfaces> ReflFile;   ///< full paths, empty when none
    std::array<DataArray, NumSurfaces> ReflRe, ReflIm; ///< surface responses on the grid

    /// Resets every value to the defaults of a new design (files and responses emptied).
    void Reset() { *this = TBaffle(); }
};

/// Microphone and stage switches of the geometric model (not part of the baffle record).
struct TGeometryState {
    double MicDistance = 39.37;    ///< inches, 3 .. 10000
    double MicAngleH = 0.0;        ///< projected horizontal angle, degrees
    double MicAngleV = 0.0;        ///< projected vertical angle, degrees
    double FloorDistance = 36.0;   ///< floor below the target, inches
    double TargetX = 0.0, TargetY = 0.0;
    bool SuppressDirect = false;
    bool SuppressReflections = false;

    void Reset() { *this = TGeometryState(); }
};

} // namespace vorn
