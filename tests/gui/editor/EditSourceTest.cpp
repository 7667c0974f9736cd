/*
 * Tests the audio source dialog TEditSrcForm against a FakeTuningHost. Each test opens the form,
 * types into or steps its power, load and delay spinners, then checks the source fields in the
 * document, the voltage readout and the host's Solves counter. The level is set as power into a
 * load resistance, and the RMS voltage follows as sqrt(power × ohms).
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "base/CpxMath.h"
#include "editor/EditSource.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

struct SrcFormFixture : ::testing::Test {
    FakeTuningHost host;
    TEditSrcForm form{host};

    // Every test starts with the document's source placed.
    void SetUp() override { host.Doc.Source.Placed = true; }
    const TSource& src() const { return host.Doc.Source; }
};

} // namespace

TEST_F(SrcFormFixture, PowerIntoOhmsSetsTheLevel) {
    form.Open();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Adjust the Audio Power Source");
    // 1 W into 8 ohm gives sqrt(8) = 2.82843 V.
    EXPECT_EQ(form.stVrms->text(), "2.82843 Volts RMS");
    EXPECT_EQ(form.ersWatts->RealValue(), 1);
    EXPECT_EQ(form.ersOhms->RealValue(), 8);

    TypeAndEnter(form.ersWatts->Edit(), "2");
    TypeAndEnter(form.ersOhms->Edit(), "4");
    // 2 W into 4 ohm is again sqrt(8) V, so the readout does not change.
    EXPECT_NEAR(src().Vrms, 2.82843, 5e-6);
    EXPECT_EQ(src().Power, 2);
    EXPECT_EQ(src().PowerOhms, 4);
    EXPECT_EQ(form.stVrms->text(), "2.82843 Volts RMS");

    TypeAndEnter(form.ersOhms->Edit(), "50");
    // 2 W into 50 ohm gives sqrt(100) = 10 V, and the three entries made three solves.
    EXPECT_DOUBLE_EQ(src().Vrms, 10);
    EXPECT_EQ(form.stVrms->text(), "10 Volts RMS");
    EXPECT_EQ(host.Solves, 3);
    EXPECT_GE(host.Redraws, 3);

    // The standard button restores 1 W at 8 ohm and updates the spinners and the readout.
    QTest::mouseClick(form.btnStd, Qt::LeftButton);
    EXPECT_EQ(src().Power, 1);
    EXPECT_EQ(src().PowerOhms, 8);
    EXPECT_DOUBLE_EQ(src().Vrms, std::sqrt(8.0));
    EXPECT_EQ(form.ersWatts->RealValue(), 1);
    EXPECT_EQ(form.ersOhms->RealValue(), 8);
    EXPECT_EQ(form.stVrms->text(), "2.82843 Volts RMS");
    EXPECT_EQ(form.btnStd->toolTip(), "set to 1W at 8 ohms (2.83V)");
}

TEST_F(SrcFormFixture, ANegativePowerOpensAsEightOhmAndTheVoltage) {
    host.Doc.Source.Power = -1;
    host.Doc.Source.PowerOhms = 3;
    host.Doc.Source.Vrms = 4;
    form.Open();
    // With a negative power the form shows 8 ohm and the power the stored voltage gives into it: 4
    // V squared over 8 ohm = 2 W.
    EXPECT_EQ(form.ersOhms->RealValue(), 8);
    EXPECT_EQ(form.ersWatts->RealValue(), 2);
    EXPECT_EQ(form.stVrms->text(), "4 Volts RMS");
    // Opening alone writes nothing.
    EXPECT_EQ(src().Power, -1);
    EXPECT_EQ(host.Solves, 0);
}

TEST_F(SrcFormFixture, InvertPolarity) {
    form.Open();
    EXPECT_FALSE(form.cbInvert->isChecked());
    QTest::mouseClick(form.cbInvert, Qt::LeftButton, {}, QPoint(6, form.cbInvert->height() / 2));
    EXPECT_TRUE(src().Inverted);
    EXPECT_EQ(host.Solves, 1);
    // Hiding and reopening rereads Inverted from the source; RefreshFromDesign picks up a change
    // made elsewhere without reopening.
    form.hide();
    form.Open();
    EXPECT_TRUE(form.cbInvert->isChecked());
    // The part menu's "Invert/normal" changes the source behind the dialog's back.
    host.Doc.Source.Inverted = false;
    form.RefreshFromDesign();
    EXPECT_FALSE(form.cbInvert->isChecked());
}

TEST_F(SrcFormFixture, OverallDelayShowsAsPathLengthInInches) {
    host.Doc.OverallDelay = 0.001;
    form.Open();
    // 0.001 s shows as 13.54328 in, so one up step of 0.01 in gives 13.55328 in, divided back by
    // 13543.28 in/s; -27.08656 in is -0.002 s.
    EXPECT_EQ(form.ersDelay->Edit()->text(), "13.54328 [in]");

    ClickUp(form.ersDelay);
    EXPECT_NEAR(host.Doc.OverallDelay, 13.55328 / 13543.28, 1e-15);
    TypeAndEnter(form.ersDelay->Edit(), "-27.08656");
    EXPECT_NEAR(host.Doc.OverallDelay, -0.002, 1e-15);
    EXPECT_EQ(host.Solves, 2);

    // Clicking the delay label resets the delay to zero and solves.
    QTest::mouseClick(form.stDelay, Qt::LeftButton);
    EXPECT_EQ(host.Doc.OverallDelay, 0);
    EXPECT_EQ(form.ersDelay->RealValue(), 0);
    EXPECT_EQ(host.Solves, 3);
}

TEST_F(SrcFormFixture, NoValueBeyondTheLimitsReachesTheDesign) {
    form.Open();
    struct Case {
        TEditRealSpin* spin;
        const char* typed;
    };
    // Each typed value lies beyond a limit, so none reaches the design or solves; the limits
    // reached below are 10000 W, 1000 ohm and -390 in.
    for (const Case& c :
         {Case{form.ersWatts, "20000"}, Case{form.ersWatts, "0.01"}, Case{form.ersOhms, "1001"},
          Case{form.ersOhms, "0"}, Case{form.ersDelay, "391"}, Case{form.ersDelay, "-400"}}) {
        TypeAndEnter(c.spin->Edit(), c.typed);
        EXPECT_EQ(host.Solves, 0) << c.typed;
    }
    EXPECT_EQ(src().Power, 1);
    EXPECT_EQ(src().PowerOhms, 8);
    EXPECT_EQ(host.Doc.OverallDelay, 0);

    // Steps stop at the limits.
    form.ersWatts->ToHighest();
    ClickUp(form.ersWatts);
    form.ersOhms->ToHighest();
    ClickUp(form.ersOhms);
    form.ersDelay->ToLowest();
    ClickDown(form.ersDelay);
    EXPECT_EQ(src().Power, 10000);
    EXPECT_EQ(src().PowerOhms, 1000);
    EXPECT_DOUBLE_EQ(host.Doc.OverallDelay, -390 / SpeedOfSound);

    // A design may hold levels beyond the limits; the first change brings them in.
    form.hide();
    // Stored 50000 W is beyond the limit; the first change clamps power to 10000 while ohms steps
    // from 2 to 3, so Vrms becomes sqrt(10000 × 3).
    host.Doc.Source.Power = 50000;
    host.Doc.Source.PowerOhms = 2;
    form.Open();
    ClickUp(form.ersOhms);
    EXPECT_EQ(src().Power, 10000);
    EXPECT_EQ(src().PowerOhms, 3);
    EXPECT_DOUBLE_EQ(src().Vrms, std::sqrt(30000.0));
    EXPECT_EQ(form.ersWatts->RealValue(), 10000);
}
