/*
 * Tests TForm2, the small amount dialog. PlaceAt shows it at a given point but moves it back onto
 * the screen near the right and bottom edges, and the form stays on top. AskAmount opens the
 * dialog at the anchor widget's bottom-left corner and writes the amount only when a valid entry
 * is confirmed with Ok or Enter. It returns false when the dialog closes without a confirmation.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "controls/EditReal.h"
#include "controls/IncMultForm.h"
#include "gui/ScriptedModalRunner.h"

using namespace vorn;
using vorn::test::ScriptedModalRunner;

TEST(IncMultForm, StaysOnScreenNearTheRightAndBottomEdges) {
    TForm2 form;
    form.Setup("Amount to Increment or Decrement", 1, 1, 100000, true);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form.PlaceAt(QPoint(100, 100));
    EXPECT_EQ(form.pos(), QPoint(100, 100));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    const QPoint corner(screen.right() - 10, screen.bottom() - 10);
    // Ten pixels from the bottom-right corner, the form is moved up and left by 185 by 123 pixels
    // so that it stays on the screen.
    form.PlaceAt(corner);
    EXPECT_EQ(form.pos(), corner - QPoint(185, 123));
}

TEST(IncMultForm, OkCommitsAndAnInvalidEntryKeepsTheAmount) {
    ScriptedModalRunner runner;
    QWidget anchor;
    anchor.setGeometry(50, 60, 100, 20);
    anchor.show();
    double amount = 0.5;
    runner.OnNextDialog([](QDialog& d) {
        auto& form = dynamic_cast<TForm2&>(d);
        // 200k is above the maximum of 100000, so the entry is invalid. Ok still returns true, but
        // the amount stays 0.5.
        QTest::keyClicks(form.erAmount, "200k");
        EXPECT_EQ(form.erAmount->EntryColour(), kEntryInvalidRgb);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(TForm2::AskAmount(&anchor, "Amount to Increment or Decrement", 1e-6, 100000, false,
                                  amount));
    EXPECT_EQ(amount, 0.5);
    EXPECT_EQ(runner.Dialogs.at(0).Pos, anchor.mapToGlobal(anchor.rect().bottomLeft()));

    runner.OnNextDialog([](QDialog& d) {
        auto& form = dynamic_cast<TForm2&>(d);
        // "2m" is read as 0.002, and Enter confirms it just as Ok does.
        QTest::keyClicks(form.erAmount, "2m");
        QTest::keyClick(form.erAmount, Qt::Key_Enter);
    });
    EXPECT_TRUE(TForm2::AskAmount(&anchor, "Amount to Increment or Decrement", 1e-6, 100000, false,
                                  amount));
    EXPECT_EQ(amount, 0.002);

    // Closing without "Ok" leaves the amount alone.
    runner.OnNextDialog([](QDialog&) {});
    EXPECT_FALSE(TForm2::AskAmount(&anchor, "x", 1e-6, 100000, false, amount));
    EXPECT_EQ(amount, 0.002);
}
