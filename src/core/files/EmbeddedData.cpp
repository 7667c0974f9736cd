/*
 * Moves driver measurement data between standalone files and a design file. On save,
 * WriteDriverBlocks reads each driver's acoustic, FRD and ZMA files, including the FRD set
 * FrdSetFiles finds, and writes them as marker-delimited line blocks. An EmbeddedList carried
 * across all drivers keeps any file from appearing twice. On open, ReadDriverBlocks and
 * ReadSurfaceBlocks only record line ranges. UnpackDriverData and UnpackSurfaceData then write
 * those ranges as files into the folder DataFolderOf names, and load them from there.
 * PrepareDataFolder must empty that folder before unpacking. Paths that do not exist are retried
 * with a case-insensitive name match.
 */
#include "EmbeddedData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/NumberFormat.h"
#include "base/TextFileIo.h"
#include "dsp/DerivedPhase.h"
#include "dsp/DriverLoaders.h"
#include "geometry/SurfaceResponse.h"

namespace vorn {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view DataParentName = "!FRD&ZMA";
constexpr std::string_view DataPrefix = "Data!";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    // Errors count as "not a regular file", so a path that cannot be checked is never read as
    // data.
    return fs::is_regular_file(p, ec) && !ec;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::path(path), ec) && !ec;
}

/// The lines of a data file as they go into a block; empty when it cannot be read.
std::vector<std::string> FileLines(const std::string& path) {
    std::string text;
    // A file that cannot be read yields no lines. The caller then writes an empty block or skips
    // the file.
    if (!ReadWholeFile(path, text))
        return {};
    std::vector<std::string> out;
    for (std::string_view l : SplitLines(text))
        out.emplace_back(l);
    return out;
}

void WriteBody(LineWriter& out, const std::vector<std::string>& body) {
    for (const std::string& l : body)
        out.Raw(l);
}

/// A path that exists: `path` itself, or a file of its folder whose name matches it when
/// letter case is ignored (files made where names are compared that way).
std::string ResolveExisting(const std::string& path) {
    // Example: "/m/Woofer.FRD" is missing, but "/m/woofer.frd" exists, so the latter is returned.
    // When several names match, the names are sorted and the first is taken, so the choice does
    // not depend on directory order. With no match, the path comes back unchanged.
    if (path.empty() || Exists(path))
        return path;
    const fs::path p(path);
    const std::string want = UpperCase(p.filename().string());
    std::error_code ec;
    fs::directory_iterator it(p.parent_path(), ec);
    if (ec)
        return path;
    std::vector<std::string> hits;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        if (UpperCase(name) == want && IsRegularFile(it->path()))
            hits.push_back(it->path().string());
    }
    if (hits.empty())
        return path;
    std::sort(hits.begin(), hits.end());
    return hits.front();
}

/// Writes lines [r.Begin, r.End) as a data file under `plainName` in the data folder.
bool WriteDataFile(const std::string& dataFolder, const std::string& plainName,
                   const std::vector<std::string_view>& lines, LineRange r) {
    if (plainName.empty() || dataFolder.empty())
        return false;
    std::string text;
    // Both bounds are checked, so a range past the end of the file is cut short instead of
    // overrunning the line array.
    for (size_t i = r.Begin; i < r.End && i < lines.size(); ++i) {
        text.append(lines[i]);
        text += '\n';
    }
    return SaveTextFileReplacing(dataFolder + plainName, text);
}

/// Writes a block body to the file a driver or surface names, which must lie in the data
/// folder (completed names always do).
bool WriteNamedData(const std::string& dataFolder, const std::string& path,
                    const std::vector<std::string_view>& lines, LineRange r) {
    // The path must be the data folder followed by a plain name. For "<folder>tw.frd" the name is
    // "tw.frd". For "<folder>sub/tw.frd", PlainFileName gives "tw.frd", which differs from
    // "sub/tw.frd", so nothing is written outside the folder itself.
    if (path.size() <= dataFolder.size() || !StartsWith(path, dataFolder))
        return false;
    const std::string name = path.substr(dataFolder.size());
    if (PlainFileName(name) != name)
        return false;
    return WriteDataFile(dataFolder, name, lines, r);
}

/// Index of the first line at or after `from` that begins with `prefix`, or the line count.
size_t FindLineStarting(const std::vector<std::string_view>& lines, size_t from,
                        std::string_view prefix) {
    for (size_t i = from; i < lines.size(); ++i)
        if (StartsWith(lines[i], prefix))
            return i;
    return lines.size();
}

/// Body after the marker at `pos` up to the end line; `pos` moves past the end line.
LineRange CollectBody(const std::vector<std::string_view>& lines, size_t& pos, size_t bodyStart,
                      std::string_view endPrefix) {
    const size_t end = FindLineStarting(lines, bodyStart, endPrefix);
    // When the end line is missing, the body runs to the last line and `pos` stops at the line
    // count. Otherwise `pos` lands just after the end line, on the next block's marker.
    pos = end < lines.size() ? end + 1 : lines.size();
    return LineRange{bodyStart, end};
}

// ReadSurfaceBlocks uses these names to build its markers, and the blocks must appear in this
// order.
constexpr std::array<std::string_view, NumSurfaces> SurfaceNames = {"Floor", "Ceiling", "Left",
                                                                    "Right", "BackWall"};

} // namespace

std::string DataFolderOf(const std::string& designPath) {
    const fs::path p(designPath);
    fs::path dir = p.parent_path();
    if (dir.empty())
        dir = ".";
    std::string stem = p.filename().string();
    // Only the last extension is cut. Example: "/m/box.dsn" gives "/m/!FRD&ZMA/Data!box/", and
    // "a.b.dsn" gives "Data!a.b". A design with no folder part uses ".".
    const auto dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.resize(dot);
    return (dir / std::string(DataParentName) / (std::string(DataPrefix) + stem)).string() + "/";
}

std::string PlainFileName(std::string_view name) {
    std::string_view s = Trim(FileNamePart(Trim(name)));
    if (s.empty() || s == "." || s == ".." || s.size() > 255)
        return {};
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return {};
    return std::string(s);
}

bool PrepareDataFolder(const std::string& dataFolder) {
    std::string f = dataFolder;
    // The trailing slashes are removed so that filename() yields the data folder's own name rather
    // than an empty one.
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    const fs::path folder(f);
    const fs::path parent = folder.parent_path();
    // The name checks ensure that remove_all only ever runs on a "Data!..." folder inside a
    // "!FRD&ZMA" folder.
    if (!StartsWith(folder.filename().string(), DataPrefix) ||
        parent.filename().string() != DataParentName)
        return false;
    std::error_code ec;
    // symlink_status describes a link itself rather than its target. A link in either place is
    // therefore rejected, instead of being followed into another folder.
    const fs::file_status ps = fs::symlink_status(parent, ec);
    if (fs::exists(ps) && !fs::is_directory(ps))
        return false; // a link or a file where the "!FRD&ZMA" folder belongs
    const fs::file_status fsStat = fs::symlink_status(folder, ec);
    if (fs::exists(fsStat)) {
        if (!fs::is_directory(fsStat))
            return false;           // a link or a file where the data folder belongs
        fs::remove_all(folder, ec); // a failed deletion leaves the old files; not an error
    }
    // The error from the deletion is cleared, so a leftover file does not make the preparation
    // fail.
    ec.clear();
    fs::create_directories(folder, ec);
    const fs::file_status now = fs::symlink_status(folder, ec);
    // The final check needs both the data folder and its parent to exist now as real directories,
    // not links.
    return !ec && fs::is_directory(now) && fs::is_directory(fs::symlink_status(parent, ec));
}

std::vector<std::string> FrdSetFiles(const std::string& frdFile, const std::string& folderFlag) {
    fs::path folder;
    std::string setName;
    if (!folderFlag.empty()) {
        folder = fs::path(frdFile);
    } else {
        const fs::path p(frdFile);
        folder = p.parent_path();
        std::string name = p.filename().string();
        const auto dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot);
        const auto at = name.find('@');
        if (at != std::string::npos)
            name.resize(at);
        setName = UpperCase(name);
    }
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (!ec) {
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec)
                break;
            const std::string name = it->path().filename().string();
            const std::string up = UpperCase(name);
            if (!EndsWith(up, ".FRD") || !StartsWith(up, setName))
                continue;
            // With a folder flag, the set name is empty, so only names that are exactly ".frd" or
            // begin with "@" qualify.
            const bool member = up == setName + ".FRD" || StartsWith(up, setName + "@");
            if (member && IsRegularFile(it->path()))
                names.push_back(name);
        }
    }
    // Sorted as the names compare without regard to case, then by their bytes.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // The tie-break on the bytes makes the order total, so names that differ only in case
        // still come out in a fixed order.
        const std::string ua = UpperCase(a), ub = UpperCase(b);
        return ua != ub ? ua < ub : a < b;
    });
    std::vector<std::string> out;
    for (const std::string& n : names)
        out.push_back((folder / n).string());
    // The FRD file itself is appended when it was not collected, for instance when its name does
    // not end in ".frd". The comparison is exact, so an identical name is never added twice.
    if (folderFlag.empty() && IsRegularFile(frdFile)) {
        const std::string self = fs::path(frdFile).filename().string();
        if (std::find(names.begin(), names.end(), self) == names.end())
            out.push_back(frdFile);
    }
    return out;
}

bool EmbeddedList::Contains(const std::string& path) const {
    // Paths are compared in upper case by linear search. "A.FRD" and "a.frd" therefore count as
    // the same file.
    const std::string up = UpperCase(path);
    return std::find(Upper_.begin(), Upper_.end(), up) != Upper_.end();
}

void EmbeddedList::Add(const std::string& path) {
    if (!Contains(path))
        Upper_.push_back(UpperCase(path));
}

bool WriteDriverBlocks(LineWriter& out, const TDriver& drv, int index, EmbeddedList& embedded,
                       MessageSink& sink) {
    const std::string i = std::to_string(index);
    // The acoustic block is written whenever the file exists, even when it reads as empty, and is
    // not checked against the embedded list.
    if (!drv.AcouFile.empty() && Exists(drv.AcouFile)) {
        out.Raw("**ACOU Data for driver " + i);
        WriteBody(out, FileLines(drv.AcouFile));
        out.Raw("**END ACOU Data for driver " + i);
    }
    if (!drv.FrdFile.empty() && Exists(drv.FrdFile)) {
        // This search runs only when the FRD file exists, so an empty result can only mean the
        // folder listing failed.
        const std::vector<std::string> files = FrdSetFiles(drv.FrdFile, drv.FrdFolderFlag);
        if (files.empty()) {
            sink.Show("save error");
            return false;
        }
        int j = 0;
        for (const std::string& f : files) {
            // Files already embedded, by this driver or an earlier one, are skipped without taking
            // a number, so the numbers count only this driver's new files.
            if (embedded.Contains(f))
                continue;
            embedded.Add(f);
            ++j; // numbered even when the file turns out empty and no block is written
            const std::vector<std::string> body = FileLines(f);
            if (body.empty())
                continue;
            const std::string tail = std::to_string(j) + " for driver " + i;
            // An FRD block is a marker line, a file-name line, the body and an end marker.
            // ReadDriverBlocks expects the name on the line right after the marker.
            out.Raw("**FRD " + tail);
            out.Text(0, std::string(FileNamePart(f)), " //frd filename");
            WriteBody(out, body);
            out.Raw("**END FRD " + tail);
        }
    }
    // Impedance files are deduplicated like FRD files. An acoustic file is not.
    if (!drv.ZmaFile.empty() && !embedded.Contains(drv.ZmaFile) && Exists(drv.ZmaFile)) {
        embedded.Add(drv.ZmaFile);
        out.Raw("**ZMA Data for driver " + i);
        WriteBody(out, FileLines(drv.ZmaFile));
        out.Raw("**END ZMA Data for driver " + i);
    }
    return true;
}

bool ReadDriverBlocks(const std::vector<std::string_view>& lines, size_t& pos,
                      DriverBlocks& blocks) {
    // The blocks are recognised only in this order: acoustic, then any FRD blocks, then ZMA. Each
    // must begin exactly at `pos`, or it is not taken.
    if (pos < lines.size() && StartsWith(lines[pos], "**ACOU "))
        blocks.Acou = CollectBody(lines, pos, pos + 1, "**END ACOU");
    while (pos < lines.size() && StartsWith(lines[pos], "**FRD ")) {
        // A marker on the last line has no name line, and that is the only failure.
        if (pos + 1 >= lines.size())
            return false;
        DriverBlocks::Frd f;
        f.Name = std::string(FieldOf(lines[pos + 1]));
        // The body begins after the name line and stops at any line starting "**END ", not only
        // the matching FRD end marker.
        f.Body = CollectBody(lines, pos, pos + 2, "**END ");
        blocks.FrdFiles.push_back(std::move(f));
    }
    if (pos < lines.size() && StartsWith(lines[pos], "**ZMA "))
        blocks.Zma = CollectBody(lines, pos, pos + 1, "**END ");
    return true;
}

void ReadSurfaceBlocks(const std::vector<std::string_view>& lines, size_t& pos,
                       SurfaceBlocks& blocks) {
    // Each surface is tested once, in order. A block appearing earlier than its position in
    // SurfaceNames is passed over and stays unread.
    for (int s = 0; s < NumSurfaces && pos < lines.size(); ++s) {
        const std::string start = "**data for " + std::string(SurfaceNames[s]);
        if (!StartsWith(lines[pos], start))
            continue;
        const std::string end = "**end data for " + std::string(SurfaceNames[s]);
        blocks[s] = CollectBody(lines, pos, pos + 1, end);
    }
}

std::string CompleteDataName(const std::string& dataFolder, std::string_view name) {
    const std::string plain = PlainFileName(name);
    // Example: "C:\m\tw.frd" with folder "F/" gives "F/tw.frd". A name that reduces to nothing
    // gives an empty string, which leaves the driver without that file.
    return plain.empty() ? std::string() : dataFolder + plain;
}

namespace {

bool LoadFrdOf(TDriver& drv, DataArray& grid, MessageSink& sink) {
    // The resolved name is stored back into the driver, so later saves and loads use the file that
    // actually exists.
    drv.FrdFile = ResolveExisting(drv.FrdFile);
    if (drv.HilbertPhase)
        return LoadDriverFrdDerived(drv, drv.FrdFile, grid, TailsOf(drv), sink);
    return LoadDriverFrd(drv, drv.FrdFile, grid, sink);
}

bool LoadZmaOf(TDriver& drv, DataArray& grid, MessageSink& sink) {
    drv.ZmaFile = ResolveExisting(drv.ZmaFile);
    if (drv.HilbertZPhase)
        return LoadDriverZmaDerived(drv, drv.ZmaFile, grid, sink);
    return LoadDriverZma(drv, drv.ZmaFile, grid, sink);
}

} // namespace

void UnpackDriverData(TDriver& drv, const DriverBlocks& blocks,
                      const std::vector<std::string_view>& lines, const std::string& dataFolder,
                      DataArray& grid, MessageSink& sink) {
    // The grid is made ready first, because the size checks below compare the driver's arrays
    // against it.
    EnsureFreqGrid(grid);
    if (blocks.Acou) {
        if (!drv.AcouFile.empty()) {
            WriteNamedData(dataFolder, drv.AcouFile, lines, *blocks.Acou);
            drv.AcouFile = ResolveExisting(drv.AcouFile);
            // When the acoustic file loads, the driver stops taking its acoustic data from a
            // model.
            if (LoadAcousticEffect(drv, drv.AcouFile, sink))
                drv.UseAcouModel = false;
        }
    } else {
        // Without an acoustic block, the acoustic file name is dropped, even if such a file exists
        // on disk.
        drv.AcouFile.clear();
    }

    // Every FRD block is unpacked under its plain name, including off-axis files the driver does
    // not name. Only FrdFile itself is loaded.
    for (const DriverBlocks::Frd& f : blocks.FrdFiles)
        WriteDataFile(dataFolder, PlainFileName(f.Name), lines, f.Body);
    bool loaded = false;
    if (!drv.FrdFile.empty())
        loaded = LoadFrdOf(drv, grid, sink);
    else
        SetDefaultResponse(drv, grid);
    // A failed derived-phase load keeps what the driver had, which for a driver being read
    // is nothing yet.
    if (drv.FrdRe.size() != grid.size() || drv.FrdIm.size() != grid.size())
        SetDefaultResponse(drv, grid);
    // Off-axis data from file stays on only when a plain FRD load succeeded. An empty name, a
    // failed load or derived phase all switch it off.
    if (!loaded || drv.HilbertPhase)
        drv.OffAxisFromFile = false;
    drv.FrdFolderFlag.clear();

    if (blocks.Zma && !drv.ZmaFile.empty())
        WriteNamedData(dataFolder, drv.ZmaFile, lines, *blocks.Zma);
    // The impedance is loaded whenever a name is set, even without a block. Then the file must
    // already be in the data folder or be found by case-insensitive lookup.
    if (!drv.ZmaFile.empty())
        LoadZmaOf(drv, grid, sink);
    else
        SetDefaultImpedance(drv, grid);
    if (drv.ZmaAdmRe.size() != grid.size() || drv.ZmaAdmIm.size() != grid.size())
        SetDefaultImpedance(drv, grid);
}

void UnpackSurfaceData(TBaffle& baffle, const SurfaceBlocks& blocks,
                       const std::vector<std::string_view>& lines, const std::string& dataFolder,
                       DataArray& grid, MessageSink& sink) {
    for (int s = 0; s < NumSurfaces; ++s) {
        if (!blocks[s])
            continue;
        std::string& file = baffle.ReflFile[s];
        if (file.empty())
            continue;
        WriteNamedData(dataFolder, file, lines, *blocks[s]);
        // The resolved path is used for this load only, and ReflFile keeps the name as completed.
        LoadSurfaceResponse(baffle, s, ResolveExisting(file), grid, sink);
    }
}

} // namespace vorn
