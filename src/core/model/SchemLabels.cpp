/*
 * Builds the strings drawn beside part, driver, source and active-block symbols from their fields.
 * Reference texts join a kind letter to the RefDes. Value texts use engineering format with a unit
 * letter, and part-number texts add a leading "#".
 */
#include "SchemLabels.h"

#include <cmath>

#include "base/NumberFormat.h"

namespace vorn {

std::string PartRefText(const TPart& p) {
    static const char letters[] = {'R', 'C', 'L'};
    // Types up to ptInductor index the letter table; any later type is shown with "R".
    const char letter = p.PartType <= ptInductor ? letters[p.PartType] : 'R';
    return letter + std::to_string(p.RefDes);
}

std::string PartValueText(const TPart& p) {
    if (p.ValueState != vsValue)
        return {};
    // Resistors get no unit letter; only capacitors and inductors append one.
    std::string text = FormatEng(p.SolverValue());
    if (p.PartType == ptCapacitor)
        text += 'F';
    else if (p.PartType == ptInductor)
        text += 'H';
    return text;
}

std::string PartNumberText(const TPart& p) {
    if (p.ValueState != vsValue || p.PartNumber.empty())
        return {};
    return '#' + p.PartNumber;
}

bool IsDriverModified(const TDriver& d) {
    // Example: a gain of 1.00005 with zero delay is not modified, while a gain of 1.0002, or a
    // delay of 2e-7, is.
    return d.Gain > 1.0001 || d.Gain < 0.9999 || std::fabs(d.Delay) > 1e-7;
}

std::string DriverRefText(const TDriver& d) {
    return 'S' + std::to_string(d.RefDes) + (IsDriverModified(d) ? "m" : "");
}

std::string DriverPartNumberText(const TDriver& d) {
    return d.PartNumber.empty() ? std::string() : '#' + d.PartNumber;
}

bool HasAcousticMark(const TDriver& d) {
    return !d.AcouFile.empty() || d.UseAcouModel;
}

std::string SourceVrmsText(const TSource& s) {
    return FormatEng(s.Vrms) + "Vrms";
}

std::string SourcePowerText(const TSource& s) {
    return FormatEng(s.Power) + "W (" + FormatFixed(s.PowerOhms, 4) + " ohm)";
}

std::string ActiveBlockRefText(const TPeq& b) {
    return 'A' + std::to_string(b.RefDes);
}

std::string ActiveBlockInnerText(const TPeq& b) {
    switch (b.BlockType) {
    case btOpAmp:
        return " Op ";
    case btFilter:
        return "H(f)";
    default:
        return "PEQ";
    }
}

} // namespace vorn
