// The filter dialog: how stored alignments and kinds show, the Bessel, Linkwitz-Riley and
// bandwidth rules, and what it writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <cmath>

#include "dsp/FrdZma.h"
#include "engine/EditFilter.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Each test gets a fresh host whose document holds one active filter block with TurnFreq 4000.
// form is declared after host, so it is built after the host and destroyed before it.
struct FilterFixture : ::testing::Test {
    FakeTuningHost host;
    TFilterForm form{host};
    TPeq* block = nullptr;

    void SetUp() override {
        block = &host.Doc.CreateActiveBlock(btFilter);
        block->TurnFreq = 4000;
        // Cleared after the setup writes, so a later true can only come from the dialog.
        host.Doc.Modified = false;
    }
    // isVisibleTo asks about visibility relative to the form, so the check works even though the
    // form itself is never shown on screen.
    bool Shown(QWidget* w) const { return w->isVisibleTo(&form); }
};

} // namespace

// Each row pairs a stored shape and kind code with the text the two lists should show after Open.
// Codes that no list item stands for fall back to Butterworth and Low Pass. A Bessel block is
// shown as Low Pass even when it stores high-pass. cobFilterShape holds the kind, and
// cobFilterType holds the alignment.
TEST_F(FilterFixture, StoredShapeAndKindShowInTheLists) {
    struct Case {
        uint8_t Shape, Kind;
        const char* Type;
        const char* KindText;
    };
    const Case cases[] = {
        {fsButterworth, fkLowPass, "Butterworth", "Low Pass"},
        {fsBessel, fkLowPass, "Bessel", "Low Pass"},
        {fsLinkwitzRiley, fkHighPass, "Linkwitz-Riley", "High Pass"},
        {fsButterworth, fkBandPass, "Butterworth", "Bandpass"},
        {1, 7, "Butterworth", "Low Pass"},    // codes no item stands for
        {200, 3, "Butterworth", "Low Pass"},
        {fsBessel, fkHighPass, "Bessel", "Low Pass"}, // Bessel is low-pass only
    };
    // The same form is reopened for every row, so each row also proves that Open resets both lists
    // from the block rather than keeping the previous row's choice.
    for (const Case& c : cases) {
        block->FilterShape = c.Shape;
        block->FilterKind = c.Kind;
        form.Open(*block);
        // The shape code is cast to int for the failure message, because a uint8_t would be
        // printed as a character.
        EXPECT_EQ(form.cobFilterType->currentText(), c.Type) << int(c.Shape);
        EXPECT_EQ(form.cobFilterShape->currentText(), c.KindText) << int(c.Kind);
        EXPECT_EQ(form.cobFilterShape->isEnabled(), c.Shape != fsBessel);
        // The bandwidth field follows the kind the list shows, not the stored code, so rows whose
        // kind falls back to Low Pass hide it.
        EXPECT_EQ(Shown(form.ersBW), std::string(c.KindText) == "Bandpass");
        // Opening shows; it writes nothing.
        EXPECT_EQ(block->FilterShape, c.Shape);
        EXPECT_EQ(block->FilterKind, c.Kind);
    }
    // Seven opens and not one solve, because showing a block asks the host for nothing.
    EXPECT_EQ(host.Solves, 0);
    EXPECT_EQ(form.windowTitle(), "Filter Configuration");
    // The first block made in the document is labelled A0; the op-amp test's third block shows A2.
    EXPECT_EQ(form.stRef->text(), "A0");
    EXPECT_EQ(form.ersTF->RealValue(), 4000);
}

// Unlike Open, a change in either list is written to the block at once, and the dependent controls
// follow without reopening.
TEST_F(FilterFixture, BesselForcesLowPassAndBandwidthShowsForBandpassOnly) {
    form.Open(*block);
    // On a non-editable QComboBox, setCurrentText selects the matching item and emits the same
    // change signal as a pick by the user.
    form.cobFilterShape->setCurrentText("Bandpass");
    EXPECT_EQ(block->FilterKind, fkBandPass);
    EXPECT_TRUE(Shown(form.ersBW));
    EXPECT_TRUE(Shown(form.stBW));
    form.cobFilterShape->setCurrentText("High Pass");
    EXPECT_EQ(block->FilterKind, fkHighPass);
    EXPECT_FALSE(Shown(form.ersBW));
    // The test goes back to Bandpass so that the Bessel choice below is seen overriding a
    // band-pass, which also hides the bandwidth again.
    form.cobFilterShape->setCurrentText("Bandpass");

    // Choosing Bessel writes the low-pass kind into the block as well, whereas Open only displays
    // it.
    form.cobFilterType->setCurrentText("Bessel");
    EXPECT_EQ(block->FilterShape, fsBessel);
    EXPECT_EQ(block->FilterKind, fkLowPass);
    EXPECT_EQ(form.cobFilterShape->currentText(), "Low Pass");
    EXPECT_FALSE(form.cobFilterShape->isEnabled());
    EXPECT_FALSE(Shown(form.ersBW));

    form.cobFilterType->setCurrentText("Linkwitz-Riley");
    EXPECT_EQ(block->FilterShape, fsLinkwitzRiley);
    EXPECT_TRUE(form.cobFilterShape->isEnabled());
    form.cobFilterType->setCurrentText("Butterworth");
    EXPECT_EQ(block->FilterShape, fsButterworth);
}

// Under Linkwitz-Riley the order steps by two within 2..40, and an odd order is raised to the next
// even one, both when the alignment is chosen and when a value is typed.
TEST_F(FilterFixture, LinkwitzRileyStepsTheOrderByTwoAndRaisesOddOrders) {
    block->FilterOrder = 3;
    form.Open(*block);
    // The stored order 3 is raised to 4 the moment the alignment changes, and 4 is written back.
    form.cobFilterType->setCurrentText("Linkwitz-Riley");
    EXPECT_EQ(form.ersOrder->RealValue(), 4);
    EXPECT_EQ(block->FilterOrder, 4);
    ClickUp(form.ersOrder);
    EXPECT_EQ(block->FilterOrder, 6);
    ClickDown(form.ersOrder);
    ClickDown(form.ersOrder);
    EXPECT_EQ(block->FilterOrder, 2);
    ClickDown(form.ersOrder); // 0 is below the range
    EXPECT_EQ(block->FilterOrder, 2);
    // A typed 5 is raised to 6 rather than lowered to 4.
    TypeAndEnter(form.ersOrder->Edit(), "5");
    EXPECT_EQ(form.ersOrder->RealValue(), 6);
    EXPECT_EQ(block->FilterOrder, 6);
    // 39 becomes 40, the top of the range, so the click up that follows leaves it at 40.
    TypeAndEnter(form.ersOrder->Edit(), "39");
    EXPECT_EQ(block->FilterOrder, 40);
    ClickUp(form.ersOrder);
    EXPECT_EQ(block->FilterOrder, 40);
    TypeAndEnter(form.ersOrder->Edit(), "41"); // refused
    EXPECT_EQ(block->FilterOrder, 40);

    // Other alignments step by one again.
    form.cobFilterType->setCurrentText("Butterworth");
    // Under Butterworth a step is one again: 40 goes to 39.
    ClickDown(form.ersOrder);
    EXPECT_EQ(block->FilterOrder, 39);
    // Only Linkwitz-Riley rounds up, so switching to Bessel keeps the odd 39.
    form.cobFilterType->setCurrentText("Bessel");
    EXPECT_EQ(block->FilterOrder, 39);
}

// Each committed entry stores its value, marks the document modified and asks for one solve.
TEST_F(FilterFixture, ValuesAreStoredAndTheResponseRecomputed) {
    form.Open(*block);
    int lengthAtSolve = -1;
    // The hook is overwritten by each solve, so what it keeps is the last one: the block response
    // already has one value per grid point by the time the host solves.
    host.OnSolve = [&] { lengthAtSolve = static_cast<int>(block->BlockRespRe.size()); };
    TypeAndEnter(form.ersTF->Edit(), "2000");
    TypeAndEnter(form.ersOrder->Edit(), "2");
    TypeAndEnter(form.ersGain->Edit(), "-6");
    TypeAndEnter(form.ersDelay->Edit(), "0.0005");
    EXPECT_EQ(block->TurnFreq, 2000);
    EXPECT_EQ(block->FilterOrder, 2);
    // The gain is stored as a linear factor of 20·log10: -6 dB is about 0.501.
    EXPECT_NEAR(block->ScalarGain, DbToLinear(-6), 1e-15);
    EXPECT_EQ(block->AdjustableDelay, 0.0005);
    EXPECT_EQ(form.ersDelay->toolTip(), "User adjustable delay of this block");
    EXPECT_TRUE(host.Doc.Modified);
    // Four commits give four solves.
    EXPECT_EQ(host.Solves, 4);
    const DataArray& grid = host.Doc.FreqGrid;
    ASSERT_EQ(lengthAtSolve, static_cast<int>(grid.size()));
    // Second-order Butterworth low-pass: |H| = 1 / sqrt(1 + (f/fc)^4).
    for (size_t k = 0; k < grid.size(); k += 16) {
        const double mag = std::hypot(block->BlockRespRe[k], block->BlockRespIm[k]);
        ASSERT_NEAR(mag, 1 / std::sqrt(1 + std::pow(grid[k] / 2000, 4)), 1e-9) << grid[k];
    }

    // A band-pass takes its bandwidth; |H| = 1 at the turn frequency whatever it is.
    form.cobFilterShape->setCurrentText("Bandpass");
    TypeAndEnter(form.ersBW->Edit(), "500");
    EXPECT_EQ(block->Bandwidth, 500);
    EXPECT_EQ(block->FilterKind, fkBandPass);
}

// Stored values outside the form's limits are shown clamped. A refused entry solves nothing, and
// the first accepted change writes all the clamped values back at once.
TEST_F(FilterFixture, NothingOutsideTheLimitsIsWritten) {
    block->TurnFreq = 0;
    block->FilterOrder = 99;
    block->ScalarGain = 0; // -inf dB
    block->AdjustableDelay = 5;
    block->Bandwidth = 1e6;
    form.Open(*block);
    TypeAndEnter(form.ersTF->Edit(), "200000"); // refused
    EXPECT_EQ(host.Solves, 0);
    // The kind change is the first accepted edit, and it writes every field from the form,
    // including the fields the user never touched.
    form.cobFilterShape->setCurrentText("High Pass");
    EXPECT_EQ(block->TurnFreq, TFilterForm::MinTurnFreq);
    EXPECT_EQ(block->FilterOrder, TFilterForm::MaxOrder);
    // ScalarGain 0 is shown at MinGainDb. The tolerance is tiny because the linear value of that
    // limit is tiny.
    EXPECT_NEAR(block->ScalarGain, DbToLinear(TFilterForm::MinGainDb), 1e-18);
    EXPECT_EQ(block->AdjustableDelay, TFilterForm::MaxDelay);
    EXPECT_EQ(block->Bandwidth, TFilterForm::MaxBandwidth);
}
