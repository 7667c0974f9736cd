/*
 * Tests for the dialog that tunes a circuit block's variables. The fixture gives a fake host a
 * design holding one block with six variable slots, and the dialog is bound to that block through
 * `Open`. `Open` shows one label and value editor per slot whose hint is non-empty, and returns
 * false when no slot has a hint. Each accepted edit is written back into the block, flags it for
 * evaluation and asks the host to solve. Values outside the editor's limits never reach the block.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "editor/EditSubV.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The block has six variable slots, but only slots 2 to 4 are named and valued, matching the
// `ersV2` to `ersV4` editors. No hints are set here, so each test adds the hints it needs.
struct SubVFixture : ::testing::Test {
    FakeTuningHost host;
    TEditSubVform form{host};
    TSubCkt* block = nullptr;

    void SetUp() override {
        host.Doc.Blocks.push_back(std::make_unique<TSubCkt>());
        block = host.Doc.Blocks.back().get();
        block->Title = "2-way LR4";
        block->VarName = {"", "", "fc", "rw", "rt", ""};
        block->VarValue = {0, 0, 2500, 6.5, 8, 0};
        block->VarStepMode = {smLog, smLog, smLog, sm12345, smLog, smLog};
    }
};

} // namespace

// Slot 3's hint is empty, so its label and editor stay hidden while slots 2 and 4 show.
TEST_F(SubVFixture, OnlyVariablesWithAHintAreOffered) {
    block->VarHint[2] = "crossover Hz";
    block->VarHint[3] = "";
    block->VarHint[4] = "tweeter ohms";
    ASSERT_TRUE(form.Open(*block));
    EXPECT_EQ(form.windowTitle(), "Tune Circuit Block");
    EXPECT_EQ(form.stTitle->text(), "2-way LR4");
    EXPECT_TRUE(form.ersV2->isVisibleTo(&form));
    EXPECT_FALSE(form.ersV3->isVisibleTo(&form));
    EXPECT_FALSE(form.stV3->isVisibleTo(&form));
    EXPECT_TRUE(form.ersV4->isVisibleTo(&form));
    EXPECT_EQ(form.stV2->text(), "crossover Hz");
    EXPECT_EQ(form.stV4->text(), "tweeter ohms");
    EXPECT_EQ(form.ersV2->RealValue(), 2500);
    EXPECT_EQ(form.ersV4->RealValue(), 8);
    EXPECT_EQ(form.ersV2->StepMode(), smLog);
    // The log step mode multiplies the value by this factor on each click; the change test below
    // relies on the same factor.
    EXPECT_DOUBLE_EQ(form.ersV2->RealMult(), 1.02189715);
    EXPECT_EQ(form.ersV2->MaxValue(), 100000);
    // The host records the form exactly once when it opens.
    EXPECT_EQ(host.Opened, (std::vector<QObject*>{&form}));
}

// The fixture sets no hints, so this first `Open` is refused and the document stays unmodified.
TEST_F(SubVFixture, ABlockWithoutHintsOpensNoDialog) {
    EXPECT_FALSE(form.Open(*block));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(host.Opened.empty());
    EXPECT_FALSE(host.Doc.Modified);

    // Showing for one block, then asked for a block without hints: it closes at once.
    host.Doc.Blocks.push_back(std::make_unique<TSubCkt>());
    // A second block whose only hint is in slot 3 makes the form open, so the following refusal
    // has a shown dialog to close.
    TSubCkt& other = *host.Doc.Blocks.back();
    other.VarHint[3] = "level";
    ASSERT_TRUE(form.Open(other));
    EXPECT_FALSE(form.Open(*block));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.Closed, (std::vector<QObject*>{&form}));
}

// Slots 2 and 3 get hints, so `ersV3` is the editor for "woofer ohms" (value 6.5).
TEST_F(SubVFixture, AChangeStoresTheVariablesAndAsksForEvaluation) {
    block->VarHint[2] = "crossover Hz";
    block->VarHint[3] = "woofer ohms";
    ASSERT_TRUE(form.Open(*block));
    // Cleared so that the value captured during the solve proves the change itself set the flag
    // before solving.
    block->NeedsEval = false;
    bool evalAtSolve = false;
    host.OnSolve = [&] { evalAtSolve = block->NeedsEval; };

    // A step-mode change alone is not checked here; it is stored together with the values on the
    // next change, as `VarStepMode[3]` below shows.
    form.ersV3->SetStepMode(smReal);
    ClickUp(form.ersV2);
    // One up click on 2500 in log mode gives 2500 × 1.02189715, about 2554.7.
    EXPECT_DOUBLE_EQ(block->VarValue[2], 2500 * 1.02189715);
    EXPECT_EQ(block->VarValue[3], 6.5);
    EXPECT_EQ(block->VarValue[4], 8);
    EXPECT_EQ(block->VarStepMode[3], smReal);
    EXPECT_EQ(block->VarStepMode[4], smLog);
    EXPECT_TRUE(evalAtSolve);
    EXPECT_EQ(host.Solves, 1);
    EXPECT_GE(host.Redraws, 1);

    TypeAndEnter(form.ersV3->Edit(), "4.2");
    EXPECT_DOUBLE_EQ(block->VarValue[3], 4.2);
    EXPECT_EQ(host.Solves, 2);
}

// The upper limit is 100000, and the value starts just under it.
TEST_F(SubVFixture, NoValueBeyondTheLimitsReachesTheBlock) {
    block->VarHint[2] = "crossover Hz";
    block->VarValue[2] = 99000;
    ASSERT_TRUE(form.Open(*block));
    // "200k" is above the maximum and "-5" is below zero; both are rejected, so the value stays
    // 99000 and no solve runs.
    TypeAndEnter(form.ersV2->Edit(), "200k");
    TypeAndEnter(form.ersV2->Edit(), "-5");
    EXPECT_EQ(block->VarValue[2], 99000);
    EXPECT_EQ(host.Solves, 0);
    ClickUp(form.ersV2);
    // 99000 × 1.0219 is about 101168, so a second up click must be held at the 100000 limit.
    ClickUp(form.ersV2);
    EXPECT_LE(block->VarValue[2], 100000);
    form.ersV2->ToLowest();
    ClickDown(form.ersV2);
    // From the lowest value, a further down click stays at 0.
    EXPECT_EQ(block->VarValue[2], 0);

    // A value from a file beyond the range comes within it on the first step.
    form.hide();
    // 250000 is beyond the maximum, as if read from a file, and is not clamped when the dialog
    // opens.
    block->VarValue[2] = 250000;
    ASSERT_TRUE(form.Open(*block));
    ClickUp(form.ersV2);
    EXPECT_EQ(block->VarValue[2], 100000);
}
