/*
 * Runs the New, Open, Examples, ReOpen and Save commands for designs, and the insert, open and
 * save commands for Circuit Block files, for one TSchem window. Each command that drops the
 * current design first calls ConfirmLeaveDesign, which may save it. Reading and writing go through
 * optional callbacks in Services(), and a command does nothing when its callback is unset.
 * Successful design saves and opens both end in AfterDesignFileChange, which updates the caption,
 * the recent-files list and the ReOpen menu. lastOpenDir_ and lastBlockDir_ keep the folders that
 * the next dialogs start in.
 */
#include "SchemFileCommands.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "Schem.h"
#include "SchemEditor.h"
#include "SchemPrompts.h"
#include "app/SupportDir.h"
#include "controls/ModalRunner.h"
#include "model/BlockEdit.h"
#include "model/GroupEdit.h"

namespace vorn {

namespace {

/// Default position of the source and of a block opened in the Circuit Block Editor.
constexpr TPoint SheetHome{SheetWidth / 2 - 10, SheetHeight / 2};

// Gives the absolute, cleaned folder of a path, so folders compare equal whatever their spelling;
// "/a/b/../c/x.dxo" gives "/a/c".
QString FolderOf(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

} // namespace

// Both folders start under the support directory, so the first Open, and the first Save As of an
// unnamed design, start in the examples folder.
SchemFileCommands::SchemFileCommands(TSchem& schem) : schem_(schem) {
    lastOpenDir_ = ExamplesDir();
    lastBlockDir_ = BlocksDir();
}

// An empty support directory gives an empty result rather than the bare folder name, and callers
// treat empty as "no folder".
QString SchemFileCommands::ExamplesDir() const {
    if (schem_.SupportDir().isEmpty())
        return QString();
    return schem_.SupportDir() + QString::fromLatin1(ExamplesFolder);
}

QString SchemFileCommands::BlocksDir() const {
    if (schem_.SupportDir().isEmpty())
        return QString();
    return schem_.SupportDir() + QString::fromLatin1(CircuitBlocksFolder);
}

// Any answer other than Yes, including a dismissed prompt, lets the caller go on without saving.
// On Yes, the result of the save decides: false stops the caller.
bool SchemFileCommands::ConfirmLeaveDesign() {
    if (!schem_.design().Modified)
        return true;
    if (AskYesNo(&schem_, QString::fromLatin1(SaveQuestion)) != PromptAnswer::Yes)
        return true;
    return schem_.BlockEditorMode() ? SaveBlockClick() : SaveClick(false);
}

void SchemFileCommands::NewClick() {
    // The design is asked about before it is dropped, as for Open.
    if (!ConfirmLeaveDesign())
        return;
    // The sheet is cleared before the design is reset, and the graph windows, commands and
    // solution are refreshed only after it.
    schem_.ClearSheet();
    Design& d = schem_.design();
    d.ResetForNew();
    ClearClip(d);
    if (schem_.Services().GeometryDesignReplaced)
        schem_.Services().GeometryDesignReplaced(true);
    schem_.SetCaption(schem_.NormalCaption());
    schem_.ResetGraphWindows();
    schem_.RefreshCommands();
    schem_.SolveItClick();
}

// Returns false without a dialog when no save callback is set.
bool SchemFileCommands::SaveClick(bool saveAs) {
    Design& d = schem_.design();
    if (!schem_.Services().SaveDesignFile)
        return false;
    QString target = QString::fromStdString(d.DesignFileName);
    // An unnamed design has no folder of its own, so the dialog starts where the last design was
    // opened, and a plain Save turns into Save As.
    QString folder = target.isEmpty() ? lastOpenDir_ : FolderOf(target);
    if (target.isEmpty())
        saveAs = true;
    const QString examples = ExamplesDir();
    // Both sides are cleaned, so a trailing separator or ".." in either path does not defeat the
    // match.
    if (!target.isEmpty() && !examples.isEmpty() && FolderOf(target) == QDir::cleanPath(examples)) {
        // Examples are kept as they came: their changes go elsewhere.
        target.clear();
        folder = schem_.SupportDir();
        saveAs = true;
    }
    if (saveAs) {
        QFileDialog dialog(&schem_, QString::fromLatin1(SaveDesignTitle));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("dxo"));
        dialog.setNameFilter(QString::fromLatin1(DesignFilter));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (!folder.isEmpty())
            dialog.setDirectory(folder);
        if (!target.isEmpty())
            dialog.selectFile(target);
        // A cancel, or an accept with no file chosen, returns false and leaves the design name and
        // Modified flag as they were.
        if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
            dialog.selectedFiles().isEmpty())
            return false;
        target = dialog.selectedFiles().first();
        // "dxo" is added when the chosen name has no suffix, so "bass" is saved as "bass.dxo".
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".dxo");
    }
    MessageBoxSink sink(&schem_);
    // When the write fails, the file name is cleared, so the next Save asks for a name again, and
    // Modified is kept.
    if (!schem_.Services().SaveDesignFile(d, target.toStdString(), sink)) {
        d.DesignFileName.clear();
        schem_.SetCaption(schem_.NormalCaption());
        return false;
    }
    // The saved design is marked as unmodified. lastOpenDir_ is not changed here: only OpenDesign
    // sets it.
    d.DesignFileName = target.toStdString();
    d.Modified = false;
    AfterDesignFileChange(target);
    return true;
}

// The dialog accepts only an existing file.
QString SchemFileCommands::AskOpenPath(const QString& folder) {
    QFileDialog dialog(&schem_, QString::fromLatin1(OpenDesignTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dxo"));
    dialog.setNameFilter(QString::fromLatin1(DesignFilter));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void SchemFileCommands::OpenClick() {
    if (!ConfirmLeaveDesign())
        return;
    // Confirmation comes before the dialog, so a cancelled save never shows the open dialog.
    const QString path = AskOpenPath(lastOpenDir_);
    if (!path.isEmpty())
        OpenDesign(path);
}

void SchemFileCommands::ExamplesClick() {
    if (!ConfirmLeaveDesign())
        return;
    const QString path = AskOpenPath(ExamplesDir());
    if (!path.isEmpty())
        OpenDesign(path);
}

void SchemFileCommands::ReOpenClick(const QString& path) {
    if (!ConfirmLeaveDesign())
        return;
    OpenDesign(path);
}

// Returns false with the current design untouched when no open callback is set or the read fails.
bool SchemFileCommands::OpenDesign(const QString& path) {
    if (!schem_.Services().OpenDesignFile)
        return false;
    // The file is read into a design of its own, so a file that fails to load loses nothing.
    auto fresh = std::make_unique<Design>();
    // The part templates and zoom of the current design are carried into the new one before
    // reading, since the file is read into that object.
    fresh->PartTemplates = schem_.design().PartTemplates;
    fresh->SetZoom(schem_.Zoom());
    MessageBoxSink sink(&schem_);
    if (!schem_.Services().OpenDesignFile(*fresh, path.toStdString(), sink))
        return false;
    fresh->DesignFileName = path.toStdString();
    fresh->Modified = false;
    // Only after a successful read does the new design replace the current one.
    schem_.InstallDesign(std::move(fresh));
    lastOpenDir_ = FolderOf(path);
    schem_.FitAll();
    schem_.ResetGraphWindows();
    schem_.SolveItClick();
    // Reads UseGeoModel after InstallDesign and copies it into the settings.
    // GeometryDesignReplaced is told false here, where New passes true.
    schem_.Settings().GeoModel = schem_.design().UseGeoModel;
    if (schem_.Services().GeometryDesignReplaced)
        schem_.Services().GeometryDesignReplaced(false);
    AfterDesignFileChange(path);
    return true;
}

void SchemFileCommands::AfterDesignFileChange(const QString& path) {
    schem_.SetCaption(schem_.NormalCaption());
    schem_.Mru().Add(path);
    schem_.Mru().Save();
    schem_.RebuildReOpenMenu();
    schem_.RefreshCommands();
}

// lastBlockDir_ is updated after an accepted open as well as after a save, so both kinds of dialog
// return to the last block folder.
QString SchemFileCommands::AskBlockFile(bool save) {
    QFileDialog dialog(&schem_, QString::fromLatin1(save ? SaveBlockTitle : LoadBlockTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("vcb"));
    dialog.setNameFilter(QString::fromLatin1(BlockFilter));
    if (!lastBlockDir_.isEmpty())
        dialog.setDirectory(lastBlockDir_);
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().first();
    if (save && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vcb");
    lastBlockDir_ = FolderOf(path);
    return path;
}

void SchemFileCommands::InsertBlockClick() {
    // Blocks cannot be inserted while the Circuit Block Editor is active.
    if (schem_.BlockEditorMode() || !schem_.Services().ReadBlockFile)
        return;
    const QString path = AskBlockFile(false);
    if (path.isEmpty())
        return;
    auto block = std::make_unique<TSubCkt>();
    MessageBoxSink sink(&schem_);
    if (!schem_.Services().ReadBlockFile(path.toStdString(), *block, -1, sink)) {
        ShowMessage(&schem_, QStringLiteral("error loading Circuit Block file"));
        return;
    }
    // Bounds are computed before placement starts, and the design counts as modified as soon as
    // the block is handed to the editor, even before it is dropped.
    ComputeBlockBounds(*block);
    schem_.design().Modified = true;
    schem_.Editor().BeginPlacingBlock(std::move(block));
}

// Only available in the Circuit Block Editor, and only when a write callback exists.
bool SchemFileCommands::SaveBlockClick() {
    if (!schem_.BlockEditorMode() || !schem_.Services().WriteBlockFile)
        return false;
    const QString path = AskBlockFile(true);
    if (path.isEmpty())
        return false;
    // FitAll may move the view, so the screen position of the pointer is saved here and restored
    // at the end.
    const QPoint pointer = QCursor::pos();
    schem_.FitAll();
    // Positions in the file are relative to the middle of the design's extents.
    TPoint centre = schem_.ViewCentre;
    // Falls back to ViewCentre when no extents are returned. The sums are done in 64 bits: Left
    // 2,000,000,000 and Right 2,100,000,000 would overflow int32, but give 2,050,000,000 here.
    if (const std::optional<TRect> e =
            schem_.Render().ComputeExtents(schem_.design(), schem_.Zoom()))
        centre = TPoint{static_cast<int32_t>((int64_t{e->Left} + e->Right) / 2),
                        static_cast<int32_t>((int64_t{e->Top} + e->Bottom) / 2)};
    MessageBoxSink sink(&schem_);
    const bool ok = schem_.Services().WriteBlockFile(path.toStdString(), schem_.BlockHeader,
                                                     schem_.design(), centre, sink);
    // Only a successful write clears Modified; a failed one keeps it set, so ConfirmLeaveDesign
    // returns false.
    if (ok)
        schem_.design().Modified = false;
    else
        ShowMessage(&schem_, QStringLiteral("Circuit Block save error!!"));
    QCursor::setPos(pointer);
    return ok;
}

void SchemFileCommands::OpenBlockClick() {
    if (!schem_.BlockEditorMode() || !schem_.Services().ReadBlockFile)
        return;
    if (!ConfirmLeaveDesign())
        return;
    const QString path = AskBlockFile(false);
    if (path.isEmpty())
        return;
    const QPoint pointer = QCursor::pos();
    // The sheet is cleared before the read, so the block's parts are placed on an empty sheet.
    schem_.ClearSheet();
    Design& d = schem_.design();
    MessageBoxSink sink(&schem_);
    TSubCkt& header = schem_.BlockHeader;
    // The block is read into BlockHeader itself, so the header that SaveBlockClick later writes is
    // the one loaded here.
    if (schem_.Services().ReadBlockFile(path.toStdString(), header, -1, sink)) {
        ComputeBlockBounds(header);
        PlaceBlock(d, header, -1, SheetHome, false, schem_.LabelSizer());
        // The members are ordinary objects of the sheet now; the header keeps no list of them.
        header.ClearMembers();
        if (schem_.Services().ShowBlockConfigForm)
            schem_.Services().ShowBlockConfigForm(true, header);
        schem_.FitAll();
        d.Modified = false;
    } else {
        // On failure the header's members are cleared too, so a partly read list is not kept.
        header.ClearMembers();
        ShowMessage(&schem_, QStringLiteral("error loading Circuit Block file"));
    }
    schem_.RedrawSheet();
    QCursor::setPos(pointer);
    schem_.SolveItClick();
}

} // namespace vorn
