/*
 * Each file service forwards to the core reader or writer. The readers also receive the window's
 * label sizer, and block reads receive the current zoom. After the services are set, the commands
 * and the reopen menu are refreshed.
 */
#include "FileServices.h"

#include "editor/Schem.h"
#include "files/BlockFile.h"
#include "files/DesignFile.h"

namespace vorn {

void InstallFileServices(TSchem& schem) {
    SchemServices& s = schem.Services();
    s.OpenDesignFile = [&schem](Design& d, const std::string& path, MessageSink& sink) {
        // The sizer is fetched at each call through the captured window, not once at install time.
        return OpenDesignFile(d, path, sink, schem.LabelSizer());
    };
    s.SaveDesignFile = [](Design& d, const std::string& path, MessageSink& sink) {
        return SaveDesignFile(d, path, sink);
    };
    s.ReadBlockFile = [&schem](const std::string& path, TSubCkt& block, int memberIndex,
                               MessageSink& sink) {
        return ReadBlockFile(path, block, memberIndex, sink, schem.LabelSizer(), schem.Zoom());
    };
    s.WriteBlockFile = [](const std::string& path, const TSubCkt& header, const Design& sheet,
                          TPoint centre, MessageSink& sink) {
        return WriteBlockFile(path, header, sheet, centre, sink);
    };
    schem.RefreshCommands();
    schem.RebuildReOpenMenu();
}

} // namespace vorn
