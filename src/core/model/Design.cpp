/*
 * Implements the design's object factory and position bookkeeping. Each Create function builds an
 * object from defaults or the per-type template and gives it the smallest free RefDes of its
 * family. It computes pins, bounds and ScreenPos at the current Zoom before appending the object.
 * SetPosition and RotatePart recompute the same geometry after a change and set Modified. SetZoom
 * reapplies it everywhere. RemoveBlockAt keeps members' SubcktIndex in step with Blocks, while
 * Clear and ResetForNew empty the arrays and the stored results.
 */
#include "Design.h"

#include <algorithm>

namespace vorn {

namespace {

// Collects the positive RefDes values of the family, sorts them, and walks them to find the first
// gap. For {1,2,4}, next goes 1, 2, 3, and then 4 > 3 stops the walk, giving 3. Duplicates such as
// {1,1,2} pass harmlessly and give 3, and an empty family gives 1.
template <class T, class Pred> int32_t SmallestFreeRefDes(const OwnedArray<T>& arr, Pred inFamily) {
    std::vector<int32_t> used;
    used.reserve(arr.size());
    for (const auto& o : arr)
        if (inFamily(*o) && o->RefDes > 0)
            used.push_back(o->RefDes);
    std::sort(used.begin(), used.end());
    int32_t next = 1;
    for (int32_t r : used) {
        if (r == next)
            ++next;
        else if (r > next)
            break;
    }
    return next;
}

} // namespace

std::array<TPart, 3> DefaultPartTemplates() {
    std::array<TPart, 3> t;
    // Each template's PartType equals its array position, which CreatePart relies on when it
    // indexes PartTemplates by type.
    for (int i = 0; i < 3; ++i) {
        t[i].PartType = static_cast<uint8_t>(i);
        t[i].StepMode = smmPC5;
    }
    t[ptResistor].Value = 10.0;
    t[ptResistor].ESR = -1.0;
    t[ptResistor].Rating = 10.0;
    t[ptCapacitor].Value = 1e-5;
    t[ptCapacitor].ESR = 0.05;
    t[ptCapacitor].Rating = 250.0;
    t[ptInductor].Value = 0.001;
    t[ptInductor].ESR = 0.35;
    t[ptInductor].Rating = 300.0;
    return t;
}

// The templates come from the initializer list, so they exist before the constructor body fills
// FreqGrid and places the source's geometry.
Design::Design() : PartTemplates(DefaultPartTemplates()) {
    EnsureFreqGrid(FreqGrid);
    UpdateSourceGeometry(Source, Zoom);
}

int32_t Design::NextPartRefDes(uint8_t partType) const {
    return SmallestFreeRefDes(Parts, [&](const TPart& p) { return p.PartType == partType; });
}

int32_t Design::NextDriverRefDes() const {
    return SmallestFreeRefDes(Drivers, [](const TDriver&) { return true; });
}

int32_t Design::NextActiveRefDes() const {
    return SmallestFreeRefDes(ActiveBlocks, [](const TPeq&) { return true; });
}

TPart& Design::CreatePart(uint8_t partType) {
    // A type above ptInductor falls back to the resistor template.
    if (partType > ptInductor)
        partType = ptResistor;
    auto p = std::make_unique<TPart>();
    const TPart& t = PartTemplates[partType];
    p->PartType = partType;
    p->Value = t.Value;
    p->ESR = t.ESR;
    p->Rating = t.Rating;
    p->StepMode = t.StepMode;
    p->PartNumber = t.PartNumber;
    p->IsHighSpec = t.IsHighSpec;
    p->ManufTolerance = t.ManufTolerance;
    p->SearchTolerance = t.SearchTolerance;
    p->ESRTolerance = t.ESRTolerance;
    p->ChosenTolerance = t.ChosenTolerance;
    // A new part starts with its Actual values equal to its nominal ones. EvaluateBlock overwrites
    // them only if the part joins a block with equations.
    p->ActualValue = p->Value;
    p->ActualESR = p->ESR;
    p->ActualRating = p->Rating;
    // The RefDes is computed before push_back, so the new part cannot collide with itself.
    p->RefDes = NextPartRefDes(partType);
    p->Selected = false;
    SetPartValue(*p, p->Value);
    UpdatePartGeometry(*p, Zoom);
    Parts.push_back(std::move(p));
    return *Parts.back();
}

TDriver& Design::CreateDriver() {
    auto d = std::make_unique<TDriver>();
    d->RefDes = NextDriverRefDes();
    // The response arrays are sized to the current grid and zeroed until a solve fills them.
    d->ResponseRe.assign(FreqGrid.size(), 0.0);
    d->ResponseIm.assign(FreqGrid.size(), 0.0);
    UpdateDriverGeometry(*d, Zoom);
    Drivers.push_back(std::move(d));
    return *Drivers.back();
}

TPeq& Design::CreateActiveBlock(uint8_t blockType) {
    auto b = std::make_unique<TPeq>();
    // Any type above btFilter becomes btPeq.
    b->BlockType = blockType <= btFilter ? blockType : uint8_t{btPeq};
    b->RefDes = NextActiveRefDes();
    UpdateActiveBlockGeometry(*b, Zoom);
    ActiveBlocks.push_back(std::move(b));
    return *ActiveBlocks.back();
}

TGround& Design::CreateGround() {
    Grounds.push_back(std::make_unique<TGround>());
    UpdateGroundGeometry(*Grounds.back(), Zoom);
    return *Grounds.back();
}

TWire& Design::CreateWire(TPoint end1, TPoint end2) {
    auto w = std::make_unique<TWire>();
    w->End1 = end1;
    w->End2 = end2;
    UpdateWireGeometry(*w, Zoom);
    Wires.push_back(std::move(w));
    return *Wires.back();
}

TStext& Design::CreateText(const std::string& text) {
    auto t = std::make_unique<TStext>();
    t->Text = text;
    Texts.push_back(std::move(t));
    return *Texts.back();
}

void Design::SetPosition(TPart& p, TPoint pos) {
    p.Pos = pos;
    p.LastPos = pos;
    UpdatePartGeometry(p, Zoom);
    p.Selected = false;
    Modified = true;
}

void Design::SetPosition(TDriver& d, TPoint pos) {
    d.Pos = pos;
    d.LastPos = pos;
    UpdateDriverGeometry(d, Zoom);
    d.Selected = false;
    Modified = true;
}

void Design::SetPosition(TPeq& b, TPoint pos) {
    b.Pos = pos;
    b.LastPos = pos;
    UpdateActiveBlockGeometry(b, Zoom);
    b.Selected = false;
    Modified = true;
}

// Grounds keep no LastPos, so only Pos changes here.
void Design::SetPosition(TGround& g, TPoint pos) {
    g.Pos = pos;
    UpdateGroundGeometry(g, Zoom);
    g.Selected = false;
    Modified = true;
}

void Design::SetPosition(TSource& s, TPoint pos) {
    s.Pos = pos;
    s.LastPos = pos;
    // Placed is what lets the source be inverted through the edit operations.
    s.Placed = true;
    UpdateSourceGeometry(s, Zoom);
    s.Selected = false;
    Modified = true;
}

void Design::SetPosition(TStext& t, TPoint pos, int textWidth, int textHeight) {
    t.Pos = pos;
    UpdateLabelBounds(t, Zoom, textWidth, textHeight);
    t.Selected = false;
    Modified = true;
}

void Design::RotatePart(TPart& p) {
    p.IsHorizontal = !p.IsHorizontal;
    UpdatePartGeometry(p, Zoom);
    Modified = true;
}

void Design::SetZoom(int zoom) {
    // A zoom of 0 or below becomes 1. Labels are not recomputed here because their bounds need
    // measured text sizes, which only SetPosition for labels receives.
    Zoom = zoom < 1 ? 1 : zoom;
    for (auto& p : Parts)
        UpdatePartGeometry(*p, Zoom);
    for (auto& d : Drivers)
        UpdateDriverGeometry(*d, Zoom);
    for (auto& b : ActiveBlocks)
        UpdateActiveBlockGeometry(*b, Zoom);
    for (auto& g : Grounds)
        UpdateGroundGeometry(*g, Zoom);
    for (auto& w : Wires)
        UpdateWireGeometry(*w, Zoom);
    UpdateSourceGeometry(Source, Zoom);
}

// Members of later blocks move down one number. Removing block 1 of 3 turns SubcktIndex 2 into 1
// and leaves 0 unchanged. Drivers and active blocks are not renumbered.
void Design::RemoveBlockAt(int index) {
    if (index < 0 || index >= static_cast<int>(Blocks.size()))
        return;
    Blocks.erase(Blocks.begin() + index);
    auto renumber = [index](auto& arr) {
        for (auto& o : arr)
            if (o->SubcktIndex > index)
                --o->SubcktIndex;
    };
    renumber(Parts);
    renumber(Wires);
    renumber(Grounds);
    renumber(Texts);
}

// Source, baffle, FreqGrid, ClipGroup and the part templates survive; only the objects and the
// last results go.
void Design::Clear() {
    Parts.clear();
    Drivers.clear();
    Wires.clear();
    Grounds.clear();
    Texts.clear();
    Blocks.clear();
    ActiveBlocks.clear();
    NodeCount = 0;
    TotalMag.clear();
    TotalPhase.clear();
    InputImpedance.clear();
}

// CircuitDirty is set so that the next recalculation runs on the empty design.
void Design::ResetForNew() {
    Clear();
    Source.Inverted = false;
    Source.Vrms = DefaultVrms;
    Source.Power = 1.0;
    Source.PowerOhms = 8.0;
    OverallDelay = 0.0;
    Baffle.Reset();
    Geometry.Reset();
    UseGeoModel = false;
    DesignFileName.clear();
    Modified = false;
    CircuitDirty = true;
    GeoDirty = false;
}

} // namespace vorn
