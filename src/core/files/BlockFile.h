// Circuit Block files (".vcb"): the block's title, expressions and variables, then its parts,
// grounds, wires and labels with positions relative to the block's centre.
#pragma once

#include <string>
#include <string_view>

#include "base/MessageSink.h"
#include "model/Design.h"
#include "model/EditTypes.h"

namespace vorn {

/// Reads a block file into `block`, whose previous members are freed first. The members are
/// owned by the block (its Owned* lists) and listed in its member lists, positions relative to
/// the block centre, SubcktIndex `memberIndex`, RefDes 0. Label bounds use `measure` at `zoom`
/// pixels per grid unit (a fixed-width estimate when `measure` is empty). False when the file
/// cannot be read, ends early, or holds a number that does not parse or a part type other than
/// 0 to 2; nothing is shown (the caller reports the failure). `error` (optional) receives why.
bool ReadBlockFile(const std::string& path, TSubCkt& block, int memberIndex, MessageSink& sink,
                   const LabelMeasure& measure, int zoom = 10, std::string* error = nullptr);
bool ReadBlockFile(const std::string& path, TSubCkt& block, int memberIndex, MessageSink& sink);

/// As ReadBlockFile, with the file's text given.
bool ReadBlockText(std::string_view text, TSubCkt& block, int memberIndex,
                   const LabelMeasure& measure = {}, int zoom = 10, std::string* error = nullptr);

/// The text of a block file: the header of `header`, then every part, ground, wire and label of
/// `sheet` in array order with positions relative to `centre`.
std::string BlockFileText(const TSubCkt& header, const Design& sheet, TPoint centre);

/// Writes BlockFileText to `path` through a temporary file beside it, so an existing file is
/// replaced only by a complete one. False on failure; nothing is shown (the caller reports it).
bool WriteBlockFile(const std::string& path, const TSubCkt& header, const Design& sheet,
                    TPoint centre, MessageSink& sink);

} // namespace vorn
