// Writing the design file: the sections in their fixed order, each line a value and its tag.

#include <cmath>

#include "base/NumberFormat.h"
#include "base/TextFileIo.h"
#include "files/DesignCodes.h"
#include "files/DesignFile.h"
#include "files/EmbeddedData.h"
#include "files/LineText.h"

namespace vorn {

namespace {

// Each section opens with two count lines, the number of records and the lines per record. The
// source is a single record, so it writes 1 and 7, and exactly seven value lines follow. Any line
// added here must also raise that 7. OverallDelay belongs to the design rather than the source,
// but it is stored inside this record.
void WriteSource(LineWriter& w, const Design& d) {
    const TSource& s = d.Source;
    w.Int(0, 1, " //VoltageSource");
    w.Int(0, 7, " //Lines");
    w.Real(2, s.Vrms, " //Vrms");
    w.Bool(2, s.Inverted, " //Inverted");
    w.Int(2, s.Pos.X, " //position X");
    w.Int(2, s.Pos.Y, " //position Y");
    w.Real(2, d.OverallDelay, " //overall delay");
    w.Real(2, s.Power, " //Power");
    w.Real(2, s.PowerOhms, " //Ohms for Power level");
}

void WriteBlocks(LineWriter& w, const Design& d) {
    // The 27 lines per subcircuit are the title, the two expression lines, three lines for each
    // variable and one step-mode line for each variable: 3 + 4 × NumBlockVars. The count therefore
    // matches only while NumBlockVars is 6.
    w.Int(0, static_cast<int>(d.Blocks.size()), " //Subckts");
    w.Int(0, 27, " //Lines Per Subckt");
    for (size_t b = 0; b < d.Blocks.size(); ++b) {
        const TSubCkt& s = *d.Blocks[b];
        w.Text(2, s.Title, " //Title subckt#" + std::to_string(b));
        // Expressions and hints are written untagged, exactly as stored.
        w.Raw(s.Expression[0]);
        w.Raw(s.Expression[1]);
        for (int k = 0; k < NumBlockVars; ++k) {
            const std::string ks = std::to_string(k);
            w.Text(0, s.VarName[k], " //Var Name " + ks);
            w.Real(2, s.VarValue[k], " //Var Val" + ks);
            w.Raw(s.VarHint[k]);
        }
        // The step modes follow all variables as a separate run. smLog is written as 0 and every
        // other mode as 1.
        for (int k = 0; k < NumBlockVars; ++k)
            w.Raw((s.VarStepMode[k] == smLog ? "  0 //stepmode " : "  1 //stepmode ") +
                  std::to_string(k));
    }
}

void WritePassives(LineWriter& w, const Design& d) {
    w.Int(0, static_cast<int>(d.Parts.size()), " //Passives");
    // Twenty lines per passive. The two equation lines are written in both branches below, so the
    // count stays 20 whether or not the part belongs to a subcircuit.
    w.Int(0, 20, " //Lines Per Passive");
    for (const auto& pp : d.Parts) {
        const TPart& p = *pp;
        // A part outside any subcircuit and without a part number saves its nominal Value and ESR.
        // A part with either one saves ActualValue and ActualESR in the same two lines.
        const bool nominal = p.SubcktIndex < 0 && p.PartNumber.empty();
        w.Int(1, p.PartType, " //PartType");
        w.Int(1, p.RefDes, " //RefDes");
        w.Text(2, p.PartNumber, " //Part#");
        w.Real(2, nominal ? p.Value : p.ActualValue, " //Value");
        w.Real(2, nominal ? p.ESR : p.ActualESR, " //ESR");
        w.Real(2, p.Rating, " //Rating");
        w.Int(2, p.Pos.X, " //position X");
        w.Int(2, p.Pos.Y, " //position Y");
        w.Bool(2, p.IsHorizontal, "  //Is Horizontal");
        w.Int(2, p.StepMode, " //StepMode");
        w.Int(2, p.ValueState, " //0short/1val/2open");
        w.Int(2, p.SubcktIndex, " //Subckt#,-1 if none");
        // When there is no subcircuit, placeholder comment lines stand in for the equations so
        // that the record keeps its length.
        if (p.SubcktIndex < 0) {
            w.Raw("  //No Subckt equation1");
            w.Raw("  //No Subckt equation2");
        } else {
            w.Raw(Trim(p.Equation1));
            w.Raw(Trim(p.Equation2));
        }
        w.Bool(2, p.IsHighSpec, "  //Is HighSpec");
        w.Real(2, p.ManufTolerance, " //Specd component manuf tolerance");
        w.Real(2, p.SearchTolerance, " //Search tolerance for nom values");
        w.Real(2, p.ESRTolerance, " //ESR tolerance for search");
        w.Real(2, p.ChosenTolerance, " //Tolerance of chosen part tol");
        w.Text(2, p.Vendor, " //vendor of part number");
    }
}

void WriteGroundsWiresTexts(LineWriter& w, const Design& d) {
    w.Int(0, static_cast<int>(d.Grounds.size()), " //Grounds");
    // Grounds take 3 lines, wires 5 and texts 6. A text's free-form string comes first, untagged,
    // followed by five tagged integers.
    w.Int(0, 3, " //Lines Per Ground");
    for (const auto& g : d.Grounds) {
        w.Int(1, g->Pos.X, " //position X");
        w.Int(2, g->Pos.Y, " //position Y");
        w.Int(2, g->SubcktIndex, " //Subckt#,-1 if none");
    }
    w.Int(0, static_cast<int>(d.Wires.size()), " //Wires");
    w.Int(0, 5, " //Lines Per Wire");
    for (const auto& wi : d.Wires) {
        w.Int(1, wi->End1.X, " //End1 X");
        w.Int(2, wi->End1.Y, " //End1 Y");
        w.Int(2, wi->End2.X, " //End2 X");
        w.Int(2, wi->End2.Y, " //End2 Y");
        w.Int(2, wi->SubcktIndex, " //Subckt#,-1 if none");
    }
    w.Int(0, static_cast<int>(d.Texts.size()), " //Texts");
    w.Int(0, 6, " //Lines Per Text");
    for (const auto& t : d.Texts) {
        w.Raw(t->Text);
        w.Int(2, t->Pos.X, " //position X");
        w.Int(2, t->Pos.Y, " //position Y");
        w.Int(2, t->FontSize, " //Size");
        w.Int(2, t->Color, " //color");
        w.Int(2, t->SubcktIndex, " //Subckt#,-1 if none");
    }
}

/// The driver gain in dB; a gain that has no logarithm is written as the lowest level the
/// program uses, so that it reads back as (nearly) silent rather than as unity.
double GainDb(double gain) {
    // Gain 2 gives 20·log10(2) ≈ 6.02 dB, and gain 1 gives 0 dB. A gain of zero or less, or a gain
    // whose dB value is not finite (for example infinity), becomes -400.
    const double db = gain > 0.0 ? 20.0 * std::log10(gain) : -400.0;
    return std::isfinite(db) ? db : -400.0;
}

void WriteDriverRecord(LineWriter& w, const TDriver& v, int i) {
    // The "!driver i" marker plus 38 tagged values make the 39 lines declared per driver. The gain
    // is stored in dB, not as a factor.
    w.Raw("!driver " + std::to_string(i));
    w.Int(2, v.RefDes, " //RefDes");
    w.Text(2, v.DriverName, " //Name");
    w.Text(2, v.PartNumber, " //PartNumber");
    w.Int(2, v.Pos.X, " //position X");
    w.Int(2, v.Pos.Y, " //position Y");
    w.Bool(2, v.Inverted, " //Inverted");
    w.Bool(2, v.Muted, " //Muted");
    w.Real(2, v.Rating, " //Rating");
    w.Real(2, GainDb(v.Gain), " //dBGain");
    w.Real(2, v.Delay, " //Delay");
    w.Real(2, v.OffsetX, " //OBS;Xoffs");
    w.Real(2, v.OffsetY, " //OBS;Yoffs");
    w.Real(2, v.OffsetZ, " //OBS;Zoffs");
    w.Real(2, v.TiltH, " //OBS;Htilt");
    w.Real(2, v.TiltV, " //OBS;Vtilt");
    w.Real(2, v.Diameter, " //OBS;dia");
    // Only the name part of each data file is stored, without its folder. On reading, the name is
    // completed against the design's data folder, where the embedded copy is unpacked.
    w.Text(2, FileNamePart(v.FrdFile), " //FRD filename");
    w.Text(2, FileNamePart(v.ZmaFile), " //ZMA filename");
    w.Bool(2, v.HilbertPhase, " //use Phase from Hilbert transform");
    w.Real(2, v.HilbertLowFreq, " //Lower Hilbert extrapolation frequency");
    w.Real(2, v.HilbertHighFreq, " //Upper Hilbert extrapolation frequency");
    w.Real(2, v.HilbertLowSlope, " //Lower Extrapolation slope");
    w.Real(2, v.HilbertHighSlope, " //Upper Extrapolation slope");
    w.Bool(2, v.HilbertInvert, " //Invert Hilbert phase if used");
    w.Real(2, v.HilbertDelay, " //Hilbert Delay to add");
    w.Bool(2, v.UseAcouModel, " //get acoust info from a model");
    w.Text(2, FileNamePart(v.AcouFile), " //ACOUstic FRD filename");
    w.Text(2, v.Vendor, " //Vendor name");
    w.Real(2, v.SpareDouble, "  //SPARE double (not used)");
    w.Real(2, v.RectHeight, "  //OBSOLETE FROM VORN3D;rectang. Ht");
    w.Real(2, v.RectWidth, "  //OBS;rectang. Wt");
    w.Text(2, v.ExtraText, " //");
    w.Bool(2, v.HilbertZPhase, " //Z Phase from Hilbert transform");
    w.Real(2, v.BaffleThickness, "  //OBS;baffle thickness for open baffle");
    w.Int(2, v.BaffleType, " //OBS;Baffle type for this driver");
    w.Bool(2, v.OffAxisFromFile, "  //OBS;OffAxis data from file?");
    w.Bool(2, v.IncludeBaffle, "  //OBS;Include baffle effect?");
    w.Real(2, v.DepthBehindBaffle, "  //OBS;driver depth behind nominal baffle");
}

bool WriteDrivers(LineWriter& w, const Design& d, MessageSink& sink) {
    w.Int(0, static_cast<int>(d.Drivers.size()), " //drivers");
    w.Int(0, 39, " //Lines Per driver");
    // One list serves all drivers. A file shared by several drivers is therefore embedded once, in
    // the blocks of the first driver that names it.
    EmbeddedList embedded;
    for (size_t i = 0; i < d.Drivers.size(); ++i) {
        WriteDriverRecord(w, *d.Drivers[i], static_cast<int>(i));
        // Each record is followed directly by that driver's data blocks. The first failure stops
        // the save, and the caller then discards the partial text.
        if (!WriteDriverBlocks(w, *d.Drivers[i], static_cast<int>(i), embedded, sink))
            return false;
    }
    return true;
}

void WriteSetup(LineWriter& w, const Design& d) {
    const TBaffle& b = d.Baffle;
    // A setup section with zero lines precedes the baffle. The baffle record has 28 lines: 23
    // values and the five reflection file names.
    w.Int(0, 1, " //Setup");
    w.Int(0, 0, " //Lines for Setup");
    w.Int(0, 1, " //Baffle");
    w.Int(0, 28, " //OBS;Lines for each Baffle");
    w.Real(2, b.Height, " //OBS;Baffle height [in]");
    w.Real(2, b.WidthTop, " //OBS;Baffle width at top [in]");
    w.Real(2, b.WidthBottom, " //OBS;Baffle width at bottom [in]");
    w.Real(2, b.BackSlant, " //OBS;Baffle back slant [deg]");
    w.Real(2, b.Height2, " //OBS;Baffle height [in]");
    w.Real(2, b.ToeIn, " //OBS;Baffle Toe-in");
    w.Real(2, b.CeilingHeight, " //OBS;Ceiling Height [in]");
    w.Real(2, b.WallBehind, " //OBS;distance from target to wall behind it [in]");
    w.Real(2, b.CabinetDepth, " //OBS;cabinet depth behind target [in]");
    w.Bool(2, b.FloorOn, " //OBS;Include floor effects in sim?");
    w.Bool(2, b.WallBehindOn, " //OBS;Include wall (behind) effects in sim?");
    w.Bool(2, b.CeilingOn, " //OBS;Include ceiling effects in sim?");
    w.Int(2, b.FloorModel, " //OBS;Reflection model for floor");
    w.Int(2, b.CeilingModel, " //OBS;Reflection model for ceiling");
    w.Int(2, b.WallModel, " //OBS;Reflection model for wall");
    w.Bool(2, b.LockDelay, " //OBS;if TRUE, mic distance wont change delay");
    // This value belongs to the design, not the baffle, yet it sits inside the baffle record, so
    // its position must be kept.
    w.Bool(2, d.UseGeoModel, " //OBS;Use the Geometric modeling and baffle for this design?");
    w.Bool(2, b.LeftWallOn, " //OBS;Include reflections of wall to the left?");
    w.Bool(2, b.RightWallOn, " //OBS;Include reflections of wall to the right?");
    w.Real(2, b.LeftWallDist, " //OBS;distance to left wall [in]");
    w.Real(2, b.RightWallDist, " //OBS;distance to right wall [in]");
    w.Int(2, b.LeftWallModel, " //OBS;Reflection model for left wall");
    w.Int(2, b.RightWallModel, " //OBS;Reflection model for right wall");
    w.Text(2, FileNamePart(b.ReflFile[sfFloor]), " //OBS;Floor reflection response file");
    w.Text(2, FileNamePart(b.ReflFile[sfCeiling]), " //OBS;Ceiling reflection response file");
    w.Text(2, FileNamePart(b.ReflFile[sfLeftWall]), " //OBS;Left Wall reflection response file");
    w.Text(2, FileNamePart(b.ReflFile[sfRightWall]), " //OBS;Right Wall reflection response file");
    w.Text(2, FileNamePart(b.ReflFile[sfBackWall]), " //OBS;Back Wall reflection response file");
}

void WriteActiveBlocks(LineWriter& w, const Design& d) {
    w.Int(0, static_cast<int>(d.ActiveBlocks.size()), " //# of Active blocks");
    // The 68 lines are the 18 block fields plus five lines for each of MaxBiQuads sections, so the
    // count matches only while MaxBiQuads is 10. Every section is written, whatever NumSections
    // says.
    w.Int(0, 68, " //Lines Per Active block");
    for (const auto& bp : d.ActiveBlocks) {
        const TPeq& b = *bp;
        w.Int(2, b.BlockType, " //Active block Type");
        w.Int(2, b.Pos.X, " //position X");
        w.Int(2, b.Pos.Y, " //position Y");
        w.Bool(2, b.Inverted, " //Inverted?");
        w.Real(2, b.InputR, " //Input R");
        w.Real(2, b.OutputR, " //Output R");
        w.Real(2, b.ScalarGain, " //scalar gain");
        w.Real(2, b.TurnFreq, " //turn frequency");
        w.Real(2, b.Bandwidth, " //bandpass bandwidth");
        w.Real(2, b.ChebyError, " //chebychev error");
        // The filter shape and the section type go through file-code mappings, so the numbers in
        // the file are the mapped codes rather than the in-memory enum values.
        w.Int(2, FilterShapeFileCode(b.FilterShape), " //Filter Shape: BW, etc");
        w.Int(2, b.FilterKind, " //Filter Type: LP,HP,BP");
        w.Int(2, b.FilterOrder, " //FilterOrder");
        w.Real(2, b.AdjustableDelay, " //Adjustable Delay");
        w.Real(2, b.InherentDelay, " //Inherent Delay");
        w.Int(2, b.DspModel, " //DSP model");
        w.Int(2, b.SampleRate, " //DSP sample rate");
        w.Int(2, b.NumSections, " //number of BiQuad sections");
        for (int s = 1; s <= MaxBiQuads; ++s) {
            const TBiQuad& q = b.BiQuad[s - 1];
            // Sections are numbered from 1 in the tags, while the array is indexed from 0.
            const std::string bq = " //BQ" + std::to_string(s);
            w.Bool(2, q.UnBypassed, bq + " UnBypassed");
            w.Real(2, q.Freq, bq + " Freq");
            w.Real(2, q.Q, bq + " Q");
            w.Real(2, q.Gain, bq + " Gain");
            w.Int(2, SectionTypeFileCode(q.SectionType),
                  " ///BQ" + std::to_string(s) + " BiQuad type");
        }
    }
}

} // namespace

bool BuildDesignText(Design& d, std::string& text, MessageSink& sink) {
    LineWriter w;
    // The sections follow in this fixed order. A reader takes each one's count lines to know how
    // many records and lines to consume.
    WriteSource(w, d);
    WriteBlocks(w, d);
    WritePassives(w, d);
    WriteGroundsWiresTexts(w, d);
    if (!WriteDrivers(w, d, sink))
        return false;
    WriteSetup(w, d);
    WriteActiveBlocks(w, d);
    // `text` is assigned only when every section succeeded; after a failure it keeps its previous
    // content.
    text = w.TakeResult();
    // After a successful build, each driver's folder flag is cleared. Later FrdSetFiles calls for
    // these drivers then treat FrdFile as a file with a set name, not as a folder.
    for (auto& v : d.Drivers)
        v->FrdFolderFlag.clear();
    return true;
}

bool SaveDesignFile(Design& d, const std::string& path, MessageSink& sink) {
    std::string text;
    // The conditions short-circuit: an empty path fails before anything is built, and nothing is
    // saved when building fails. A driver failure therefore shows "save error" first, then this
    // message.
    if (path.empty() || !BuildDesignText(d, text, sink) || !SaveTextFileReplacing(path, text)) {
        sink.Show("File Save failed!");
        return false;
    }
    // The design takes the new file name and is marked unmodified only after the text has been
    // saved.
    d.DesignFileName = path;
    d.Modified = false;
    return true;
}

} // namespace vorn
