// What the editor draws over the design: the outline of the object a tool places, the object,
// group, paste or block following the pointer, the wire being drawn, the selection box, and the
// highlighted objects.
#pragma once

#include <QPoint>

#include "SchemRender.h"
#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// The editor's state as the overlay needs it.
struct OverlayState {
    int Mode = 0;
    int Tool = okNone;
    int SelIndex = -1;
    TPoint Pointer;      ///< grid point under the pointer
    QPoint PointerPixel; ///< sheet pixel of the pointer
    QPoint DownPixel;    ///< where the selection box started
    TPoint MoveOffset;   ///< pointer minus a picked-up wire's first end
    TPoint GroupCorner;  ///< grid point a group is dragged from
    ObjectRef Hover;
    ObjectRef MenuObject;
    ObjectRef Tuned;
    const TSubCkt* PendingBlock = nullptr; ///< a block read from a file, not placed yet
    const TWire* Wire = nullptr;           ///< the wire being drawn
};

class SchemOutlines {
public:
    /// Moves the outline of the object `tool` places to grid point `g`, with the next free
    /// reference number and, for parts, the orientation given.
    void UpdatePrototype(const Design& d, int tool, uint8_t blockType, bool horizontal, TPoint g);
    /// Text, size and colour of the label the "Text" tool places.
    TStext& Label() { return text_; }

    /// The overlay for the editor's state on the design.
    SchemOverlay Build(const Design& d, const OverlayState& s) const;

private:
    TPart part_;
    TDriver driver_;
    TPeq peq_;
    TGround ground_;
    TSource source_;
    TStext text_;
};

} // namespace vorn
