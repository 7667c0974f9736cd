/*
 * Exercises the passive-part tuning form TEditForm against a FakeTuningHost. Each test creates a
 * part in the host's document, opens the form on it and drives spinners, radio buttons and push
 * buttons with QTest. It then checks the part's fields, the form's widgets and the host's Solves
 * and Redraws counters. A modal dialog opened by a click is answered by a ScriptedModalRunner
 * created before the click.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editor/EditBox.h"
#include "gui/QtPrint.h"
#include "gui/ScriptedModalRunner.h"
#include "gui/editor/DialogTestUtil.h"
#include "gui/editor/FakeTuningHost.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Each test gets a fresh host and a form bound to it; members initialise in declaration order, so
// host exists before form takes it.
struct EditFormFixture : ::testing::Test {
    FakeTuningHost host;
    TEditForm form{host};

    // Creates a part of the given type in the host's document at grid point (50, 40);
    // AShortedOrOpenPartKeepsItsValue checks that opening the form moves the pointer there.
    TPart& Make(uint8_t type) {
        TPart& p = host.Doc.CreatePart(type);
        host.Doc.SetPosition(p, {50, 40});
        return p;
    }
};

/// Counts pixels that are clearly not white.
int InkPixels(const QPixmap& pm) {
    // Converts to QImage so pixels can be read; a pixel counts only when its gray level is below
    // 128, so light antialiased edges are ignored.
    const QImage img = pm.toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

} // namespace

// Opening a resistor, a capacitor and an inductor in turn on one form shows that each Open
// reconfigures the second spinner: an integer power rating of 1 to 50 W for a resistor, a real ESR
// from 1e-9 to 50 for a capacitor.
TEST_F(EditFormFixture, ControlsFollowThePartType) {
    TPart& r = Make(ptResistor);
    form.Open(r);
    EXPECT_EQ(form.windowTitle(), "Tune passive component");
    EXPECT_EQ(form.stRefDes->text(), "R1");
    EXPECT_EQ(form.pcsValue->Edit()->text(), "10 [R]");
    EXPECT_EQ(form.pcsValue->MinValue(), 1e-12);
    EXPECT_EQ(form.pcsValue->MaxValue(), 1e9);
    EXPECT_EQ(form.pcsValue->StepMode(), smmPC5);
    EXPECT_EQ(form.stESR->text(), "Power");
    EXPECT_TRUE(form.ersESR->IntOnly());
    EXPECT_EQ(form.ersESR->StepMode(), smIntRound);
    EXPECT_EQ(form.ersESR->MinValue(), 1);
    EXPECT_EQ(form.ersESR->MaxValue(), 50);
    EXPECT_EQ(form.ersESR->Edit()->text(), "10 [W]");
    EXPECT_TRUE(form.rbValue->isChecked());
    EXPECT_FALSE(form.stValue->isVisibleTo(&form));
    EXPECT_FALSE(form.stPartNumber->isVisibleTo(&form));
    EXPECT_FALSE(form.btnValuesOnly->isVisibleTo(&form));
    EXPECT_EQ(form.BitBtn1->text(), "Find a\nPart#");
    EXPECT_EQ(form.btnValuesOnly->text(), "deslect\npart#");
    EXPECT_EQ(form.height(), TEditForm::PlainHeight);
    EXPECT_FALSE(form.eEquation1->isVisibleTo(&form));

    TPart& c = Make(ptCapacitor);
    // Setting StepMode on the part before Open shows that the value spinner takes its step rule
    // from the part.
    c.StepMode = smmPC10;
    form.Open(c);
    EXPECT_EQ(form.stRefDes->text(), "C1");
    EXPECT_EQ(form.pcsValue->Edit()->text(), "10 u[F]");
    EXPECT_EQ(form.pcsValue->StepMode(), smmPC10);
    EXPECT_EQ(form.stESR->text(), "ESR");
    EXPECT_FALSE(form.ersESR->IntOnly());
    EXPECT_EQ(form.ersESR->StepMode(), sm12345);
    EXPECT_EQ(form.ersESR->MinValue(), 1e-9);
    EXPECT_EQ(form.ersESR->MaxValue(), 50);
    EXPECT_EQ(form.ersESR->Edit()->text(), "50 m[R]");

    TPart& l = Make(ptInductor);
    form.Open(l);
    EXPECT_EQ(form.stRefDes->text(), "L1");
    EXPECT_EQ(form.pcsValue->Edit()->text(), "1 m[H]");
    EXPECT_EQ(form.ersESR->RealValue(), 0.35);
}

TEST_F(EditFormFixture, ChangesWriteIntoThePart) {
    TPart& r = Make(ptResistor);
    form.Open(r);
    double admittanceAtSolve = 0;
    // Recording the admittance inside the solve callback shows it is already updated when the host
    // solves: one step up moves 10 to 11, so the admittance is 1/11.
    host.OnSolve = [&] { admittanceAtSolve = r.Admittance.re; };
    ClickUp(form.pcsValue);
    EXPECT_EQ(r.Value, 11);
    EXPECT_DOUBLE_EQ(admittanceAtSolve, 1.0 / 11);
    EXPECT_EQ(host.Solves, 1);
    EXPECT_GE(host.Redraws, 1);
    TypeAndEnter(form.pcsValue->Edit(), "6k8");
    EXPECT_EQ(r.Value, 6000); // the prefix letter ends the number
    TypeAndEnter(form.pcsValue->Edit(), "6.8k");
    EXPECT_EQ(r.Value, 6800);
    EXPECT_DOUBLE_EQ(r.Admittance.re, 1.0 / 6800);
    // For a resistor the second spinner writes Rating (10 to 11) and leaves Value alone.
    ClickUp(form.ersESR);
    EXPECT_EQ(r.Rating, 11);
    EXPECT_EQ(r.Value, 6800);

    TPart& c = Make(ptCapacitor);
    form.Open(c);
    // For a capacitor the second spinner writes both ESR and ActualESR, stepping 0.05 (the 50 m
    // shown at open) to 0.06.
    ClickUp(form.ersESR);
    EXPECT_DOUBLE_EQ(c.ESR, 0.06);
    EXPECT_DOUBLE_EQ(c.ActualESR, 0.06);
    // One wheel notch down (-120) steps the value from 10 uF to 9.1 uF.
    test::TurnWheel(form.pcsValue, -120);
    EXPECT_DOUBLE_EQ(c.Value, 9.1e-6);
    EXPECT_DOUBLE_EQ(c.ActualValue, 9.1e-6);
    EXPECT_EQ(c.Rating, 250); // a capacitor's rating is not the second spinner's
}

// Each radio click writes ValueState and triggers one solve, and the state text replaces both
// value readouts.
TEST_F(EditFormFixture, StateButtonsAndTexts) {
    TPart& r = Make(ptResistor);
    form.Open(r);
    QTest::mouseClick(form.rbShort, Qt::LeftButton);
    EXPECT_EQ(r.ValueState, vsShort);
    EXPECT_EQ(host.Solves, 1);
    EXPECT_EQ(form.stValue->text(), "--SHORTED--");
    EXPECT_EQ(form.stEsrPwr->text(), "--SHORTED--");
    EXPECT_TRUE(form.stValue->isVisibleTo(&form));

    QTest::mouseClick(form.rbOpen, Qt::LeftButton);
    EXPECT_EQ(r.ValueState, vsOpen);
    EXPECT_EQ(form.stValue->text(), "| open |");
    EXPECT_EQ(form.stEsrPwr->text(), "| open |");

    // Zeroing the admittance first shows that returning to vsValue recomputes it from the value: 1
    // / 10 ohm = 0.1; this third state click makes the third solve.
    r.Admittance = Cpx{0, 0};
    QTest::mouseClick(form.rbValue, Qt::LeftButton);
    EXPECT_EQ(r.ValueState, vsValue);
    EXPECT_DOUBLE_EQ(r.Admittance.re, 0.1);
    EXPECT_FALSE(form.stValue->isVisibleTo(&form));
    EXPECT_EQ(host.Solves, 3);
}

TEST_F(EditFormFixture, AShortedOrOpenPartKeepsItsValue) {
    // In either state, stepping, typing and the second spinner leave the part at 10 ohm and 10 W,
    // the spinners return to the part's values, and no solve runs; Solves is reset per pass
    // because each pass opens a new part.
    for (int32_t state : {vsShort, vsOpen}) {
        TPart& r = Make(ptResistor);
        r.ValueState = state;
        host.Solves = 0;
        form.Open(r);
        EXPECT_EQ(QCursor::pos(), host.GridToGlobal(50, 40)); // the pointer goes onto the part
        ClickUp(form.pcsValue);
        TypeAndEnter(form.pcsValue->Edit(), "47");
        ClickUp(form.ersESR);
        EXPECT_EQ(r.Value, 10);
        EXPECT_EQ(r.Rating, 10);
        EXPECT_EQ(form.pcsValue->Valu(), 10);
        EXPECT_EQ(form.ersESR->RealValue(), 10);
        EXPECT_EQ(host.Solves, 0);
    }
}

// A part with a part number shows vendor and number, plus its actual values in the readouts;
// 0.0123 ohm is shown as 0.012ohm.
TEST_F(EditFormFixture, CataloguePartShowsItsNumberAndCanDropIt) {
    TPart& c = Make(ptCapacitor);
    c.PartNumber = "MKP-47";
    c.Vendor = "Acme";
    c.ActualValue = 4.7e-6;
    c.ActualESR = 0.0123;
    form.Open(c);
    EXPECT_TRUE(form.stPartNumber->isVisibleTo(&form));
    EXPECT_EQ(form.stPartNumber->text(), "Acme #MKP-47");
    EXPECT_TRUE(form.btnValuesOnly->isVisibleTo(&form));
    EXPECT_TRUE(form.stValue->isVisibleTo(&form));
    EXPECT_EQ(form.stValue->text(), "4.7uF");
    EXPECT_EQ(form.stEsrPwr->text(), "0.012ohm");

    // Dropping the number clears PartNumber, hides the catalogue readouts and solves once.
    QTest::mouseClick(form.btnValuesOnly, Qt::LeftButton);
    EXPECT_TRUE(c.PartNumber.empty());
    EXPECT_FALSE(form.stPartNumber->isVisibleTo(&form));
    EXPECT_FALSE(form.stValue->isVisibleTo(&form));
    EXPECT_EQ(host.Solves, 1); // the solver now uses the nominal value
}

// The handler runs while the message box is modal: the value spinner is disabled and close()
// returns false then. After the box is accepted the form is visible and enabled again, and the
// part is unchanged.
TEST_F(EditFormFixture, FindAPartSaysThatNoCatalogueIsInstalled) {
    TPart& r = Make(ptResistor);
    form.Open(r);
    ScriptedModalRunner runner;
    bool sawDisabled = false, closeRefused = false;
    QString message;
    runner.OnNextDialog([&](QDialog& d) {
        sawDisabled = !form.pcsValue->isEnabled();
        closeRefused = !form.close();
        if (auto* box = qobject_cast<QMessageBox*>(&d))
            message = box->text();
        d.accept();
    });
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(message.contains("No parts catalogue"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.pcsValue->isEnabled());
    EXPECT_TRUE(r.PartNumber.empty());
    EXPECT_EQ(r.Value, 10);
}

// The runner answers the step menu that a right-click on the arrows opens; the choice changes only
// the spinner, so the part still holds smmPC5 until the form closes.
TEST_F(EditFormFixture, ClosingStoresTheStepMode) {
    TPart& r = Make(ptResistor);
    form.Open(r);
    {
        ScriptedModalRunner runner;
        runner.ChooseNext("1%");
        test::RightClick(form.pcsValue->Arrows());
    }
    EXPECT_EQ(r.StepMode, smmPC5);
    // The chosen rule holds through a state change and a refresh.
    QTest::mouseClick(form.rbShort, Qt::LeftButton);
    QTest::mouseClick(form.rbValue, Qt::LeftButton);
    form.RefreshFromPart();
    EXPECT_EQ(form.pcsValue->StepMode(), smmPC1);
    // Closing is what writes the spinner's mode back into the part.
    form.CloseFromDialog();
    EXPECT_EQ(r.StepMode, smmPC1);

    // Opening for another part while showing stores the first part's mode too.
    TPart& r2 = Make(ptResistor);
    // Reopening r before setting the mode makes r the shown part, so switching to r2 must save
    // smmPC20 into r.
    form.Open(r);
    form.pcsValue->SetStepMode(smmPC20);
    form.Open(r2);
    EXPECT_EQ(r.StepMode, smmPC20);
    EXPECT_EQ(form.stRefDes->text(), "R2");
}

// With the host in block-editor mode the form grows to BlockEditorHeight and shows both equation
// fields; each keystroke reaches the part without Enter.
TEST_F(EditFormFixture, BlockEditorShowsTheExpressions) {
    host.BlockEditor = true;
    TPart& c = Make(ptCapacitor);
    c.Equation1 = "1/(2*pi*f*r)";
    form.Open(c);
    EXPECT_EQ(form.height(), TEditForm::BlockEditorHeight);
    EXPECT_TRUE(form.eEquation1->isVisibleTo(&form));
    EXPECT_TRUE(form.eEquation2->isVisibleTo(&form));
    EXPECT_EQ(form.eEquation1->text(), "1/(2*pi*f*r)");
    QTest::keyClicks(form.eEquation2, "esr*2");
    EXPECT_EQ(c.Equation2, "esr*2");
    form.eEquation1->selectAll();
    QTest::keyClicks(form.eEquation1, "F1 ");
    EXPECT_EQ(c.Equation1, "F1 "); // stored as typed

    // Reopening after clearing the flag restores the plain height and hides the fields.
    host.BlockEditor = false;
    form.Open(c);
    EXPECT_EQ(form.height(), TEditForm::PlainHeight);
    EXPECT_FALSE(form.eEquation1->isVisibleTo(&form));
}

TEST_F(EditFormFixture, PictureShowsTheSymbol) {
    TPart& l = Make(ptInductor);
    form.Open(l);
    // The symbol pixmap must fit inside its label and carry more than 100 dark pixels as counted
    // by InkPixels.
    const QPixmap pm = form.imgPart->pixmap();
    ASSERT_FALSE(pm.isNull());
    EXPECT_LE(pm.width(), form.imgPart->width());
    EXPECT_LE(pm.height(), form.imgPart->height());
    const int ink = InkPixels(pm);
    EXPECT_GT(ink, 100);
    // The value label is part of the picture: a shorted part loses it.
    QTest::mouseClick(form.rbShort, Qt::LeftButton);
    EXPECT_NE(InkPixels(form.imgPart->pixmap()), ink);
}

// Typed values outside the limits (2 G above 1e9 ohm, 51 above 50 W, 0 below 1 W) are rejected
// without reaching the part or starting a solve.
TEST_F(EditFormFixture, NoValueBeyondTheLimitsReachesThePart) {
    TPart& r = Make(ptResistor);
    form.Open(r);
    TypeAndEnter(form.pcsValue->Edit(), "2G");
    TypeAndEnter(form.ersESR->Edit(), "51");
    TypeAndEnter(form.ersESR->Edit(), "0");
    EXPECT_EQ(r.Value, 10);
    EXPECT_EQ(r.Rating, 10);
    EXPECT_EQ(host.Solves, 0);
    // At the top limit a step up leaves the rating at 50 rather than passing it.
    form.ersESR->ToHighest();
    ClickUp(form.ersESR);
    EXPECT_EQ(r.Rating, 50);

    // 1 G equals the upper limit, so it is accepted and a further step stays at 1e9.
    TypeAndEnter(form.pcsValue->Edit(), "1G");
    ClickUp(form.pcsValue);
    EXPECT_EQ(r.Value, 1e9);

    TPart& c = Make(ptCapacitor);
    form.Open(c);
    // The capacitor's ESR stops at 50 above and 1e-9 below.
    form.ersESR->ToHighest();
    ClickUp(form.ersESR);
    EXPECT_EQ(c.ESR, 50);
    form.ersESR->ToLowest();
    ClickDown(form.ersESR);
    EXPECT_EQ(c.ESR, 1e-9);

    // Values from a file beyond the limits come within them on the first change.
    TPart& odd = Make(ptCapacitor);
    odd.Value = 0;
    odd.ESR = 400;
    form.Open(odd);
    ClickUp(form.pcsValue);
    EXPECT_GE(odd.Value, 1e-12);
    EXPECT_LE(odd.Value, 1e9);
    ClickDown(form.ersESR);
    EXPECT_LE(odd.ESR, 50);
}

// The part is removed from the document while the form shows it; the next change leaves the
// detached part at 10, closes the form, clears Part() and solves nothing.
TEST_F(EditFormFixture, APartThatLeftTheDesignIsNotTouched) {
    TPart& r = Make(ptResistor);
    form.Open(r);
    // Moving the owning pointer out keeps the removed part alive so its Value can still be
    // checked.
    auto gone = std::move(host.Doc.Parts.back());
    host.Doc.Parts.pop_back();
    ClickUp(form.pcsValue);
    EXPECT_EQ(gone->Value, 10);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Part(), nullptr);
    EXPECT_EQ(host.Solves, 0);
}
