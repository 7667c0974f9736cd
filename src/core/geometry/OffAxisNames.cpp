/*
 * Recognises the files of an off-axis FRD set by name. ClassifyOffAxisFile checks the ".FRD"
 * extension and the set-name prefix of the upper-cased stem, then hands the rest to
 * ParseOffAxisSuffix. That parser reads one or two angles with ReadAngle and turns a pair of
 * projected angles into a polar angle and an azimuth with the OrientationAngles functions.
 * OffAxisSetName cuts a stem at its first "@", so that a member file and its on-axis file give the
 * same set name.
 */
#include "OffAxisNames.h"

#include <cmath>
#include <filesystem>

#include "base/NumberFormat.h"
#include "geometry/OrientationAngles.h"

namespace vorn {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Reads a number at s[pos]: an optional sign (when allowed), digits and at most one point,
/// at least one digit. Advances pos past it; the value must lie within -90..90.
bool ReadAngle(std::string_view s, size_t& pos, bool allowSign, double& value) {
    const size_t start = pos;
    if (allowSign && pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        ++pos;
    bool digit = false, point = false;
    while (pos < s.size()) {
        if (IsDigit(s[pos]))
            digit = true;
        else if (s[pos] == '.' && !point)
            point = true;
        else
            break;
        ++pos;
    }
    // The parsed text runs from `start`, so it includes the sign. A lone "-" or "." fails for lack
    // of a digit. A second point ends the number: "1.2.3" reads 1.2 and leaves pos on the second
    // point, which the caller then rejects as neither H nor V.
    if (!digit || !ParseReal(s.substr(start, pos - start), value))
        return false;
    // pos has already moved past an out-of-range number, but every caller returns NotMember on
    // false, so this does no harm.
    return value >= -90.0 && value <= 90.0;
}

} // namespace

OffAxisMemberAngles ParseOffAxisSuffix(std::string_view s) {
    OffAxisMemberAngles r;
    if (s.empty()) {
        r.Kind = OffAxisMemberKind::OnAxis;
        return r;
    }
    if (s[0] != '@')
        return r;
    size_t pos = 1;
    double a = 0.0;
    if (!ReadAngle(s, pos, true, a))
        return r;
    // Nothing follows the angle, so it is axisymmetric: "@-30" gives polar 30 with azimuth 0.
    if (pos == s.size()) {
        r.Kind = OffAxisMemberKind::Axisymmetric;
        r.Polar = std::fabs(a);
        return r;
    }
    const char first = s[pos++];
    if (first != 'H' && first != 'V')
        return r;
    if (pos == s.size()) {
        r.Kind = OffAxisMemberKind::Projected;
        r.Polar = std::fabs(a);
        // A single projected angle puts its sign into the azimuth: "@-30H" gives polar 30 and
        // azimuth 180, and "@20V" gives polar 20 and azimuth 90.
        if (first == 'H')
            r.Azimuth = a < 0.0 ? 180.0 : 0.0;
        else
            r.Azimuth = a < 0.0 ? 270.0 : 90.0;
        return r;
    }
    if (s[pos] == ' ')
        ++pos;
    double b = 0.0;
    // The second angle is read without a sign, so "@10H-5V" is not a member.
    if (!ReadAngle(s, pos, false, b))
        return r;
    const char second = first == 'H' ? 'V' : 'H';
    // Exactly one character must remain and it must be the other letter, so "@10H5H" and any
    // trailing text are rejected.
    if (pos + 1 != s.size() || s[pos] != second)
        return r;
    const double h = first == 'H' ? a : b;
    const double v = first == 'H' ? b : a;
    r.Kind = OffAxisMemberKind::Projected;
    r.Polar = ProjectedToPolar(h, v);
    // Example: "@0H20V" has tan h = 0, which gives azimuth 90 and polar arccos(1/sqrt(1+tan²20)) =
    // 20.
    r.Azimuth = RoundAzimuth(ProjectedToAzimuth(h, v), 2.0);
    return r;
}

OffAxisMemberAngles ClassifyOffAxisFile(std::string_view fileName, std::string_view setName) {
    const std::filesystem::path p{std::string(fileName)};
    if (UpperCase(p.extension().string()) != ".FRD")
        return {};
    const std::string stem = UpperCase(p.stem().string());
    // A shorter set name can prefix another set's stem, as "WOOF" does "WOOFER". The leftover "ER"
    // then fails the "@" test in ParseOffAxisSuffix.
    if (stem.size() < setName.size() || std::string_view(stem).substr(0, setName.size()) != setName)
        return {};
    return ParseOffAxisSuffix(std::string_view(stem).substr(setName.size()));
}

std::string OffAxisSetName(const std::string& frdPath) {
    // A stem without "@" is returned whole, so the on-axis file names its own set.
    std::string stem = UpperCase(std::filesystem::path(frdPath).stem().string());
    const size_t at = stem.find('@');
    if (at != std::string::npos)
        stem.resize(at);
    return stem;
}

} // namespace vorn
