// The dialogs of the active blocks, made once and shown again as needed: the PEQ dialog with its
// export window, the filter dialog and the op-amp dialog.
#pragma once

#include <QObject>

class QWidget;

namespace vorn {

struct TPeq;
class TBQExportForm;
class TBQForm;
class TEditOpAmp;
class TFilterForm;
class TuningHost;

class ActiveBlockDialogs : public QObject {
    Q_OBJECT
public:
    /// The dialogs report to `host`; they are windows owned by `parent` (the main window), as is
    /// this object.
    ActiveBlockDialogs(TuningHost& host, QWidget* parent);

    /// Opens the dialog of the block's type for a block of the design, beside the block on the
    /// sheet; the other active-block dialogs close first.
    void OpenActiveBlockDialog(TPeq& block);
    /// Closes the tuning dialogs of active blocks (the export window stays).
    void CloseAll();

    TBQExportForm* ExportForm;
    TBQForm* PeqForm;
    TFilterForm* FilterForm;
    TEditOpAmp* OpAmpForm;

private:
    TuningHost& host_;
};

} // namespace vorn
