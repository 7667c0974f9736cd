/*
 * Parses a design file's lines into a Design in one pass. DesignParser reads the source record,
 * then optional blocks, passives, grounds, wires, optional labels, drivers, the baffle setup and
 * active blocks, each section starting where the previous one left Pos. The first missing line or
 * impossible header is kept as the error and stops every later section, while invalid codes in
 * active blocks only show a message. Driver and surface data blocks are located but not unpacked,
 * and member indices are normalised only after a full read.
 */
#include "DesignReader.h"

#include <cmath>

#include "files/DesignCodes.h"
#include "files/LabelSizeEstimate.h"
#include "files/LineText.h"

namespace vorn {

namespace {

/// Reads the sections in order. Every line access goes through Line(), which notes a line the
/// file lacks; each loop stops as soon as that happened, so no count in the file can make the
/// reader run longer than the file is long.
class DesignParser {
public:
    DesignParser(const std::vector<std::string_view>& lines, Design& d, DesignBlocks& blocks,
                 MessageSink& sink, const LabelMeasure& measure)
        : L(lines), D(d), Blocks(blocks), Sink(sink), Measure(measure) {}

    bool Run(DesignReadError& error);

private:
    // A missing line reads as an empty view and records the failure; callers keep reading until
    // their loop checks Failed, and Run then returns false, so such values never reach a
    // successful result.
    std::string_view Line(size_t i) {
        if (i >= L.size()) {
            Fail("The design file ends before line " + std::to_string(i + 1) + ".");
            return {};
        }
        return L[i];
    }
    int Int(size_t i) { return IntOf(Line(i)); }
    double Real(size_t i) { return RealOf(Line(i)); }
    bool Bool(size_t i) { return BoolOf(Line(i)); }
    std::string Text(size_t i) { return std::string(FieldOf(Line(i))); }
    std::string RawLine(size_t i) { return std::string(Line(i)); }
    // Never fails: a missing line reads as no keyword, which is how optional sections and the end
    // of the file are detected.
    std::string_view Keyword(size_t i) const { return i < L.size() ? KeywordOf(L[i]) : ""; }
    TPoint Point(size_t i) { return TPoint{Int(i), Int(i + 1)}; }

    // Only the first failure is kept, so the message names the line where reading first went
    // wrong.
    void Fail(std::string text) {
        if (Error.empty())
            Error = std::move(text);
    }
    bool Failed() const { return !Error.empty(); }

    /// Count N and lines per record L at `pos`, which then moves past them. A negative count
    /// reads as none; a count with records needs L >= 1 so that every record moves on.
    bool Header(int& n, int& per, int maxRecords);
    /// Moves `pos` on by `per` lines.
    void Advance(int per) { Pos += static_cast<size_t>(per); }

    void ReadSource();
    void ReadBlocks();
    void ReadPassives();
    void ReadGrounds();
    void ReadWires();
    void ReadTexts();
    void ReadDrivers();
    void ReadDriver(int per);
    void ReadSetup();
    void ReadActiveBlocks();
    void ReadActiveBlock(int index);
    void NormaliseMembership();

    const std::vector<std::string_view>& L;
    Design& D;
    DesignBlocks& Blocks;
    MessageSink& Sink;
    const LabelMeasure& Measure;
    size_t Pos = 0;
    std::string Error;
};

// Pos moves past both header lines even on failure. A count of -3 becomes 0, and a count of 5 with
// length 0 is refused, since each record must move Pos so that running past the file's end stops
// the loop.
bool DesignParser::Header(int& n, int& per, int maxRecords) {
    n = Int(Pos);
    per = Int(Pos + 1);
    Pos += 2;
    if (Failed())
        return false;
    if (n < 0)
        n = 0;
    if (n > maxRecords) {
        Fail("The design file holds too many records (" + std::to_string(n) + ").");
        return false;
    }
    if (n > 0 && per < 1) {
        Fail("The design file has an invalid record length (" + std::to_string(per) + ").");
        return false;
    }
    return true;
}

void DesignParser::ReadSource() {
    TSource& s = D.Source;
    const int per = Int(1);
    s.Vrms = Real(2);
    s.Inverted = Bool(3);
    const TPoint pos = Point(4);
    D.OverallDelay = Real(6);
    // Records of six or more lines store power and load, from which Vrms is derived: 1 W into 8
    // ohms gives sqrt(8), about 2.83 V. Shorter records, or a negative or non-finite product,
    // derive power from Vrms into 8 ohms instead: 2.83 V gives about 1 W.
    if (per >= 6) {
        s.Power = Real(7);
        s.PowerOhms = Real(8);
        const double p = s.PowerOhms * s.Power;
        if (std::isfinite(p) && p >= 0.0)
            s.Vrms = std::sqrt(p);
        else {
            s.Power = s.Vrms * s.Vrms * 0.125;
            s.PowerOhms = 8.0;
        }
    } else {
        s.Power = s.Vrms * s.Vrms * 0.125;
        s.PowerOhms = 8.0;
    }
    D.SetPosition(s, pos);
    // The length is checked only after the fields are read; a negative one fails, which stops all
    // later sections.
    if (per < 0)
        Fail("The design file has an invalid source record length.");
    Pos = static_cast<size_t>(per < 0 ? 0 : per) + 2;
}

void DesignParser::ReadBlocks() {
    // Blocks are optional: without a "Subckts" line the same lines are read as the passives
    // header.
    if (Keyword(Pos) != "Subckts")
        return;
    int n = 0, per = 0;
    if (!Header(n, per, MaxSectionRecords))
        return;
    for (int b = 0; b < n && !Failed(); ++b) {
        auto blk = std::make_unique<TSubCkt>();
        blk->Title = Text(Pos);
        blk->Expression[0] = RawLine(Pos + 1);
        blk->Expression[1] = RawLine(Pos + 2);
        for (int k = 0; k < NumBlockVars; ++k) {
            blk->VarName[k] = Text(Pos + 3 + 3 * k);
            blk->VarValue[k] = Real(Pos + 4 + 3 * k);
            blk->VarHint[k] = RawLine(Pos + 5 + 3 * k);
        }
        if (per >= 22) {
            for (int k = 0; k < NumBlockVars; ++k) {
                const int code = Int(Pos + 21 + k);
                blk->VarStepMode[k] = code == 0 ? smLog : (code == 1 ? sm12345 : 0);
            }
        }
        // Blocks are pushed in file order, so a member's SubcktIndex refers to this position.
        D.Blocks.push_back(std::move(blk));
        Advance(per);
    }
}

void DesignParser::ReadPassives() {
    int n = 0, per = 0;
    if (!Header(n, per, MaxSectionRecords))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        auto p = std::make_unique<TPart>();
        const int type = Int(Pos);
        // An unknown part type reads as a resistor; the step mode and value state below likewise
        // fall back to smmPC5 and vsValue.
        p->PartType = type >= ptResistor && type <= ptInductor ? static_cast<uint8_t>(type)
                                                               : uint8_t{ptResistor};
        p->RefDes = Int(Pos + 1);
        p->PartNumber = Text(Pos + 2);
        const double value = Real(Pos + 3);
        // The file's value serves as both the set and the actual value; ESR and rating are copied
        // the same way.
        SetPartValue(*p, value);
        p->ActualValue = value;
        p->ESR = p->ActualESR = Real(Pos + 4);
        p->Rating = p->ActualRating = Real(Pos + 5);
        p->Pos = Point(Pos + 6);
        p->IsHorizontal = Bool(Pos + 8);
        const int step = Int(Pos + 9);
        p->StepMode =
            step >= smmPC1 && step <= smmCatalog ? static_cast<uint8_t>(step) : uint8_t{smmPC5};
        const int state = Int(Pos + 10);
        p->ValueState = state >= vsShort && state <= vsOpen ? state : vsValue;
        if (per >= 12) {
            p->SubcktIndex = Int(Pos + 11);
            // A blank equation line, or one starting with a space, means no equation and leaves
            // the field as it was.
            const std::string_view e1 = Line(Pos + 12), e2 = Line(Pos + 13);
            if (!e1.empty() && e1.front() != ' ')
                p->Equation1 = std::string(e1);
            if (!e2.empty() && e2.front() != ' ')
                p->Equation2 = std::string(e2);
        }
        if (per >= 15) {
            p->IsHighSpec = Bool(Pos + 14);
            p->ManufTolerance = Real(Pos + 15);
            p->SearchTolerance = Real(Pos + 16);
            p->ESRTolerance = Real(Pos + 17);
        }
        if (per >= 19)
            p->ChosenTolerance = Real(Pos + 18);
        if (per >= 20)
            p->Vendor = Text(Pos + 19);
        // Geometry follows the design's zoom, and LastPos starts equal to Pos.
        UpdatePartGeometry(*p, D.Zoom);
        p->LastPos = p->Pos;
        D.Parts.push_back(std::move(p));
        Advance(per);
    }
}

void DesignParser::ReadGrounds() {
    int n = 0, per = 0;
    if (!Header(n, per, MaxSectionRecords))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        auto g = std::make_unique<TGround>();
        g->Pos = Point(Pos);
        // Ground records shorter than three lines carry no block index.
        if (per >= 3)
            g->SubcktIndex = Int(Pos + 2);
        UpdateGroundGeometry(*g, D.Zoom);
        D.Grounds.push_back(std::move(g));
        Advance(per);
    }
}

void DesignParser::ReadWires() {
    int n = 0, per = 0;
    if (!Header(n, per, MaxSectionRecords))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        auto w = std::make_unique<TWire>();
        w->End1 = Point(Pos);
        w->End2 = Point(Pos + 2);
        // Wire records shorter than five lines carry no block index.
        if (per >= 5)
            w->SubcktIndex = Int(Pos + 4);
        UpdateWireGeometry(*w, D.Zoom);
        D.Wires.push_back(std::move(w));
        Advance(per);
    }
}

void DesignParser::ReadTexts() {
    // Labels are optional and are marked by a "Texts" line.
    if (Keyword(Pos) != "Texts")
        return;
    int n = 0, per = 0;
    if (!Header(n, per, MaxSectionRecords))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        auto t = std::make_unique<TStext>();
        t->Text = RawLine(Pos);
        t->Pos = Point(Pos + 1);
        t->FontSize = Int(Pos + 3);
        t->Color = Int(Pos + 4);
        if (per >= 6)
            t->SubcktIndex = Int(Pos + 5);
        // Bounds come from the given measure, or from an estimate when it is empty.
        const TextSize size = MeasureLabelOrEstimate(Measure, *t, D.Zoom);
        UpdateLabelBounds(*t, D.Zoom, size.Width, size.Height);
        D.Texts.push_back(std::move(t));
        Advance(per);
    }
}

void DesignParser::ReadDriver(int per) {
    auto v = std::make_unique<TDriver>();
    const size_t p = Pos;
    v->RefDes = Int(p + 1);
    v->DriverName = Text(p + 2);
    v->PartNumber = Text(p + 3);
    v->Pos = Point(p + 4);
    v->Inverted = Bool(p + 6);
    v->Muted = Bool(p + 7);
    v->Rating = Real(p + 8);
    // The file stores gain in decibels: -6 reads as 10^(-0.3), about 0.501.
    v->Gain = std::pow(10.0, Real(p + 9) / 20.0);
    v->Delay = Real(p + 10);
    v->OffsetX = Real(p + 11);
    v->OffsetY = Real(p + 12);
    v->OffsetZ = Real(p + 13);
    v->TiltH = Real(p + 14);
    v->TiltV = Real(p + 15);
    v->Diameter = Real(p + 16);
    v->FrdFile = Text(p + 17);
    v->ZmaFile = Text(p + 18);
    // Each later group of fields is read only when the record is long enough for it; shorter
    // records get the defaults written here instead.
    if (per >= 20) {
        v->HilbertPhase = Bool(p + 19);
        v->HilbertLowFreq = Real(p + 20);
        v->HilbertHighFreq = Real(p + 21);
        v->HilbertLowSlope = Real(p + 22);
        v->HilbertHighSlope = Real(p + 23);
    } else {
        v->HilbertPhase = false;
        v->HilbertLowFreq = 100.0;
        v->HilbertHighFreq = 16000.0;
        v->HilbertLowSlope = 24.0;
        v->HilbertHighSlope = 36.0;
    }
    if (per >= 25) {
        v->HilbertInvert = Bool(p + 24);
        v->HilbertDelay = Real(p + 25);
    } else {
        v->HilbertInvert = false;
        v->HilbertDelay = 0.0;
    }
    if (per >= 27) {
        v->UseAcouModel = Bool(p + 26);
        v->AcouFile = Text(p + 27);
    } else {
        v->UseAcouModel = false;
        v->AcouFile.clear();
        v->AcouRe.clear();
        v->AcouIm.clear();
    }
    if (per >= 29)
        v->Vendor = Text(p + 28);
    if (per >= 30) {
        v->SpareDouble = Real(p + 29);
        v->RectHeight = Real(p + 30);
        v->RectWidth = Real(p + 31);
        v->ExtraText = Text(p + 32);
    }
    v->HilbertZPhase = per >= 34 ? Bool(p + 33) : false;
    if (per >= 35) {
        v->BaffleThickness = Real(p + 34);
        v->BaffleType = Int(p + 35);
    } else {
        v->BaffleThickness = 0.0;
        v->BaffleType = 0;
    }
    if (per >= 37) {
        v->OffAxisFromFile = Bool(p + 36);
        v->IncludeBaffle = Bool(p + 37);
        v->DepthBehindBaffle = Real(p + 38);
    } else {
        v->OffAxisFromFile = false;
        v->IncludeBaffle = false;
        v->DepthBehindBaffle = 0.0;
    }
    // Off-axis data from file is turned off when no FRD file is named.
    if (v->FrdFile.empty())
        v->OffAxisFromFile = false;
    UpdateDriverGeometry(*v, D.Zoom);
    v->LastPos = v->Pos;
    // A failed record is dropped before its data blocks are sought.
    if (Failed())
        return;
    // The data blocks follow the record, and ReadDriverBlocks starts at the line after it;
    // ReadDrivers does not move Pos itself.
    Advance(per);
    DriverBlocks blocks;
    // The number in the message is the zero-based index of this driver, since it is not yet
    // pushed.
    if (!ReadDriverBlocks(L, Pos, blocks)) {
        Fail("The design file ends inside the data of driver " + std::to_string(D.Drivers.size()) +
             ".");
        return;
    }
    // Driver and blocks are pushed together, so Blocks.Drivers[i] belongs to D.Drivers[i];
    // ReadDesignText relies on this.
    D.Drivers.push_back(std::move(v));
    Blocks.Drivers.push_back(std::move(blocks));
}

void DesignParser::ReadDrivers() {
    int n = 0, per = 0;
    // Drivers have their own, lower cap, MaxDesignDrivers.
    if (!Header(n, per, MaxDesignDrivers))
        return;
    for (int i = 0; i < n && !Failed(); ++i)
        ReadDriver(per);
}

void DesignParser::ReadSetup() {
    TBaffle& b = D.Baffle;
    // The baffle is reset and the geometric model turned off first, so a file without a baffle
    // section loads with defaults.
    b.Reset();
    D.UseGeoModel = false;
    // An optional "Setup" line pair before the baffle is skipped.
    if (Pos < L.size() && Keyword(Pos) == "Setup")
        Pos += 2;
    if (Keyword(Pos) != "Baffle")
        return;
    const int per = Int(Pos + 1);
    Pos += 2;
    // Unlike section headers, this length has no upper cap; only a negative one fails.
    if (per < 0) {
        Fail("The design file has an invalid baffle record length.");
        return;
    }
    const size_t p = Pos;
    b.Height = Real(p);
    b.WidthTop = Real(p + 1);
    b.WidthBottom = Real(p + 2);
    b.BackSlant = Real(p + 3);
    b.Height2 = Real(p + 4);
    b.ToeIn = Real(p + 5);
    if (per >= 7) {
        b.CeilingHeight = Real(p + 6);
        b.WallBehind = Real(p + 7);
        b.CabinetDepth = Real(p + 8);
        b.FloorOn = Bool(p + 9);
        b.WallBehindOn = Bool(p + 10);
        b.CeilingOn = Bool(p + 11);
        b.FloorModel = Int(p + 12);
        b.CeilingModel = Int(p + 13);
        b.WallModel = Int(p + 14);
        b.LockDelay = Bool(p + 15);
        D.UseGeoModel = Bool(p + 16);
    }
    if (per >= 18) {
        b.LeftWallOn = Bool(p + 17);
        b.RightWallOn = Bool(p + 18);
        b.LeftWallDist = Real(p + 19);
        b.RightWallDist = Real(p + 20);
        b.LeftWallModel = Int(p + 21);
        b.RightWallModel = Int(p + 22);
    }
    if (per >= 24)
        for (int s = 0; s < NumSurfaces; ++s)
            b.ReflFile[s] = Text(p + 23 + s);
    if (Failed())
        return;
    Advance(per);
    // Surface data blocks are located from the line after the baffle record.
    ReadSurfaceBlocks(L, Pos, Blocks.Surfaces);
}

void DesignParser::ReadActiveBlock(int index) {
    auto b = std::make_unique<TPeq>();
    const size_t p = Pos;
    // An invalid code only shows this message and leaves the field at its default, and reading
    // goes on.
    auto bad = [&] { Sink.Show("dxo file read error"); };
    const int type = Int(p);
    // The !Failed() test keeps a missing line from also showing the read error, since the
    // missing-line failure is reported instead.
    if (type >= btPeq && type <= btFilter)
        b->BlockType = static_cast<uint8_t>(type);
    else if (!Failed())
        bad();
    b->Pos = Point(p + 1);
    b->Inverted = Bool(p + 3);
    b->InputR = Real(p + 4);
    b->OutputR = Real(p + 5);
    b->ScalarGain = Real(p + 6);
    b->TurnFreq = Real(p + 7);
    b->Bandwidth = Real(p + 8);
    b->ChebyError = Real(p + 9);
    const int shape = Int(p + 10);
    // Shape and section-type codes pass through the DesignCodes tables: shape code 1 becomes shape
    // 2, and section code 5 becomes type 0.
    if (shape >= 0 && shape < static_cast<int>(FilterShapeOfFileCode.size()))
        b->FilterShape = FilterShapeOfFileCode[shape];
    else if (!Failed())
        bad();
    const int kind = Int(p + 11);
    if (kind >= fkLowPass && kind <= fkBandPass)
        b->FilterKind = static_cast<uint8_t>(kind);
    else if (!Failed())
        bad();
    b->FilterOrder = Int(p + 12);
    b->AdjustableDelay = Real(p + 13);
    b->InherentDelay = Real(p + 14);
    b->DspModel = Int(p + 15);
    b->SampleRate = Int(p + 16);
    b->NumSections = Int(p + 17);
    for (int s = 0; s < MaxBiQuads && !Failed(); ++s) {
        TBiQuad& q = b->BiQuad[s];
        const size_t r = p + 18 + 5 * static_cast<size_t>(s);
        q.UnBypassed = Bool(r);
        q.Freq = Real(r + 1);
        q.Q = Real(r + 2);
        q.Gain = Real(r + 3);
        const int code = Int(r + 4);
        if (code >= 0 && code < static_cast<int>(SectionTypeOfFileCode.size()))
            q.SectionType = SectionTypeOfFileCode[code];
        else if (!Failed())
            bad();
    }
    // RefDes is numbered from 1 in file order.
    b->RefDes = index + 1;
    UpdateActiveBlockGeometry(*b, D.Zoom);
    b->LastPos = b->Pos;
    D.ActiveBlocks.push_back(std::move(b));
}

void DesignParser::ReadActiveBlocks() {
    // Active blocks are optional at the end: a file that ends here is complete.
    if (Pos >= L.size())
        return;
    int n = 0, per = 0;
    if (!Header(n, per, MaxSectionRecords))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        ReadActiveBlock(i);
        // ReadActiveBlock leaves Pos at the record start, so it moves on here.
        Advance(per);
    }
}

void DesignParser::NormaliseMembership() {
    // A member index naming no block would point past the block list; such objects are
    // ordinary objects.
    const int32_t blocks = static_cast<int32_t>(D.Blocks.size());
    // Indices below -1 or not below the block count become -1: with two blocks, index 2 or -5
    // becomes -1.
    auto fix = [blocks](auto& arr) {
        for (auto& o : arr)
            if (o->SubcktIndex < -1 || o->SubcktIndex >= blocks)
                o->SubcktIndex = -1;
    };
    fix(D.Parts);
    fix(D.Wires);
    fix(D.Grounds);
    fix(D.Texts);
}

bool DesignParser::Run(DesignReadError& error) {
    // Sections are read in this fixed order, each from where the previous one left Pos; after the
    // first failure no later section is read.
    ReadSource();
    if (!Failed())
        ReadBlocks();
    if (!Failed())
        ReadPassives();
    if (!Failed())
        ReadGrounds();
    if (!Failed())
        ReadWires();
    if (!Failed())
        ReadTexts();
    if (!Failed())
        ReadDrivers();
    if (!Failed())
        ReadSetup();
    if (!Failed())
        ReadActiveBlocks();
    if (Failed()) {
        error.Text = Error;
        return false;
    }
    // Membership is normalised only after a successful read, once every block is known.
    NormaliseMembership();
    return true;
}

} // namespace

bool ParseDesignLines(const std::vector<std::string_view>& lines, Design& d, DesignBlocks& blocks,
                      MessageSink& sink, const LabelMeasure& measure, DesignReadError& error) {
    DesignParser parser(lines, d, blocks, sink, measure);
    return parser.Run(error);
}

} // namespace vorn
