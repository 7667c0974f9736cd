// The Circuit Block configuration form: what it shows of a header and what every edit stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "editor/SubCktDes.h"
#include "gui/QtPrint.h"
#include "gui/editor/DialogTestUtil.h"
#include "model/SubCkt.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Each test starts with `header` bound to a shown form, and `edits` counts the calls to
// `OnHeaderEdited`.
struct ConfigFixture : ::testing::Test {
    TSubCDesForm form;
    TSubCkt header;
    int edits = 0;

    void SetUp() override {
        header.Title = "Zobel";
        header.Expression = {"Re*1.25", "Le/(Re*Re)"};
        // Slot 4 is empty so that editing can be seen to fill it. Slot 5 holds a name no test
        // edits, and every edit must leave it unchanged.
        header.VarName = {"Rz", "Cz", "Re", "Le", "", "spare"};
        header.VarHint = {"", "", "voice coil ohms", "voice coil henry", "", ""};
        header.VarValue = {0, 0, 6.2, 0.0007, 0, 0};
        // `ersV3` is the only spinner in `sm12345`, so a step mode stored into the wrong slot
        // shows up.
        header.VarStepMode = {smLog, smLog, smLog, sm12345, smLog, smLog};
        // The hook is set before `Bind`, so a `Bind` that stored anything would raise `edits`. The
        // tests on filling expect 0.
        form.OnHeaderEdited = [this] { ++edits; };
        form.Bind(header);
        form.show();
    }
    // Focusing and selecting all makes the keys replace the whole text instead of appending. With
    // empty keys this only selects, ready for a following key or event.
    void Type(QLineEdit* e, const QString& keys) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QTest::keyClicks(e, keys);
    }
};

} // namespace

TEST_F(ConfigFixture, ABorderlessToolWindowWithoutCloseButton) {
    EXPECT_EQ(form.windowTitle(), "Circuit Block Configuration Form");
    EXPECT_EQ(form.stCaption->text(), "Circuit Block Configuration Form");
    const Qt::WindowFlags f = form.windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::Tool));
    EXPECT_TRUE(f.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(ConfigFixture, FillsFromTheHeaderWithoutStoring) {
    EXPECT_EQ(form.eTitle->text(), "Zobel");
    EXPECT_EQ(form.meV0->text(), "Rz");
    EXPECT_EQ(form.meV1->text(), "Cz");
    EXPECT_EQ(form.meV2->text(), "Re");
    EXPECT_EQ(form.meV3->text(), "Le");
    EXPECT_EQ(form.meV4->text(), "");
    EXPECT_EQ(form.eDesc2->text(), "voice coil ohms");
    EXPECT_EQ(form.eDesc3->text(), "voice coil henry");
    EXPECT_EQ(form.eExp0->text(), "Re*1.25");
    EXPECT_EQ(form.eExp1->text(), "Le/(Re*Re)");
    // Slots 2 and 3 of the header reach spinners `ersV2` and `ersV3`, so the spinner index matches
    // the header index.
    EXPECT_EQ(form.ersV2->RealValue(), 6.2);
    EXPECT_EQ(form.ersV3->RealValue(), 0.0007);
    EXPECT_EQ(form.ersV3->StepMode(), sm12345);
    EXPECT_EQ(form.ersV2->StepMode(), smLog);
    EXPECT_DOUBLE_EQ(form.ersV2->RealMult(), 1.02189715);
    EXPECT_EQ(form.ersV2->MinMag(), 0.5);
    EXPECT_EQ(form.ersV2->DefNumChars(), 8);
    EXPECT_EQ(form.ersV2->MaxValue(), 100000);
    EXPECT_TRUE(form.ersV2->EngUnits());
    EXPECT_FALSE(form.ersV3->EngUnits());
    EXPECT_FALSE(form.ersV4->EngUnits());
    EXPECT_EQ(edits, 0);

    // A fresh header shows the spinners' defaults.
    TSubCkt fresh;
    // Binding a second header refills every field from it and still stores nothing. The title goes
    // blank and the spinner shows 10.
    fresh.VarValue.fill(10);
    fresh.VarStepMode.fill(smLog);
    form.Bind(fresh);
    EXPECT_EQ(form.eTitle->text(), "");
    EXPECT_EQ(form.ersV4->RealValue(), 10);
    EXPECT_EQ(edits, 0);
}

TEST_F(ConfigFixture, EveryEditIsStoredAtOnce) {
    Type(form.eTitle, "Zobel 8R");
    EXPECT_EQ(header.Title, "Zobel 8R");
    Type(form.meV4, "Rs2");
    EXPECT_EQ(header.VarName[4], "Rs2");
    Type(form.eDesc4, "series ohms");
    EXPECT_EQ(header.VarHint[4], "series ohms");
    Type(form.meV0, "Rzob");
    EXPECT_EQ(header.VarName[0], "Rzob");
    Type(form.eExp0, "Re*1.2");
    EXPECT_EQ(header.Expression[0], "Re*1.2");
    Type(form.eExp1, "Le/(Re^2)");
    EXPECT_EQ(header.Expression[1], "Le/(Re^2)");
    // Untouched fields keep what the header held.
    EXPECT_EQ(header.VarName[2], "Re");
    EXPECT_EQ(header.VarHint[2], "voice coil ohms");
    EXPECT_EQ(header.VarName[5], "spare");
    EXPECT_GT(edits, 0);

    // A spinner change stores all three values and all three step modes.
    form.ersV4->SetStepMode(sm125);
    // Counted after `SetStepMode`, so the click below must add exactly one edit whatever
    // `SetStepMode` itself does.
    const int before = edits;
    ClickUp(form.ersV2);
    // One step up on a log spinner multiplies its value by `RealMult`: 6.2 becomes 6.2 ×
    // 1.02189715.
    EXPECT_DOUBLE_EQ(header.VarValue[2], 6.2 * 1.02189715);
    EXPECT_EQ(header.VarValue[3], 0.0007);
    // Slot 4 keeps value 0 but takes the new step mode `sm125`: values and modes are written
    // together.
    EXPECT_EQ(header.VarValue[4], 0);
    EXPECT_EQ(header.VarStepMode[2], smLog);
    EXPECT_EQ(header.VarStepMode[3], sm12345);
    EXPECT_EQ(header.VarStepMode[4], sm125);
    EXPECT_EQ(edits, before + 1);
    TypeAndEnter(form.ersV3->Edit(), "0.001");
    EXPECT_EQ(header.VarValue[3], 0.001);
    // 200000 is above the `MaxValue` of 100000 shown for these spinners, so nothing is written.
    TypeAndEnter(form.ersV4->Edit(), "200000"); // above the limit: refused
    EXPECT_EQ(header.VarValue[4], 0);
}

TEST_F(ConfigFixture, NamesTakeSixLettersOrDigitsOnly) {
    Type(form.meV2, "a-b_c 9");
    EXPECT_EQ(form.meV2->text(), "abc9");
    EXPECT_EQ(header.VarName[2], "abc9");
    // Eight characters are typed. Only the first six are kept, giving "freq12".
    Type(form.meV3, "freq1234");
    EXPECT_EQ(header.VarName[3], "freq12");
    // A letter outside A-Z is refused; QTest types ASCII only, so the key event is sent as is.
    Type(form.meV1, QString());
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ä"));
    QApplication::sendEvent(form.meV1, &umlaut);
    // "x" replaces the selection. A stored "x" alone shows the umlaut inserted nothing.
    QTest::keyClicks(form.meV1, QStringLiteral("x"));
    EXPECT_EQ(header.VarName[1], "x");
    // Cleared: the name is empty.
    Type(form.meV3, "");
    // `Type` with "" leaves the text selected, and Backspace deletes all of it.
    QTest::keyClick(form.meV3, Qt::Key_Backspace);
    EXPECT_EQ(header.VarName[3], "");
}

TEST_F(ConfigFixture, ValuesOutsideTheLimitsAreNotWritten) {
    header.VarValue[3] = 5e6;
    header.VarValue[4] = -2;
    // `Fill` re-reads the header already bound, picking up the out-of-range values written
    // directly.
    form.Fill();
    // A click on `ersV2` stores all three spinners. Slots 3 and 4 therefore come back as the
    // form's limits, not as 5e6 and -2.
    ClickUp(form.ersV2);
    EXPECT_EQ(header.VarValue[3], TSubCDesForm::MaxVarValue);
    EXPECT_EQ(header.VarValue[4], TSubCDesForm::MinVarValue);
}
