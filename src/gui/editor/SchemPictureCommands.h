// The "Snapshot" and "Print" commands of the main window: each first does "Fit all", then writes
// the picture of the design to a file, the clipboard or the printer, and puts the mouse pointer
// back where it was.
#pragma once

#include "SchemPictures.h"

namespace vorn {

class TSchem;

/// "To picture file": asks for the file ("Save Snapshot graphic to:") and writes the picture at
/// the size's scale in the format of the file's extension.
void SnapshotToFile(TSchem& schem, SnapshotSize size);
/// "To clipboard": the picture as a bitmap, or as vector graphic.
void SnapshotToClipboard(TSchem& schem, bool vector);
/// "Print": the print dialog, then the picture on one page.
void PrintSheet(TSchem& schem);

} // namespace vorn
