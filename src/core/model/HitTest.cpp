/*
 * Finds the object under a grid point by testing the kinds in a fixed priority, and decides
 * whether a grid point is a terminal. HitTest stops at the first kind with a match. IsTerminal
 * compares exact pin and wire-end points, and TerminalAt combines it with the pixel catch.
 */
#include "HitTest.h"

#include "model/SheetMath.h"

namespace vorn {

namespace {

// Scans from the end, so of overlapping objects the one added last wins. Returns -1 for an empty
// array.
template <class T, class Pred> int LastMatch(const OwnedArray<T>& arr, Pred pred) {
    for (int i = static_cast<int>(arr.size()) - 1; i >= 0; --i)
        if (pred(*arr[i]))
            return i;
    return -1;
}

} // namespace

ObjectRef HitTest(const Design& d, TPoint g) {
    int i = LastMatch(d.Wires, [&](const TWire& w) { return w.SubcktIndex < 0 && w.Contains(g); });
    if (i >= 0)
        return {okWire, i};
    // Grounds are not filtered by SubcktIndex. A ground whose SubcktIndex is out of range of
    // Blocks is reported as a plain ground.
    i = LastMatch(d.Grounds, [&](const TGround& gr) { return gr.Bounds.Contains(g); });
    if (i >= 0) {
        const int block = d.Grounds[i]->SubcktIndex;
        if (block >= 0 && block < static_cast<int>(d.Blocks.size()))
            return {okBlock, block};
        return {okGround, i};
    }
    i = LastMatch(d.Parts,
                  [&](const TPart& p) { return p.SubcktIndex < 0 && p.Bounds.Contains(g); });
    if (i >= 0)
        return {d.Parts[i]->PartType, i};
    i = LastMatch(d.Drivers, [&](const TDriver& drv) { return drv.Bounds.Contains(g); });
    if (i >= 0)
        return {okDriver, i};
    i = LastMatch(d.ActiveBlocks, [&](const TPeq& b) { return b.Bounds.Contains(g); });
    if (i >= 0)
        return {okActive, i};
    if (d.Source.Placed && d.Source.Bounds.Contains(g))
        return {okSource, 0};
    i = LastMatch(d.Texts,
                  [&](const TStext& t) { return t.SubcktIndex < 0 && t.Bounds.Contains(g); });
    if (i >= 0)
        return {okLabel, i};
    // Blocks are tried last, so a loose object inside a block's rectangle is hit before the block.
    i = LastMatch(d.Blocks, [&](const TSubCkt& b) { return b.Bounds.Contains(g); });
    if (i >= 0)
        return {okBlock, i};
    return {};
}

bool IsTerminal(const Design& d, TPoint g) {
    // Block membership is not checked, so pins of block members count as terminals too.
    for (const auto& gr : d.Grounds)
        if (gr->Pos == g)
            return true;
    for (const auto& p : d.Parts)
        if (p->Pin1 == g || p->Pin2 == g)
            return true;
    for (const auto& drv : d.Drivers)
        if (drv->Pin1 == g || drv->Pin2 == g)
            return true;
    for (const auto& b : d.ActiveBlocks)
        if (b->InPlusPin == g || b->InMinusPin == g || b->OutPlusPin == g || b->OutMinusPin == g)
            return true;
    if (d.Source.Placed && (d.Source.Pin1 == g || d.Source.Pin2 == g))
        return true;
    for (const auto& w : d.Wires)
        if (w->End1 == g || w->End2 == g)
            return true;
    return false;
}

std::optional<TPoint> TerminalAt(const Design& d, TPoint pixel, int zoom) {
    // When no grid point is caught, or the caught point is no terminal, the result is nullopt.
    const std::optional<TPoint> g = CatchGridPoint(pixel, zoom);
    if (g && IsTerminal(d, *g))
        return g;
    return std::nullopt;
}

} // namespace vorn
