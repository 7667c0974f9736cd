// Small types shared by the editing operations on a design: a reference to one object of the
// sheet and the text measurement that label positions need.
#pragma once

#include <functional>

#include "model/Geometry.h"
#include "model/Wire.h"

namespace vorn {

/// True for the three passive kinds, which all index `Parts`.
inline bool IsPartKind(int kind) {
    return kind == okResistor || kind == okCapacitor || kind == okInductor;
}

/// One object of the design: its kind code and its index in the owning array (the part kinds
/// index `Parts`, the source has index 0, a Circuit Block indexes `Blocks`).
struct ObjectRef {
    int Kind = okNone;
    int Index = -1;

    bool IsNone() const { return Kind == okNone || Index < 0; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

/// Pixel width and height of a label's text at a zoom.
struct TextSize {
    int Width = 0;
    int Height = 0;
};

/// Measures a label's text in its font at `zoom` pixels per grid unit; label bounds follow from
/// it (the window measures with its sheet fonts, tests with a fixed rule).
using LabelMeasure = std::function<TextSize(const TStext&, int zoom)>;

} // namespace vorn
