/*
 * Tests TEditRealSpin, an entry field (Edit) with up and down arrows (Arrows) and optional small
 * arrows (DotArrows). The fixture shows the spinner in a window with a maximum of 1e6 and records
 * every committed value, arrow click and step-mode change. The tests cover each step rule and its
 * exact reversal, keys and wheel notches, focus moves, typed commits, and the right-click step
 * menu answered through ScriptedModalRunner, including the amount dialog it can open. They also
 * cover fine mode, limits, the disabled colour, and how whole numbers and step modes interact.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "controls/EditRealSpin.h"
#include "controls/IncMultForm.h"
#include "gui/ScriptedModalRunner.h"

using namespace vorn;
using vorn::test::ScriptedModalRunner;

namespace {

// changes lists the committed values in order. The counters count OnClick, OnStepChange,
// OnDotSpinUp and OnDotSpinDn.
struct SpinFixture : ::testing::Test {
    QWidget window;
    TEditRealSpin* spin = new TEditRealSpin(&window);
    std::vector<double> changes;
    int clicks = 0, stepChanges = 0, dotUp = 0, dotDn = 0;

    void SetUp() override {
        // Gives the steps in these tests room up to 1e6, which is also the value "To Highest
        // value" reaches.
        spin->SetMaxValue(1e6);
        QObject::connect(spin, &TEditRealSpin::OnValChange, [this](TEditRealSpin* s, double v) {
            EXPECT_EQ(s, spin);
            changes.push_back(v);
        });
        QObject::connect(spin, &TEditRealSpin::OnClick, [this](TEditRealSpin*) { ++clicks; });
        QObject::connect(spin, &TEditRealSpin::OnStepChange,
                         [this](TEditRealSpin*) { ++stepChanges; });
        spin->setGeometry(10, 10, 200, 24);
        window.resize(300, 100);
        // The window is shown so that mouse clicks, focus changes and wheel events reach the child
        // widgets.
        window.show();
    }

    void ClickUp() { QTest::mouseClick(spin->Arrows()->UpButton(), Qt::LeftButton); }
    void ClickDown() { QTest::mouseClick(spin->Arrows()->DownButton(), Qt::LeftButton); }
    void Type(const QString& keys) {
        // Selecting everything first makes the keys replace the shown text instead of being
        // inserted into it.
        spin->Edit()->selectAll();
        QTest::keyClicks(spin->Edit(), keys);
    }
};

} // namespace

// In the 1-2-5 pattern, 100 steps up to 200, 500 and then 1000, which shows as "1 k". The two down
// clicks retrace 500 and 200. Every arrow click counts once in OnClick, and the last direction is
// -1 for down.
TEST_F(SpinFixture, ArrowClicksFollowThePatternAndReverseExactly) {
    spin->SetStepMode(sm125);
    spin->SetRealValue(100);
    ClickUp();
    ClickUp();
    ClickUp();
    EXPECT_EQ(spin->Edit()->text(), "1 k[Units]");
    ClickDown();
    ClickDown();
    EXPECT_EQ(changes, (std::vector<double>{200, 500, 1000, 500, 200}));
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(spin->LastDirection(), -1);
}

// With a real step of 0.25, the Up key and PageUp each add one step (1 to 1.5). A 120 wheel delta
// is one notch (1.75). Two half notches, one on the arrows and one on the spinner, add up to one
// step (2.0). Then -240 is two notches down (1.5), and PageDown makes 1.25.
TEST_F(SpinFixture, KeysAndWheelStepOncePerNotch) {
    spin->SetStepMode(smReal);
    spin->SetRealInc(0.25);
    spin->SetRealValue(1);
    QTest::keyClick(spin->Edit(), Qt::Key_Up);
    QTest::keyClick(spin->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(spin->RealValue(), 1.5);
    test::TurnWheel(spin->Edit(), 120);
    EXPECT_EQ(spin->RealValue(), 1.75);
    test::TurnWheel(spin->Arrows(), 60); // half a notch does nothing yet
    EXPECT_EQ(spin->RealValue(), 1.75);
    test::TurnWheel(spin, 60);
    EXPECT_EQ(spin->RealValue(), 2.0);
    test::TurnWheel(spin, -240);
    QTest::keyClick(spin->Arrows(), Qt::Key_PageDown);
    EXPECT_EQ(spin->RealValue(), 1.25);
    EXPECT_EQ(clicks, 0); // OnClick belongs to the arrow clicks
}

// A key step moves the focus to the arrows. With SetAvoidSetFocus(true), the focus stays in the
// edit.
TEST_F(SpinFixture, AStepMovesTheFocusToTheArrowsUnlessAvoided) {
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    spin->Edit()->setFocus();
    QTest::keyClick(spin->Edit(), Qt::Key_Up);
    EXPECT_TRUE(spin->Arrows()->hasFocus());
    spin->SetAvoidSetFocus(true);
    spin->Edit()->setFocus();
    QTest::keyClick(spin->Edit(), Qt::Key_Up);
    EXPECT_TRUE(spin->Edit()->hasFocus());
}

TEST_F(SpinFixture, TypedEntryCommitsOnEnterAndOnFocusLossAndResetsReversal) {
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* other = new QPushButton("other", &window);
    other->show();
    spin->SetStepMode(sm12345);
    spin->SetRealValue(100);
    ClickUp();
    // Typing 700 after the 100 to 200 click replaces the value that a later reversal would return
    // to.
    Type("700");
    QTest::keyClick(spin->Edit(), Qt::Key_Return);
    EXPECT_EQ(spin->RealValue(), 700);
    // A down step now follows the rule from 700; it does not jump back to 100.
    ClickDown();
    EXPECT_EQ(spin->RealValue(), 600);

    spin->Edit()->setFocus();
    // Typed text is also committed when the focus moves to another widget.
    Type("3k");
    other->setFocus();
    EXPECT_EQ(spin->RealValue(), 3000);
    EXPECT_EQ(changes, (std::vector<double>{200, 700, 600, 3000}));
    // Leaving without typing commits nothing.
    spin->Edit()->setFocus();
    other->setFocus();
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(SpinFixture, StepMenuListsTheRulesAndChecksTheCurrentOne) {
    ScriptedModalRunner runner;
    // Right-clicking the up button opens the step menu at the spinner's bottom-left corner, with
    // the integer mode checked at the start. Item 5 is a separator.
    runner.ChooseNext("1-2-5 &Pattern");
    test::RightClick(spin->Arrows()->UpButton());
    EXPECT_EQ(spin->StepMode(), sm125);
    EXPECT_EQ(stepChanges, 1);
    ASSERT_EQ(runner.Menus.size(), 1u);
    const auto& menu = runner.Menus[0];
    EXPECT_EQ(menu.Texts(),
              (QStringList{"&Integer round [+,-]: 1", "1-2-5 &Pattern", "highdigit[+,-]",
                           "&Float [+,-]: 0.50000", " f&Loat [*,/]: 1.05946", "To Lowest value",
                           "To Highest value", "cancel"}));
    EXPECT_EQ(menu.CheckedTexts(), QStringList{"&Integer round [+,-]: 1"});
    EXPECT_EQ(menu.Pos, spin->mapToGlobal(spin->rect().bottomLeft()));
    EXPECT_EQ(menu.Items[5].Separator, true);

    // Whole numbers offer no float steps; the fine item needs the small arrows.
    runner.ChooseNext("highdigit[+,-]");
    // With whole numbers only, the float items are left out and the check follows the current
    // mode. The "highdigit" item selects sm12345. Showing the small arrows adds a "fine
    // resolution" item, which selects smFine. After the three choices, stepChanges is 3.
    spin->SetIntOnly(true);
    test::RightClick(spin->Arrows());
    EXPECT_EQ(runner.Menus[1].CheckedTexts(), QStringList{"1-2-5 &Pattern"});
    EXPECT_FALSE(runner.Menus[1].Texts().join('|').contains("Float"));
    EXPECT_EQ(spin->StepMode(), sm12345);
    spin->SetIntOnly(false);
    spin->SetShowDotSpin(true);
    runner.ChooseNext("fine resolution");
    test::RightClick(spin->Arrows());
    EXPECT_EQ(spin->StepMode(), smFine);
    EXPECT_EQ(stepChanges, 3);
    // "cancel" and a dismissed menu change nothing.
    runner.ChooseNext("cancel");
    test::RightClick(spin->Arrows());
    runner.DismissNext();
    test::RightClick(spin->Arrows());
    EXPECT_EQ(spin->StepMode(), smFine);
    EXPECT_EQ(stepChanges, 3);
}

TEST_F(SpinFixture, LowestThenUpStaysThenMoves) {
    ScriptedModalRunner runner;
    spin->SetStepMode(sm12345);
    spin->SetMinValue(2);
    spin->SetRealValue(50);
    // With a minimum of 2, "To Lowest value" jumps straight to 2. The first up click after it
    // keeps 2 and commits nothing, so changes holds only 2, 3 and 1e6. The second up click moves
    // to 3.
    runner.ChooseNext("To Lowest value");
    test::RightClick(spin->Arrows());
    EXPECT_EQ(spin->RealValue(), 2);
    ClickUp();
    EXPECT_EQ(spin->RealValue(), 2);
    ClickUp();
    EXPECT_EQ(spin->RealValue(), 3);
    runner.ChooseNext("To Highest value");
    test::RightClick(spin->Arrows());
    EXPECT_EQ(spin->RealValue(), 1e6);
    EXPECT_EQ(changes, (std::vector<double>{2, 3, 1e6}));
}

TEST_F(SpinFixture, AmountDialogSetsTheFactorTheIncrementAndTheIntegerStep) {
    ScriptedModalRunner runner;
    // Factor: typed and confirmed with "Ok".
    runner.ChooseNext(" f&Loat [*,/]: 1.05946");
    runner.OnNextDialog([](QDialog& d) {
        auto& form = dynamic_cast<TForm2&>(d);
        EXPECT_EQ(form.windowTitle(), "customize control");
        EXPECT_EQ(form.stLine1->text(), "Amount to Multiply or Divide");
        EXPECT_EQ(form.stLine2->text(), "with each spinner click:");
        EXPECT_EQ(form.erAmount->text(), "1.0594631 ");
        EXPECT_EQ(form.erAmount->selectedText(), form.erAmount->text());
        QTest::keyClicks(form.erAmount, "1.5");
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
    });
    test::RightClick(spin->Arrows());
    EXPECT_EQ(spin->RealMult(), 1.5);
    EXPECT_EQ(spin->StepMode(), smLog);
    EXPECT_EQ(stepChanges, 1);

    // Increment: cancelled, yet the step change is reported.
    runner.ChooseNext("&Float [+,-]: 0.50000");
    runner.OnNextDialog([](QDialog& d) {
        auto& form = dynamic_cast<TForm2&>(d);
        EXPECT_EQ(form.stLine1->text(), "Amount to Increment or Decrement");
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    });
    test::RightClick(spin->Arrows());
    EXPECT_EQ(spin->RealInc(), 0.5);
    EXPECT_EQ(spin->StepMode(), smLog);
    EXPECT_EQ(stepChanges, 2);

    // Integer step: Enter in the edit confirms; no step change is reported.
    runner.ChooseNext("&Integer round [+,-]: 1");
    // "5.4" becomes an integer step of 5 and selects smIntRound without firing OnStepChange. A
    // click then takes 10 to 15.
    runner.OnNextDialog([](QDialog& d) {
        auto& form = dynamic_cast<TForm2&>(d);
        QTest::keyClicks(form.erAmount, "5.4");
        QTest::keyClick(form.erAmount, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    });
    test::RightClick(spin->Arrows());
    EXPECT_EQ(spin->CardInc(), 5);
    EXPECT_EQ(spin->StepMode(), smIntRound);
    EXPECT_EQ(stepChanges, 2);
    spin->SetRealValue(10);
    ClickUp();
    EXPECT_EQ(spin->RealValue(), 15);
}

TEST_F(SpinFixture, FineModeHandsStepsToTheSmallArrowEvents) {
    // In fine mode with a smallest magnitude of 0.01, an up click from 0 goes to 0.01, and a
    // second up click stays there.
    spin->SetStepMode(smFine);
    spin->SetMinMag(0.01);
    spin->SetRealValue(0);
    // Without a handler the value itself is the candidate: 0 moves to the smallest magnitude.
    ClickUp();
    EXPECT_EQ(spin->RealValue(), 0.01);
    ClickUp();
    EXPECT_EQ(spin->RealValue(), 0.01);

    QObject::connect(spin, &TEditRealSpin::OnDotSpinUp, [this](TEditRealSpin*) { ++dotUp; });
    // Once OnDotSpinUp has a handler, an up click only fires that signal and the value stays
    // unchanged.
    ClickUp();
    EXPECT_EQ(dotUp, 1);
    EXPECT_EQ(spin->RealValue(), 0.01);
    ClickDown(); // no down handler yet: the step reverses the last one back to 0
    EXPECT_EQ(spin->RealValue(), 0.0);
    QObject::connect(spin, &TEditRealSpin::OnDotSpinDn, [this](TEditRealSpin*) { ++dotDn; });
    ClickDown();
    EXPECT_EQ(dotDn, 1);

    // The small arrows always report to the same events and are shown on request.
    EXPECT_FALSE(spin->DotArrows()->isVisible());
    spin->SetShowDotSpin(true);
    EXPECT_TRUE(spin->DotArrows()->isVisible());
    QTest::mouseClick(spin->DotArrows()->UpButton(), Qt::LeftButton);
    QTest::mouseClick(spin->DotArrows()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(dotUp, 2);
    EXPECT_EQ(dotDn, 2);
    EXPECT_EQ(changes, (std::vector<double>{0.01, 0.0}));
}

// Setting a minimum of 50 and a maximum of 10 swaps them into 10..50. In the 1-2-5 pattern, 20
// steps down to 10, the reversal returns to 20, and the next step goes to 50. The step to 100 is
// outside the range, so it is refused and commits nothing.
TEST_F(SpinFixture, LimitsAreSwappedAndRespected) {
    spin->SetStepMode(sm125);
    spin->SetMinValue(50);
    spin->SetMaxValue(10);
    spin->SetRealValue(20);
    ClickDown();
    EXPECT_EQ(spin->RealValue(), 10);
    EXPECT_EQ(spin->MinValue(), 10);
    EXPECT_EQ(spin->MaxValue(), 50);
    ClickUp(); // reversal back to 20
    ClickUp(); // 50
    ClickUp(); // 100 is out of range: refused
    EXPECT_EQ(spin->RealValue(), 50);
    EXPECT_EQ(changes, (std::vector<double>{10, 20, 50}));
}

TEST_F(SpinFixture, DisabledSpinnerShowsPaleYellow) {
    // While disabled, the entry shows the disabled colour, even after a new value, and the arrows
    // are disabled. Enabling it again restores the valid colour.
    spin->setEnabled(false);
    EXPECT_EQ(spin->Edit()->EntryColour(), kEntryDisabledRgb);
    spin->SetRealValue(3);
    EXPECT_EQ(spin->Edit()->EntryColour(), kEntryDisabledRgb);
    EXPECT_FALSE(spin->Arrows()->UpButton()->isEnabled());
    spin->setEnabled(true);
    EXPECT_EQ(spin->Edit()->EntryColour(), kEntryValidRgb);
}

TEST_F(SpinFixture, StepModeAndWholeNumbersExcludeEachOther) {
    // Turning on whole numbers changes smLog to smIntRound. Choosing smReal afterwards turns whole
    // numbers off in both the spinner and its edit.
    spin->SetStepMode(smLog);
    spin->SetIntOnly(true);
    EXPECT_EQ(spin->StepMode(), smIntRound);
    EXPECT_TRUE(spin->Edit()->IntOnly());
    spin->SetStepMode(smReal);
    EXPECT_FALSE(spin->IntOnly());
    EXPECT_FALSE(spin->Edit()->IntOnly());
    // With whole numbers, 0 steps up to the integer step.
    spin->SetIntOnly(true);
    spin->SetCardInc(4);
    spin->SetRealValue(0);
    ClickUp();
    EXPECT_EQ(spin->RealValue(), 4);
}
