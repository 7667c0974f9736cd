/*
 * Places, deletes and dissolves blocks of a design. A block lists raw pointers to its parts,
 * wires, grounds and texts; before placement it can also own them in its Owned lists. PlaceBlock
 * moves ownership into the design's arrays when asked, shifts every member so the block's
 * reference point lands on g, and then recomputes bounds. DeleteBlock destroys the members
 * together with the block, while DissolveBlock keeps them in the design as free items.
 */
#include "BlockEdit.h"

#include <algorithm>

#include "model/EditOps.h"

namespace vorn {

void ComputeBlockBounds(TSubCkt& block) {
    // With no members the extremes stay crossed: RefPoint becomes (0,0) and Bounds has left
    // greater than right.
    int32_t minX = 1000000, minY = 1000000, maxX = -1000000, maxY = -1000000;
    auto widen = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        minX = std::min({minX, x0, x1});
        maxX = std::max({maxX, x0, x1});
        minY = std::min({minY, y0, y1});
        maxY = std::max({maxY, y0, y1});
    };
    for (const TPart* p : block.Parts) {
        // A part takes one extra unit on each side across its pin axis: Y±1 when horizontal, X±1
        // when vertical.
        if (p->IsHorizontal)
            widen(p->Pin1.X, p->Pin1.Y - 1, p->Pin2.X, p->Pin2.Y + 1);
        else
            widen(p->Pin1.X - 1, p->Pin1.Y, p->Pin2.X + 1, p->Pin2.Y);
    }
    for (const TWire* w : block.Wires)
        widen(w->End1.X, w->End1.Y, w->End2.X, w->End2.Y);
    for (const TGround* g : block.Grounds)
        widen(g->Bounds.Left, g->Bounds.Top, g->Bounds.Right, g->Bounds.Bottom);
    for (const TStext* t : block.Texts)
        widen(t->Bounds.Left, t->Bounds.Top, t->Bounds.Right, t->Bounds.Bottom);
    // Integer midpoint: X from 3 to 8 gives 5.
    block.RefPoint = {(minX + maxX) / 2, (minY + maxY) / 2};
    // Bounds add a one-unit margin around all members.
    block.Bounds = {minX - 1, minY - 1, maxX + 1, maxY + 1};
}

namespace {

/// Moves the owned copy of `member` out of `owned` into the design array `arr`.
template <class T>
void HandOver(std::vector<std::unique_ptr<T>>& owned, T* member, OwnedArray<T>& arr) {
    // A member the block does not own, because it is already in the design, is left where it is.
    auto it = std::find_if(owned.begin(), owned.end(),
                           [&](const std::unique_ptr<T>& o) { return o.get() == member; });
    if (it != owned.end()) {
        // Moving the unique_ptr keeps the object's address, so the block's raw pointers stay
        // valid.
        arr.push_back(std::move(*it));
        owned.erase(it);
    }
}

TPoint Shifted(TPoint p, TPoint by) {
    return TPoint{p.X + by.X, p.Y + by.Y};
}

} // namespace

void PlaceBlock(Design& d, TSubCkt& block, int memberIndex, TPoint g, bool membersInDesign,
                const LabelMeasure& measure) {
    if (!membersInDesign) {
        for (TPart* p : block.Parts) {
            HandOver(block.OwnedParts, p, d.Parts);
            p->SubcktIndex = memberIndex;
            p->Selected = false;
            p->RefDes = 0;
            p->RefDes = d.NextPartRefDes(p->PartType);
        }
        for (TWire* w : block.Wires) {
            HandOver(block.OwnedWires, w, d.Wires);
            w->SubcktIndex = memberIndex;
            w->Selected = false;
        }
        for (TGround* gr : block.Grounds) {
            HandOver(block.OwnedGrounds, gr, d.Grounds);
            gr->SubcktIndex = memberIndex;
            gr->Selected = false;
        }
        for (TStext* t : block.Texts) {
            HandOver(block.OwnedTexts, t, d.Texts);
            t->SubcktIndex = memberIndex;
            t->Selected = false;
        }
    }
    // Example: RefPoint (5,5) and g (20,10) give a shift of (15,5) for every member.
    const TPoint by{g.X - block.RefPoint.X, g.Y - block.RefPoint.Y};
    for (TPart* p : block.Parts)
        d.SetPosition(*p, Shifted(p->Pos, by));
    for (TWire* w : block.Wires) {
        w->End1 = Shifted(w->End1, by);
        w->End2 = Shifted(w->End2, by);
        // The wire's derived geometry depends on its ends and the zoom, so it is rebuilt after the
        // move.
        UpdateWireGeometry(*w, d.Zoom);
    }
    for (TGround* gr : block.Grounds)
        d.SetPosition(*gr, Shifted(gr->Pos, by));
    for (TStext* t : block.Texts)
        MoveLabel(d, *t, Shifted(t->Pos, by), measure);
    // Recomputed from the moved members, so RefPoint and Bounds follow the new position.
    ComputeBlockBounds(block);
    d.Modified = true;
}

namespace {

template <class T> void EraseMembers(OwnedArray<T>& arr, const std::vector<T*>& members) {
    // Erasing the unique_ptrs destroys the member objects.
    arr.erase(std::remove_if(arr.begin(), arr.end(),
                             [&](const std::unique_ptr<T>& o) {
                                 return std::find(members.begin(), members.end(), o.get()) !=
                                        members.end();
                             }),
              arr.end());
}

} // namespace

bool DeleteBlock(Design& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.Blocks.size()))
        return false;
    TSubCkt& b = *d.Blocks[index];
    EraseMembers(d.Parts, b.Parts);
    EraseMembers(d.Wires, b.Wires);
    EraseMembers(d.Grounds, b.Grounds);
    EraseMembers(d.Texts, b.Texts);
    // The block's lists now point at destroyed objects, so they are emptied before the block
    // itself is removed.
    b.ClearMembers();
    d.RemoveBlockAt(index);
    d.Modified = true;
    return true;
}

bool DissolveBlock(Design& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.Blocks.size()))
        return false;
    TSubCkt& b = *d.Blocks[index];
    // SubcktIndex -1 marks each member as a free item. All of them stay in the design's arrays.
    for (TPart* p : b.Parts)
        p->SubcktIndex = -1;
    for (TWire* w : b.Wires)
        w->SubcktIndex = -1;
    for (TGround* g : b.Grounds)
        g->SubcktIndex = -1;
    for (TStext* t : b.Texts)
        t->SubcktIndex = -1;
    b.ClearMembers();
    d.RemoveBlockAt(index);
    d.Modified = true;
    return true;
}

} // namespace vorn
