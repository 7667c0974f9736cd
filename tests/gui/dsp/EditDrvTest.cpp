// The "Tune Driver" dialog driven through its real controls: file loads with their dialogs,
// phase sources, values, the modified-response file and the tools around the driver.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

#include "base/CpxMath.h"
#include "controls/EditRealSpin.h"
#include "dsp/DerivedPhase.h"
#include "dsp/FrdZma.h"
#include "dsp/HilbertForm.h"
#include "geometry/OffAxis.h"
#include "gui/QtPrint.h"
#include "gui/dsp/DriverDialogFixture.h"
#include "gui/editor/DialogTestUtil.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The number of frequency grid points. Every driver array filled by a load or a default has this
// length.
constexpr size_t GridPoints = 769;

// Clicks 6 pixels from the left edge at mid height, not at the centre as QTest does by default.
// The press then lands on the indicator end of a check box or radio button.
void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// The label's text colour from its palette. These tests expect grey for a default and red for a
// loaded file name.
QColor TextColor(const QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}

// False for an array of any other length, so an emptied array never passes.
bool AllEqual(const DataArray& a, double v) {
    return a.size() == GridPoints &&
           std::all_of(a.begin(), a.end(), [v](double x) { return x == v; });
}

} // namespace

TEST_F(DriverDialogFixture, FrdButtonLoadsTheResponseAndItsCompanionImpedance) {
    const QString frd = CopyExample("Tweeter25.frd", QStringLiteral("tweeter.frd"));
    const QString zma = CopyExample("Tweeter25.zma", QStringLiteral("TWEETER.ZMA"));
    // An acoustic effect is set first, so the test can see the FRD load remove it.
    drv->AcouFile = "/elsewhere/grille.frd";
    drv->AcouRe.assign(GridPoints, 2.0);
    drv->AcouIm.assign(GridPoints, 0.0);
    form.EditDriver(0);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Tune Driver");
    EXPECT_EQ(form.stFRD->text(), "(default flat 70dB sens)");
    EXPECT_EQ(TextColor(form.stFRD), QColor(128, 128, 128));
    EXPECT_EQ(form.stZMA->text(), "(default 8ohm resistive)");
    EXPECT_EQ(form.stAcous->text(), "grille.frd");

    int offAxisCalls = 0;
    // Counts the off-axis change reports. The load should report once, for driver 0.
    form.OffAxisDataChanged = [&](int index) {
        EXPECT_EQ(index, 0);
        ++offAxisCalls;
    };
    {
        ScriptedModalRunner runner;
        FileDialogSeen seen;
        AnswerFileDialog(runner, frd, &seen);
        QTest::mouseClick(form.btnFRDLoad, Qt::LeftButton);
        EXPECT_EQ(seen.Title, "Select FRD file for this driver");
        EXPECT_EQ(seen.Filters, QStringList{"FRD response files (*.frd)"});
        EXPECT_EQ(seen.Suffix, "frd");
        EXPECT_EQ(seen.Mode, QFileDialog::AcceptOpen);
    }
    // Reference loads the same files through the core loaders. Equality shows that the button path
    // stores exactly what those loaders produce.
    const TDriver ref = Reference(frd, zma);
    EXPECT_EQ(drv->FrdFile, frd.toStdString());
    EXPECT_EQ(drv->FrdRe, ref.FrdRe);
    EXPECT_EQ(drv->FrdIm, ref.FrdIm);
    // WOOFER.ZMA beside woofer.frd is its impedance, whatever the letter case.
    EXPECT_EQ(drv->ZmaFile, zma.toStdString());
    EXPECT_EQ(drv->ZmaAdmRe, ref.ZmaAdmRe);
    EXPECT_EQ(drv->ZmaAdmIm, ref.ZmaAdmIm);
    EXPECT_FALSE(drv->HilbertPhase);
    EXPECT_FALSE(drv->HilbertZPhase);
    // A new response removes the acoustic effect; a lone file has no off-axis set.
    EXPECT_TRUE(drv->AcouFile.empty());
    EXPECT_TRUE(drv->AcouRe.empty());
    EXPECT_TRUE(drv->AcouIm.empty());
    EXPECT_EQ(drv->OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(drv->OffAxisFromFile);
    EXPECT_EQ(offAxisCalls, 1);
    // One load, together with its companion impedance, solves once.
    EXPECT_EQ(host.Solves, 1);
    EXPECT_EQ(form.stFRD->text(), "tweeter.frd");
    EXPECT_EQ(TextColor(form.stFRD), QColor(255, 0, 0));
    EXPECT_EQ(form.stZMA->text(), "TWEETER.ZMA");
    EXPECT_EQ(form.stAcous->text(), "(--none--)");
    EXPECT_TRUE(form.rbFrdMeasured->isChecked());
}

TEST_F(DriverDialogFixture, ZmaAndAcousticButtonsLoadAndCancelGivesTheDefaults) {
    const QString zma = CopyExample("Woofer200.zma", QStringLiteral("woofer.zma"));
    const QString effect = CopyExample("Mid100.frd", QStringLiteral("baffle.frd"));
    form.EditDriver(0);
    {
        ScriptedModalRunner runner;
        FileDialogSeen seenZma, seenAcou;
        AnswerFileDialog(runner, zma, &seenZma);
        QTest::mouseClick(form.btnZMALoad, Qt::LeftButton);
        AnswerFileDialog(runner, effect, &seenAcou);
        QTest::mouseClick(form.btnAcousLoad, Qt::LeftButton);
        EXPECT_EQ(seenZma.Title, "Select ZMA file for this driver");
        EXPECT_EQ(seenZma.Filters, QStringList{"ZMA impedance files (*.zma)"});
        EXPECT_EQ(seenZma.Suffix, "zma");
        // The acoustic effect is an FRD: same dialog texts as the response.
        EXPECT_EQ(seenAcou.Title, "Select FRD file for this driver");
        EXPECT_EQ(seenAcou.Filters, QStringList{"FRD response files (*.frd)"});
    }
    const TDriver ref = Reference({}, zma);
    EXPECT_EQ(drv->ZmaFile, zma.toStdString());
    EXPECT_EQ(drv->ZmaAdmRe, ref.ZmaAdmRe);
    EXPECT_EQ(drv->ZmaAdmIm, ref.ZmaAdmIm);
    TDriver acou;
    CollectingSink sink;
    ASSERT_TRUE(LoadAcousticEffect(acou, effect.toStdString(), sink));
    EXPECT_EQ(drv->AcouFile, effect.toStdString());
    EXPECT_EQ(drv->AcouRe, acou.AcouRe);
    EXPECT_EQ(form.stZMA->text(), "woofer.zma");
    EXPECT_EQ(form.stAcous->text(), "baffle.frd");
    // Each of the two loads solved once.
    EXPECT_EQ(host.Solves, 2);

    {
        ScriptedModalRunner runner;
        // An empty path cancels the dialog. A cancel restores the default rather than keeping the
        // previous file.
        AnswerFileDialog(runner, QString());
        QTest::mouseClick(form.btnZMALoad, Qt::LeftButton);
        AnswerFileDialog(runner, QString());
        QTest::mouseClick(form.btnAcousLoad, Qt::LeftButton);
    }
    EXPECT_TRUE(drv->ZmaFile.empty());
    // 0.125 is the admittance of 8 ohms (1 / 8), matching the "(default 8ohm resistive)" label.
    EXPECT_TRUE(AllEqual(drv->ZmaAdmRe, 0.125));
    EXPECT_TRUE(AllEqual(drv->ZmaAdmIm, 0.0));
    EXPECT_TRUE(drv->AcouFile.empty());
    EXPECT_TRUE(drv->AcouRe.empty());
    EXPECT_EQ(form.stZMA->text(), "(default 8ohm resistive)");
    EXPECT_EQ(TextColor(form.stZMA), QColor(128, 128, 128));
    EXPECT_EQ(form.stAcous->text(), "(--none--)");
    // Each cancel also solves, bringing the count to four.
    EXPECT_EQ(host.Solves, 4);
}

TEST_F(DriverDialogFixture, CancellingTheFrdDialogGivesTheFlatDefaultWithoutEffect) {
    const QString frd = CopyExample("Woofer200.frd", QStringLiteral("woofer.frd"));
    form.EditDriver(0);
    // Loads without a dialog. This is the first of the two solves counted below.
    ASSERT_TRUE(form.LoadFrdForDriver(frd.toStdString()));
    drv->AcouFile = "/elsewhere/grille.frd";
    drv->AcouRe.assign(GridPoints, 2.0);
    drv->AcouIm.assign(GridPoints, 0.0);
    // The off-axis state is set as if it came from a file set, to show that the cancel clears it
    // too.
    drv->OffAxisIndex = 3;
    drv->OffAxisFromFile = true;
    {
        ScriptedModalRunner runner;
        AnswerFileDialog(runner, QString());
        QTest::mouseClick(form.btnFRDLoad, Qt::LeftButton);
    }
    EXPECT_TRUE(drv->FrdFile.empty());
    // The flat default response: every real part is 10000 and every imaginary part 0.
    EXPECT_TRUE(AllEqual(drv->FrdRe, 10000.0));
    EXPECT_TRUE(AllEqual(drv->FrdIm, 0.0));
    EXPECT_TRUE(drv->AcouFile.empty());
    EXPECT_TRUE(drv->AcouRe.empty());
    EXPECT_EQ(drv->OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(drv->OffAxisFromFile);
    EXPECT_EQ(form.stFRD->text(), "(default flat 70dB sens)");
    EXPECT_EQ(form.stAcous->text(), "(--none--)");
    EXPECT_EQ(host.Solves, 2);
}

TEST_F(DriverDialogFixture, AFileThatCannotBeLoadedKeepsWhatTheDriverHad) {
    // One broken input for each loader: its file content, the button that opens it, and whether
    // the file reader itself rejects it.
    struct Case {
        const char* name;
        const char* content;
        QPushButton* TEditDrvForm::*button;
        bool readerRefuses;
    } cases[] = {
        {"equal frequencies as FRD", "100 80 0\n100 81 0\n", &TEditDrvForm::btnFRDLoad, true},
        {"only comments as FRD", "* nothing\n* at all\n", &TEditDrvForm::btnFRDLoad, false},
        {"equal frequencies as ZMA", "100 8 0\n100 9 0\n", &TEditDrvForm::btnZMALoad, true},
        {"equal frequencies as effect", "100 0 0\n100 1 0\n", &TEditDrvForm::btnAcousLoad, true},
    };
    form.EditDriver(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver is reset to known values for every case, so the checks below show that
        // nothing was overwritten.
        drv->FrdFile = "/before/woofer.frd";
        drv->FrdRe.assign(GridPoints, 3.0);
        drv->FrdIm.assign(GridPoints, 1.0);
        drv->ZmaFile = "/before/woofer.zma";
        drv->ZmaAdmRe.assign(GridPoints, 0.25);
        drv->ZmaAdmIm.assign(GridPoints, 0.01);
        drv->AcouFile = "/before/grille.frd";
        drv->AcouRe.assign(GridPoints, 2.0);
        drv->AcouIm.assign(GridPoints, 0.0);
        drv->OffAxisIndex = 2;
        drv->OffAxisFromFile = true;
        // Refreshes the labels from the reset driver, giving the file names that are checked at
        // the end.
        form.RefreshFromDriver();
        const int solves = host.Solves;
        // Every case writes to broken.frd, whatever the loader, so the reader's message names
        // "broken".
        const QString path = Write(QStringLiteral("broken.frd"), c.content);

        QStringList messages;
        {
            ScriptedModalRunner runner;
            AnswerFileDialog(runner, path);
            // A reader rejection shows its own message first, so a second answer is queued for it.
            if (c.readerRefuses)
                AnswerMessage(runner, messages);
            AnswerMessage(runner, messages);
            // Clicks the button that the case selects through its member pointer.
            QTest::mouseClick(form.*(c.button), Qt::LeftButton);
        }
        QStringList expected;
        if (c.readerRefuses)
            expected << QStringLiteral("file load error! -- broken");
        // The form's message names the full path, while the reader's names only the base name.
        expected << QStringLiteral("File Load error: ") + path;
        EXPECT_EQ(messages, expected);
        EXPECT_EQ(drv->FrdFile, "/before/woofer.frd");
        EXPECT_TRUE(AllEqual(drv->FrdRe, 3.0));
        EXPECT_TRUE(AllEqual(drv->FrdIm, 1.0));
        EXPECT_EQ(drv->ZmaFile, "/before/woofer.zma");
        EXPECT_TRUE(AllEqual(drv->ZmaAdmRe, 0.25));
        EXPECT_TRUE(AllEqual(drv->ZmaAdmIm, 0.01));
        EXPECT_EQ(drv->AcouFile, "/before/grille.frd");
        EXPECT_TRUE(AllEqual(drv->AcouRe, 2.0));
        EXPECT_EQ(drv->OffAxisIndex, 2);
        EXPECT_TRUE(drv->OffAxisFromFile);
        EXPECT_EQ(form.stFRD->text(), "woofer.frd");
        EXPECT_EQ(form.stZMA->text(), "woofer.zma");
        EXPECT_EQ(form.stAcous->text(), "grille.frd");
        // A failed load triggers no solve.
        EXPECT_EQ(host.Solves, solves);
    }
}

TEST_F(DriverDialogFixture, SensitivityDelayPolarityMuteAndName) {
    // Cleared so the test can see the name edit set it again.
    host.Doc.Modified = false;
    form.EditDriver(0);
    EXPECT_EQ(form.stRefDes->text(), "S1");
    // Last digit 1 of the reference: brown.
    EXPECT_EQ(form.pnRefDesColor->palette().color(QPalette::Window), QColor(128, 0, 0));
    EXPECT_EQ(form.ersDB->RealValue(), 0);
    EXPECT_EQ(form.ersDelay->RealValue(), 0);

    TypeAndEnter(form.ersDB->Edit(), "6");
    // 6 dB gives a linear gain of 10^(6/20) ≈ 1.9953.
    EXPECT_NEAR(drv->Gain, 1.9953, 5e-5);
    EXPECT_EQ(host.Solves, 1);
    TypeAndEnter(form.ersDelay->Edit(), "13.54328");
    // The spinner value 13.54328 is stored as a Delay of 0.001.
    EXPECT_NEAR(drv->Delay, 0.001, 1e-15);
    EXPECT_EQ(host.Solves, 2);
    // Outside the spinners' ranges nothing is stored.
    TypeAndEnter(form.ersDB->Edit(), "111");
    TypeAndEnter(form.ersDelay->Edit(), "-395");
    EXPECT_NEAR(drv->Gain, 1.9953, 5e-5);
    EXPECT_NEAR(drv->Delay, 0.001, 1e-15);
    // Out-of-range entries trigger no solve either.
    EXPECT_EQ(host.Solves, 2);

    Click(form.cbInvert);
    EXPECT_TRUE(drv->Inverted);
    Click(form.cbMute);
    EXPECT_TRUE(drv->Muted);
    // Invert and mute each solve, bringing the count to four.
    EXPECT_EQ(host.Solves, 4);
    Click(form.cbInvert);
    EXPECT_FALSE(drv->Inverted);

    QTest::keyClicks(form.Edit1, "Woofer");
    EXPECT_EQ(drv->DriverName, "Woofer");
    // Typing the name marks the document modified.
    EXPECT_TRUE(host.Doc.Modified);
    EXPECT_EQ(host.Solves, 5);

    // Reopening shows what was stored.
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // OK hides the form and reports one close to the host.
    EXPECT_EQ(host.Closed.size(), 1u);
    form.EditDriver(0);
    // Reopening shows gain back in dB and the delay in the spinner's own units, as they were
    // typed.
    EXPECT_NEAR(form.ersDB->RealValue(), 6, 1e-9);
    EXPECT_NEAR(form.ersDelay->RealValue(), 13.54328, 1e-9);
    EXPECT_TRUE(form.cbMute->isChecked());
    EXPECT_FALSE(form.cbInvert->isChecked());
    EXPECT_EQ(form.Edit1->text(), "Woofer");

    // Clicking a spinner's caption sets it to 0.
    QTest::mouseClick(form.stDB, Qt::LeftButton);
    EXPECT_EQ(drv->Gain, 1.0);
    EXPECT_EQ(form.ersDB->RealValue(), 0);
    QTest::mouseClick(form.stDelay, Qt::LeftButton);
    EXPECT_EQ(drv->Delay, 0.0);
    EXPECT_EQ(form.ersDelay->RealValue(), 0);
    // Each caption click stores a zero and solves once: 5 + 2 = 7.
    EXPECT_EQ(host.Solves, 7);

    // Esc closes, typing in a spinner is dropped then.
    TypeInto(form.ersDB->Edit(), "3");
    QTest::keyClick(form.ersDB->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(drv->Gain, 1.0);
}

TEST_F(DriverDialogFixture, DerivedResponsePhaseGoesThroughTheTailsDialog) {
    const QString frd = CopyExample("Woofer200.frd", QStringLiteral("woofer.frd"));
    form.EditDriver(0);
    ASSERT_TRUE(form.LoadFrdForDriver(frd.toStdString()));
    const int solves = host.Solves;
    // Set inside the dialog handler, so the test fails if the tails dialog never opened.
    bool sawTails = false;
    {
        ScriptedModalRunner runner;
        runner.OnNextDialog([&](QDialog& dialog) {
            auto* tails = qobject_cast<THilbertConfig*>(&dialog);
            ASSERT_NE(tails, nullptr);
            sawTails = true;
            EXPECT_EQ(tails->windowTitle(), "Define Response Tails");
            // The driver form is hidden while the tails dialog is open.
            EXPECT_FALSE(form.isVisible());
            EXPECT_TRUE(tails->ShowOrigP->isChecked());
            EXPECT_EQ(tails->DbSeries->name(), "woofer dB and Derived Phase");
            TypeAndEnter(tails->ersLowerF->Edit(), "60");
            TypeAndEnter(tails->ersLowerSlope->Edit(), "18");
            TypeAndEnter(tails->ersUpperF->Edit(), "12000");
            TypeAndEnter(tails->ersUpperSlope->Edit(), "-30");
            TypeAndEnter(tails->ersDelayHP->Edit(), "2");
            QTest::mouseClick(tails->InvertHP, Qt::LeftButton, {},
                              QPoint(6, tails->InvertHP->height() / 2));
            QTest::mouseClick(tails->BitBtn1, Qt::LeftButton);
        });
        Click(form.rbFrdDerived);
    }
    ASSERT_TRUE(sawTails);
    EXPECT_EQ(drv->HilbertLowFreq, 60);
    EXPECT_EQ(drv->HilbertLowSlope, 18);
    EXPECT_EQ(drv->HilbertHighFreq, 12000);
    // The upper slope typed as -30 is stored as 30.
    EXPECT_EQ(drv->HilbertHighSlope, 30);
    EXPECT_EQ(drv->HilbertDelay, 2);
    EXPECT_TRUE(drv->HilbertInvert);
    EXPECT_TRUE(drv->HilbertPhase);
    EXPECT_EQ(drv->FrdFile, frd.toStdString());

    TDriver ref;
    DataArray grid = host.Doc.FreqGrid;
    CollectingSink sink;
    // The reference derives the phase from the same file, using the tails stored on the driver
    // through TailsOf.
    ASSERT_TRUE(LoadDriverFrdDerived(ref, frd.toStdString(), grid, TailsOf(*drv), sink));
    EXPECT_EQ(drv->FrdRe, ref.FrdRe);
    EXPECT_EQ(drv->FrdIm, ref.FrdIm);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.rbFrdDerived->isChecked());
    // Confirming the tails solves once and shows the driver form again.
    EXPECT_EQ(host.Solves, solves + 1);

    // Back to the measured phase: the plain response again.
    Click(form.rbFrdMeasured);
    EXPECT_FALSE(drv->HilbertPhase);
    const TDriver plain = Reference(frd, {});
    EXPECT_EQ(drv->FrdRe, plain.FrdRe);
    EXPECT_EQ(drv->FrdIm, plain.FrdIm);
    // Switching back to measured solves once more.
    EXPECT_EQ(host.Solves, solves + 2);
}

TEST_F(DriverDialogFixture, DerivedPhaseRefusedWhileOffAxisCurvesComeFromTheFileSet) {
    const QString frd = CopyExample("Woofer200.frd", QStringLiteral("woofer.frd"));
    form.EditDriver(0);
    ASSERT_TRUE(form.LoadFrdForDriver(frd.toStdString()));
    // Marks the off-axis curves as coming from a file set, the case in which a derived phase is
    // refused.
    drv->OffAxisFromFile = true;
    const DataArray before = drv->FrdRe;
    const int solves = host.Solves;
    QStringList messages;
    {
        ScriptedModalRunner runner;
        AnswerMessage(runner, messages);
        Click(form.rbFrdDerived);
    }
    ASSERT_EQ(messages.size(), 1);
    // Compared line by line after splitting at newlines.
    EXPECT_EQ(messages[0].split('\n'),
              (QStringList{"In 3D (Geometric) mode, the FRD phase source can not be \"derived\" "
                           "when",
                           "the off-axis curves are based on an FRD file set.  (See the Baffle "
                           "forms for settings",
                           "on this driver"}));
    EXPECT_TRUE(form.rbFrdMeasured->isChecked());
    EXPECT_FALSE(drv->HilbertPhase);
    EXPECT_EQ(drv->FrdRe, before);
    // The refusal restores the measured radio button and solves nothing.
    EXPECT_EQ(host.Solves, solves);
}

TEST_F(DriverDialogFixture, PhaseChoicesDoNothingWithoutAFile) {
    form.EditDriver(0);
    ScriptedModalRunner runner; // any dialog would fail the test
    Click(form.rbFrdDerived);
    Click(form.rbZmaDerived);
    EXPECT_FALSE(drv->HilbertPhase);
    EXPECT_FALSE(drv->HilbertZPhase);
    // The fixture's defaults stay: with no file there is nothing to derive from, and nothing is
    // solved.
    EXPECT_TRUE(AllEqual(drv->FrdRe, 10000.0));
    EXPECT_TRUE(AllEqual(drv->ZmaAdmRe, 0.125));
    EXPECT_EQ(host.Solves, 0);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(DriverDialogFixture, DerivedImpedancePhase) {
    const QString zma = CopyExample("Woofer165.zma", QStringLiteral("woofer.zma"));
    form.EditDriver(0);
    // Loads the impedance directly; together with the derived click this makes the two solves
    // checked below.
    ASSERT_TRUE(form.LoadZmaForDriver(zma.toStdString(), true));
    Click(form.rbZmaDerived);
    EXPECT_TRUE(drv->HilbertZPhase);
    EXPECT_EQ(drv->ZmaFile, zma.toStdString());
    TDriver ref;
    DataArray grid = host.Doc.FreqGrid;
    CollectingSink sink;
    ASSERT_TRUE(LoadDriverZmaDerived(ref, zma.toStdString(), grid, sink));
    EXPECT_EQ(drv->ZmaAdmRe, ref.ZmaAdmRe);
    EXPECT_EQ(drv->ZmaAdmIm, ref.ZmaAdmIm);
    EXPECT_EQ(host.Solves, 2);

    // The ZMA button returns the phase source to "as measured".
    {
        ScriptedModalRunner runner;
        AnswerFileDialog(runner, zma);
        QTest::mouseClick(form.btnZMALoad, Qt::LeftButton);
    }
    EXPECT_FALSE(drv->HilbertZPhase);
    EXPECT_TRUE(form.rbZmaMeasured->isChecked());
    // After the reload, the admittance matches a plain measured load again.
    EXPECT_EQ(drv->ZmaAdmRe, Reference({}, zma).ZmaAdmRe);
}

TEST_F(DriverDialogFixture, OffAxisSetRulesAfterAnFrdLoad) {
    const QString onAxis = CopyExample("Woofer165.frd", QStringLiteral("Woofer165.frd"));
    // Two more files beside the on-axis one, named after it with an @ suffix.
    CopyExample("Woofer165@15H.frd", QStringLiteral("Woofer165@15H.frd"));
    CopyExample("Woofer165@30H.frd", QStringLiteral("Woofer165@30H.frd"));
    // A separate folder holds an off-axis file without its on-axis partner.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("lone")));
    const QString lone =
        CopyExample("Woofer165@30H.frd", QStringLiteral("lone/Woofer165@30H.frd"));
    form.EditDriver(0);
    {
        ScriptedModalRunner runner;
        AnswerFileDialog(runner, onAxis);
        QTest::mouseClick(form.btnFRDLoad, Qt::LeftButton);
    }
    EXPECT_EQ(drv->FrdFile, onAxis.toStdString());
    ASSERT_GE(drv->OffAxisIndex, 0);
    // The set found for the loaded file has both on-axis and off-axis members.
    const OffAxisSet* set = OffAxisSets().At(drv->OffAxisIndex);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->HasOnAxis);
    EXPECT_TRUE(set->HasOffAxis);

    // An off-axis member alone is no driver response.
    {
        ScriptedModalRunner runner;
        AnswerFileDialog(runner, lone);
        QTest::mouseClick(form.btnFRDLoad, Qt::LeftButton);
    }
    // An off-axis member loaded alone is refused. The driver falls back to the flat default with
    // no set.
    EXPECT_TRUE(drv->FrdFile.empty());
    EXPECT_EQ(drv->OffAxisIndex, NoOffAxisSet);
    EXPECT_FALSE(drv->OffAxisFromFile);
    EXPECT_TRUE(AllEqual(drv->FrdRe, 10000.0));
    EXPECT_EQ(form.stFRD->text(), "(default flat 70dB sens)");
}

TEST_F(DriverDialogFixture, SavingTheModifiedResponseWritesWhatReadsBack) {
    form.EditDriver(0);
    // The default response, no gain, no delay: 769 lines of 80 dB and 0 degrees.
    {
        ScriptedModalRunner runner;
        FileDialogSeen seen;
        AnswerFileDialog(runner, dir.filePath(QStringLiteral("flat")), &seen);
        QTest::mouseClick(form.btnSaveModFRD, Qt::LeftButton);
        EXPECT_EQ(seen.Title, "Save modified Response FRD file");
        EXPECT_EQ(seen.Filters, QStringList{"Driver Response file (*.frd)"});
        EXPECT_EQ(seen.Suffix, "frd");
        EXPECT_EQ(seen.Mode, QFileDialog::AcceptSave);
    }
    QFile flat(dir.filePath(QStringLiteral("flat.frd")));
    ASSERT_TRUE(flat.open(QIODevice::ReadOnly));
    // Empty parts are dropped, so a trailing newline adds no line.
    const QStringList lines = QString::fromLatin1(flat.readAll()).split('\n', Qt::SkipEmptyParts);
    // One header line plus one line for each grid point: 1 + 769 = 770.
    ASSERT_EQ(lines.size(), 770);
    // No file was loaded, so the header quotes an empty name.
    EXPECT_EQ(lines[0], "*** created from modification of data in file \"\"");
    const DataArray& grid = host.Doc.FreqGrid;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(' ');
        ASSERT_EQ(fields.size(), 3);
        const double f = grid[static_cast<size_t>(i - 1)];
        // A relative tolerance of 1e-7 allows for the rounding of the frequency as written in the
        // file.
        EXPECT_NEAR(fields[0].toDouble(), f, f * 1e-7);
        // A linear value of 10000 is 20 log10(10000) = 80 dB.
        EXPECT_EQ(fields[1], "80");
        EXPECT_EQ(fields[2], "0");
    }

    // A measured response with 6 dB more, inverted and 1 ms late.
    const QString frd = CopyExample("Mid100.frd", QStringLiteral("mid.frd"));
    ASSERT_TRUE(form.LoadFrdForDriver(frd.toStdString()));
    TypeAndEnter(form.ersDB->Edit(), "6");
    // As checked earlier, this spinner value is a delay of 0.001 s.
    TypeAndEnter(form.ersDelay->Edit(), "13.54328");
    Click(form.cbInvert);
    const QString target = dir.filePath(QStringLiteral("mid-mod.frd"));
    {
        ScriptedModalRunner runner;
        AnswerFileDialog(runner, target);
        QTest::mouseClick(form.btnSaveModFRD, Qt::LeftButton);
    }
    QFile mod(target);
    ASSERT_TRUE(mod.open(QIODevice::ReadOnly));
    EXPECT_EQ(mod.readLine(), "*** created from modification of data in file \"mid.frd\"\n");
    PointTable table;
    CollectingSink sink;
    ASSERT_TRUE(ReadDataFile(target.toStdString(), table, sink));
    ASSERT_EQ(table.size(), GridPoints);
    const TDriver ref = Reference(frd, {});
    for (size_t k = 0; k < GridPoints; ++k) {
        const double f = grid[k];
        const double db = 20 * std::log10(std::hypot(ref.FrdRe[k], ref.FrdIm[k])) + 6.0;
        // The expected phase is the measured phase, plus 180 degrees for the inversion, minus 360
        // × f × 0.001 = 0.36 f degrees for the delay. At 1 kHz that is 360 degrees less.
        const double deg = std::atan2(ref.FrdIm[k], ref.FrdRe[k]) * DegPerRad + 180.0 - 0.36 * f;
        EXPECT_NEAR(table.Freq[k], f, f * 1e-7);
        EXPECT_NEAR(table.Mag[k], db, 1e-6) << f;
        // std::remainder folds the difference into ±180, so whole turns are ignored. The next line
        // then checks that the written phase itself lies within ±180.
        EXPECT_NEAR(std::remainder(table.Phase[k] - deg, 360.0), 0.0, 1e-5) << f;
        EXPECT_LE(std::fabs(table.Phase[k]), 180.0);
    }

    // A target that cannot be written is reported.
    QStringList messages;
    {
        ScriptedModalRunner runner;
        // The folder does not exist, so the write fails and the form shows one message.
        AnswerFileDialog(runner, dir.filePath(QStringLiteral("no/such/folder/x.frd")));
        AnswerMessage(runner, messages);
        QTest::mouseClick(form.btnSaveModFRD, Qt::LeftButton);
    }
    EXPECT_EQ(messages, QStringList{"File Save failed!"});
    // Cancelling writes nothing.
    {
        ScriptedModalRunner runner;
        AnswerFileDialog(runner, QString());
        QTest::mouseClick(form.btnSaveModFRD, Qt::LeftButton);
    }
}

TEST_F(DriverDialogFixture, CatalogueDriverAndToolsThatAreNotBuilt) {
    // A part number marks a catalogue driver. The file panel is then hidden, and the part panel
    // and its details are shown.
    drv->PartNumber = "W-200";
    drv->Vendor = "Acme";
    drv->ExtraText = "8 inch woofer";
    drv->FrdFile = "/catalogue/w200.frd";
    drv->FrdRe.assign(GridPoints, 5.0);
    form.EditDriver(0);
    EXPECT_TRUE(form.pnFiles->isHidden());
    EXPECT_FALSE(form.pPartNumber->isHidden());
    EXPECT_FALSE(form.btnValuesOnly->isHidden());
    // The vendor and part number are shown together as "Acme #W-200".
    EXPECT_EQ(form.StaticText4->text(), "Acme #W-200");
    EXPECT_EQ(form.Memo1->toPlainText(), "8 inch woofer");
    EXPECT_EQ(form.btnFindPN->text(), "Find a\nPart#");
    EXPECT_EQ(form.btnValuesOnly->text(), "deslect\npart#");
    EXPECT_TRUE(form.bbtnBaffleConfig->isHidden());
    ASSERT_FALSE(form.pbPix->pixmap().isNull());

    QStringList messages;
    {
        ScriptedModalRunner runner;
        runner.OnNextDialog([&](QDialog& d) {
            EXPECT_FALSE(form.isEnabled()); // the controls wait for the catalogue
            EXPECT_EQ(d.windowTitle(), "Find a Part#");
            d.accept();
        });
        QTest::mouseClick(form.btnFindPN, Qt::LeftButton);
        // With no OpenFrdZmaEditor set, this button shows a message instead of an editor.
        AnswerMessage(runner, messages);
        QTest::mouseClick(form.btnFRDZMAfromText, Qt::LeftButton);
    }
    EXPECT_TRUE(form.isEnabled());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The FRD/ZMA editor is not available in this version."));
    EXPECT_EQ(host.Solves, 0);

    // "deslect part#": the catalogue's data go, the file panel returns.
    QTest::mouseClick(form.btnValuesOnly, Qt::LeftButton);
    EXPECT_TRUE(drv->PartNumber.empty());
    EXPECT_TRUE(drv->FrdFile.empty());
    EXPECT_TRUE(AllEqual(drv->FrdRe, 10000.0));
    EXPECT_TRUE(AllEqual(drv->ZmaAdmRe, 0.125));
    EXPECT_FALSE(form.pnFiles->isHidden());
    EXPECT_TRUE(form.pPartNumber->isHidden());
    EXPECT_TRUE(form.btnValuesOnly->isHidden());
    // Dropping the catalogue data restores the default response and impedance, and solves once.
    EXPECT_EQ(host.Solves, 1);

    // The geometry setup button shows with the geometric model; the tools report their driver.
    host.Doc.UseGeoModel = true;
    // A refresh picks up the changed UseGeoModel flag and shows the baffle button.
    form.RefreshFromDriver();
    EXPECT_FALSE(form.bbtnBaffleConfig->isHidden());
    messages.clear();
    {
        ScriptedModalRunner runner;
        AnswerMessage(runner, messages);
        QTest::mouseClick(form.bbtnBaffleConfig, Qt::LeftButton);
    }
    EXPECT_EQ(messages, QStringList{"The geometry setup is not available in this version."});
    std::vector<int> opened;
    form.OpenGeometrySetup = [&](int i) { opened.push_back(i); };
    // With the hooks set, the buttons call them with the driver index instead of showing messages.
    // The editor hook adds 10 so the test can tell the two calls apart.
    form.OpenFrdZmaEditor = [&](int i) { opened.push_back(10 + i); };
    QTest::mouseClick(form.bbtnBaffleConfig, Qt::LeftButton);
    QTest::mouseClick(form.btnFRDZMAfromText, Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<int>{0, 10}));
}

TEST_F(DriverDialogFixture, EditorLoadsAndADriverThatLeftTheDesign) {
    const QString frd = CopyExample("Tweeter25.frd", QStringLiteral("tweeter.frd"));
    const QString zma = CopyExample("Tweeter25.zma", QStringLiteral("tweeter.zma"));
    form.EditDriver(0);
    drv->AcouFile = "/elsewhere/grille.frd";
    drv->AcouRe.assign(GridPoints, 2.0);
    drv->AcouIm.assign(GridPoints, 0.0);
    drv->HilbertPhase = true;
    form.RefreshFromDriver();
    // A response from the editor keeps the acoustic effect and looks up no companion impedance,
    // unlike the FRD button.
    form.LoadFrdFromEditor(frd.toStdString());
    // The editor's file becomes the response; the effect stays, no companion is looked up.
    EXPECT_EQ(drv->FrdFile, frd.toStdString());
    EXPECT_FALSE(drv->HilbertPhase);
    EXPECT_TRUE(form.rbFrdMeasured->isChecked());
    EXPECT_EQ(drv->AcouFile, "/elsewhere/grille.frd");
    EXPECT_TRUE(drv->ZmaFile.empty());
    form.LoadZmaFromEditor(zma.toStdString());
    EXPECT_EQ(drv->ZmaFile, zma.toStdString());
    form.LoadAcousticFromEditor(frd.toStdString());
    EXPECT_EQ(drv->AcouFile, frd.toStdString());
    // Three loads from the editor, three solves.
    EXPECT_EQ(host.Solves, 3);
    QStringList messages;
    {
        ScriptedModalRunner runner;
        AnswerMessage(runner, messages);
        AnswerMessage(runner, messages);
        // A missing file brings two messages and leaves the earlier effect and the solve count
        // unchanged.
        form.LoadAcousticFromEditor(dir.filePath(QStringLiteral("gone.frd")).toStdString());
    }
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(drv->AcouFile, frd.toStdString());
    EXPECT_EQ(host.Solves, 3);

    // Every handler does nothing once the driver index names no driver.
    ScriptedModalRunner runner; // any dialog would fail the test
    // Emptying the driver list leaves the form's driver index naming no driver.
    host.Doc.Drivers.clear();
    Click(form.cbInvert);
    QTest::mouseClick(form.btnFRDLoad, Qt::LeftButton);
    TypeAndEnter(form.ersDB->Edit(), "3");
    EXPECT_FALSE(form.LoadFrdForDriver(frd.toStdString()));
    EXPECT_EQ(host.Solves, 3);
    form.hide();
    // Editing an index that names no driver does not show the form.
    form.EditDriver(0);
    EXPECT_FALSE(form.isVisible());
}
