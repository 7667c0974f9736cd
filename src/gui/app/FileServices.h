// Connects the main window's file commands to the design and Circuit Block file readers and
// writers of the core.
#pragma once

namespace vorn {

class TSchem;

/// Fills the window's OpenDesignFile, SaveDesignFile, ReadBlockFile and WriteBlockFile
/// services; labels read from files are measured in the window's sheet fonts.
void InstallFileServices(TSchem& schem);

} // namespace vorn
