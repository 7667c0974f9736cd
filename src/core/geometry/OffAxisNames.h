// Names of the files of an off-axis FRD set. A set is named by a file name (no folder, no
// extension, upper case) up to its first "@"; a member adds nothing (on axis) or "@" and its
// angles: "@a" (axisymmetric, polar |a|), "@aH", "@aV", "@aHbV" or "@aVbH" (one blank allowed
// before b). a may carry a sign and a decimal point, b digits and a point only; both lie within
// -90..90 degrees. Only files with the extension ".frd" (any case) are members.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

enum class OffAxisMemberKind {
    NotMember,
    OnAxis,       ///< no "@": the driver's own response
    Axisymmetric, ///< "@a": valid at every azimuth
    Projected,    ///< one or two projected angles: a polar angle and an azimuth
};

/// Where a member's measurement was taken. Angles in degrees: Polar 0..90, Azimuth 0..360
/// (projected members only; two projected angles give an azimuth rounded to 2 degrees).
struct OffAxisMemberAngles {
    OffAxisMemberKind Kind = OffAxisMemberKind::NotMember;
    double Polar = 0.0;
    double Azimuth = 0.0;
};

/// Reads the part of an upper-cased file stem that follows the set name ("" or "@...").
OffAxisMemberAngles ParseOffAxisSuffix(std::string_view suffix);

/// Classifies a file name without folder (any letter case) as a member of the set `setName`
/// (upper case): its extension must be "FRD" and its stem the set name plus a valid suffix.
OffAxisMemberAngles ClassifyOffAxisFile(std::string_view fileName, std::string_view setName);

/// The upper-cased set name of an FRD path: its file name without folder and extension, up to
/// the first "@".
std::string OffAxisSetName(const std::string& frdPath);

} // namespace vorn
