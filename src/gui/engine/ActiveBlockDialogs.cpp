/*
 * Creates the PEQ, filter and op-amp tuning dialogs and the export window once, and routes each
 * block to the dialog that matches its BlockType. The PEQ dialog is handed the export window so
 * its export button can fill it. Opening a dialog first hides whichever of the other two tuning
 * dialogs is showing. CloseAll hides the three tuning dialogs and leaves the export window as it
 * is.
 */
#include "ActiveBlockDialogs.h"

#include "editor/DialogPlacement.h"
#include "editor/TuningHost.h"
#include "engine/BQExports.h"
#include "engine/BiQuadControls.h"
#include "engine/EditFilter.h"
#include "engine/EditOpampUnit.h"
#include "model/Design.h"

namespace vorn {

ActiveBlockDialogs::ActiveBlockDialogs(TuningHost& host, QWidget* parent)
    : QObject(parent), host_(host) {
    ExportForm = new TBQExportForm(parent);
    PeqForm = new TBQForm(host, *ExportForm, parent);
    FilterForm = new TFilterForm(host, parent);
    OpAmpForm = new TEditOpAmp(host, parent);
}

void ActiveBlockDialogs::OpenActiveBlockDialog(TPeq& block) {
    Design& d = host_.design();
    // A block that is not in the design's ActiveBlocks opens nothing.
    if (IndexOf(d.ActiveBlocks, &block) < 0)
        return;
    // Any BlockType other than btFilter and btOpAmp falls through to the PEQ dialog.
    TuningDialogBase* dialog =
        block.BlockType == btFilter  ? static_cast<TuningDialogBase*>(FilterForm)
        : block.BlockType == btOpAmp ? static_cast<TuningDialogBase*>(OpAmpForm)
                                     : static_cast<TuningDialogBase*>(PeqForm);
    for (TuningDialogBase* other :
         {static_cast<TuningDialogBase*>(PeqForm), static_cast<TuningDialogBase*>(FilterForm),
          static_cast<TuningDialogBase*>(OpAmpForm)})
        if (other != dialog && other->isVisible())
            other->hide();
    // Only a dialog that is not yet visible is moved beside the block; one that is already shown
    // stays where it is.
    if (!dialog->isVisible())
        PlaceBeside(dialog, host_.GridToGlobal(block.Pos.X, block.Pos.Y), d.Zoom);
    if (dialog == FilterForm)
        FilterForm->Open(block);
    else if (dialog == OpAmpForm)
        OpAmpForm->Open(block);
    else
        PeqForm->Open(block);
}

void ActiveBlockDialogs::CloseAll() {
    for (QWidget* w : {static_cast<QWidget*>(PeqForm), static_cast<QWidget*>(FilterForm),
                       static_cast<QWidget*>(OpAmpForm)})
        if (w->isVisible())
            w->hide();
}

} // namespace vorn
