// Driver measurement files carried inside a design file, and the design's data folder they are
// unpacked into: "!FRD&ZMA/Data!<design name>/" beside the design. Saving copies each driver's
// acoustic, FRD (with its off-axis set) and ZMA files into marker blocks; opening writes the
// blocks back out into the data folder and loads the drivers from there.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/CpxMath.h"
#include "base/MessageSink.h"
#include "files/LineText.h"
#include "model/Baffle.h"
#include "model/Driver.h"

namespace vorn {

/// The data folder of a design file, ending with "/": the design's folder, "!FRD&ZMA/Data!"
/// and the design file name without its extension.
std::string DataFolderOf(const std::string& designPath);

/// Reduces a name taken from a file to a plain file name: the part after the last "/" or "\",
/// trimmed. Empty when nothing usable is left ("", ".", "..", control characters, more than
/// 255 bytes); nothing is ever written under an empty name.
std::string PlainFileName(std::string_view name);

/// Deletes the data folder with everything in it and creates it again empty. Only a real
/// folder named "Data!..." inside a real folder "!FRD&ZMA" is deleted: a symbolic link in
/// either place, or a file standing where a folder belongs, makes it fail without deleting
/// anything. A failed deletion of a real data folder is not an error. False when the folder
/// cannot be made ready.
bool PrepareDataFolder(const std::string& dataFolder);

/// The FRD files a driver's FRD file carries into the design: the regular files of its folder
/// whose names (letter case ignored) are the FRD file's set name (the name without extension,
/// cut before its first "@") followed by ".frd" or by "@" and anything ending in ".frd", sorted
/// by upper-cased name; the FRD file itself is added at the end when it is a regular file not
/// among them.
/// With `folderFlag` set, `frdFile` names a folder and the set name is empty.
std::vector<std::string> FrdSetFiles(const std::string& frdFile, const std::string& folderFlag);

/// The files already embedded during one save, compared without regard to letter case.
class EmbeddedList {
public:
    bool Contains(const std::string& path) const;
    void Add(const std::string& path);

private:
    std::vector<std::string> Upper_;
};

/// Appends the data blocks of driver `index` (acoustic, FRD set, impedance) to `out`, skipping
/// files already in `embedded` and adding those it writes. False (after "save error") when the
/// driver's FRD file exists but no FRD file could be found for it; `out` is then unusable.
bool WriteDriverBlocks(LineWriter& out, const TDriver& drv, int index, EmbeddedList& embedded,
                       MessageSink& sink);

/// Lines [Begin, End) of a design file.
struct LineRange {
    size_t Begin = 0;
    size_t End = 0;
};

/// The data blocks that followed one driver record.
struct DriverBlocks {
    std::optional<LineRange> Acou;
    struct Frd {
        std::string Name; ///< as written in the file (not yet reduced to a plain name)
        LineRange Body;
    };
    std::vector<Frd> FrdFiles;
    std::optional<LineRange> Zma;
};

/// Reflection response blocks after the baffle record, by surface.
using SurfaceBlocks = std::array<std::optional<LineRange>, NumSurfaces>;

/// Collects the data blocks of a driver starting at line `pos` and moves `pos` past them.
/// A block without its end line runs to the end of the file. False when an FRD block lacks its
/// file-name line.
bool ReadDriverBlocks(const std::vector<std::string_view>& lines, size_t& pos,
                      DriverBlocks& blocks);
/// Collects the reflection blocks (Floor, Ceiling, Left, Right, BackWall, each optional) at
/// `pos` and moves `pos` past them.
void ReadSurfaceBlocks(const std::vector<std::string_view>& lines, size_t& pos,
                       SurfaceBlocks& blocks);

/// The data folder followed by the plain form of `name`; empty when `name` reduces to nothing.
std::string CompleteDataName(const std::string& dataFolder, std::string_view name);

/// Unpacks a driver's blocks into the data folder and loads its data: the acoustic effect, the
/// FRD file (plain or with derived phase, as HilbertPhase says) and the ZMA file (likewise with
/// HilbertZPhase). File names must already be completed. A driver always ends with a response
/// and an impedance on `grid` (the defaults when nothing loads).
void UnpackDriverData(TDriver& drv, const DriverBlocks& blocks,
                      const std::vector<std::string_view>& lines, const std::string& dataFolder,
                      DataArray& grid, MessageSink& sink);

/// Unpacks the reflection blocks into the surfaces' files and loads them as surface responses;
/// a surface whose data do not load loses its file name.
void UnpackSurfaceData(TBaffle& baffle, const SurfaceBlocks& blocks,
                       const std::vector<std::string_view>& lines, const std::string& dataFolder,
                       DataArray& grid, MessageSink& sink);

} // namespace vorn
