/*
 * Tests TEditReal, a line edit that holds a real value and shows it with an engineering prefix and
 * units. The fixture shows the edit with a maximum of 1e6 and records every OnValChange, OnValErr
 * and OnDblClick as a string, in order. The tests check the display format, and that typed text is
 * committed only by Enter, the Up key, pasting or a double click. They also check that values out
 * of range are rejected with an error code while the old value is kept, that Escape drops the
 * typing, and that whole numbers are rounded.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <vector>

#include "controls/EditReal.h"
#include "gui/ScriptedModalRunner.h"

using namespace vorn;

namespace {

/// A shown entry field with every event it fires recorded in order.
struct EditRealFixture : ::testing::Test {
    TEditReal edit;
    std::vector<std::string> events;

    void SetUp() override {
        edit.SetMaxValue(1e6);
        QObject::connect(&edit, &TEditReal::OnValChange, [this](TEditReal* s, double v) {
            EXPECT_EQ(s, &edit);
            events.push_back("change " + std::to_string(v));
        });
        // Records the error code together with the value the edit keeps.
        QObject::connect(&edit, &TEditReal::OnValErr, [this](TEditReal*, int code, double v) {
            events.push_back("err " + std::to_string(code) + " " + std::to_string(v));
        });
        QObject::connect(&edit, &TEditReal::OnDblClick,
                         [this](TEditReal*) { events.push_back("dblclick"); });
        edit.show();
    }

    void Type(const QString& keys) {
        edit.selectAll();
        QTest::keyClicks(&edit, keys);
    }
};

// Builds the string exactly as the fixture records it, so expected and recorded values compare as
// equal text.
std::string Change(double v) {
    return "change " + std::to_string(v);
}

} // namespace

TEST_F(EditRealFixture, ShowsTheValueWithPrefixAndUnit) {
    edit.SetUnits("F");
    // 4.7e-6 shows as "4.7 u[F]", or "4.7e-06 [F]" without engineering units. 999.9999999 rounds
    // to "1 k[Ohm]" on display.
    edit.SetRealValue(4.7e-6);
    EXPECT_EQ(edit.text(), "4.7 u[F]");
    edit.SetEngUnits(false);
    EXPECT_EQ(edit.text(), "4.7e-06 [F]");
    edit.SetEngUnits(true);
    edit.SetUnits("Ohm");
    edit.SetRealValue(999.9999999);
    EXPECT_EQ(edit.text(), "1 k[Ohm]");
    edit.SetShowUnits(false);
    EXPECT_EQ(edit.text(), "1 k");
    EXPECT_TRUE(events.empty()); // setting a value fires nothing
}

TEST_F(EditRealFixture, TypedTextCommitsOnEnter) {
    struct Case {
        const char* keys;
        bool eng;
        const char* shown;
        double committed;
    } cases[] = {
        {"4k7", true, "4 k[Units]", 4000},
        {"4k7", false, "47 [Units]", 47},
        {"4.7k", true, "4.7 k[Units]", 4700},
        {"-2", true, "-2 [Units]", -2},
    };
    edit.SetMinValue(-10);
    for (const auto& c : cases) {
        events.clear();
        edit.SetEngUnits(c.eng);
        Type(c.keys);
        EXPECT_EQ(edit.text(), c.shown) << c.keys;
        // While typing, the text is underlined and coloured as valid or invalid. Enter clears the
        // underline and fires OnValChange and then OnDblClick.
        EXPECT_TRUE(edit.IsTyping());
        EXPECT_TRUE(edit.font().underline());
        EXPECT_EQ(edit.EntryColour(), kEntryValidRgb);
        EXPECT_TRUE(events.empty()); // nothing is committed while typing
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.RealValue(), c.committed) << c.keys;
        EXPECT_EQ(events, (std::vector<std::string>{Change(c.committed), "dblclick"}));
        EXPECT_FALSE(edit.font().underline());
        EXPECT_FALSE(edit.IsTyping());
    }
    // A field emptied by the user commits the value 1.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // An emptied field still shows the unit suffix.
    EXPECT_EQ(edit.text(), " [Units]");
    QTest::keyClick(&edit, Qt::Key_Enter);
    EXPECT_EQ(edit.RealValue(), 1);
}

TEST_F(EditRealFixture, RejectedEntriesKeepTheValue) {
    // 20 is above the maximum of 10, so it is coloured invalid. Enter keeps 5, restores its text
    // and colour, and reports error code 1 with the kept 5. A value below the minimum reports code
    // 0.
    edit.SetMaxValue(10);
    edit.SetRealValue(5);
    Type("20");
    EXPECT_EQ(edit.EntryColour(), kEntryInvalidRgb);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.RealValue(), 5);
    EXPECT_EQ(edit.text(), "5 [Units]");
    EXPECT_EQ(edit.EntryColour(), kEntryValidRgb);
    EXPECT_EQ(events, (std::vector<std::string>{"err 1 5.000000", "dblclick"}));

    events.clear();
    edit.SetMinValue(2);
    Type("1.5");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(events.front(), "err 0 5.000000");

    // Escape drops the typing without any event.
    events.clear();
    Type("7");
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), "5 [Units]");
    EXPECT_EQ(edit.RealValue(), 5);
    EXPECT_TRUE(events.empty());
}

TEST_F(EditRealFixture, UpDownPasteAndDoubleClickCommit) {
    Type("3");
    // The Up key commits the typed 3 without an OnDblClick event.
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.RealValue(), 3);
    EXPECT_EQ(events, std::vector<std::string>{Change(3)});

    events.clear();
    QApplication::clipboard()->setText("2.2k");
    edit.selectAll();
    // Pasting with Ctrl+V commits at once: "2.2k" becomes 2200.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.RealValue(), 2200);
    EXPECT_EQ(edit.text(), "2.2 k[Units]");
    EXPECT_EQ(events, std::vector<std::string>{Change(2200)});

    events.clear();
    Type("6u");
    // A double click commits "6u" as 6e-6 and then reports the double click.
    QTest::mouseDClick(&edit, Qt::LeftButton);
    EXPECT_EQ(edit.RealValue(), 6e-6);
    EXPECT_EQ(events, (std::vector<std::string>{Change(6e-6), "dblclick"}));
}

TEST_F(EditRealFixture, PasteFromTheEditMenuCommits) {
    test::ScriptedModalRunner runner;
    QApplication::clipboard()->setText("47m");
    edit.selectAll();
    // Picks the context-menu action whose text starts with the translated "&Paste". Pasting "47m"
    // commits 0.047.
    runner.OnNextMenu([](QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste")))
                return a;
        ADD_FAILURE() << "no paste item";
        return nullptr;
    });
    test::RightClick(&edit);
    EXPECT_EQ(edit.text(), "47 m[Units]");
    EXPECT_EQ(edit.RealValue(), 0.047);
    EXPECT_EQ(events, std::vector<std::string>{Change(0.047)});
}

TEST_F(EditRealFixture, EnterOnTheShownTextKeepsEveryDigit) {
    // Only four digits are shown ("1.235"). Enter without typing keeps the full stored value
    // rather than the shown text.
    edit.SetDefNumChars(4);
    edit.SetRealValue(1.23456789);
    EXPECT_EQ(edit.text(), "1.235 [Units]");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.RealValue(), 1.23456789);
    EXPECT_EQ(events, (std::vector<std::string>{Change(1.23456789), "dblclick"}));
}

TEST_F(EditRealFixture, WholeNumbersRoundOnEntryAndDisplay) {
    // With whole numbers only, 2.6 shows as 3 and a typed 4.4 commits 4.
    edit.SetIntOnly(true);
    edit.SetRealValue(2.6);
    EXPECT_EQ(edit.text(), "3 [Units]");
    Type("4.4");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.RealValue(), 4);
}
