// The design: every object on the sheet, the source, the baffle and the design-wide settings.
// Objects are owned through unique_ptr so that their addresses stay valid while arrays shift.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/CpxMath.h"
#include "model/Baffle.h"
#include "model/Driver.h"
#include "model/Geometry.h"
#include "model/Part.h"
#include "model/Peq.h"
#include "model/Source.h"
#include "model/SubCkt.h"
#include "model/Wire.h"

namespace vorn {

template <class T> using OwnedArray = std::vector<std::unique_ptr<T>>;

/// Index of `obj` in `arr`, or -1.
template <class T> int IndexOf(const OwnedArray<T>& arr, const T* obj) {
    for (size_t i = 0; i < arr.size(); ++i)
        if (arr[i].get() == obj)
            return static_cast<int>(i);
    return -1;
}

class Design {
public:
    Design();
    Design(const Design&) = delete;
    Design& operator=(const Design&) = delete;

    OwnedArray<TPart> Parts;
    OwnedArray<TDriver> Drivers;
    OwnedArray<TWire> Wires;
    OwnedArray<TGround> Grounds;
    OwnedArray<TStext> Texts;
    OwnedArray<TSubCkt> Blocks; ///< index = block number (members' SubcktIndex)
    OwnedArray<TPeq> ActiveBlocks;
    TSource Source;
    TBaffle Baffle;
    TGeometryState Geometry;
    bool UseGeoModel = false;   ///< pass driver outputs through the geometric stage
    double OverallDelay = 0.0;  ///< design-wide delay in seconds
    DataArray FreqGrid;         ///< the simulation grid; always the standard 769 points
    std::string DesignFileName; ///< empty for a new design
    bool Modified = false;
    TSubCkt ClipGroup;          ///< copy buffer; never in Blocks
    TPoint ClipRefPoint;
    int Zoom = 10;              ///< pixels per grid unit, for ScreenPos

    /// Templates that new parts copy, one per PartType.
    std::array<TPart, 3> PartTemplates;

    // Recalculation state.
    bool CircuitDirty = true;
    bool GeoDirty = false;
    bool Busy = false;
    int NodeCount = 0;              ///< N of the last network assembly (reference included)
    DataArray TotalMag, TotalPhase; ///< summed acoustic response (linear, degrees)
    cpxArray InputImpedance;        ///< impedance seen by the source per grid point

    /// Smallest positive RefDes not used by a part of this type / a driver / an active block.
    int32_t NextPartRefDes(uint8_t partType) const;
    int32_t NextDriverRefDes() const;
    int32_t NextActiveRefDes() const;

    /// New objects with their defaults, appended to their arrays.
    TPart& CreatePart(uint8_t partType);
    TDriver& CreateDriver();
    TPeq& CreateActiveBlock(uint8_t blockType);
    TGround& CreateGround();
    TWire& CreateWire(TPoint end1, TPoint end2);
    TStext& CreateText(const std::string& text);

    /// Moves an object: stores Pos and LastPos, recomputes pins, Bounds and ScreenPos, clears
    /// Selected and marks the design modified.
    void SetPosition(TPart& p, TPoint pos);
    void SetPosition(TDriver& d, TPoint pos);
    void SetPosition(TPeq& b, TPoint pos);
    void SetPosition(TGround& g, TPoint pos);
    void SetPosition(TSource& s, TPoint pos);
    /// Labels need the measured text size in pixels at the current zoom.
    void SetPosition(TStext& t, TPoint pos, int textWidth, int textHeight);
    /// Toggles a part's orientation and recomputes its pins and bounds in place.
    void RotatePart(TPart& p);
    /// Recomputes every object's ScreenPos after a zoom change.
    void SetZoom(int zoom);

    /// Removes block `index`, renumbering the members of every later block. The removed
    /// block's own members are left in the arrays with their SubcktIndex unchanged.
    void RemoveBlockAt(int index);

    /// Frees every object of every array (source, baffle and settings are kept).
    void Clear();
    /// New design: clears, resets source polarity, level, overall delay, baffle and geometry.
    void ResetForNew();

    bool HasPartsOrDrivers() const { return !Parts.empty() || !Drivers.empty(); }
};

/// The part templates of a fresh program: resistor 10 ohm, capacitor 10 uF, inductor 1 mH.
std::array<TPart, 3> DefaultPartTemplates();

} // namespace vorn
