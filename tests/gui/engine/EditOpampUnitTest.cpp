// The op-amp dialog: open-loop gain in dB, corner frequency, the response it recomputes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <complex>

#include "engine/EditOpampUnit.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Two PEQ blocks are made first, so the op-amp block is the document's third and is labelled A2. A
// ScalarGain of 100000 is 100 dB.
struct OpAmpFixture : ::testing::Test {
    FakeTuningHost host;
    TEditOpAmp form{host};
    TPeq* block = nullptr;

    void SetUp() override {
        host.Doc.CreateActiveBlock(btPeq);
        host.Doc.CreateActiveBlock(btPeq);
        block = &host.Doc.CreateActiveBlock(btOpAmp);
        block->ScalarGain = 100000;
        host.Doc.Modified = false;
    }
};

} // namespace

TEST_F(OpAmpFixture, GainInDecibelsAndCornerAreStored) {
    form.Open(*block);
    EXPECT_EQ(form.windowTitle(), "Op Amp Setup");
    EXPECT_EQ(form.stRef->text(), "A2");
    EXPECT_NEAR(form.ersGain->RealValue(), 100, 1e-9);
    // The fixture never sets TurnFreq, yet the corner shows 50, and the first gain edit writes 50
    // into the block.
    EXPECT_EQ(form.ersOLF->RealValue(), 50);
    EXPECT_EQ(host.Solves, 0);

    TypeAndEnter(form.ersGain->Edit(), "80");
    // 80 dB becomes 10^(80/20) = 10000.
    EXPECT_NEAR(block->ScalarGain, 10000, 1e-8);
    EXPECT_EQ(block->TurnFreq, 50);
    TypeAndEnter(form.ersOLF->Edit(), "10");
    EXPECT_EQ(block->TurnFreq, 10);
    EXPECT_EQ(host.Solves, 2);
    EXPECT_TRUE(host.Doc.Modified);
    // The single pole 1 / (1 + j f/fc), before the gain.
    const DataArray& grid = host.Doc.FreqGrid;
    ASSERT_EQ(block->BlockRespRe.size(), grid.size());
    for (size_t k = 0; k < grid.size(); k += 32) {
        // The gain is left out of the reference. At the corner, f = 10, the value is 1/(1 + j) =
        // 0.5 - 0.5j.
        const std::complex<double> ref = 1.0 / std::complex<double>(1, grid[k] / 10);
        ASSERT_NEAR(block->BlockRespRe[k], ref.real(), 1e-12);
        ASSERT_NEAR(block->BlockRespIm[k], ref.imag(), 1e-12);
    }

    // Entries outside the limits are refused; stored values outside them are not written back.
    TypeAndEnter(form.ersGain->Edit(), "250");
    TypeAndEnter(form.ersOLF->Edit(), "50000");
    // Neither 250 dB nor a 50000 Hz corner is accepted, so no further solve is asked for.
    EXPECT_EQ(host.Solves, 2);
    block->TurnFreq = 1e6;
    block->ScalarGain = 1e12; // 240 dB
    form.Open(*block);
    ClickDown(form.ersOLF);
    EXPECT_LE(block->TurnFreq, TEditOpAmp::MaxCorner);
    // 240 dB is shown clamped, and the corner step writes the clamped gain back as 1e10, which is
    // 200 dB.
    EXPECT_NEAR(block->ScalarGain, 1e10, 1e-2);

    // The close button hides the form and reports the close to the host exactly once.
    QTest::mouseClick(form.btnClose, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.Closed.size(), 1u);
}
