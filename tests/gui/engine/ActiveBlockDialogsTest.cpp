// The active-block dialogs and the Circuit Block configuration form in the main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/BlockDialogServices.h"
#include "editor/SubCktDes.h"
#include "engine/ActiveBlockDialogs.h"
#include "engine/BQExports.h"
#include "engine/BiQuadControls.h"
#include "engine/EditFilter.h"
#include "engine/EditOpampUnit.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/SchemWindowFixture.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class BlockDialogsWindowTest : public SchemWindowFixture {
protected:
    BlockDialogsWindowTest() {
        std::vector<ObjectRef>* tuned = &otherTuned;
        int* closes = &otherCloses;
        // A handler installed before (the driver dialog's) keeps the objects of other kinds.
        schem->Services().OpenTuningDialog = [tuned](TuningHost&, ObjectRef o) {
            tuned->push_back(o);
        };
        schem->Services().CloseTuningDialogs = [closes] { ++*closes; };
        int* solves = &solveCount;
        schem->Services().Recalculate = [solves](Design& d, std::vector<CurveRequest*>&,
                                                 MessageSink&) {
            ++*solves;
            d.CircuitDirty = false;
            return true;
        };
        InstallBlockDialogs(*schem);
        dialogs = InstalledActiveBlockDialogs(*schem);
        config = InstalledBlockConfigForm(*schem);
    }
    std::vector<ObjectRef> otherTuned;
    int otherCloses = 0;
    int solveCount = 0;
    ActiveBlockDialogs* dialogs = nullptr;
    TSubCDesForm* config = nullptr;
};

} // namespace

TEST_F(BlockDialogsWindowTest, TuningAnActiveBlockOpensTheDialogOfItsType) {
    ASSERT_NE(dialogs, nullptr);
    Place("PEQ", {100, 75});
    Place("Filter", {100, 95});
    Place("OpAmp", {130, 95});
    Place("driver", {140, 50});
    ASSERT_EQ(D().ActiveBlocks.size(), 3u);

    CharAt({100, 75}, 't');
    EXPECT_TRUE(dialogs->PeqForm->isVisible());
    EXPECT_EQ(dialogs->PeqForm->Block(), D().ActiveBlocks[0].get());
    EXPECT_EQ(dialogs->PeqForm->stRef->text(), "A0");
    EXPECT_EQ(Ed().Mode, emTuning);
    // A change writes the block and the window recalculates.
    const int solves = solveCount;
    dialogs->PeqForm->cbBypass[0]->click();
    EXPECT_TRUE(D().ActiveBlocks[0]->BiQuad[0].UnBypassed);
    EXPECT_EQ(D().ActiveBlocks[0]->BlockRespRe.size(), D().FreqGrid.size());
    EXPECT_EQ(solveCount, solves + 1);
    dialogs->PeqForm->btnExport->click();
    EXPECT_TRUE(dialogs->ExportForm->isVisible());

    // One tuning dialog at a time; the export window stays. Keys act in idle mode only, so the
    // filter is tuned by a double click, whose first press ends the tuning of the PEQ.
    Click({100, 95});
    Click({100, 95});
    EXPECT_FALSE(dialogs->PeqForm->isVisible());
    EXPECT_TRUE(dialogs->FilterForm->isVisible());
    EXPECT_EQ(dialogs->FilterForm->stRef->text(), "A1");
    EXPECT_TRUE(dialogs->ExportForm->isVisible());
    EXPECT_EQ(Ed().Mode, emTuning);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(dialogs->FilterForm->isVisible());
    EXPECT_EQ(Ed().Mode, emIdle);

    // Once a tool window has been shown offscreen, the pointer moves QTest sends no longer reach
    // the sheet; the rest goes through the editor's tune command, which "t" and the double click
    // call.
    Ed().TuneCmd(ObjectRef{okActive, 2});
    Settle();
    EXPECT_TRUE(dialogs->OpAmpForm->isVisible());
    EXPECT_EQ(dialogs->OpAmpForm->stRef->text(), "A2");
    QTest::mouseClick(dialogs->OpAmpForm->btnClose, Qt::LeftButton);
    EXPECT_FALSE(dialogs->OpAmpForm->isVisible());
    EXPECT_EQ(Ed().Mode, emIdle);

    // Drivers still go to the handler that was there before; closing reaches it too.
    EXPECT_TRUE(otherTuned.empty());
    Ed().TuneCmd(ObjectRef{okDriver, 0});
    Settle();
    EXPECT_EQ(otherTuned, (std::vector<ObjectRef>{ObjectRef{okDriver, 0}}));
    EXPECT_GT(otherCloses, 0);
}

TEST_F(BlockDialogsWindowTest, ConfigurationFormShowsInTheBlockEditorOnly) {
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->isVisible());
    schem->BlockHeader.Title = "Notch";
    schem->ChangeModeClick();
    ASSERT_TRUE(schem->BlockEditorMode());
    EXPECT_TRUE(config->isVisible());
    EXPECT_EQ(config->Header(), &schem->BlockHeader);
    EXPECT_EQ(config->eTitle->text(), "Notch");
    EXPECT_FALSE(D().Modified);

    config->eTitle->setFocus(Qt::OtherFocusReason);
    config->eTitle->selectAll();
    QTest::keyClicks(config->eTitle, "Tweeter notch");
    EXPECT_EQ(schem->BlockHeader.Title, "Tweeter notch");
    EXPECT_TRUE(D().Modified);

    D().Modified = false;
    schem->ChangeModeClick();
    EXPECT_FALSE(schem->BlockEditorMode());
    EXPECT_FALSE(config->isVisible());
}
