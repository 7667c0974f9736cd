/*
 * Creates the active-block dialogs and the block configuration form as children of the main
 * window, each with an object name that the two lookup functions later search for. It then fills
 * the window's services with lambdas that use these objects. The tuning-dialog services are
 * chained: the handlers present when this runs are captured and called for objects that are not
 * active blocks, or after the active dialogs close.
 */
#include "BlockDialogServices.h"


#include "editor/Schem.h"
#include "editor/SubCktDes.h"
#include "engine/ActiveBlockDialogs.h"

namespace vorn {

namespace {
// The same names are passed to setObjectName and findChild, so they must stay equal.
constexpr const char* ActiveDialogsName = "ActiveBlockDialogs";
constexpr const char* ConfigFormName = "SubCDesForm";
} // namespace

void InstallBlockDialogs(TSchem& schem) {
    auto* active = new ActiveBlockDialogs(schem, &schem);
    active->setObjectName(QString::fromLatin1(ActiveDialogsName));
    auto* config = new TSubCDesForm(&schem);
    config->setObjectName(QString::fromLatin1(ConfigFormName));
    config->OnHeaderEdited = [&schem] { schem.design().Modified = true; };

    SchemServices& s = schem.Services();
    s.ShowBlockConfigForm = [config, &schem](bool show, TSubCkt& header) {
        if (!show) {
            config->hide();
            return;
        }
        config->Bind(header);
        // Placement happens only when the form is hidden; while it is visible, its current
        // position is kept. With a frame right edge of 1200 and a width of 300, the form goes to x
        // 876.
        if (!config->isVisible()) {
            // At the main window's top right, inside it, clear of the tool bar and the menus.
            config->adjustSize();
            const QRect main = schem.frameGeometry();
            config->move(main.right() - config->width() - 24, main.top() + 80);
        }
        config->show();
        config->raise();
    };

    auto otherOpen = s.OpenTuningDialog;
    s.OpenTuningDialog = [active, otherOpen](TuningHost& host, ObjectRef object) {
        // Objects of other kinds go to the earlier handler, or are ignored if there is none.
        if (object.Kind != okActive) {
            if (otherOpen)
                otherOpen(host, object);
            return;
        }
        Design& d = host.design();
        // An index outside the design's active-block list opens nothing.
        if (object.Index >= 0 && object.Index < static_cast<int>(d.ActiveBlocks.size()))
            active->OpenActiveBlockDialog(*d.ActiveBlocks[static_cast<size_t>(object.Index)]);
    };
    auto otherClose = s.CloseTuningDialogs;
    s.CloseTuningDialogs = [active, otherClose] {
        // The active dialogs close before the earlier handler runs.
        active->CloseAll();
        if (otherClose)
            otherClose();
    };
    schem.RefreshCommands();
}

ActiveBlockDialogs* InstalledActiveBlockDialogs(const TSchem& schem) {
    // Only direct children are searched, because InstallBlockDialogs parents both objects to the
    // window itself.
    return schem.findChild<ActiveBlockDialogs*>(QString::fromLatin1(ActiveDialogsName),
                                                Qt::FindDirectChildrenOnly);
}

TSubCDesForm* InstalledBlockConfigForm(const TSchem& schem) {
    return schem.findChild<TSubCDesForm*>(QString::fromLatin1(ConfigFormName),
                                          Qt::FindDirectChildrenOnly);
}

} // namespace vorn
