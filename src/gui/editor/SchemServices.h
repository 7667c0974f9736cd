// What the main window calls in other parts of the program: the engine's recalculation, the
// design and block file readers and writers, the tuning dialogs, the graph windows and the tool
// windows. Each is a plain function object that start-up (or a test) fills in; an empty one
// means the part is not available, and the window disables the commands that need it.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageSink.h"
#include "engine/CurveRequest.h"
#include "model/Design.h"
#include "model/EditTypes.h"

class QWidget;

namespace vorn {

class GraphWindow;
class TSchem;
class TuningHost;

struct SchemServices {
    /// The engine's single recalculation entry: solves the circuit when CircuitDirty is set,
    /// refreshes the responses and fills every curve request. Returns false when the solve did
    /// not complete (the graphs keep their previous contents).
    std::function<bool(Design&, std::vector<CurveRequest*>&, MessageSink&)> Recalculate;

    /// Reads a ".dxo" design into a freshly made Design (unpacking its data folder and loading
    /// the driver data). Shows its own messages ("FileOpen failed", the data-folder message...)
    /// and returns false on any failure; the window then keeps the design it had.
    std::function<bool(Design&, const std::string& path, MessageSink&)> OpenDesignFile;
    /// Writes the design to `path` (embedding the driver data). Shows its own messages ("File
    /// Save failed!", "save error") and returns false on any failure, leaving an existing file
    /// untouched.
    std::function<bool(Design&, const std::string& path, MessageSink&)> SaveDesignFile;

    /// Reads a ".vcb" Circuit Block into `block`, whose previous members are freed; the members
    /// are owned by the block with positions around its centre and SubcktIndex `memberIndex`.
    /// Returns false on failure; the window shows "error loading Circuit Block file".
    std::function<bool(const std::string& path, TSubCkt& block, int memberIndex, MessageSink&)>
        ReadBlockFile;
    /// Writes the header of `header` and every part, ground, wire and label of the sheet with
    /// positions relative to `centre`. False on failure; the window shows "Circuit Block save
    /// error!!".
    std::function<bool(const std::string& path, const TSubCkt& header, const Design& sheet,
                       TPoint centre, MessageSink&)>
        WriteBlockFile;

    /// Opens the tuning dialog of a driver or an active block (the passive-part, source, block
    /// and label dialogs belong to the window). The dialog reports through TuningHost when it
    /// opens and closes.
    std::function<void(TuningHost&, ObjectRef object)> OpenTuningDialog;
    /// Closes the driver and active-block tuning dialogs.
    std::function<void()> CloseTuningDialogs;

    /// Makes a graph window of a kind (0..10) for the window to own in PlotForms.
    std::function<std::unique_ptr<GraphWindow>(TSchem&, int kind)> CreateGraph;
    /// Makes the two start-up graphs (SPL and impedance) after the list was emptied.
    std::function<void(TSchem&)> CreateStartupGraphs;

    /// The Circuit Block configuration form: shown while the Circuit Block Editor is active and
    /// bound to the block header being designed.
    std::function<void(bool show, TSubCkt& header)> ShowBlockConfigForm;
    /// Tools: the FRD/ZMA editor.
    std::function<void()> OpenFrdZmaEditor;
    /// The geometry set-up window (the geometric model was switched on).
    std::function<void()> OpenGeometrySetup;
    /// The geometric model was switched off: the geometry windows hide.
    std::function<void()> CloseGeometrySetup;
    /// A design was begun (`begun`) or opened: the geometry windows show its values; they hide
    /// for a begun design and for one without the geometric model.
    std::function<void(bool begun)> GeometryDesignReplaced;
};

} // namespace vorn
