// Behaviour every non-modal tuning dialog shares, shown on the source and passive-part dialogs.
#include <gtest/gtest.h>

#include <QCursor>
#include <QPushButton>
#include <QTest>

#include "editor/EditBox.h"
#include "editor/EditSource.h"
#include "editor/EditSubV.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The three dialogs share one fake host. The host records opens, closes, timer restarts and the
// document they edit.
struct CommonFixture : ::testing::Test {
    FakeTuningHost host;
    TEditSrcForm src{host};
    TEditForm part{host};
    TEditSubVform block{host};

    void SetUp() override {
        host.Dialogs = {&src, &part, &block};
        // A pointer over a dialog makes an outside close fail, so each test starts, and `TearDown`
        // ends, with the pointer off every dialog.
        QCursor::setPos(2000, 2000); // away from every dialog
    }
    void TearDown() override { QCursor::setPos(2000, 2000); }
};

} // namespace

TEST_F(CommonFixture, ToolWindowsThatStayOnTopAndAtMostOneShows) {
    for (QWidget* w : {static_cast<QWidget*>(&src), static_cast<QWidget*>(&part),
                       static_cast<QWidget*>(&block)}) {
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    TPart& r = host.Doc.CreatePart(ptResistor);
    // Cleared here so the assertion below shows that opening the source dialog itself sets
    // `Modified`.
    host.Doc.Modified = false;
    src.Open();
    EXPECT_TRUE(host.Doc.Modified);
    EXPECT_TRUE(src.Showing());
    // Opening a second dialog closes the first. The host's lists give the order: both opened, only
    // the source closed.
    part.Open(r);
    EXPECT_FALSE(src.isVisible());
    EXPECT_FALSE(src.Showing());
    EXPECT_TRUE(part.Showing());
    EXPECT_EQ(host.Opened, (std::vector<QObject*>{&src, &part}));
    EXPECT_EQ(host.Closed, (std::vector<QObject*>{&src}));
}

TEST_F(CommonFixture, CloseEscAndRefusalWhileThePointerIsOver) {
    src.Open();
    QCursor::setPos(src.frameGeometry().center());
    ASSERT_TRUE(src.PointerOver());
    // A close from elsewhere (the editor's "select") is refused while the user points at it.
    EXPECT_FALSE(src.close());
    EXPECT_TRUE(src.isVisible());
    EXPECT_TRUE(host.Closed.empty());
    // Its own "close" button is not.
    QTest::mouseClick(src.btnClose, Qt::LeftButton);
    EXPECT_FALSE(src.isVisible());
    EXPECT_EQ(host.Closed, (std::vector<QObject*>{&src}));

    // With the pointer moved away, a `close()` from outside succeeds and counts as a second close.
    QCursor::setPos(2000, 2000);
    src.Open();
    EXPECT_TRUE(src.close());
    EXPECT_EQ(host.Closed.size(), 2u);

    src.Open();
    // Esc closes the dialog even while the pointer is over it, unlike an outside `close()`.
    QCursor::setPos(src.frameGeometry().center());
    QTest::keyClick(src.ersWatts->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(src.isVisible());
    EXPECT_EQ(host.Closed.size(), 3u);
}

TEST_F(CommonFixture, KeysAndMouseMovesRestartTheMouseTimer) {
    src.Open();
    QTest::keyClick(src.ersWatts->Edit(), Qt::Key_5);
    ASSERT_FALSE(host.MouseTimerRestarts.empty());
    // A key press restarts the host's mouse timer. The last restart carries 2400.
    EXPECT_EQ(host.MouseTimerRestarts.back(), 2400);
    host.MouseTimerRestarts.clear();
    QTest::mouseMove(src.btnStd, QPoint(3, 3));
    QTest::mouseMove(src.btnStd, QPoint(6, 6));
    ASSERT_FALSE(host.MouseTimerRestarts.empty());
    EXPECT_EQ(host.MouseTimerRestarts.back(), 2400);
    // Mouse moves over the dialog leave the pointer as the arrow.
    EXPECT_EQ(src.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CommonFixture, EnterCommitsTheFocusedSpinnerEscDropsTyping) {
    src.Open();
    // Enter stores the typed value and leaves the dialog open.
    TypeAndEnter(src.ersOhms->Edit(), "16");
    EXPECT_EQ(host.Doc.Source.PowerOhms, 16);
    EXPECT_TRUE(src.isVisible());
    // Enter on the spinner's arrows commits the spinner's text as well.
    TypeInto(src.ersWatts->Edit(), "3");
    QTest::keyClick(src.ersWatts->Arrows(), Qt::Key_Return);
    EXPECT_EQ(host.Doc.Source.Power, 3);
    EXPECT_TRUE(src.isVisible());

    TypeInto(src.ersOhms->Edit(), "32");
    // Esc closes the dialog and drops the uncommitted "32", so `PowerOhms` keeps 16.
    QTest::keyClick(src.ersOhms->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(src.isVisible());
    EXPECT_EQ(host.Doc.Source.PowerOhms, 16);

    // Typing left when "close" is clicked counts.
    src.Open();
    TypeInto(src.ersOhms->Edit(), "4");
    QTest::mouseClick(src.btnClose, Qt::LeftButton);
    // The close button commits the pending typing before closing.
    EXPECT_EQ(host.Doc.Source.PowerOhms, 4);
}
