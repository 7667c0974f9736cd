// Passive two-pin component: resistor, capacitor or inductor.
#pragma once

#include <cstdint>
#include <string>

#include "base/CpxMath.h"
#include "model/Geometry.h"
#include "model/StepModes.h"

namespace vorn {

enum PartTypeCode : uint8_t { ptResistor = 0, ptCapacitor = 1, ptInductor = 2 };
/// `ValueState`: the part is shorted, used with its value, or left open.
enum ValueStateCode : int32_t { vsShort = 0, vsValue = 1, vsOpen = 2 };

struct TPart {
    uint8_t PartType = ptResistor;
    double Value = 0.0;          ///< ohm, farad or henry
    std::string PartNumber;      ///< catalogue number; empty when given by value only
    int32_t SubcktIndex = -1;    ///< owning Circuit Block, -1 if none
    std::string Equation1;       ///< block expression for the value
    std::string Equation2;       ///< block expression for ESR (C, L) or rating (R)
    Cpx Admittance;              ///< at the frequency being solved; 1/Value for a resistor
    bool IsHorizontal = true;
    TPoint Pos;                  ///< centre
    int32_t ValueState = vsValue;
    TPoint ScreenPos;
    TRect Bounds;
    double ESR = 0.0;            ///< series resistance of C and L in ohm; -1 for a resistor
    double Rating = 0.0;         ///< W for resistors, V for capacitors
    double ActualValue = 0.0;    ///< value used by the solver for catalogue and block parts
    double ActualESR = 0.0;
    double ActualRating = 0.0;
    double ChosenTolerance = -1.0;
    uint8_t StepMode = smmPC5;   ///< ordinal of StepModeTm
    int32_t RefDes = 0;
    TPoint Pin1, Pin2;
    bool IsHighSpec = false;
    double ManufTolerance = 0.05;
    double SearchTolerance = 0.05;
    double ESRTolerance = 0.1;
    std::string Vendor;
    int32_t Node1 = -1, Node2 = -1;
    bool Selected = false;
    TPoint LastPos;

    /// True when the solver uses ActualValue/ActualESR instead of Value/ESR.
    bool UsesActual() const { return !PartNumber.empty() || SubcktIndex >= 0; }
    double SolverValue() const { return UsesActual() ? ActualValue : Value; }
    double SolverESR() const { return UsesActual() ? ActualESR : ESR; }
};

/// Sets a part's value; a resistor's Admittance follows it at once.
void SetPartValue(TPart& p, double value);
/// Recomputes pins, Bounds and ScreenPos from Pos and IsHorizontal.
void UpdatePartGeometry(TPart& p, int zoom);
/// Copies every persistent field except RefDes, Node1, Node2, Selected and LastPos.
void CopyPart(const TPart& from, TPart& to);

} // namespace vorn
