/*
 * Reads and writes the one-value-per-line text form of a block: a header with the title, two
 * expressions, three lines per variable and an optional "rev 1" list of step modes, followed by
 * sections of passives, grounds, wires and texts. Each section opens with a record count and a
 * record length in lines. BlockParser walks the lines with a cursor and keeps only the first
 * error; Run reads the sections in that order and stops at the first failure. BlockFileText writes
 * the same layout with positions taken relative to a centre, and the file functions wrap both with
 * whole-file reading and saving.
 */
#include "BlockFile.h"

#include <cstdint>

#include "base/NumberFormat.h"
#include "base/TextFileIo.h"
#include "files/DesignReader.h"
#include "files/LabelSizeEstimate.h"
#include "files/LineText.h"

namespace vorn {

namespace {

/// Reads a block file's lines strictly: a missing line or a number that does not parse fails.
class BlockParser {
public:
    // A zoom below 1 is raised to 1 before any geometry update uses it.
    BlockParser(const std::vector<std::string_view>& lines, TSubCkt& block, int memberIndex,
                const LabelMeasure& measure, int zoom)
        : L(lines), B(block), Member(memberIndex), Measure(measure), Zoom(zoom < 1 ? 1 : zoom) {}

    bool Run(std::string& error);

private:
    // Reading past the end records an error and returns an empty line, so callers carry on and
    // test Failed() afterwards.
    std::string_view Line(size_t i) {
        if (i >= L.size()) {
            Fail("The block file ends before line " + std::to_string(i + 1) + ".");
            return {};
        }
        return L[i];
    }
    int Int(size_t i) {
        int v = 0;
        const std::string_view line = Line(i);
        // Parsing is skipped once an error exists, so the first message names the real cause; the
        // value then stays 0.
        if (!Failed() && !ParseInt(FieldOf(line), v))
            Fail("Line " + std::to_string(i + 1) + " of the block file is not a whole number.");
        return v;
    }
    double Real(size_t i) {
        double v = 0.0;
        const std::string_view line = Line(i);
        if (!Failed() && !ParseReal(FieldOf(line), v))
            Fail("Line " + std::to_string(i + 1) + " of the block file is not a number.");
        return v;
    }
    // Reads the line but records no error for its content.
    bool Bool(size_t i) { return BoolOf(Line(i)); }
    TPoint Point(size_t i) { return TPoint{Int(i), Int(i + 1)}; }
    /// An equation line; one that begins with a blank is no equation.
    std::string Equation(size_t i) {
        const std::string_view e = Line(i);
        return !e.empty() && e.front() != ' ' ? std::string(e) : std::string();
    }
    // Only the first error is kept, so messages that follow from it do not replace it.
    void Fail(std::string text) {
        if (Error.empty())
            Error = std::move(text);
    }
    bool Failed() const { return !Error.empty(); }
    bool Header(int& n, int& per);

    void ReadHeader();
    void ReadPassives();
    void ReadGrounds();
    void ReadWires();
    void ReadTexts();

    const std::vector<std::string_view>& L;
    TSubCkt& B;
    int Member;
    const LabelMeasure& Measure;
    int Zoom;
    size_t Pos = 0;
    std::string Error;
};

bool BlockParser::Header(int& n, int& per) {
    // Pos moves past both header lines even when one fails to parse.
    n = Int(Pos);
    per = Int(Pos + 1);
    Pos += 2;
    if (Failed())
        return false;
    // A count of zero is valid with any length; a positive count needs records of at least one
    // line.
    if (n < 0 || n > MaxSectionRecords)
        Fail("The block file has an invalid count (" + std::to_string(n) + ").");
    else if (n > 0 && per < 1)
        Fail("The block file has an invalid record length (" + std::to_string(per) + ").");
    return !Failed();
}

void BlockParser::ReadHeader() {
    B.Title = std::string(Line(0));
    B.Expression[0] = std::string(Line(1));
    B.Expression[1] = std::string(Line(2));
    for (int k = 0; k < NumBlockVars; ++k) {
        B.VarName[k] = std::string(FieldOf(Line(3 + 3 * k)));
        B.VarHint[k] = std::string(Line(4 + 3 * k));
        B.VarValue[k] = Real(5 + 3 * k);
    }
    if (Failed())
        return;
    if (Line(21) == "rev 1") {
        for (int k = 0; k < NumBlockVars; ++k)
            B.VarStepMode[k] = Int(22 + k) == 0 ? smLog : sm12345;
        Pos = 28;
    } else {
        B.VarStepMode.fill(smLog);
        Pos = 21;
    }
}

void BlockParser::ReadPassives() {
    int n = 0, per = 0;
    if (!Header(n, per))
        return;
    // Each part starts as a copy of the default resistor template, and the file's fields then
    // overwrite it.
    const TPart tmpl = DefaultPartTemplates()[ptResistor];
    for (int i = 0; i < n && !Failed(); ++i) {
        auto p = std::make_unique<TPart>(tmpl);
        p->SubcktIndex = Member;
        p->RefDes = 0;
        // Fields sit at fixed offsets from Pos: 0 type, 1 part number, 2 value, 3 ESR, 4 rating, 5
        // and 6 position, 7 orientation, 8 step mode, 9 value state, 10 and 11 equations.
        const int type = Int(Pos);
        // A type outside ptResistor..ptInductor fails; the remaining fields are still read, but
        // the part is dropped at the check below.
        if (!Failed() && (type < ptResistor || type > ptInductor))
            Fail("Line " + std::to_string(Pos + 1) + " of the block file is no part type.");
        p->PartType = static_cast<uint8_t>(type);
        p->PartNumber = std::string(FieldOf(Line(Pos + 1)));
        const double value = Real(Pos + 2);
        SetPartValue(*p, value);
        p->ActualValue = value;
        p->ESR = p->ActualESR = Real(Pos + 3);
        p->Rating = p->ActualRating = Real(Pos + 4);
        p->Pos = Point(Pos + 5);
        p->IsHorizontal = Bool(Pos + 7);
        const int step = Int(Pos + 8);
        p->StepMode =
            step >= smmPC1 && step <= smmCatalog ? static_cast<uint8_t>(step) : uint8_t{smmPC5};
        const int state = Int(Pos + 9);
        p->ValueState = state >= vsShort && state <= vsOpen ? state : vsValue;
        p->Equation1 = Equation(Pos + 10);
        p->Equation2 = Equation(Pos + 11);
        // A part is stored only after every field has read; otherwise the unique_ptr frees it
        // here.
        if (Failed())
            return;
        UpdatePartGeometry(*p, Zoom);
        p->LastPos = p->Pos;
        // The raw pointer is taken before the unique_ptr is moved into OwnedParts, because get()
        // after the move would return null.
        B.Parts.push_back(p.get());
        B.OwnedParts.push_back(std::move(p));
        // Stepping by the declared length skips any record lines beyond the fields read.
        Pos += static_cast<size_t>(per);
    }
}

void BlockParser::ReadGrounds() {
    int n = 0, per = 0;
    if (!Header(n, per))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        auto g = std::make_unique<TGround>();
        g->SubcktIndex = Member;
        g->Pos = Point(Pos);
        if (Failed())
            return;
        UpdateGroundGeometry(*g, Zoom);
        B.Grounds.push_back(g.get());
        B.OwnedGrounds.push_back(std::move(g));
        Pos += static_cast<size_t>(per);
    }
}

void BlockParser::ReadWires() {
    int n = 0, per = 0;
    if (!Header(n, per))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        auto w = std::make_unique<TWire>();
        w->SubcktIndex = Member;
        w->End1 = Point(Pos);
        w->End2 = Point(Pos + 2);
        if (Failed())
            return;
        UpdateWireGeometry(*w, Zoom);
        B.Wires.push_back(w.get());
        B.OwnedWires.push_back(std::move(w));
        Pos += static_cast<size_t>(per);
    }
}

void BlockParser::ReadTexts() {
    int n = 0, per = 0;
    if (!Header(n, per))
        return;
    for (int i = 0; i < n && !Failed(); ++i) {
        auto t = std::make_unique<TStext>();
        t->SubcktIndex = Member;
        t->Text = std::string(Line(Pos));
        t->Pos = Point(Pos + 1);
        t->FontSize = Int(Pos + 3);
        t->Color = Int(Pos + 4);
        if (Failed())
            return;
        // Bounds need the label's size at this zoom, taken from Measure or estimated.
        const TextSize size = MeasureLabelOrEstimate(Measure, *t, Zoom);
        UpdateLabelBounds(*t, Zoom, size.Width, size.Height);
        B.Texts.push_back(t.get());
        B.OwnedTexts.push_back(std::move(t));
        Pos += static_cast<size_t>(per);
    }
}

bool BlockParser::Run(std::string& error) {
    // Members are cleared first, so a failure in a later section leaves the members read before it
    // in the block.
    B.ClearMembers();
    ReadHeader();
    if (!Failed())
        ReadPassives();
    if (!Failed())
        ReadGrounds();
    if (!Failed())
        ReadWires();
    if (!Failed())
        ReadTexts();
    if (Failed()) {
        error = Error;
        return false;
    }
    return true;
}

/// A coordinate relative to the centre, in 64 bits (positions are limited so it always fits
/// 32 bits again).
std::string Relative(int32_t v, int32_t c) {
    return std::to_string(static_cast<int64_t>(v) - static_cast<int64_t>(c));
}

} // namespace

bool ReadBlockText(std::string_view text, TSubCkt& block, int memberIndex,
                   const LabelMeasure& measure, int zoom, std::string* error) {
    // The line views point into text, which outlives the parser.
    const std::vector<std::string_view> lines = SplitLines(text);
    BlockParser parser(lines, block, memberIndex, measure, zoom);
    std::string why;
    const bool ok = parser.Run(why);
    // The message is written even on success, and it is empty then.
    if (error)
        *error = why;
    return ok;
}

bool ReadBlockFile(const std::string& path, TSubCkt& block, int memberIndex, MessageSink&,
                   const LabelMeasure& measure, int zoom, std::string* error) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        // An unreadable file also leaves the block with no members.
        block.ClearMembers();
        if (error)
            *error = "Cannot read the file " + path;
        return false;
    }
    return ReadBlockText(text, block, memberIndex, measure, zoom, error);
}

bool ReadBlockFile(const std::string& path, TSubCkt& block, int memberIndex, MessageSink& sink) {
    // Passes a default-constructed LabelMeasure to the fuller overload.
    return ReadBlockFile(path, block, memberIndex, sink, LabelMeasure{});
}

// Header fields come from header and records from sheet; every position is written as its offset
// from centre.
std::string BlockFileText(const TSubCkt& header, const Design& sheet, TPoint centre) {
    LineWriter w;
    w.Raw(header.Title);
    w.Raw(header.Expression[0]);
    w.Raw(header.Expression[1]);
    for (int k = 0; k < NumBlockVars; ++k) {
        const std::string ks = std::to_string(k);
        w.Text(2, header.VarName[k], " //Variable #" + ks);
        w.Raw(header.VarHint[k]);
        w.Real(2, header.VarValue[k], " //VarValue #" + ks);
    }
    // The writer always uses the "rev 1" form, and any step mode other than smLog is written as 1,
    // which reads back as sm12345.
    w.Raw("rev 1");
    for (int k = 0; k < NumBlockVars; ++k)
        w.Raw(header.VarStepMode[k] == smLog ? "  0    //step mpde (0=Log)"
                                             : "  1    //step mpde (0=Log)");
    const int32_t cx = centre.X, cy = centre.Y;
    w.Int(0, static_cast<int>(sheet.Parts.size()), " //Passives");
    // The record lengths 12, 2, 4 and 5 match the field offsets the parser reads in each section.
    w.Int(0, 12, " //Lines Per Passive");
    for (const auto& pp : sheet.Parts) {
        const TPart& p = *pp;
        w.Int(1, p.PartType, " //PartType");
        w.Text(2, p.PartNumber, " //Part#");
        // Value, ESR and Rating are written rather than their Actual counterparts; the parser sets
        // both from these lines.
        w.Real(2, p.Value, " //Value");
        w.Real(2, p.ESR, " //ESR");
        w.Real(2, p.Rating, " //Rating");
        w.Text(2, Relative(p.Pos.X, cx), " //position X");
        w.Text(2, Relative(p.Pos.Y, cy), " //position Y");
        w.Bool(2, p.IsHorizontal, "  //Is Horizontal");
        w.Int(2, p.StepMode, " //StepMode");
        w.Int(2, p.ValueState, " //0short/1val/2open");
        // Equations are trimmed, so a saved equation never starts with the blank that the parser
        // takes as no equation.
        w.Raw(Trim(p.Equation1));
        w.Raw(Trim(p.Equation2));
    }
    w.Int(0, static_cast<int>(sheet.Grounds.size()), " //Grounds");
    w.Int(0, 2, " //Lines Per Ground");
    for (const auto& g : sheet.Grounds) {
        w.Text(1, Relative(g->Pos.X, cx), " //position X");
        w.Text(2, Relative(g->Pos.Y, cy), " //position Y");
    }
    w.Int(0, static_cast<int>(sheet.Wires.size()), " //Wires");
    w.Int(0, 4, " //Lines Per Wire");
    for (const auto& wi : sheet.Wires) {
        w.Text(1, Relative(wi->End1.X, cx), " //End1 X");
        w.Text(2, Relative(wi->End1.Y, cy), " //End1 Y");
        w.Text(2, Relative(wi->End2.X, cx), " //End2 X");
        w.Text(2, Relative(wi->End2.Y, cy), " //End2 Y");
    }
    w.Int(0, static_cast<int>(sheet.Texts.size()), " //Texts");
    w.Int(0, 5, " //Lines Per Text");
    for (const auto& t : sheet.Texts) {
        w.Raw(t->Text);
        w.Text(2, Relative(t->Pos.X, cx), " //position X");
        w.Text(2, Relative(t->Pos.Y, cy), " //position Y");
        w.Int(2, t->FontSize, " //Size");
        w.Int(2, t->Color, " //color");
    }
    return w.TakeResult();
}

bool WriteBlockFile(const std::string& path, const TSubCkt& header, const Design& sheet,
                    TPoint centre, MessageSink&) {
    // Returns whether saving the generated text succeeded.
    return SaveTextFileReplacing(path, BlockFileText(header, sheet, centre));
}

} // namespace vorn
