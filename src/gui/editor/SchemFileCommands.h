// The design and Circuit Block file commands of the main window: New, Open, Save, Save As,
// Examples, ReOpen, inserting a block, and saving and opening blocks in the Circuit Block
// Editor, with their prompts, file dialogs, captions and the recent-files list.
#pragma once

#include <QString>

namespace vorn {

class TSchem;

inline constexpr const char* SaveDesignTitle = "save crossover design (.dxo) file as:";
inline constexpr const char* OpenDesignTitle = "open crossover design (.dxo) file";
inline constexpr const char* DesignFilter = "*.dxo";
inline constexpr const char* SaveBlockTitle = "Save subcircuit file";
inline constexpr const char* LoadBlockTitle = "Load subcircuit macro";
inline constexpr const char* BlockFilter = "subcircuit files (*.vcb)";
inline constexpr const char* SaveQuestion = "Save current design?";

class SchemFileCommands {
public:
    explicit SchemFileCommands(TSchem& schem);

    /// Asks "Save current design?" (Yes/No) when the design is modified; Yes saves with the
    /// save command of the current mode. True when the caller may go on: nothing to save, No,
    /// or a completed save (a cancelled or failed save keeps the design and stops the caller).
    bool ConfirmLeaveDesign();

    /// "New": a fresh design with the source where it stands.
    void NewClick();
    /// "Save" (`saveAs` false) and "Save As". True when the design was written.
    bool SaveClick(bool saveAs);
    /// "Open" with the open dialog.
    void OpenClick();
    /// "Examples": the open dialog in the examples folder.
    void ExamplesClick();
    /// A "ReOpen" entry: opens the path without a dialog.
    void ReOpenClick(const QString& path);
    /// Reads a design file and shows it (no prompt, no dialog): captions, "Fit all",
    /// recalculation, recent-files list. False when the file could not be read; the previous
    /// design stays.
    bool OpenDesign(const QString& path);

    /// "CircuitBlocks": reads a block file; the block then follows the pointer until dropped.
    void InsertBlockClick();
    /// "Save Circuit Block" (Circuit Block Editor). True when the file was written.
    bool SaveBlockClick();
    /// "Open Circuit Block" (Circuit Block Editor).
    void OpenBlockClick();

    QString ExamplesDir() const;
    QString BlocksDir() const;

private:
    /// Runs the open dialog in `folder`; empty when cancelled.
    QString AskOpenPath(const QString& folder);
    void AfterDesignFileChange(const QString& path);
    /// Asks for a block file to open or to save ("vcb" added to a saved name without suffix) in
    /// the folder of the last one; empty when cancelled.
    QString AskBlockFile(bool save);

    TSchem& schem_;
    QString lastOpenDir_;
    QString lastBlockDir_;
};

} // namespace vorn
