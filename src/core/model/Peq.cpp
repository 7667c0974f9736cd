/*
 * Derives an active block's four pins and Bounds from Pos, and copies blocks while keeping the
 * target's identity.
 */
#include "Peq.h"

namespace vorn {

void UpdateActiveBlockGeometry(TPeq& b, int zoom) {
    b.Pos = ClampGridPoint(b.Pos);
    const TPoint c = b.Pos;
    // Inputs sit 3 units left and outputs 4 units right of Pos, each pair 2 units above and below
    // it.
    b.InPlusPin = {c.X - 3, c.Y - 2};
    b.InMinusPin = {c.X - 3, c.Y + 2};
    b.OutPlusPin = {c.X + 4, c.Y - 2};
    b.OutMinusPin = {c.X + 4, c.Y + 2};
    b.Bounds = {c.X - 2, c.Y - 3, c.X + 3, c.Y + 3};
    b.ScreenPos = GridToPixel(c, zoom);
}

void CopyActiveBlock(const TPeq& from, TPeq& to) {
    // A full copy of the target is taken before the overwrite. It is the source of the fields
    // restored below.
    const TPeq keep = to;
    to = from;
    to.RefDes = keep.RefDes;
    to.InPlusNode = keep.InPlusNode;
    to.InMinusNode = keep.InMinusNode;
    to.OutMinusNode = keep.OutMinusNode;
    to.OutPlusNode = keep.OutPlusNode;
    to.Selected = keep.Selected;
    to.LastPos = keep.LastPos;
    to.BlockRespRe.clear(); // recomputed on first use
    to.BlockRespIm.clear();
}

} // namespace vorn
