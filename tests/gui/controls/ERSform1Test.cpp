/*
 * Tests TERSform1, a small dialog that holds one TEditRealSpin and an ok button. The first test
 * checks the spinner's defaults. The second runs the dialog through Execute under a
 * ScriptedModalRunner: arrow clicks and a typed entry are made inside it, and the test checks that
 * each change reaches an OnValChange listener and that ok commits the text typed last.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "controls/ERSform1.h"
#include "controls/EditRealSpin.h"
#include "gui/ScriptedModalRunner.h"

using namespace vorn;
using vorn::test::ScriptedModalRunner;

TEST(ERSform1, StartsWithItsDefaultSpinner) {
    TERSform1 form;
    EXPECT_EQ(form.ers->RealValue(), 90);
    EXPECT_EQ(form.ers->MinValue(), -30);
    EXPECT_EQ(form.ers->MaxValue(), 200);
    EXPECT_EQ(form.ers->Units(), "dB");
    EXPECT_EQ(form.ers->StepMode(), sm12345);
    EXPECT_EQ(form.ers->RealMult(), 1.0594630943593);
    EXPECT_EQ(form.ers->RealInc(), 0.5);
    EXPECT_EQ(form.ers->Edit()->text(), "90 [dB]");
    EXPECT_EQ(form.btnOk->text(), "ok");
}

TEST(ERSform1, EveryChangeReachesTheCallerAndOkCommitsTheTypedText) {
    ScriptedModalRunner runner;
    TERSform1 form;
    form.setWindowTitle("Max Frequency");
    // With engineering units on, "15k" is read as 15000.
    form.ers->SetEngUnits(true);
    form.ers->SetUnits("Hz");
    form.ers->SetMinValue(40);
    form.ers->SetMaxValue(100000);
    form.ers->SetRealValue(20000);
    std::vector<double> seen;
    QObject::connect(form.ers, &TEditRealSpin::OnValChange,
                     [&seen](TEditRealSpin*, double v) { seen.push_back(v); });
    // Inside the dialog, two up clicks in the 1-2-3-4-5 step mode take 20000 to 30000 and then
    // 40000. The typed "15k" then replaces the shown text and is committed by ok.
    runner.OnNextDialog([](QDialog& d) {
        auto& f = dynamic_cast<TERSform1&>(d);
        QTest::mouseClick(f.ers->Arrows()->UpButton(), Qt::LeftButton);
        QTest::mouseClick(f.ers->Arrows()->UpButton(), Qt::LeftButton);
        f.ers->Edit()->selectAll();
        QTest::keyClicks(f.ers->Edit(), "15k");
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(form.Execute(), QDialog::Accepted);
    // The runner records the title set before Execute.
    EXPECT_EQ(runner.Dialogs.at(0).Title, "Max Frequency");
    EXPECT_EQ(seen, (std::vector<double>{30000, 40000, 15000}));
    EXPECT_EQ(form.ers->RealValue(), 15000);
}
