/*
 * Edits objects addressed by an ObjectRef (a kind plus an index into that kind's array). Each
 * operation looks the object up with a range check and returns false or nullopt for a bad
 * reference. Otherwise it changes the object and sets Modified. Deleting a block member first
 * drops its raw pointer from that block's member list through LeaveBlock, so the list never points
 * at a destroyed object. Whole blocks go to DeleteBlock, and moves other than label moves pass the
 * placement conflict test first.
 */
#include "EditOps.h"

#include <algorithm>

#include "model/BlockEdit.h"
#include "model/Placement.h"

namespace vorn {

namespace {

template <class T> T* At(OwnedArray<T>& arr, int index) {
    if (index < 0 || index >= static_cast<int>(arr.size()))
        return nullptr;
    return arr[index].get();
}

// The erase-remove idiom removes every occurrence of the pointer, not just the first.
template <class T> void DropPointer(std::vector<T*>& list, const T* obj) {
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
}

/// A member deleted on its own must not stay behind in its block's list.
template <class T> void LeaveBlock(Design& d, const T& obj, std::vector<T*> TSubCkt::*list) {
    // Objects outside any block (negative SubcktIndex) or with an index beyond Blocks are left
    // alone.
    if (obj.SubcktIndex >= 0 && obj.SubcktIndex < static_cast<int>(d.Blocks.size()))
        DropPointer((*d.Blocks[obj.SubcktIndex]).*list, &obj);
}

template <class T> bool EraseAt(OwnedArray<T>& arr, int index) {
    if (index < 0 || index >= static_cast<int>(arr.size()))
        return false;
    arr.erase(arr.begin() + index);
    return true;
}

} // namespace

void MoveLabel(Design& d, TStext& t, TPoint pos, const LabelMeasure& measure) {
    // Without a measure callback, the label is positioned with a 0 by 0 text size.
    const TextSize s = measure ? measure(t, d.Zoom) : TextSize{};
    d.SetPosition(t, pos, s.Width, s.Height);
}

bool MoveObject(Design& d, const ObjectRef& ref, TPoint pos, const LabelMeasure& measure) {
    if (ref.Kind == okLabel) {
        TStext* t = At(d.Texts, ref.Index);
        if (!t)
            return false;
        MoveLabel(d, *t, pos, measure);
        return true;
    }
    const std::optional<ObjectShape> shape = ShapeAt(d, ref, pos);
    // A reference that yields no shape, or a shape that clashes at the new position, leaves the
    // object where it was.
    if (!shape || PlacementConflicts(d, *shape, ObjectAddress(d, ref)))
        return false;
    if (IsPartKind(ref.Kind)) {
        d.SetPosition(*d.Parts[ref.Index], pos);
        return true;
    }
    switch (ref.Kind) {
    case okDriver:
        d.SetPosition(*d.Drivers[ref.Index], pos);
        return true;
    case okActive:
        d.SetPosition(*d.ActiveBlocks[ref.Index], pos);
        return true;
    case okGround:
        d.SetPosition(*d.Grounds[ref.Index], pos);
        return true;
    case okSource:
        d.SetPosition(d.Source, pos);
        return true;
    case okWire: {
        TWire& w = *d.Wires[ref.Index];
        // A wire is anchored at End1, and End2 shifts by the same delta so the wire keeps its
        // length and direction. With End1 (2,3), End2 (6,3) and pos (5,5), dx=3 and dy=2, so End2
        // becomes (9,5).
        const int32_t dx = pos.X - w.End1.X, dy = pos.Y - w.End1.Y;
        w.End1 = pos;
        w.End2 = {w.End2.X + dx, w.End2.Y + dy};
        UpdateWireGeometry(w, d.Zoom);
        w.Selected = false;
        d.Modified = true;
        return true;
    }
    default:
        return false;
    }
}

bool RotateObject(Design& d, const ObjectRef& ref) {
    // Only parts can be rotated; every other kind returns false.
    if (!IsPartKind(ref.Kind))
        return false;
    TPart* p = At(d.Parts, ref.Index);
    if (!p)
        return false;
    d.RotatePart(*p);
    return true;
}

bool DeleteObject(Design& d, const ObjectRef& ref) {
    bool done = false;
    if (IsPartKind(ref.Kind)) {
        // The part leaves its block's list before EraseAt destroys it. Part kinds match no case
        // below, so `done` keeps this result.
        if (TPart* p = At(d.Parts, ref.Index))
            LeaveBlock(d, *p, &TSubCkt::Parts);
        done = EraseAt(d.Parts, ref.Index);
    }
    switch (ref.Kind) {
    case okDriver:
        done = EraseAt(d.Drivers, ref.Index);
        break;
    case okActive:
        done = EraseAt(d.ActiveBlocks, ref.Index);
        break;
    case okGround:
        if (TGround* g = At(d.Grounds, ref.Index))
            LeaveBlock(d, *g, &TSubCkt::Grounds);
        done = EraseAt(d.Grounds, ref.Index);
        break;
    case okWire:
        if (TWire* w = At(d.Wires, ref.Index))
            LeaveBlock(d, *w, &TSubCkt::Wires);
        done = EraseAt(d.Wires, ref.Index);
        break;
    case okLabel:
        if (TStext* t = At(d.Texts, ref.Index))
            LeaveBlock(d, *t, &TSubCkt::Texts);
        done = EraseAt(d.Texts, ref.Index);
        break;
    case okBlock:
        // DeleteBlock removes the block's members from the arrays as well.
        done = DeleteBlock(d, ref.Index);
        break;
    default:
        break;
    }
    if (done)
        d.Modified = true;
    return done;
}

int DeleteSelected(Design& d) {
    int n = 0;
    auto sweep = [&](auto& arr, auto list) {
        // Sweeping from the last index down means an erase never shifts an entry that has not been
        // visited yet.
        for (int i = static_cast<int>(arr.size()) - 1; i >= 0; --i) {
            if (!arr[i]->Selected)
                continue;
            // Drivers and active blocks pass nullptr because blocks hold no list for them. if
            // constexpr drops the LeaveBlock call for those at compile time.
            if constexpr (!std::is_same_v<decltype(list), std::nullptr_t>)
                LeaveBlock(d, *arr[i], list);
            arr.erase(arr.begin() + i);
            ++n;
        }
    };
    sweep(d.Grounds, &TSubCkt::Grounds);
    sweep(d.Wires, &TSubCkt::Wires);
    sweep(d.Drivers, nullptr);
    sweep(d.ActiveBlocks, nullptr);
    sweep(d.Parts, &TSubCkt::Parts);
    sweep(d.Texts, &TSubCkt::Texts);
    // The source is never deleted, only deselected, and it is not counted in n.
    d.Source.Selected = false;
    if (n > 0)
        d.Modified = true;
    return n;
}

bool SetValueState(Design& d, const ObjectRef& ref, int32_t state) {
    // The state must lie between vsShort and vsOpen. Only a resistor gets its value re-applied
    // after the change.
    if (!IsPartKind(ref.Kind) || state < vsShort || state > vsOpen)
        return false;
    TPart* p = At(d.Parts, ref.Index);
    if (!p)
        return false;
    p->ValueState = state;
    if (p->PartType == ptResistor)
        SetPartValue(*p, p->Value);
    d.Modified = true;
    return true;
}

namespace {

bool* InvertedFlag(Design& d, const ObjectRef& ref) {
    switch (ref.Kind) {
    case okSource:
        // An unplaced source has no flag, so every inversion call on it returns false or nullopt.
        return d.Source.Placed ? &d.Source.Inverted : nullptr;
    case okDriver:
        if (TDriver* drv = At(d.Drivers, ref.Index))
            return &drv->Inverted;
        return nullptr;
    case okActive:
        if (TPeq* b = At(d.ActiveBlocks, ref.Index))
            return &b->Inverted;
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

bool ToggleInverted(Design& d, const ObjectRef& ref) {
    bool* flag = InvertedFlag(d, ref);
    if (!flag)
        return false;
    *flag = !*flag;
    d.Modified = true;
    return true;
}

bool SetInverted(Design& d, const ObjectRef& ref, bool inverted) {
    bool* flag = InvertedFlag(d, ref);
    if (!flag)
        return false;
    // True is returned even when the flag already had that value, but Modified is set only on a
    // real change.
    if (*flag != inverted) {
        *flag = inverted;
        d.Modified = true;
    }
    return true;
}

std::optional<bool> InvertedState(const Design& d, const ObjectRef& ref) {
    // The lookup only reads through the pointer it returns here.
    const bool* flag = InvertedFlag(const_cast<Design&>(d), ref);
    if (!flag)
        return std::nullopt;
    return *flag;
}

bool ToggleMuted(Design& d, const ObjectRef& ref) {
    if (ref.Kind != okDriver)
        return false;
    TDriver* drv = At(d.Drivers, ref.Index);
    if (!drv)
        return false;
    drv->Muted = !drv->Muted;
    d.Modified = true;
    return true;
}

std::optional<TPoint> ObjectPosition(const Design& d, const ObjectRef& ref) {
    // `at` only range-checks. The source's Pos is returned whether or not it is placed.
    auto at = [](const auto& arr, int i) { return i >= 0 && i < static_cast<int>(arr.size()); };
    if (IsPartKind(ref.Kind))
        return at(d.Parts, ref.Index) ? std::optional(d.Parts[ref.Index]->Pos) : std::nullopt;
    switch (ref.Kind) {
    case okDriver:
        return at(d.Drivers, ref.Index) ? std::optional(d.Drivers[ref.Index]->Pos) : std::nullopt;
    case okActive:
        return at(d.ActiveBlocks, ref.Index) ? std::optional(d.ActiveBlocks[ref.Index]->Pos)
                                             : std::nullopt;
    case okGround:
        return at(d.Grounds, ref.Index) ? std::optional(d.Grounds[ref.Index]->Pos) : std::nullopt;
    case okWire:
        // A wire reports End1, the same point MoveObject treats as its anchor.
        return at(d.Wires, ref.Index) ? std::optional(d.Wires[ref.Index]->End1) : std::nullopt;
    case okLabel:
        return at(d.Texts, ref.Index) ? std::optional(d.Texts[ref.Index]->Pos) : std::nullopt;
    case okBlock:
        return at(d.Blocks, ref.Index) ? std::optional(d.Blocks[ref.Index]->RefPoint)
                                       : std::nullopt;
    case okSource:
        return d.Source.Pos;
    default:
        return std::nullopt;
    }
}

// Bad references are ignored silently. Selecting a block flags the block alone, not its members.
void SetSelected(Design& d, const ObjectRef& ref, bool selected) {
    if (IsPartKind(ref.Kind)) {
        if (TPart* p = At(d.Parts, ref.Index))
            p->Selected = selected;
        return;
    }
    switch (ref.Kind) {
    case okDriver:
        if (TDriver* o = At(d.Drivers, ref.Index))
            o->Selected = selected;
        break;
    case okActive:
        if (TPeq* o = At(d.ActiveBlocks, ref.Index))
            o->Selected = selected;
        break;
    case okGround:
        if (TGround* o = At(d.Grounds, ref.Index))
            o->Selected = selected;
        break;
    case okWire:
        if (TWire* o = At(d.Wires, ref.Index))
            o->Selected = selected;
        break;
    case okLabel:
        if (TStext* o = At(d.Texts, ref.Index))
            o->Selected = selected;
        break;
    case okBlock:
        if (TSubCkt* o = At(d.Blocks, ref.Index))
            o->Selected = selected;
        break;
    case okSource:
        d.Source.Selected = selected;
        break;
    default:
        break;
    }
}

} // namespace vorn
