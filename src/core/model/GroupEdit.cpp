/*
 * Implements selection and the copy buffer over the Design's owning arrays. BoxSelect replaces the
 * old selection with the objects inside a box. CountSelected and AnySelected read those Selected
 * flags back, and MoveSelected and CopySelectionToClip act on them. The copy buffer is
 * d.ClipGroup, a TSubCkt that owns its copies through its Owned* arrays and lists them again in
 * its plain pointer arrays. ClipRefPoint records the point that PasteClip shifts from. PasteClip
 * creates fresh objects and then empties the buffer, so each copy is pasted once.
 */
#include "GroupEdit.h"

#include "model/EditOps.h"

namespace vorn {

namespace {

TPoint Shifted(TPoint p, TPoint by) {
    return TPoint{p.X + by.X, p.Y + by.Y};
}

} // namespace

void ClearSelection(Design& d) {
    // Works on any array of owning pointers. The Blocks array is cleared here as well, but
    // AnySelected does not consult it.
    auto clear = [](auto& arr) {
        for (auto& o : arr)
            o->Selected = false;
    };
    clear(d.Parts);
    clear(d.Drivers);
    clear(d.Wires);
    clear(d.Grounds);
    clear(d.Texts);
    clear(d.Blocks);
    clear(d.ActiveBlocks);
    d.Source.Selected = false;
}

BoxCatch BoxSelect(Design& d, const TRect& box) {
    // Clearing first means that anything outside the box loses its earlier selection, and c counts
    // only what this box catches.
    ClearSelection(d);
    BoxCatch c;
    // Single is overwritten on every catch and reset below unless exactly one object was caught.
    // The order of the loops therefore never changes the result.
    auto take = [&](bool inside, bool& selected, ObjectRef ref) {
        if (!inside)
            return;
        selected = true;
        ++c.Count;
        if (IsPartKind(ref.Kind))
            ++c.Parts;
        c.Single = ref;
    };
    for (size_t i = 0; i < d.Grounds.size(); ++i) {
        TGround& g = *d.Grounds[i];
        take(g.SubcktIndex < 0 && box.Contains(g.Pos), g.Selected, {okGround, int(i)});
    }
    for (size_t i = 0; i < d.Wires.size(); ++i) {
        TWire& w = *d.Wires[i];
        take(w.SubcktIndex < 0 && box.Contains(w.End1) && box.Contains(w.End2), w.Selected,
             {okWire, int(i)});
    }
    // Drivers and active blocks are caught without a SubcktIndex test.
    for (size_t i = 0; i < d.Drivers.size(); ++i) {
        TDriver& drv = *d.Drivers[i];
        take(box.Contains(drv.Pin1) && box.Contains(drv.Pin2), drv.Selected, {okDriver, int(i)});
    }
    for (size_t i = 0; i < d.ActiveBlocks.size(); ++i) {
        TPeq& b = *d.ActiveBlocks[i];
        take(box.Contains(b.InPlusPin) && box.Contains(b.InMinusPin) &&
                 box.Contains(b.OutPlusPin) && box.Contains(b.OutMinusPin),
             b.Selected, {okActive, int(i)});
    }
    for (size_t i = 0; i < d.Parts.size(); ++i) {
        TPart& p = *d.Parts[i];
        // The part's PartType serves as its kind code because ptResistor..ptInductor equal
        // okResistor..okInductor (0, 1, 2).
        take(p.SubcktIndex < 0 && box.Contains(p.Pin1) && box.Contains(p.Pin2), p.Selected,
             {p.PartType, int(i)});
    }
    for (size_t i = 0; i < d.Texts.size(); ++i) {
        TStext& t = *d.Texts[i];
        take(t.SubcktIndex < 0 && box.Contains(t.Pos), t.Selected, {okLabel, int(i)});
    }
    // The source is caught only when Placed, and always as index 0.
    take(d.Source.Placed && box.Contains(d.Source.Pin1) && box.Contains(d.Source.Pin2),
         d.Source.Selected, {okSource, 0});
    // Example: a box around two parts gives Count 2, Parts 2 and a none Single.
    if (c.Count != 1)
        c.Single = {};
    return c;
}

bool AnySelected(const Design& d) {
    auto any = [](const auto& arr) {
        for (const auto& o : arr)
            if (o->Selected)
                return true;
        return false;
    };
    return d.Source.Selected || any(d.Parts) || any(d.Drivers) || any(d.Wires) || any(d.Grounds) ||
           any(d.Texts) || any(d.ActiveBlocks);
}

BoxCatch CountSelected(const Design& d) {
    BoxCatch c;
    // kindOf maps each element to its kind code, so a part is reported by its own PartType.
    // Selected Circuit Blocks are not counted.
    auto count = [&c](const auto& arr, auto kindOf) {
        for (size_t i = 0; i < arr.size(); ++i)
            if (arr[i]->Selected) {
                ++c.Count;
                c.Single = {kindOf(*arr[i]), static_cast<int>(i)};
                if (IsPartKind(c.Single.Kind))
                    ++c.Parts;
            }
    };
    count(d.Grounds, [](const TGround&) { return int(okGround); });
    count(d.Wires, [](const TWire&) { return int(okWire); });
    count(d.Drivers, [](const TDriver&) { return int(okDriver); });
    count(d.ActiveBlocks, [](const TPeq&) { return int(okActive); });
    count(d.Parts, [](const TPart& p) { return int(p.PartType); });
    count(d.Texts, [](const TStext&) { return int(okLabel); });
    // The source counts whenever its flag is set; Placed is not checked here.
    if (d.Source.Selected) {
        ++c.Count;
        c.Single = {okSource, 0};
    }
    if (c.Count != 1)
        c.Single = {};
    return c;
}

void MoveSelected(Design& d, TPoint offset, const LabelMeasure& measure) {
    for (auto& p : d.Parts)
        if (p->Selected)
            d.SetPosition(*p, Shifted(p->Pos, offset));
    for (auto& drv : d.Drivers)
        if (drv->Selected)
            d.SetPosition(*drv, Shifted(drv->Pos, offset));
    for (auto& b : d.ActiveBlocks)
        if (b->Selected)
            d.SetPosition(*b, Shifted(b->Pos, offset));
    for (auto& g : d.Grounds)
        if (g->Selected)
            d.SetPosition(*g, Shifted(g->Pos, offset));
    // Wires have no single position, so both ends shift and their geometry is recomputed at
    // d.Zoom. This branch marks the design modified itself.
    for (auto& w : d.Wires)
        if (w->Selected) {
            w->End1 = Shifted(w->End1, offset);
            w->End2 = Shifted(w->End2, offset);
            UpdateWireGeometry(*w, d.Zoom);
            w->Selected = false;
            d.Modified = true;
        }
    // Labels go through MoveLabel so that their Bounds are measured again at the new place.
    for (auto& t : d.Texts)
        if (t->Selected)
            MoveLabel(d, *t, Shifted(t->Pos, offset), measure);
    if (d.Source.Selected)
        d.SetPosition(d.Source, Shifted(d.Source.Pos, offset));
    // Also clears any flag the moves left set, such as selected Circuit Blocks, which this
    // function does not move.
    ClearSelection(d);
}

void ClearClip(Design& d) {
    // The buffer's own RefPoint and ClipRefPoint are both reset, so a later copy starts from the
    // origin.
    d.ClipGroup.ClearMembers();
    d.ClipGroup.RefPoint = {};
    d.ClipRefPoint = {};
}

namespace {

// The two copies of the reference point are kept equal; PasteClip reads ClipRefPoint.
void SetClipRef(Design& d, TPoint ref) {
    d.ClipGroup.RefPoint = ref;
    d.ClipRefPoint = ref;
}

// The copy lives on the heap behind a unique_ptr, so the pointer put into clip.Parts stays valid
// as OwnedParts grows. Selected is cleared so the pasted copy does not come back selected.
void ClipPart(TSubCkt& clip, const TPart& p) {
    clip.OwnedParts.push_back(std::make_unique<TPart>(p));
    TPart& c = *clip.OwnedParts.back();
    c.Selected = false;
    clip.Parts.push_back(&c);
}

// Pos is assigned explicitly after CopyDriver; PasteClip shifts from this field.
void ClipDriver(TSubCkt& clip, const TDriver& drv) {
    clip.OwnedDrivers.push_back(std::make_unique<TDriver>());
    TDriver& c = *clip.OwnedDrivers.back();
    CopyDriver(drv, c);
    c.Pos = drv.Pos;
    clip.Drivers.push_back(&c);
}

// CopyActiveBlock keeps the fresh TPeq's RefDes 0, its nodes of -1 and its cleared Selected flag.
// It takes Pos and the settings from b and leaves the response arrays empty.
void ClipActive(TSubCkt& clip, const TPeq& b) {
    clip.OwnedActiveBlocks.push_back(std::make_unique<TPeq>());
    TPeq& c = *clip.OwnedActiveBlocks.back();
    CopyActiveBlock(b, c);
    clip.ActiveBlocks.push_back(&c);
}

void ClipGround(TSubCkt& clip, const TGround& g) {
    clip.OwnedGrounds.push_back(std::make_unique<TGround>(g));
    clip.OwnedGrounds.back()->Selected = false;
    clip.Grounds.push_back(clip.OwnedGrounds.back().get());
}

void ClipWire(TSubCkt& clip, const TWire& w) {
    clip.OwnedWires.push_back(std::make_unique<TWire>(w));
    clip.OwnedWires.back()->Selected = false;
    clip.Wires.push_back(clip.OwnedWires.back().get());
}

void ClipLabel(TSubCkt& clip, const TStext& t) {
    clip.OwnedTexts.push_back(std::make_unique<TStext>());
    TStext& c = *clip.OwnedTexts.back();
    CopyLabel(t, c);
    c.Selected = false;
    clip.Texts.push_back(&c);
}

} // namespace

bool CopyObjectToClip(Design& d, const ObjectRef& ref) {
    ClearClip(d);
    // A bad reference fails here, before any array is indexed, and the buffer is already empty.
    const std::optional<TPoint> pos = ObjectPosition(d, ref);
    if (!pos)
        return false;
    TSubCkt& clip = d.ClipGroup;
    // The source and Circuit Blocks reach the final else and return false, leaving the buffer
    // empty.
    if (IsPartKind(ref.Kind))
        ClipPart(clip, *d.Parts[ref.Index]);
    else if (ref.Kind == okDriver)
        ClipDriver(clip, *d.Drivers[ref.Index]);
    else if (ref.Kind == okActive)
        ClipActive(clip, *d.ActiveBlocks[ref.Index]);
    else if (ref.Kind == okGround)
        ClipGround(clip, *d.Grounds[ref.Index]);
    else if (ref.Kind == okWire)
        ClipWire(clip, *d.Wires[ref.Index]);
    else if (ref.Kind == okLabel)
        ClipLabel(clip, *d.Texts[ref.Index]);
    else
        return false;
    // The object's own position is the reference, so pasting at a point puts the object there.
    // Example: a part copied at (10,5) and pasted at (20,5) is shifted by (10,0).
    SetClipRef(d, *pos);
    return true;
}

// The source and Circuit Blocks are never copied by this path.
int CopySelectionToClip(Design& d, TPoint refPoint) {
    ClearClip(d);
    TSubCkt& clip = d.ClipGroup;
    for (const auto& g : d.Grounds)
        if (g->Selected)
            ClipGround(clip, *g);
    for (const auto& w : d.Wires)
        if (w->Selected)
            ClipWire(clip, *w);
    for (const auto& drv : d.Drivers)
        if (drv->Selected)
            ClipDriver(clip, *drv);
    for (const auto& b : d.ActiveBlocks)
        if (b->Selected)
            ClipActive(clip, *b);
    for (const auto& p : d.Parts)
        if (p->Selected)
            ClipPart(clip, *p);
    for (const auto& t : d.Texts)
        if (t->Selected)
            ClipLabel(clip, *t);
    SetClipRef(d, refPoint);
    const TSubCkt& c = d.ClipGroup;
    // Because ClearClip ran first, the six lists hold only the copies made by this call.
    return static_cast<int>(c.Parts.size() + c.Wires.size() + c.Grounds.size() + c.Texts.size() +
                            c.Drivers.size() + c.ActiveBlocks.size());
}

bool ClipHasObjects(const Design& d) {
    return d.ClipGroup.HasMembers();
}

// The returned pointer refers into the buffer and lives until the buffer is cleared or pasted.
TPart* ClipSinglePart(Design& d) {
    const TSubCkt& c = d.ClipGroup;
    if (c.Parts.size() == 1 && c.Wires.empty() && c.Grounds.empty() && c.Texts.empty() &&
        c.Drivers.empty() && c.ActiveBlocks.empty())
        return c.Parts.front();
    return nullptr;
}

int PasteClip(Design& d, TPoint at, const LabelMeasure& measure) {
    // Example: ClipRefPoint (4,4) and at (10,6) give by = (6,2), which is added to every buffered
    // position.
    const TPoint by{at.X - d.ClipRefPoint.X, at.Y - d.ClipRefPoint.Y};
    TSubCkt& clip = d.ClipGroup;
    int n = 0;
    for (const TPart* src : clip.Parts) {
        // CopyPart keeps the new part's RefDes, nodes, selection and LastPos. It brings over the
        // buffered SubcktIndex and Pos, so the index is reset and the shifted position is set
        // afterwards.
        TPart& p = d.CreatePart(src->PartType);
        CopyPart(*src, p);
        p.SubcktIndex = -1;
        d.SetPosition(p, Shifted(src->Pos, by));
        ++n;
    }
    for (const TDriver* src : clip.Drivers) {
        TDriver& drv = d.CreateDriver();
        CopyDriver(*src, drv);
        d.SetPosition(drv, Shifted(src->Pos, by));
        ++n;
    }
    for (const TPeq* src : clip.ActiveBlocks) {
        TPeq& b = d.CreateActiveBlock(src->BlockType);
        CopyActiveBlock(*src, b);
        d.SetPosition(b, Shifted(src->Pos, by));
        ++n;
    }
    for (const TGround* src : clip.Grounds) {
        // Only the position is taken from a buffered ground; its other fields stay as CreateGround
        // made them.
        TGround& g = d.CreateGround();
        d.SetPosition(g, Shifted(src->Pos, by));
        ++n;
    }
    for (const TWire* src : clip.Wires) {
        TWire& w = d.CreateWire(Shifted(src->End1, by), Shifted(src->End2, by));
        w.SubcktIndex = -1;
        ++n;
    }
    for (const TStext* src : clip.Texts) {
        // The label is created empty and then filled by CopyLabel. MoveLabel sets its position and
        // measures its Bounds again.
        TStext& t = d.CreateText(std::string());
        CopyLabel(*src, t);
        t.SubcktIndex = -1;
        MoveLabel(d, t, Shifted(src->Pos, by), measure);
        ++n;
    }
    // A second PasteClip without a new copy creates nothing and returns 0.
    ClearClip(d);
    if (n > 0)
        d.Modified = true;
    return n;
}

} // namespace vorn
