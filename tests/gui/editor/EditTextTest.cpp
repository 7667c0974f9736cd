/*
 * Tests for the text-label dialog, covering both editing an existing label with `Execute(t)` and
 * creating a new one with `ExecuteNew()`. Each dialog runs modally, so the scripted runner calls a
 * callback while the dialog is up, and that callback drives the widgets and closes the dialog. A
 * nested `OnNextDialog` inside a callback handles the colour picker opened from the colour panel.
 * After closing, the label's text, size and colour are stored and its bounds are recomputed from
 * the renderer's measurement at the document zoom.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

#include "editor/EditText.h"
#include "editor/SchemRender.h"
#include "gui/QtPrint.h"
#include "gui/ScriptedModalRunner.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The fixture renderer is the one the form measures with, so `ExpectedBounds` can reproduce the
// form's result.
struct TextFormFixture : ::testing::Test {
    FakeTuningHost host;
    SchemRender render;
    TEditTextForm form{host, render};
    ScriptedModalRunner runner;

    // The label is created at grid position (60, 20) with the text "woofer".
    TStext& MakeLabel() {
        TStext& t = host.Doc.CreateText("woofer");
        t.Pos = {60, 20};
        return t;
    }
    // Works on a copy so the label under test is not changed. It measures at the current zoom and
    // applies `UpdateLabelBounds`, as the form is expected to do on closing.
    TRect ExpectedBounds(const TStext& t) {
        TStext copy = t;
        const QSize s = render.MeasureLabel(copy, host.Doc.Zoom);
        UpdateLabelBounds(copy, host.Doc.Zoom, s.width(), s.height());
        return copy.Bounds;
    }
};

} // namespace

TEST_F(TextFormFixture, ClosingStoresTextSizeAndColourAndRecomputesBounds) {
    TStext& t = MakeLabel();
    // Measured at the starting zoom. The zoom is then set to 14 and the text grows, so the bounds
    // after closing must differ.
    const TRect before = ExpectedBounds(t);
    host.Doc.Zoom = 14;
    bool closedByEnter = false;
    // The callback first checks the values the form loaded: the existing text, size 8 and navy
    // colour.
    runner.OnNextDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Text Entry");
        EXPECT_EQ(form.eText->text(), "woofer");
        EXPECT_EQ(form.ersFontSize->RealValue(), 8);
        EXPECT_EQ(form.ColorRef(), NavyColor);
        form.eText->selectAll();
        QTest::keyClicks(form.eText, "tweeter level pad");
        TypeInto(form.ersFontSize->Edit(), "20");
        // Registered inside the text dialog's callback, so it answers the colour dialog that
        // clicking `pnColor` opens next.
        runner.OnNextDialog([](QDialog& colour) {
            auto& cd = dynamic_cast<QColorDialog&>(colour);
            cd.setCurrentColor(QColor(10, 20, 30));
            cd.accept();
        });
        QTest::mouseClick(form.pnColor, Qt::LeftButton);
        // The colour is packed with red in the low byte, green in the next and blue in the third:
        // 10 + 20·256 + 30·65536 = 1971210.
        EXPECT_EQ(form.ColorRef(), 10 | (20 << 8) | (30 << 16));
        QTest::keyClick(form.eText, Qt::Key_Return);
        closedByEnter = !d.isVisible();
    });
    form.Execute(t);
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(t.Text, "tweeter level pad");
    EXPECT_EQ(t.FontSize, 20);
    EXPECT_EQ(t.Color, 10 | (20 << 8) | (30 << 16));
    EXPECT_EQ(t.Bounds, ExpectedBounds(t));
    EXPECT_NE(t.Bounds, before);
    EXPECT_TRUE(host.Doc.Modified);
}

// Each way of closing, including Esc and the window's close button, must store the edits rather
// than discard them.
TEST_F(TextFormFixture, EveryWayOfClosingStores) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> close;
    };
    const std::vector<Case> cases = {
        {"ok", [&](QDialog&) { QTest::mouseClick(form.btnOk, Qt::LeftButton); }},
        {"Esc", [&](QDialog&) { QTest::keyClick(form.eText, Qt::Key_Escape); }},
        {"Enter in the size field",
         [&](QDialog&) { QTest::keyClick(form.ersFontSize->Edit(), Qt::Key_Return); }},
        {"window close", [&](QDialog& d) { d.close(); }},
    };
    // `ExecuteNew` returns the label by value, so each case checks what that call returns.
    for (const Case& c : cases) {
        bool closed = false;
        runner.OnNextDialog([&](QDialog& d) {
            form.eText->setText(c.name);
            c.close(d);
            closed = !d.isVisible();
        });
        // A new label starts empty, at size 8 and navy.
        const TStext made = form.ExecuteNew();
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(made.Text, c.name);
        EXPECT_EQ(made.FontSize, 8);
        EXPECT_EQ(made.Color, NavyColor);
    }
}

// The size limit is 36 (see the end of this test). A larger size read from a file is kept as long
// as the size field is not edited.
TEST_F(TextFormFixture, SizesStayWithinTheLimitsAndTextStaysOneLine) {
    TStext& t = MakeLabel();
    t.FontSize = 72; // from a file
    runner.OnNextDialog([&](QDialog& d) {
        // The tab and newline come back as single spaces, so the label stays on one line.
        form.eText->setText("a\tb\nc");
        // A colour dialog that is cancelled changes nothing.
        runner.OnNextDialog([](QDialog& colour) { colour.reject(); });
        QTest::mouseClick(form.pnColor, Qt::LeftButton);
        d.accept();
    });
    form.Execute(t);
    EXPECT_EQ(t.FontSize, 72); // untouched, kept
    EXPECT_EQ(t.Text, "a b c");
    EXPECT_EQ(t.Color, NavyColor);

    // "50" is above the limit, "5" is refused as too small, and "x" is not a number; each leaves
    // the earlier size of 12.
    for (const char* typed : {"50", "5", "x"}) {
        t.FontSize = 12;
        runner.OnNextDialog([&](QDialog&) {
            TypeInto(form.ersFontSize->Edit(), typed);
            QTest::keyClick(form.eText, Qt::Key_Return);
        });
        form.Execute(t);
        EXPECT_EQ(t.FontSize, 12) << typed;
    }
    t.FontSize = 12;
    runner.OnNextDialog([&](QDialog&) {
        // From the highest allowed value, a further up click stays at 36.
        form.ersFontSize->ToHighest();
        ClickUp(form.ersFontSize);
        QTest::keyClick(form.eText, Qt::Key_Return);
    });
    form.Execute(t);
    EXPECT_EQ(t.FontSize, 36);
}
