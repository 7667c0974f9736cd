/*
 * Builds the companion name from the FRD file name, then scans the FRD's folder for a regular file
 * whose upper-cased name matches it. The letter case of either name therefore does not matter, and
 * any folder-reading error gives an empty text.
 */
#include "CompanionZma.h"

#include <filesystem>
#include <system_error>

#include "base/NumberFormat.h"

namespace vorn {

namespace fs = std::filesystem;

std::string CompanionZmaName(const std::string& frdPath) {
    std::string name = UpperCase(fs::path(frdPath).filename().string());
    // The first ".FRD" anywhere counts: "a.frd.bak" gives "A.zma".
    const size_t cut = name.find(".FRD");
    if (cut != std::string::npos)
        name.resize(cut);
    return name + ".zma";
}

std::string FindCompanionZma(const std::string& frdPath) {
    const fs::path frd(frdPath);
    if (!frd.has_filename())
        return {};
    const std::string wanted = UpperCase(CompanionZmaName(frdPath));
    // A bare file name is looked for in the current folder.
    const fs::path folder = frd.has_parent_path() ? frd.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return {};
        const fs::path& p = it->path();
        if (UpperCase(p.filename().string()) != wanted)
            continue;
        std::error_code typeError;
        // A directory with the wanted name, or an entry whose type cannot be read, is skipped.
        if (it->is_regular_file(typeError))
            return p.string();
    }
    return {};
}

} // namespace vorn
