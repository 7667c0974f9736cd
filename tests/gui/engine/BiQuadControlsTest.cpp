// The PEQ dialog: what it shows of a block, what it writes back, the response it recomputes and
// the controls it offers per section type, bypass state and section count.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <complex>
#include <numbers>

#include "dsp/FrdZma.h"
#include "engine/BQExports.h"
#include "engine/BiQuadControls.h"
#include "engine/BiQuads.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

/// H(e^jw) of a peaking section written out from the audio-EQ cookbook in plain complex
/// arithmetic (usual sign convention of the denominator).
std::complex<double> CookbookPeaking(double f0, double q, double db, double fs, double f) {
    const double A = std::pow(10.0, db / 40.0);
    const double w0 = 2 * std::numbers::pi * f0 / fs;
    const double alpha = std::sin(w0) / (2 * q);
    const double b0 = 1 + alpha * A, b1 = -2 * std::cos(w0), b2 = 1 - alpha * A;
    const double a0 = 1 + alpha / A, a1 = -2 * std::cos(w0), a2 = 1 - alpha / A;
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * f / fs);
    return (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
}

size_t NearestGridIndex(const DataArray& grid, double f) {
    size_t best = 0;
    for (size_t k = 1; k < grid.size(); ++k)
        if (std::fabs(std::log(grid[k] / f)) < std::fabs(std::log(grid[best] / f)))
            best = k;
    return best;
}

struct PeqFixture : ::testing::Test {
    FakeTuningHost host;
    TBQExportForm exportForm;
    TBQForm form{host, exportForm};
    TPeq* block = nullptr;

    void SetUp() override {
        host.Doc.CreateActiveBlock(btFilter);
        block = &host.Doc.CreateActiveBlock(btPeq);
        host.Doc.Modified = false;
    }
    bool Shown(QWidget* w) const { return w->isVisibleTo(&form); }
    /// Makes section n (0-based) an unbypassed section of a list item.
    void UseSection(int n, const char* item) {
        form.cbBypass[n]->click();
        form.cob[n]->setCurrentText(QString::fromLatin1(item));
    }
};

} // namespace

TEST_F(PeqFixture, OpeningShowsTheBlockAndWritesNothing) {
    block->NumSections = 3;
    block->SampleRate = 96000;
    block->ScalarGain = DbToLinear(-6);
    block->AdjustableDelay = 0.001;
    block->BiQuad[1] = TBiQuad{true, 250, 2.5, -4, stLowShelf};
    block->BiQuad[2] = TBiQuad{false, 8000, 0.7, 0, stHighPass2};
    form.Open(*block);

    EXPECT_EQ(form.windowTitle(), "PEQ element Tuning");
    EXPECT_EQ(form.stRef->text(), "A1");
    EXPECT_EQ(form.ddboxSR->currentText(), "DSP rate=96 ksps");
    EXPECT_EQ(form.seNumSections->value(), 3);
    EXPECT_NEAR(form.ersGain->RealValue(), -6, 1e-12);
    EXPECT_DOUBLE_EQ(form.ersDelay->RealValue(), 0.001);
    for (int n = 0; n < MaxBiQuads; ++n)
        EXPECT_EQ(Shown(form.gbSection[n]), n < 3) << n;
    EXPECT_EQ(form.gbSection[4]->title(), "Section 5");
    EXPECT_EQ(form.ersF[1]->RealValue(), 250);
    EXPECT_EQ(form.ersQ[1]->RealValue(), 2.5);
    EXPECT_EQ(form.ersdB[1]->RealValue(), -4);
    EXPECT_EQ(form.cob[1]->currentText(), "Low Shelf");
    EXPECT_FALSE(form.cbBypass[1]->isChecked());
    EXPECT_TRUE(form.cbBypass[2]->isChecked());
    EXPECT_EQ(form.cob[2]->currentText(), "HP 2pole");
    // The DSP model list is there, empty and disabled; the inherent delay and the export gain
    // option are not offered.
    EXPECT_EQ(form.cobDspModel->count(), 0);
    EXPECT_FALSE(form.cobDspModel->isEnabled());
    EXPECT_FALSE(Shown(form.ersDelayInh));
    EXPECT_FALSE(form.ersDelayInh->isEnabled());
    EXPECT_FALSE(Shown(form.cbGainInSection1));
    EXPECT_EQ(form.ersDelay->toolTip(), "User adjustable delay of this block");
    EXPECT_DOUBLE_EQ(form.ersDelay->RealInc(), 2.083333333333e-06);

    EXPECT_EQ(host.Solves, 0);
    EXPECT_TRUE(block->BlockRespRe.empty());
    EXPECT_EQ(block->SampleRate, 96000);
    EXPECT_EQ(host.Opened, (std::vector<QObject*>{&form}));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(PeqFixture, APeakingSectionIsWrittenAndShowsInTheBlockResponse) {
    form.Open(*block);
    int respLengthAtSolve = -1;
    host.OnSolve = [&] { respLengthAtSolve = static_cast<int>(block->BlockRespRe.size()); };
    UseSection(0, "PEQ");
    TypeAndEnter(form.ersdB[0]->Edit(), "6");

    const TBiQuad& s = block->BiQuad[0];
    EXPECT_TRUE(s.UnBypassed);
    EXPECT_EQ(s.SectionType, stPeaking);
    EXPECT_EQ(s.Freq, 1000);
    EXPECT_EQ(s.Q, 1);
    EXPECT_EQ(s.Gain, 6);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(host.Doc.Modified);
    EXPECT_GE(host.Solves, 1);
    EXPECT_GE(host.Redraws, 1);
    // The response was recomputed before the recalculation was asked for.
    const DataArray& grid = host.Doc.FreqGrid;
    ASSERT_EQ(respLengthAtSolve, static_cast<int>(grid.size()));
    ASSERT_EQ(block->BlockRespIm.size(), grid.size());
    for (size_t k = 0; k < grid.size(); ++k) {
        const std::complex<double> ref = CookbookPeaking(1000, 1, 6, 48000, grid[k]);
        ASSERT_NEAR(block->BlockRespRe[k], ref.real(), 1e-9) << grid[k];
        ASSERT_NEAR(block->BlockRespIm[k], ref.imag(), 1e-9) << grid[k];
    }
    const size_t k1k = NearestGridIndex(grid, 1000);
    EXPECT_NEAR(20 * std::log10(std::hypot(block->BlockRespRe[k1k], block->BlockRespIm[k1k])), 6,
                0.01);
    // The other sections stay bypassed: far from 1 kHz the response is flat.
    EXPECT_NEAR(std::hypot(block->BlockRespRe[0], block->BlockRespIm[0]), 1, 1e-6);

    // Bypassing it again leaves the cascade at 1 + 0j.
    form.cbBypass[0]->click();
    EXPECT_FALSE(block->BiQuad[0].UnBypassed);
    EXPECT_EQ(block->BlockRespRe[k1k], 1);
    EXPECT_EQ(block->BlockRespIm[k1k], 0);
}

TEST_F(PeqFixture, ControlsFollowTheSectionTypeBypassAndCount) {
    form.Open(*block);
    struct Case {
        const char* Item;
        uint8_t Type;
        bool Q, Gain;
    };
    const Case cases[] = {
        {"PEQ", stPeaking, true, true},       {"High Shelf", stHighShelf, true, true},
        {"Low Shelf", stLowShelf, true, true}, {"LP 1pole", stLowPass1, false, false},
        {"HP 1pole", stHighPass1, false, false}, {"LP 2pole", stLowPass2, true, false},
        {"HP 2pole", stHighPass2, true, false},  {"All-pass", stAllPass, true, false},
    };
    ASSERT_EQ(form.cob[0]->count(), 8);
    form.cbBypass[0]->click();
    for (const Case& c : cases) {
        form.cob[0]->setCurrentText(QString::fromLatin1(c.Item));
        EXPECT_EQ(block->BiQuad[0].SectionType, c.Type) << c.Item;
        EXPECT_TRUE(Shown(form.cob[0])) << c.Item;
        EXPECT_TRUE(Shown(form.ersF[0])) << c.Item;
        EXPECT_EQ(Shown(form.ersQ[0]), c.Q) << c.Item;
        EXPECT_EQ(Shown(form.ersdB[0]), c.Gain) << c.Item;
    }
    // A bypassed section hides and disables its list and spinners.
    form.cbBypass[0]->click();
    for (QWidget* w : std::initializer_list<QWidget*>{form.cob[0], form.ersF[0], form.ersQ[0],
                                                      form.ersdB[0]}) {
        EXPECT_FALSE(Shown(w));
        EXPECT_FALSE(w->isEnabled());
    }
    EXPECT_TRUE(Shown(form.cbBypass[0]));

    // The section count shows the first sections only and is stored.
    form.seNumSections->setValue(4);
    EXPECT_EQ(block->NumSections, 4);
    for (int n = 0; n < MaxBiQuads; ++n)
        EXPECT_EQ(Shown(form.gbSection[n]), n < 4) << n;
    form.seNumSections->setValue(0); // below its range: stays at 1
    EXPECT_EQ(block->NumSections, 1);
    EXPECT_TRUE(Shown(form.gbSection[0]));
    EXPECT_FALSE(Shown(form.gbSection[1]));
}

TEST_F(PeqFixture, AStoredNotchKeepsItsType) {
    // No list item makes a notch; a block holding one keeps it when other values change.
    block->BiQuad[0] = TBiQuad{true, 3000, 4, 0, stNotch};
    form.Open(*block);
    EXPECT_EQ(form.cob[0]->currentIndex(), -1);
    EXPECT_TRUE(Shown(form.ersQ[0]));
    EXPECT_FALSE(Shown(form.ersdB[0]));
    ClickUp(form.ersF[0]);
    EXPECT_EQ(block->BiQuad[0].SectionType, stNotch);
    EXPECT_GT(block->BiQuad[0].Freq, 3000);
    const size_t k = NearestGridIndex(host.Doc.FreqGrid, block->BiQuad[0].Freq);
    EXPECT_LT(std::hypot(block->BlockRespRe[k], block->BlockRespIm[k]), 0.1);
}

TEST_F(PeqFixture, AnUnstableSectionShowsBypassedAndComesBackWithAQWithinLimits) {
    // From a file: a section with Q 0, which the response calculation found unstable.
    block->BiQuad[0] = TBiQuad{true, 1000, 0, 3, stPeaking};
    EXPECT_FALSE(ComputePeqResponse(*block, host.Doc.FreqGrid));
    ASSERT_FALSE(block->BiQuad[0].UnBypassed);
    form.Open(*block);
    EXPECT_TRUE(form.cbBypass[0]->isChecked());
    EXPECT_FALSE(Shown(form.ersQ[0]));

    // Switched on again, it takes the lowest Q the dialog offers and works.
    form.cbBypass[0]->click();
    EXPECT_EQ(block->BiQuad[0].Q, TBQForm::MinQ);
    EXPECT_TRUE(block->BiQuad[0].UnBypassed);
    EXPECT_TRUE(block->BiQuad[0].Stable);
    EXPECT_FALSE(form.cbBypass[0]->isChecked());
    EXPECT_TRUE(Shown(form.ersQ[0]));
    EXPECT_DOUBLE_EQ(form.ersQ[0]->RealValue(), TBQForm::MinQ);
    const size_t k = NearestGridIndex(host.Doc.FreqGrid, 1000);
    EXPECT_NEAR(20 * std::log10(std::hypot(block->BlockRespRe[k], block->BlockRespIm[k])), 3,
                0.01);
    // Stepping Q down stops at the limit: the section stays stable.
    ClickDown(form.ersQ[0]);
    ClickDown(form.ersQ[0]);
    EXPECT_EQ(block->BiQuad[0].Q, TBQForm::MinQ);
    EXPECT_TRUE(block->BiQuad[0].UnBypassed);
}

TEST_F(PeqFixture, SampleRateListAndARateWithoutItem) {
    block->SampleRate = 44100;
    block->BiQuad[0] = TBiQuad{true, 15000, 1, 6, stPeaking};
    form.Open(*block);
    QStringList items;
    for (int i = 0; i < form.ddboxSR->count(); ++i)
        items << form.ddboxSR->itemText(i);
    EXPECT_EQ(items, QStringList({"DSP rate=48 ksps", "DSP rate=96 ksps", "DSP rate=192 ksps"}));
    EXPECT_EQ(form.ddboxSR->currentText(), "DSP rate=48 ksps");
    EXPECT_EQ(block->SampleRate, 44100); // shown, not written

    ClickUp(form.ersGain);
    EXPECT_EQ(block->SampleRate, 48000);
    const DataArray before = block->BlockRespRe;

    // The rate changes every section's response.
    form.ddboxSR->setCurrentText("DSP rate=96 ksps");
    EXPECT_EQ(block->SampleRate, 96000);
    EXPECT_NE(block->BlockRespRe, before);
    const size_t k = NearestGridIndex(host.Doc.FreqGrid, 15000);
    EXPECT_NEAR(20 * std::log10(std::hypot(block->BlockRespRe[k], block->BlockRespIm[k])), 6,
                0.05);
    form.ddboxSR->setCurrentIndex(2);
    EXPECT_EQ(block->SampleRate, 192000);
}

TEST_F(PeqFixture, NothingOutsideTheLimitsIsWritten) {
    // A block from a file with values no control of the dialog can show.
    block->NumSections = 2;
    block->ScalarGain = 1e6; // 120 dB
    block->AdjustableDelay = -3;
    block->InherentDelay = 0;
    block->BiQuad[0] = TBiQuad{true, 40000, 100, 40, stPeaking};
    block->BiQuad[1] = TBiQuad{true, 1, std::nan(""), -90, stLowShelf};
    form.Open(*block);
    EXPECT_EQ(form.ersF[0]->RealValue(), TBQForm::MaxFreq);
    EXPECT_EQ(form.ersGain->RealValue(), TBQForm::MaxGainDb);

    // Typed entries outside a range are refused.
    TypeAndEnter(form.ersF[1]->Edit(), "2");
    EXPECT_EQ(host.Solves, 0);
    TypeAndEnter(form.ersdB[1]->Edit(), "30");
    EXPECT_EQ(host.Solves, 0);

    form.ddboxSR->setCurrentIndex(1);
    ASSERT_EQ(host.Solves, 1);
    EXPECT_EQ(block->BiQuad[0].Freq, TBQForm::MaxFreq);
    EXPECT_EQ(block->BiQuad[0].Q, TBQForm::MaxQ);
    EXPECT_EQ(block->BiQuad[0].Gain, TBQForm::MaxSectionDb);
    EXPECT_EQ(block->BiQuad[1].Freq, TBQForm::MinFreq);
    EXPECT_EQ(block->BiQuad[1].Q, TBQForm::MinQ);
    EXPECT_EQ(block->BiQuad[1].Gain, TBQForm::MinSectionDb);
    EXPECT_NEAR(block->ScalarGain, DbToLinear(TBQForm::MaxGainDb), 1e-9);
    EXPECT_EQ(block->AdjustableDelay, TBQForm::MinDelay);
    // The inherent delay has no control the user can reach: it stays as it was.
    EXPECT_EQ(block->InherentDelay, 0);
    for (size_t k = 0; k < block->BlockRespRe.size(); ++k)
        ASSERT_TRUE(std::isfinite(block->BlockRespRe[k]) && std::isfinite(block->BlockRespIm[k]));
}

TEST_F(PeqFixture, ABlockThatLeftTheDesignIsNotWritten) {
    form.Open(*block);
    TPeq kept = *block;
    std::unique_ptr<TPeq> removed = std::move(host.Doc.ActiveBlocks.back());
    host.Doc.ActiveBlocks.pop_back();
    ClickUp(form.ersGain);
    EXPECT_EQ(removed->ScalarGain, kept.ScalarGain);
    EXPECT_EQ(host.Solves, 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PeqFixture, ExportShowsTheCoefficientTextWithoutChangingTheBlock) {
    form.Open(*block);
    form.seNumSections->setValue(3);
    UseSection(0, "PEQ");
    TypeAndEnter(form.ersdB[0]->Edit(), "6");
    UseSection(2, "LP 2pole");
    const int solves = host.Solves;
    const TPeq before = *block;

    QTest::mouseClick(form.btnExport, Qt::LeftButton);
    EXPECT_TRUE(exportForm.isVisible());
    EXPECT_EQ(exportForm.windowTitle(), "Export EQ BiQuad Parameters");
    EXPECT_EQ(exportForm.Text().toStdString(), PeqExportText(*block, false));
    const QStringList lines = exportForm.Text().split('\n');
    ASSERT_GE(lines.size(), 18);
    EXPECT_EQ(lines[0], "biquad1,");
    EXPECT_TRUE(lines[1].startsWith("b0=1.0"));
    EXPECT_EQ(lines.mid(6, 6), QStringList({"biquad2,", "b0=1,", "b1=0,", "b2=0,", "a1=0,",
                                            "a2=0,"}));
    EXPECT_EQ(lines[12], "biquad3,");
    EXPECT_EQ(exportForm.mmText->toPlainText(), exportForm.Text());
    EXPECT_TRUE(exportForm.mmText->isReadOnly());
    EXPECT_EQ(host.Solves, solves);
    EXPECT_EQ(block->BlockRespRe, before.BlockRespRe);

    // With the hidden gain option, section 1's numerator carries the block gain.
    TypeAndEnter(form.ersGain->Edit(), "-6");
    form.cbGainInSection1->setChecked(true);
    form.btnExport->click();
    EXPECT_EQ(exportForm.Text().toStdString(), PeqExportText(*block, true));
    EXPECT_NE(exportForm.Text().toStdString(), PeqExportText(*block, false));
}

TEST_F(PeqFixture, ExportOfABlockNeverSolvedHasCurrentCoefficients) {
    // Read from a file: the sections hold no coefficients yet.
    block->NumSections = 1;
    block->BiQuad[0] = TBiQuad{true, 100, 0.7, 0, stHighPass2};
    form.Open(*block);
    form.btnExport->click();
    TPeq solved = *block;
    ComputePeqResponse(solved, host.Doc.FreqGrid);
    EXPECT_EQ(exportForm.Text().toStdString(), PeqExportText(solved, false));
    EXPECT_EQ(block->BiQuad[0].B0, 1); // the design's block itself is left alone
}
