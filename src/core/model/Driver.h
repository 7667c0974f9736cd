// Loudspeaker driver: a two-terminal load with measured impedance (ZMA) and response (FRD).
#pragma once

#include <cstdint>
#include <string>

#include "base/CpxMath.h"
#include "model/Geometry.h"

namespace vorn {

/// `OffAxisIndex` of a driver without an FRD file.
inline constexpr int32_t NoOffAxisSet = -42;

struct TDriver {
    int32_t Node1 = -1, Node2 = -1;
    std::string FrdFile;          ///< full path of the FRD file
    std::string FrdFolderFlag;    ///< non-empty: FrdFile names a folder (used while saving)
    std::string ZmaFile;          ///< full path of the ZMA file
    int32_t OffAxisIndex = NoOffAxisSet;
    std::string DriverName;
    int32_t RefDes = 0;
    std::string PartNumber;
    bool Inverted = false;
    bool Muted = false;
    double Rating = 10.0;
    double Gain = 1.0;            ///< linear acoustic gain (saved as dB)
    double Delay = 0.0;           ///< added acoustic delay in seconds
    double OffsetX = 0, OffsetY = 0, OffsetZ = 0, TiltH = 0, TiltV = 0; ///< obsolete, kept for files
    double Diameter = 3.0;        ///< piston diameter in inches
    double RectHeight = 0, RectWidth = 0;  ///< obsolete
    double BaffleThickness = 1.0;          ///< obsolete
    int32_t BaffleType = 0;                ///< obsolete
    bool OffAxisFromFile = false;
    bool IncludeBaffle = false;            ///< obsolete
    double DepthBehindBaffle = 0.0;        ///< obsolete
    double ModelDistance = 39.37;          ///< direct path length in inches
    double ModelAngleA = 0.0, ModelAngleB = 0.0; ///< degrees
    TPoint Pos;
    TPoint ScreenPos;
    TRect Bounds;
    DataArray ZmaAdmRe, ZmaAdmIm;  ///< admittance 1/Z on the grid
    DataArray FrdRe, FrdIm;        ///< acoustic response on the grid, linear pressure
    DataArray ResponseRe, ResponseIm; ///< solved acoustic output per volt of source
    DataArray AcouRe, AcouIm;      ///< acoustic-effect factor on the grid; empty when none
    std::string AcouFile;
    bool UseAcouModel = false;
    TPoint Pin1, Pin2;
    bool Selected = false;
    TPoint LastPos;
    std::string Vendor;
    double SpareDouble = 6.5;
    std::string ExtraText;
    bool HilbertPhase = false;     ///< derive FRD phase from the magnitude
    bool HilbertZPhase = false;    ///< derive ZMA phase from the magnitude
    double HilbertLowFreq = 100.0, HilbertHighFreq = 100000.0; ///< tail limits in Hz
    double HilbertLowSlope = 12.0, HilbertHighSlope = 12.0;    ///< tail slopes in dB/octave
    bool HilbertInvert = false;
    double HilbertDelay = 0.0;

    // Results of the circuit solve and the geometric stage (not saved).
    DataArray VoltageRe, VoltageIm; ///< terminal voltage per volt of source
    Cpx LookbackVoltage;
    bool LookbackActive = false;
    cpxArray GeoOutput;             ///< acoustic output at the microphone per volt of source
};

/// Recomputes pins, Bounds and ScreenPos from Pos.
void UpdateDriverGeometry(TDriver& d, int zoom);
/// Copies every persistent field and the FRD/ZMA arrays, keeping the target's RefDes.
void CopyDriver(const TDriver& from, TDriver& to);

} // namespace vorn
