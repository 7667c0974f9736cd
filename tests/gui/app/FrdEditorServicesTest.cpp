// The FRD/ZMA editor behind the Tools menu and the driver dialog: a file saved for a driver is
// loaded into it as its response, acoustic effect or impedance.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "app/FrdEditorServices.h"
#include "app/TuningServices.h"
#include "controls/EditRealSpin.h"
#include "dsp/CreateFileUnit.h"
#include "dsp/DriverLoaders.h"
#include "dsp/EditDrv.h"
#include "gui/dsp/DriverDialogFixture.h"
#include "gui/dsp/FrdEditorTestUtil.h"
#include "gui/editor/SchemWindowFixture.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// A real measured tweeter response. It is loaded into the editor so that the editor has a table to
// save.
const QString Tweeter =
    QStringLiteral(VORN_REALDATA_DIR "/JimmyPesto_SigmaConverter/ND25FA-4@0.frd");

// Installs the tuning dialogs and the FRD/ZMA editor. It then creates one driver at index 0, with
// a default response and impedance on the design's frequency grid, and keeps a pointer to it in
// drv.
class FrdEditorServicesTest : public SchemWindowFixture {
protected:
    FrdEditorServicesTest() {
        driverForm = InstallTuningDialogs(*schem);
        InstallFrdZmaEditor(*schem);
        editor = InstalledFrdZmaEditor(*schem);
        TDriver& d = D().CreateDriver();
        D().SetPosition(d, {130, 60});
        SetDefaultResponse(d, D().FreqGrid);
        SetDefaultImpedance(d, D().FreqGrid);
        drv = &d;
    }
    // Hides the driver form when the fixture is torn down, since the test showed it.
    ~FrdEditorServicesTest() override { driverForm->hide(); }

    /// Opens the editor from the driver dialog; `script` works in it while it is shown.
    void OpenFromDriver(const std::function<void()>& script) {
        // The editor runs modally, so the script is queued before the click that opens it. It runs
        // only if the dialog shown is the installed editor.
        runner.OnNextDialog([this, script](QDialog& dialog) {
            ASSERT_EQ(&dialog, editor);
            script();
        });
        driverForm->btnFRDZMAfromText->click();
    }
    /// Saves to `path` and answers the load question with `button`.
    void SaveAndAnswer(const QString& path, const QString& button) {
        // Saving shows a file dialog and then the load question, in that order, so both answers
        // are queued before the click. The text of the question is appended to texts.
        AnswerFileDialog(runner, path);
        AnswerChoice(runner, button, texts);
        editor->btnSaveToFile->click();
    }

    ScriptedModalRunner runner;
    TEditDrvForm* driverForm = nullptr;
    TCreateFileForm* editor = nullptr;
    TDriver* drv = nullptr;
    QStringList texts;
};

TEST_F(FrdEditorServicesTest, SavedFilesLoadIntoTheDriverTheEditorWasOpenedFor) {
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(schem->miEditFrdZma->isEnabled());
    // Opens the driver form for driver 0, which makes that driver the editor's target.
    driverForm->EditDriver(0);
    const QString number = QString::number(drv->RefDes);
    const QString frd = support.filePath(QStringLiteral("made.frd"));

    // Staying in the editor after the save changes nothing in the driver.
    OpenFromDriver([&] {
        EXPECT_EQ(editor->TargetDriver, 0);
        AnswerFileDialog(runner, Tweeter);
        editor->btnLoadFromFile->click();
        // Choosing to stay keeps the editor open and loads nothing.
        SaveAndAnswer(frd, QStringLiteral("No, stay in\r\nCreate/Edit tool"));
        EXPECT_TRUE(editor->isVisible());
    });
    // Only the one save so far has asked the question, and its text names the driver by its
    // reference number.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.last(), "Load this Frequency Response FRD file to Driver S" + number +
                                "\r\n, and Return back to the Driver Tune window?");
    EXPECT_TRUE(drv->FrdFile.empty());

    OpenFromDriver([&] {
        EXPECT_EQ(editor->FileType(), eftResponse); // every opening starts afresh
        EXPECT_TRUE(editor->Table().empty());
        AnswerFileDialog(runner, Tweeter);
        editor->btnLoadFromFile->click();
        SaveAndAnswer(frd, QStringLiteral("Load to Driver S") + number);
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_EQ(drv->FrdFile, frd.toStdString());
    // An independent load of the saved file onto a copy of the grid gives the reference that the
    // driver's response must match exactly.
    TDriver ref;
    DataArray grid = D().FreqGrid;
    CollectingSink sink;
    ASSERT_TRUE(LoadDriverFrd(ref, frd.toStdString(), grid, sink));
    EXPECT_EQ(drv->FrdRe, ref.FrdRe);
    EXPECT_EQ(driverForm->stFRD->text(), "made.frd");

    // An acoustic effect and an impedance typed by hand.
    const QString acou = support.filePath(QStringLiteral("grille.frd"));
    const QString zma = support.filePath(QStringLiteral("made.zma"));
    // Runs the same three-point table, all at 3, once as an acoustic effect and once as an
    // impedance. Each is saved to its own file and loaded into the driver.
    for (int type : {eftAcoustic, eftImpedance}) {
        OpenFromDriver([&] {
            editor->fileTypeGroup->button(type)->click();
            for (const char* f : {"20", "1000", "20000"}) {
                Enter(editor->ersFreq, QString::fromLatin1(f));
                Enter(editor->ersMag, QStringLiteral("3"));
                editor->btnAddToList->click();
            }
            SaveAndAnswer(type == eftAcoustic ? acou : zma,
                          QStringLiteral("Load to Driver S") + number);
        });
    }
    EXPECT_EQ(drv->AcouFile, acou.toStdString());
    ASSERT_EQ(drv->AcouRe.size(), grid.size());
    // At grid index 300, the acoustic effect's complex magnitude equals DbToLinear(3), so the
    // typed 3 is read as dB.
    EXPECT_NEAR(std::hypot(drv->AcouRe[300], drv->AcouIm[300]), DbToLinear(3), 1e-3);
    EXPECT_EQ(drv->ZmaFile, zma.toStdString());
    // The impedance is stored as admittance, so the inverse of its magnitude gives back the typed
    // 3.
    EXPECT_NEAR(1 / std::hypot(drv->ZmaAdmRe[300], drv->ZmaAdmIm[300]), 3, 1e-3);
    EXPECT_EQ(drv->FrdFile, frd.toStdString()); // the response stays
    EXPECT_TRUE(runner.Done());
}

// Opened from the Tools menu, the editor has no target (-1). Saving therefore only queues the file
// dialog, and the driver is left alone.
TEST_F(FrdEditorServicesTest, ToolsMenuOpensTheEditorWithoutADriver) {
    const QString path = support.filePath(QStringLiteral("tools.frd"));
    runner.OnNextDialog([&](QDialog& dialog) {
        ASSERT_EQ(&dialog, editor);
        EXPECT_EQ(editor->TargetDriver, -1);
        for (const char* f : {"100", "1000", "10000"}) {
            Enter(editor->ersFreq, QString::fromLatin1(f));
            editor->btnAddToList->click();
        }
        AnswerFileDialog(runner, path);
        editor->btnSaveToFile->click(); // no driver: no question
        EXPECT_EQ(editor->LastSavedFile, path.toStdString());
    });
    schem->miEditFrdZma->trigger();
    EXPECT_TRUE(drv->FrdFile.empty());
    EXPECT_TRUE(runner.Done());
}

} // namespace
