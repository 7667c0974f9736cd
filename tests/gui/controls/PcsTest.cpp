/*
 * Drives a TPcs part-value control through its real arrow buttons, wheel, keys, right-click menu
 * and text field, and checks its value, shown text and signals. The fixture records each
 * OnValChange, OnStepChange and OnValErr signal as a string in events. A test can then compare the
 * exact order of signals, clearing the list first where earlier steps would add to it. Menus are
 * answered by a ScriptedModalRunner that is set up before the click that opens them.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <vector>

#include "controls/Pcs.h"
#include "gui/ScriptedModalRunner.h"

using namespace vorn;
using vorn::test::ScriptedModalRunner;

namespace {

struct PcsFixture : ::testing::Test {
    QWidget window;
    // Parented to window, so it is destroyed together with the fixture's window.
    TPcs* pcs = new TPcs(&window);
    std::vector<std::string> events;

    void SetUp() override {
        pcs->SetUnits("R");
        QObject::connect(pcs, &TPcs::OnValChange, [this](TPcs* s, double v) {
            EXPECT_EQ(s, pcs);
            // std::to_string prints six decimals, so a change to 15 is recorded as "change
            // 15.000000".
            events.push_back("change " + std::to_string(v));
        });
        QObject::connect(pcs, &TPcs::OnStepChange,
                         [this](TPcs*) { events.push_back("stepchange"); });
        QObject::connect(pcs, &TPcs::OnValErr, [this](TPcs*, int code, double) {
            events.push_back("err " + std::to_string(code));
        });
        pcs->setGeometry(0, 0, 160, 24);
        window.show();
    }

    void ClickUp() { QTest::mouseClick(pcs->Arrows()->UpButton(), Qt::LeftButton); }
    void ClickDown() { QTest::mouseClick(pcs->Arrows()->DownButton(), Qt::LeftButton); }
};

} // namespace

TEST_F(PcsFixture, DefaultsOfThePartValueControl) {
    EXPECT_EQ(pcs->StepMode(), smmPC5);
    EXPECT_EQ(pcs->DefNumChars(), 4);
    EXPECT_EQ(pcs->MinValue(), 1e-12);
    EXPECT_EQ(pcs->MaxValue(), 1e9);
    pcs->SetValu(4.7e-6);
    EXPECT_EQ(pcs->Edit()->text(), "4.7 u[R]");
}

TEST_F(PcsFixture, ArrowsWheelAndKeysStepThroughTheSeries) {
    pcs->SetValu(10);
    for (int i = 0; i < 4; ++i)
        ClickUp();
    // In 5% mode, four steps up from 10 pass 11, 12 and 13 before reaching 15. The wheel then
    // moves one step to 16, and the Down key moves one step back.
    EXPECT_EQ(pcs->Valu(), 15);
    EXPECT_EQ(pcs->Edit()->text(), "15 [R]");
    test::TurnWheel(pcs, 120);
    EXPECT_EQ(pcs->Valu(), 16);
    QTest::keyClick(pcs->Edit(), Qt::Key_Down);
    EXPECT_EQ(pcs->Valu(), 15);

    pcs->SetStepMode(smmPC20);
    pcs->SetValu(10);
    events.clear();
    ClickUp();
    ClickUp();
    ClickUp();
    // The 20% series is coarser: from 10 the steps go to 15, 22 and 33, each with exactly one
    // change signal.
    EXPECT_EQ(events, (std::vector<std::string>{"change 15.000000", "change 22.000000",
                                                "change 33.000000"}));
    ClickDown();
    EXPECT_EQ(pcs->Valu(), 22);
}

TEST_F(PcsFixture, StepsBeyondTheRangeAreRefused) {
    pcs->SetValu(1e9);
    ClickUp();
    EXPECT_EQ(pcs->Valu(), 1e9);
    // 1e9 is the maximum, so the step up is refused without a change or an error signal.
    EXPECT_TRUE(events.empty());
    pcs->SetStepMode(smmCatalog);
    pcs->SetValu(4.7);
    ClickUp();
    EXPECT_EQ(pcs->Valu(), 4.7);
}

TEST_F(PcsFixture, MenuChoosesTheToleranceAndSnapsTheValue) {
    ScriptedModalRunner runner;
    pcs->SetValu(5100);
    runner.ChooseNext("20%");
    test::RightClick(pcs->Arrows());
    ASSERT_EQ(runner.Menus.size(), 1u);
    EXPECT_EQ(runner.Menus[0].Texts(),
              (QStringList{"1%", "2%", "5%", "10%", "20%", "short", "open", "cancel"}));
    EXPECT_EQ(runner.Menus[0].CheckedTexts(), QStringList{"5%"});
    EXPECT_EQ(pcs->StepMode(), smmPC20);
    // Choosing 20% snaps 5100 onto the coarser series as 4700, and the step change is signalled
    // before the value change.
    EXPECT_EQ(pcs->Valu(), 4700);
    EXPECT_EQ(events, (std::vector<std::string>{"stepchange", "change 4700.000000"}));
}

TEST_F(PcsFixture, ShortAndOpenShowTheirTextAndTheArrowsOpenTheMenu) {
    ScriptedModalRunner runner;
    pcs->SetValu(8.2);
    runner.ChooseNext("short");
    test::RightClick(pcs->Arrows());
    EXPECT_TRUE(pcs->IsShort());
    EXPECT_EQ(pcs->Edit()->text(), "(short)");
    EXPECT_TRUE(events.empty());
    // Enter on the untouched text does not read "(short)" as a number.
    QTest::keyClick(pcs->Edit(), Qt::Key_Return);
    EXPECT_EQ(pcs->Valu(), 8.2);

    runner.ChooseNext("open");
    // While the part is short, the arrows open the menu instead of stepping, so this click uses
    // the queued "open" answer.
    ClickUp();
    EXPECT_TRUE(pcs->IsOpen());
    EXPECT_FALSE(pcs->IsShort());
    EXPECT_EQ(pcs->Edit()->text(), "*open*");
    EXPECT_EQ(runner.Menus.back().CheckedTexts(), QStringList{"short"});

    runner.ChooseNext("10%");
    ClickDown();
    EXPECT_FALSE(pcs->IsOpen());
    // Choosing a tolerance leaves the open state and shows the 8.2 held all along.
    EXPECT_EQ(pcs->Edit()->text(), "8.2 [R]");
    EXPECT_EQ(pcs->StepMode(), smmPC10);
}

TEST_F(PcsFixture, TypedValueCommits) {
    pcs->Edit()->selectAll();
    QTest::keyClicks(pcs->Edit(), "4k7");
    QTest::keyClick(pcs->Edit(), Qt::Key_Return);
    EXPECT_EQ(pcs->Valu(), 4000);
    EXPECT_EQ(pcs->Edit()->text(), "4 k[R]");
    pcs->Edit()->selectAll();
    QTest::keyClicks(pcs->Edit(), "2G");
    QTest::keyClick(pcs->Edit(), Qt::Key_Return);
    EXPECT_EQ(pcs->Valu(), 4000);
    // 2G is 2e9, above the 1e9 maximum, so it raises error code 1 and keeps 4000.
    EXPECT_EQ(events, (std::vector<std::string>{"change 4000.000000", "err 1"}));
}
