// The FRD/ZMA editor driven through its real controls: typed points, gain, delay, polarity,
// derived phase, loading real measurement files onto the grid, saving and reading back.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <cmath>

#include "base/MessageSink.h"
#include "controls/ERSform1.h"
#include "controls/EditRealSpin.h"
#include "dsp/CreateFileUnit.h"
#include "dsp/FrdZma.h"
#include "gui/dsp/DriverDialogFixture.h"
#include "gui/dsp/FrdEditorTestUtil.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The row count after a file is loaded onto the form's grid, and the number of plotted points once
// the table has enough rows. A loaded file runs from 1 Hz to 100 kHz on this grid.
constexpr int GridPoints = 769;
// The folder of measurement files, given through the VORN_REALDATA_DIR macro.
const QString RealData = QStringLiteral(VORN_REALDATA_DIR);

class CreateFileFormTest : public ::testing::Test {
protected:
    CreateFileFormTest() { form.show(); }

    // Types one point into the spinners and adds it. The phase entry is skipped while ersDeg is
    // disabled, as it is in Hilbert mode, so the same helper serves both modes.
    void Insert(const QString& f, const QString& mag, const QString& deg) {
        Enter(form.ersFreq, f);
        Enter(form.ersMag, mag);
        if (form.ersDeg->isEnabled())
            Enter(form.ersDeg, deg);
        QTest::mouseClick(form.btnAddToList, Qt::LeftButton);
    }
    QString Cell(int row, int col) const {
        const QTableWidgetItem* item = form.sg->item(row, col);
        // Returns an empty string for a cell without an item, so a check on a missing row fails on
        // its text and does not dereference null.
        return item ? item->text() : QString();
    }
    // Reads the table model rather than the grid text, so values are compared unrounded.
    double Phase(int row) const { return form.Table().Rows()[static_cast<size_t>(row)].Phase; }
    double Mag(int row) const { return form.Table().Rows()[static_cast<size_t>(row)].Mag; }
    void ChooseType(int type) { form.fileTypeGroup->button(type)->click(); }
    /// Loads `path` through the button and the file dialog.
    void Load(const QString& path) {
        // Queued before the click, since the runner answers the next modal dialog that opens.
        AnswerFileDialog(runner, path, &seen);
        form.btnLoadFromFile->click();
    }

    ScriptedModalRunner runner;
    TCreateFileForm form;
    QTemporaryDir dir;
    FileDialogSeen seen;
    // Collects the texts of the question and message boxes that AnswerChoice and AnswerMessage
    // answer.
    QStringList texts;
};

TEST_F(CreateFileFormTest, TypedPointsWithGainDelayAndPolarity) {
    EXPECT_EQ(form.windowTitle(), "Edit or Create new FRD or ZMA file");
    EXPECT_EQ(form.sg->rowCount(), 2);
    EXPECT_EQ(form.btnSaveToFile->text(), "Save New Response FRD file");
    EXPECT_FALSE(form.btnSaveToFile->isEnabled());
    Insert("500", "90", "10");
    Insert("2000", "80", "-170");
    EXPECT_TRUE(form.Curves().empty()); // two rows plot nothing
    EXPECT_TRUE(form.MagSeries->points().isEmpty());
    Insert("1000", "85", "20");
    // Rows are kept sorted by frequency, so 1000 Hz lands between 500 and 2000 Hz.
    EXPECT_EQ(Cell(1, 0), "1000");
    EXPECT_FALSE(form.btnAddToList->isEnabled()); // same values as the last change
    Enter(form.ersMag, "86");
    EXPECT_TRUE(form.btnAddToList->isEnabled());
    QTest::mouseClick(form.btnAddToList, Qt::LeftButton);
    ASSERT_EQ(form.Table().size(), 3u); // replaced, not added
    EXPECT_EQ(Cell(1, 1), "86");
    EXPECT_TRUE(form.Changed);
    EXPECT_TRUE(form.btnSaveToFile->isEnabled());
    // With three rows the curve is plotted, with one point for each grid frequency.
    EXPECT_EQ(form.MagSeries->count(), GridPoints);

    Enter(form.ersAddDbGain, "3");
    // The gain is the spinner's whole value, not a sum of changes. After 3 and then 1, each
    // magnitude is its typed value plus 1: 90 becomes 91 and 86 becomes 87.
    Enter(form.ersAddDbGain, "1");
    EXPECT_EQ(Mag(0), 91);
    EXPECT_EQ(Mag(2), 81);
    EXPECT_EQ(Cell(1, 1), "87");

    // A delay of 0.0001 s subtracts 360 × f × 0.0001 degrees, wrapped into ±180. That is 18
    // degrees at 500 Hz, 36 at 1 kHz and 72 at 2 kHz.
    Enter(form.ersAddDelay, "0.0001");
    EXPECT_NEAR(Phase(0), -8, 1e-9);  // 10 - 18
    EXPECT_NEAR(Phase(1), -16, 1e-9); // 20 - 36
    EXPECT_NEAR(Phase(2), 118, 1e-9); // -170 - 72 wrapped
    form.cbInvert->click();
    EXPECT_TRUE(form.Inverted());
    // Inverting adds 180 degrees: -16 + 180 = 164.
    EXPECT_NEAR(Phase(1), 164, 1e-9);
    // Clicking the caption sets the gain back to 0 and applies that.
    QTest::mouseClick(form.stAddDbGain, Qt::LeftButton);
    EXPECT_EQ(form.ersAddDbGain->RealValue(), 0);
    EXPECT_EQ(Mag(0), 90);
    EXPECT_TRUE(runner.Done());
}

TEST_F(CreateFileFormTest, HilbertPhaseIsDerivedAndFollowsPolarityAndDelay) {
    for (const char* f : {"20", "100", "1000", "10000", "20000"})
        Insert(QString::fromLatin1(f), "90", "50");
    // Refusing the question leaves the box unchecked and the typed phases as they were.
    AnswerChoice(runner, QStringLiteral("No, keep the phase\r\nvalues I entered"), texts);
    form.cbUseHilbert->click();
    EXPECT_FALSE(form.UseHilbert());
    EXPECT_FALSE(form.cbUseHilbert->isChecked());
    EXPECT_EQ(Phase(2), 50);

    AnswerChoice(runner, QStringLiteral("Yes, change to\r\nHilbert Phase"), texts);
    form.cbUseHilbert->click();
    ASSERT_TRUE(form.UseHilbert());
    EXPECT_TRUE(texts.last().startsWith("**WARNING**\r\n\r\nAfter switching to"));
    // Once accepted, the switch is one way: the box and the phase spinner are both disabled.
    EXPECT_FALSE(form.cbUseHilbert->isEnabled());
    EXPECT_FALSE(form.ersDeg->isEnabled());
    EXPECT_NEAR(Phase(2), 0, 1e-3); // a flat magnitude has no phase
    form.cbInvert->click();
    EXPECT_NEAR(std::fabs(Phase(2)), 180, 1e-3);
    Enter(form.ersAddDelay, "0.0001");
    // With the inversion still on, 1 kHz and 0.0001 s give 180 - 36 degrees.
    EXPECT_NEAR(Phase(2), 180 - 36, 1e-3);
    Enter(form.ersAddDelay, "0.0002"); // the whole spinner value, not its change
    EXPECT_NEAR(Phase(2), 180 - 72, 1e-3);
    // Deleting every row starts again with the measured phase.
    Enter(form.ersClearFrom, "1");
    Enter(form.ersClearTo, "100000");
    AnswerChoice(runner, QStringLiteral("DELET all those\r\nentries"), texts);
    // The range from 1 Hz to 100 kHz covers all five rows. The table empties, and Hilbert mode
    // ends with its controls enabled again.
    form.btnDeleteRange->click();
    EXPECT_EQ(texts.last(), "Are you sure that you want to\r\nDelete ALL Entries\r\nfrom\r\n\r\n"
                            "1 Hz\r\n\r\nto\r\n\r\n100 kHz?");
    EXPECT_TRUE(form.Table().empty());
    EXPECT_FALSE(form.UseHilbert());
    EXPECT_TRUE(form.cbUseHilbert->isEnabled());
    EXPECT_TRUE(form.ersDeg->isEnabled());
    EXPECT_TRUE(runner.Done());
}

TEST_F(CreateFileFormTest, LoadsARealFileOntoTheGridSavesAndReadsBack) {
    // The impedance type shows Ohms as the magnitude caption and hides the gain and delay panel.
    ChooseType(eftImpedance);
    EXPECT_EQ(form.stMag->text(), "Ohms");
    EXPECT_FALSE(form.pnGainDelay->isVisibleTo(&form));
    Load(RealData + QStringLiteral("/Taur-Tech_Project-Ryu---Loudspeaker-Drivers/F144W.zma"));
    EXPECT_EQ(seen.Title, "Select ZMA file to be loaded");
    EXPECT_EQ(seen.Suffix, "zma");
    // The file is resampled onto the grid, not kept point for point.
    ASSERT_EQ(form.Table().size(), static_cast<size_t>(GridPoints));
    EXPECT_EQ(form.sg->rowCount(), GridPoints);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(GridPoints - 1, 0), "100000");

    const QString path = dir.filePath(QStringLiteral("woofer"));
    AnswerFileDialog(runner, path, &seen);
    form.btnSaveToFile->click();
    EXPECT_EQ(seen.Title, "save data to ZMA impedance file");
    EXPECT_EQ(seen.Mode, QFileDialog::AcceptSave);
    // The dialog's default suffix zma is appended to a typed name that has none.
    EXPECT_EQ(form.LastSavedFile, (path + ".zma").toStdString());
    // A successful save clears Changed and disables the save button until the next edit.
    EXPECT_FALSE(form.Changed);
    EXPECT_FALSE(form.btnSaveToFile->isEnabled());

    CollectingSink sink;
    PointTable back;
    std::vector<std::string> header;
    // The strict reader also returns the header lines, which are compared with the editor's own
    // header.
    ASSERT_TRUE(ReadDataFileStrict(form.LastSavedFile, back, &header, sink));
    EXPECT_EQ(header, EditorFileHeader(true));
    ASSERT_EQ(back.size(), static_cast<size_t>(GridPoints));
    PointTable file;
    ASSERT_TRUE(ReadDataFileStrict(
        (RealData + "/Taur-Tech_Project-Ryu---Loudspeaker-Drivers/F144W.zma").toStdString(), file,
        nullptr, sink));
    // The saved impedance at a grid point between two file points lies between their values.
    for (size_t k = 0; k < back.size(); k += 40) {
        // Starts at 1 so that i - 1 is always a valid index. The loop stops at the first file
        // point at or above the grid frequency, or at the last file point. Every 40th grid point
        // is checked: k = 0, 40 … 760, which is 20 points.
        size_t i = 1;
        while (i + 1 < file.size() && file.Freq[i] < back.Freq[k])
            ++i;
        // Grid points outside the file's frequency span have no two file points around them, so
        // they are skipped.
        if (back.Freq[k] < file.Freq.front() || back.Freq[k] > file.Freq.back())
            continue;
        EXPECT_GE(back.Mag[k], std::min(file.Mag[i - 1], file.Mag[i]) - 1e-3) << back.Freq[k];
        EXPECT_LE(back.Mag[k], std::max(file.Mag[i - 1], file.Mag[i]) + 1e-3) << back.Freq[k];
    }
    EXPECT_TRUE(runner.Done());
}

TEST_F(CreateFileFormTest, BrokenOrMissingFilesAndFailedSavesLoseNothing) {
    for (const char* f : {"100", "1000", "10000"})
        Insert(QString::fromLatin1(f), "88", "0");
    const QString broken = dir.filePath(QStringLiteral("broken.frd"));
    {
        QFile out(broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("100\t80\t0\n50\t81\t0\n200\t82\t0\n"); // frequencies not rising
    }
    // A rejected file and a missing one take the same path: the overwrite question, the file
    // choice, then an error. In both cases the three typed rows stay.
    for (const QString& path : {broken, dir.filePath(QStringLiteral("missing.frd"))}) {
        // Answers are queued in the order the dialogs open: the question, the file dialog, then
        // the error message.
        AnswerChoice(runner, QStringLiteral("Load it and\r\noverwrite the table"), texts);
        AnswerFileDialog(runner, path, &seen);
        AnswerMessage(runner, texts);
        form.btnLoadFromFile->click();
        // The message names the file by its base name without extension, for example "broken".
        EXPECT_EQ(texts.last(), "file load error! -- " + QFileInfo(path).completeBaseName());
        ASSERT_EQ(form.Table().size(), 3u);
        EXPECT_EQ(Mag(1), 88);
        EXPECT_TRUE(form.Changed);
    }
    EXPECT_EQ(seen.Title, "Select FRD file to be loaded");

    // Refusing the question loads nothing.
    AnswerChoice(runner, QStringLiteral("No, do not load\r\nthe file yet"), texts);
    form.btnLoadFromFile->click();

    // A save that cannot be written keeps the old file and the unsaved state.
    const QString target = dir.filePath(QStringLiteral("kept.frd"));
    // This first save goes into an existing folder, succeeds, and gives the bytes that must
    // survive the failed save.
    AnswerFileDialog(runner, target);
    form.btnSaveToFile->click();
    const QByteArray before = [&] {
        QFile f(target);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    Insert("5000", "70", "0");
    AnswerFileDialog(runner, dir.filePath(QStringLiteral("no/such/folder/kept.frd")));
    AnswerMessage(runner, texts);
    form.btnSaveToFile->click();
    EXPECT_EQ(texts.last(), "File Save failed!");
    EXPECT_TRUE(form.Changed);
    // LastSavedFile still names the earlier target.
    EXPECT_EQ(form.LastSavedFile, target.toStdString());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // Changing the type with unsaved changes asks; refusing keeps type and table.
    AnswerChoice(runner, QStringLiteral("No, stay in\r\nFRD Response"), texts);
    ChooseType(eftAcoustic);
    EXPECT_EQ(form.FileType(), eftResponse);
    EXPECT_TRUE(form.fileTypeGroup->button(eftResponse)->isChecked());
    // Four rows: the three typed ones plus 5000 Hz.
    EXPECT_EQ(form.Table().size(), 4u);
    AnswerChoice(runner, QStringLiteral("Edit other type\r\nand lose changes"), texts);
    ChooseType(eftAcoustic);
    EXPECT_EQ(form.FileType(), eftAcoustic);
    EXPECT_TRUE(form.Table().empty());
    EXPECT_EQ(form.btnSaveToFile->text(), "Save New Acoustic Effect FRD file");
    EXPECT_TRUE(runner.Done());
}

TEST_F(CreateFileFormTest, PopupDeletesAndEditsRows) {
    for (const char* f : {"100", "200", "300", "400"})
        Insert(QString::fromLatin1(f), "80", "0");
    // Selects rows 1 and 2 (200 and 300 Hz) across all three columns.
    form.sg->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    runner.ChooseNext(QStringLiteral("Delete selected RANGE"));
    form.sgPopup(form.sg->visualItemRect(form.sg->item(1, 0)).center());
    EXPECT_EQ(runner.Menus.back().Texts().first(), "[ Range:  200 Hz to 300 Hz ]");
    // The range delete keeps the 100 Hz and 400 Hz rows, and it copies the deleted range into the
    // clear spinners.
    ASSERT_EQ(form.Table().size(), 2u);
    EXPECT_EQ(form.ersClearFrom->RealValue(), 200);
    EXPECT_EQ(form.ersClearTo->RealValue(), 300);

    form.sg->clearSelection();
    runner.ChooseNext(QStringLiteral("Edit this data point"));
    // After the delete, row 1 holds 400 Hz, so editing it fills the frequency spinner with 400.
    form.sgPopup(form.sg->visualItemRect(form.sg->item(1, 0)).center());
    EXPECT_EQ(runner.Menus.back().Texts().first(), "[ frequency 400 Hz ]");
    EXPECT_EQ(form.ersFreq->RealValue(), 400);
    EXPECT_TRUE(runner.Done());
}

TEST_F(CreateFileFormTest, ScaleMenuSetsTheAxes) {
    EXPECT_EQ(form.MagAxis->min(), 60);
    EXPECT_EQ(form.MagAxis->max(), 120);
    EXPECT_EQ(form.FreqAxis->min(), 10);
    // Searches only the submenus of the scale menu, not its top-level items, for the action with
    // the given text.
    auto chooseScale = [this](const QString& text) {
        runner.OnNextMenu([text](QMenu& menu) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->menu())
                    for (QAction* s : a->menu()->actions())
                        if (s->text() == text)
                            return s;
            ADD_FAILURE() << "no item " << text.toStdString();
            return nullptr;
        });
        form.btnScale->click();
    };
    chooseScale(QStringLiteral("5 per div"));
    EXPECT_EQ(form.MagAxis->min(), 75);
    EXPECT_EQ(form.MagAxis->max(), 105);

    // The minimum frequency is rounded to whole hertz.
    runner.ChooseNext(QStringLiteral("Min Frequency"));
    runner.OnNextDialog([](QDialog& dialog) {
        auto* f = qobject_cast<TERSform1*>(&dialog);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ers->MaxValue(), 50000);
        f->ers->SetRealValue(20.4);
        f->btnOk->click();
    });
    form.btnScale->click();
    // The typed 20.4 is rounded to 20.
    EXPECT_EQ(form.FreqAxis->min(), 20);

    ChooseType(eftImpedance);
    // Switching to impedance gives that type's own axes: 0 to 30 for magnitude and -90 as the
    // phase minimum.
    EXPECT_EQ(form.MagAxis->min(), 0);
    EXPECT_EQ(form.MagAxis->max(), 30);
    EXPECT_EQ(form.PhaseAxis->min(), -90);
    chooseScale(QStringLiteral("20 per div"));
    EXPECT_EQ(form.MagAxis->max(), 120);
    EXPECT_EQ(runner.Menus.back().Texts(),
              (QStringList{"Min Frequency", "Max Frequency", "Vertical Scale"}));
    EXPECT_TRUE(runner.Done());
}

} // namespace
