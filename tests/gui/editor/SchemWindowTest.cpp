/*
 * Tests drive the main schematic window through its menus, file commands, modes and recalculation,
 * with design files read and written by fakes that store only a part count. SchemWindowTest
 * installs these fakes in the window's services before refreshing its commands. Each modal dialog
 * is answered by a ScriptedModalRunner: AnswerBox and AnswerFile are queued before the call that
 * opens the dialogs, in the order the dialogs appear. FakeGraph stands in for a graph window,
 * supplying one curve request and counting refills, so the recalculation path can be observed. The
 * last two tests build their own window on a temporary folder to check where it first appears and
 * that it can close with a tuning dialog open.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "SchemWindowFixture.h"
#include "editor/EditText.h"
#include "editor/GraphWindow.h"
#include "editor/SchemFileCommands.h"
#include "editor/SchemPictureCommands.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Lists the captions of visible, non-separator actions in menu order, so commands hidden in the
// current mode drop out of the comparison. A submenu shows up by its own action's caption.
QStringList VisibleTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            out << a->text();
    return out;
}

/// A stand-in design file: the number of resistors and their first position, one per line.
bool WriteFakeDesign(Design& d, const std::string& path, MessageSink&) {
    // Only the decimal count of d.Parts is written: two parts give the bytes "2", which
    // ReadFakeDesign parses back. Opening fails when the folder does not exist, and the
    // failed-save test relies on that false result.
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray::number(qsizetype(d.Parts.size())));
    return true;
}

// On an open failure the sink gets "FileOpen failed", which reaches the test as the text of a
// message box answered with Ok.
bool ReadFakeDesign(Design& d, const std::string& path, MessageSink& sink) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        sink.Show("FileOpen failed");
        return false;
    }
    // toInt gives 0 for text that is not a number, so such a file adds no resistors.
    const int n = f.readAll().toInt();
    for (int i = 0; i < n; ++i) {
        TPart& p = d.CreatePart(ptResistor);
        // The resistors step 8 grid units along row 30: a file holding "3" gives x = 60, 68 and
        // 76.
        d.SetPosition(p, TPoint{60 + 8 * i, 30});
    }
    // The source moves to {50, 32}, which lets the open test tell that this reader ran.
    d.SetPosition(d.Source, TPoint{50, 32});
    return true;
}

class SchemWindowTest : public SchemWindowFixture {
protected:
    SchemWindowTest() {
        // The fakes go in before RefreshCommands, so the menu state is built with them in place;
        // the menu test expects Open to be enabled.
        schem->Services().SaveDesignFile = WriteFakeDesign;
        schem->Services().OpenDesignFile = ReadFakeDesign;
        schem->RefreshCommands();
    }
    // Names a path inside the temporary support folder; "Examples/..." and "CircuitBlocks/..."
    // resolve under that same folder.
    QString File(const QString& name) const { return support.filePath(name); }
    // Adds the resistor straight to the design, bypassing the editor and its events; tests that
    // need the design marked as changed set Modified themselves.
    void AddResistor(TPoint at) {
        TPart& p = D().CreatePart(ptResistor);
        D().SetPosition(p, at);
    }
};

/// A graph window that records what the main window asks of it.
class FakeGraph : public GraphWindow {
public:
    // The request points at the params_ member, so its Graph pointer stays valid for as long as
    // the fake exists.
    explicit FakeGraph(QString title) : title_(std::move(title)) {
        request_.Graph = &params_;
        request_.CurveName = "System";
    }
    QWidget* Window() override { return &window_; }
    // Adds exactly one request per call, so each solve sees one curve from this graph.
    void AppendCurveRequests(std::vector<CurveRequest*>& out) override { out.push_back(&request_); }
    // Counts each notice from the main window that curves were recalculated.
    void CurvesRecalculated() override { ++refills; }
    QString FrontMenuCaption() const override { return title_; }
    int refills = 0;

private:
    QString title_;
    // A plain widget owned by the fake; the main window copies its caption onto it.
    QWidget window_;
    GraphParams params_;
    CurveRequest request_;
};

} // namespace

TEST_F(SchemWindowTest, MainMenuCaptionsInOrder) {
    QStringList bar;
    for (QAction* a : schem->menuBar()->actions())
        bar << a->text();
    // Captions must match exactly, including the leading spaces of "   more" and the double space
    // in "Edit FRD or  ZMA".
    EXPECT_EQ(bar, (QStringList{"File", "Tools", "CircuitBlocks", "AddGraph", "GraphToFront",
                                "Options", "About", "Tips!"}));
    EXPECT_EQ(VisibleTexts(schem->miFile),
              (QStringList{"New", "Save As", "Save", "Examples", "Open", "ReOpen", "-- change mode",
                           "Snapshot", "Print"}));
    EXPECT_EQ(VisibleTexts(schem->miChangeMode), QStringList{"Circuit Block Editor"});
    EXPECT_EQ(VisibleTexts(schem->miSnapshot), (QStringList{"To picture file", "To clipboard"}));
    EXPECT_EQ(VisibleTexts(schem->miSnapshot->actions()[0]->menu()),
              (QStringList{"Large", "As Shown", "Forum post"}));
    EXPECT_EQ(VisibleTexts(schem->miSnapshot->actions()[1]->menu()),
              (QStringList{"As bitmap", "As vector graphic"}));
    EXPECT_EQ(VisibleTexts(schem->miTools), QStringList{"Edit FRD or  ZMA"});
    EXPECT_EQ(VisibleTexts(schem->miAddGraph),
              (QStringList{"SPL response (dBSPL)", "Impedance (Ohms)", "   more"}));
    // The "more" submenu hangs off the last action of the AddGraph menu.
    QMenu* more = schem->miAddGraph->actions().last()->menu();
    EXPECT_EQ(VisibleTexts(more),
              (QStringList{"filter response (dB)", "Group Delay (usec)",
                           "Component Power dissipation (W)", "Component Voltage (V)",
                           "Component Current (A)", "Impulse response", "Step response",
                           "Square Wave Response"}));
    // Commands whose part of the program is missing are disabled.
    EXPECT_FALSE(schem->miEditFrdZma->isEnabled());
    EXPECT_FALSE(schem->miCircuitBlocks->isEnabled());
    EXPECT_TRUE(schem->miOpen->isEnabled());
}

TEST_F(SchemWindowTest, SaveAsSetsTheCaptionAndTheRecentFiles) {
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4"));
    AddResistor({100, 50});
    D().Modified = true;
    const QString path = File(QStringLiteral("two way.dxo"));
    {
        ScriptedModalRunner runner;
        QString title;
        AnswerFile(runner, path, &title);
        schem->miSave->trigger(); // no file yet: behaves as Save As
        EXPECT_EQ(title, QString::fromLatin1(SaveDesignTitle));
    }
    // The fake writer created the file at the name typed into the dialog.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4 -- two way.dxo"));
    EXPECT_EQ(QString::fromStdString(D().DesignFileName), path);
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(schem->Mru().Items(), QStringList{path});
    ASSERT_EQ(schem->miReOpen->actions().size(), 1);
    EXPECT_EQ(schem->miReOpen->actions()[0]->text(), path);
    // "Save" with a file name writes without a dialog.
    AddResistor({100, 60});
    schem->miSave->trigger();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // With two resistors the fake writes "2". No runner is active here, so this save completed
    // without any dialog.
    EXPECT_EQ(f.readAll(), QByteArray("2"));
}

// A design named inside the Examples folder is not saved there: SaveClick offers a file dialog in
// the support folder instead, and cancelling it returns false and writes nothing.
TEST_F(SchemWindowTest, SavingIntoTheExamplesFolderAsksForAnotherPlace) {
    const QString example = File(QStringLiteral("Examples/demo.dxo"));
    D().DesignFileName = example.toStdString();
    QString folder;
    ScriptedModalRunner runner;
    AnswerFile(runner, QString(), nullptr, &folder);
    EXPECT_FALSE(schem->Files().SaveClick(false));
    // cleanPath drops the trailing separator, so it compares equal with the dialog's absolute
    // directory path.
    EXPECT_EQ(folder, QDir::cleanPath(support.path()));
    EXPECT_FALSE(QFileInfo::exists(example));
}

TEST_F(SchemWindowTest, AFailedSaveForgetsTheFileName) {
    // The missing folder makes the fake writer fail to open the file.
    D().DesignFileName = File(QStringLiteral("no such folder/x.dxo")).toStdString();
    D().Modified = true;
    EXPECT_FALSE(schem->Files().SaveClick(false));
    EXPECT_TRUE(D().DesignFileName.empty());
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4"));
}

TEST_F(SchemWindowTest, OpeningShowsTheDesignAndAFailureKeepsTheOldOne) {
    const QString path = File(QStringLiteral("three.dxo"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The fake reader turns this "3" into three resistors.
        f.write("3");
    }
    AddResistor({100, 50});
    D().Modified = true;
    {
        // Asked to save first; the save is cancelled, so nothing is opened.
        ScriptedModalRunner runner;
        // Yes to saving, then a cancelled save dialog, aborts the open, so the single resistor
        // remains.
        AnswerBox(runner, QMessageBox::Yes);
        AnswerFile(runner, QString());
        schem->miOpen->trigger();
    }
    EXPECT_EQ(D().Parts.size(), 1u);
    {
        ScriptedModalRunner runner;
        QString text, folder;
        AnswerBox(runner, QMessageBox::No, &text);
        AnswerFile(runner, path, nullptr, &folder);
        // Examples runs the same open flow, but its file dialog starts in the Examples folder.
        schem->miExamples->trigger();
        EXPECT_EQ(text, QStringLiteral("Save current design?"));
        EXPECT_EQ(folder, QDir::cleanPath(support.filePath(QStringLiteral("Examples"))));
    }
    // The three resistors from the file replace the one that was on the sheet.
    ASSERT_EQ(D().Parts.size(), 3u);
    EXPECT_EQ(D().Source.Pos, (TPoint{50, 32}));
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4 -- three.dxo"));
    // "Fit all" ran: the small design is shown enlarged around its middle.
    EXPECT_GT(D().Zoom, 10);
    EXPECT_EQ(schem->Mru().Items().first(), path);

    // A file that cannot be read leaves the open design as it was.
    QString message;
    ScriptedModalRunner runner;
    AnswerBox(runner, QMessageBox::Ok, &message);
    // After the open, Modified is false, so only the failure message box is queued.
    EXPECT_FALSE(schem->Files().OpenDesign(File(QStringLiteral("missing.dxo"))));
    EXPECT_EQ(message, QStringLiteral("FileOpen failed"));
    EXPECT_EQ(D().Parts.size(), 3u);
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4 -- three.dxo"));
    // A failed open does not add the path to the recent files.
    EXPECT_EQ(schem->Mru().Items().size(), 1);
}

TEST_F(SchemWindowTest, ClosingNeverLosesAnUnsavedDesign) {
    AddResistor({100, 50});
    D().Modified = true;
    {
        ScriptedModalRunner runner;
        QString text;
        // Cancel on the save question keeps the window, so close() returns false.
        AnswerBox(runner, QMessageBox::Cancel, &text);
        EXPECT_FALSE(schem->close());
        EXPECT_EQ(text, QStringLiteral("Save current design?"));
    }
    {
        // Yes, then the save dialog is cancelled: the window stays.
        ScriptedModalRunner runner;
        AnswerBox(runner, QMessageBox::Yes);
        AnswerFile(runner, QString());
        EXPECT_FALSE(schem->close());
    }
    {
        // Yes, and the save fails: the window stays.
        schem->Services().SaveDesignFile = [](Design&, const std::string&, MessageSink&) {
            return false;
        };
        ScriptedModalRunner runner;
        AnswerBox(runner, QMessageBox::Yes);
        AnswerFile(runner, File(QStringLiteral("x.dxo")));
        EXPECT_FALSE(schem->close());
    }
    EXPECT_TRUE(schem->isVisible());
    ScriptedModalRunner runner;
    // No discards the changes and the window closes; the fixture's destructor still clears
    // Modified afterwards.
    AnswerBox(runner, QMessageBox::No);
    EXPECT_TRUE(schem->close());
}

TEST_F(SchemWindowTest, NewClearsTheDesignButKeepsTheSourceWhereItIs) {
    D().SetPosition(D().Source, {100, 40});
    D().Source.Vrms = 5;
    D().Source.Inverted = true;
    AddResistor({100, 50});
    D().DesignFileName = File(QStringLiteral("a.dxo")).toStdString();
    // Refreshes the caption so it names the file before New, which lets the final check see it
    // reset.
    schem->SetCaption(schem->NormalCaption());
    D().Modified = true;
    ScriptedModalRunner runner;
    AnswerBox(runner, QMessageBox::No);
    schem->miNew->trigger();
    EXPECT_TRUE(D().Parts.empty());
    EXPECT_EQ(D().Source.Pos, (TPoint{100, 40}));
    EXPECT_TRUE(D().Source.Placed);
    // The source keeps its position and stays placed, while its level and polarity return to their
    // defaults.
    EXPECT_EQ(D().Source.Vrms, DefaultVrms);
    EXPECT_FALSE(D().Source.Inverted);
    EXPECT_TRUE(D().DesignFileName.empty());
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4"));
}

TEST_F(SchemWindowTest, CircuitBlockEditorModeSwapsMenusCaptionAndSource) {
    AddResistor({100, 50});
    ScriptedModalRunner runner;
    AnswerBox(runner, QMessageBox::No); // "Save current design?"
    schem->miBlockEditor->trigger();
    EXPECT_TRUE(schem->BlockEditorMode());
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4 ---- designing Circuit Block"));
    EXPECT_EQ(schem->miBlockEditor->text(), QStringLiteral("Schematic Editor"));
    EXPECT_EQ(VisibleTexts(schem->miFile), (QStringList{"Save Circuit Block", "Open Circuit Block",
                                                        "-- change mode", "Snapshot", "Print"}));
    EXPECT_FALSE(schem->miCircuitBlocks->isVisible());
    EXPECT_FALSE(schem->miAddGraph->menuAction()->isVisible());
    EXPECT_TRUE(D().Parts.empty());
    EXPECT_FALSE(D().Source.Placed);
    // No drivers, active blocks or source in a block.
    Tool("driver");
    EXPECT_EQ(Ed().Mode, emIdle);
    Place("resistor", {110, 60});
    EXPECT_EQ(D().Parts.size(), 1u);

    // Cleared so that switching back asks no save question; the runner's only answer was used on
    // the way in.
    D().Modified = false;
    schem->miBlockEditor->trigger();
    EXPECT_FALSE(schem->BlockEditorMode());
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4"));
    EXPECT_TRUE(D().Parts.empty());
    EXPECT_TRUE(D().Source.Placed);
    // The source returns to its home point {118, 64}, the same place a fresh window uses.
    EXPECT_EQ(D().Source.Pos, (TPoint{118, 64}));
    EXPECT_TRUE(schem->miCircuitBlocks->isVisible());
}

TEST_F(SchemWindowTest, RecalculationRunsThroughTheEngineAndTheThrottle) {
    int solves = 0;
    std::vector<size_t> curveCounts;
    // The fake engine counts solves, records how many curves each solve got, and clears
    // CircuitDirty as a finished solve would.
    schem->Services().Recalculate = [&](Design& d, std::vector<CurveRequest*>& curves,
                                        MessageSink&) {
        ++solves;
        curveCounts.push_back(curves.size());
        d.CircuitDirty = false;
        return true;
    };
    auto graph = std::make_unique<FakeGraph>(QStringLiteral("Frequency Response (#1)"));
    FakeGraph* g = graph.get();
    // Adding the graph solves at once with its one curve and refills it once.
    schem->AddGraphWindow(std::move(graph));
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(curveCounts.back(), 1u);
    EXPECT_EQ(g->refills, 1);
    EXPECT_EQ(g->Window()->windowTitle(), QStringLiteral("Vorn4"));
    ASSERT_EQ(schem->miGraphToFront->actions().size(), 1);
    EXPECT_EQ(schem->miGraphToFront->actions()[0]->text(),
              QStringLiteral("Frequency Response (#1)"));

    // Placing a part is a circuit change and triggers a second solve.
    Place("capacitor", {100, 50});
    EXPECT_EQ(solves, 2);
    EXPECT_FALSE(D().CircuitDirty);

    // Changes arriving while solving is postponed are solved once, after they pause.
    schem->PostponeSolve();
    for (int i = 0; i < 5; ++i)
        schem->SolveItClick();
    EXPECT_EQ(solves, 2);
    EXPECT_TRUE(D().CircuitDirty);
    // WaitFor pumps events for up to two seconds so the postponed solve can fire; the five
    // requests collapse into the single third solve.
    EXPECT_TRUE(WaitFor([&] { return solves == 3; }));
    EXPECT_TRUE(schem->SolveEnabled);
    EXPECT_FALSE(D().CircuitDirty);

    // The caption is copied onto every open graph window.
    schem->SetCaption(QStringLiteral("Vorn4 -- x.dxo"));
    EXPECT_EQ(g->Window()->windowTitle(), QStringLiteral("Vorn4 -- x.dxo"));
    // Removing the graph empties PlotForms and the GraphToFront menu.
    schem->RemoveGraphWindow(g);
    EXPECT_TRUE(schem->PlotForms.empty());
    EXPECT_TRUE(schem->miGraphToFront->actions().isEmpty());
}

TEST_F(SchemWindowTest, WithoutAnEngineARecalculationOnlyClearsTheDirtyFlag) {
    D().CircuitDirty = true;
    // No Recalculate service is installed in this test, so the click only clears the flag.
    schem->SolveItClick();
    EXPECT_FALSE(D().CircuitDirty);
}

TEST_F(SchemWindowTest, SnapshotToAPictureFile) {
    AddResistor({100, 50});
    const QString path = File(QStringLiteral("sheet.png"));
    ScriptedModalRunner runner;
    QString title;
    AnswerFile(runner, path, &title);
    // The file dialog asks for the path, and the sheet is written there at the size shown on
    // screen.
    SnapshotToFile(*schem, SnapshotSize::AsShown);
    EXPECT_EQ(title, QStringLiteral("Save Snapshot graphic to:"));
    QImage img(path);
    EXPECT_FALSE(img.isNull());
}

TEST_F(SchemWindowTest, TextToolAsksForTheLabel) {
    {
        ScriptedModalRunner runner;
        // The Text tool asks for the label before anything is placed; the dialog is filled and
        // confirmed, leaving the editor in placing mode until the click.
        runner.OnNextDialog([](QDialog& dialog) {
            auto* form = qobject_cast<TEditTextForm*>(&dialog);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Text Entry"));
            form->eText->setText(QStringLiteral("Tweeter"));
            form->btnOk->click();
        });
        Tool("Text");
    }
    EXPECT_EQ(Ed().Mode, emPlacing);
    Move({100, 50});
    Press({100, 50});
    Release({100, 50});
    ASSERT_EQ(D().Texts.size(), 1u);
    EXPECT_EQ(D().Texts[0]->Text, "Tweeter");
    EXPECT_EQ(D().Texts[0]->Color, NavyColor);
    EXPECT_EQ(D().Texts[0]->Pos, (TPoint{100, 50}));
    // The bounds reach both sides of the click point, so the label is laid out around its
    // position.
    EXPECT_LT(D().Texts[0]->Bounds.Left, 100);
    EXPECT_GT(D().Texts[0]->Bounds.Right, 100);
    // "T" over the label edits it in the same dialog.
    {
        ScriptedModalRunner runner;
        runner.OnNextDialog([](QDialog& dialog) {
            auto* form = qobject_cast<TEditTextForm*>(&dialog);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->eText->text(), QStringLiteral("Tweeter"));
            form->eText->setText(QStringLiteral("Tweeter section"));
            form->btnOk->click();
        });
        // CharAt moves the pointer over the label before the key, so the key acts on that label.
        CharAt({100, 50}, 't');
    }
    EXPECT_EQ(D().Texts[0]->Text, "Tweeter section");
    EXPECT_EQ(Ed().Mode, emIdle);
    // A label left without text places nothing.
    ScriptedModalRunner runner;
    // Rejecting the dialog leaves an empty label, so the tool does not enter placing mode.
    runner.OnNextDialog([](QDialog& dialog) { dialog.reject(); });
    Tool("Text");
    EXPECT_EQ(Ed().Mode, emIdle);
    EXPECT_EQ(D().Texts.size(), 1u);
}

TEST_F(SchemWindowTest, CircuitBlockEditorSavesAndOpensBlockFiles) {
    std::string written;
    TPoint writtenCentre;
    size_t writtenParts = 0;
    // The fake writer records the path, centre and part count, and succeeds only while the block
    // title is "Zobel", so a later title change makes it fail.
    schem->Services().WriteBlockFile = [&](const std::string& path, const TSubCkt& header,
                                           const Design& sheet, TPoint centre, MessageSink&) {
        written = path;
        writtenCentre = centre;
        writtenParts = sheet.Parts.size();
        return header.Title == "Zobel";
    };
    // The fake reader builds two capacitors at x = -4 and 4 around the block's origin, tagged with
    // the index it is given.
    schem->Services().ReadBlockFile = [](const std::string&, TSubCkt& b, int index, MessageSink&) {
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<TPart>();
            p->PartType = ptCapacitor;
            p->Pos = {i * 8 - 4, 0};
            p->SubcktIndex = index;
            UpdatePartGeometry(*p, 10);
            b.Parts.push_back(p.get());
            b.OwnedParts.push_back(std::move(p));
        }
        b.Title = "Zobel";
        return true;
    };
    schem->RefreshCommands();
    schem->ChangeModeClick();
    ASSERT_TRUE(schem->BlockEditorMode());
    {
        ScriptedModalRunner runner;
        QString title;
        AnswerFile(runner, File(QStringLiteral("CircuitBlocks/zobel.vcb")), &title);
        schem->miOpenBlock->trigger();
        EXPECT_EQ(title, QString::fromLatin1(LoadBlockTitle));
    }
    // The members are ordinary objects of the sheet, around its home point.
    ASSERT_EQ(D().Parts.size(), 2u);
    // Loaded members are detached from the block (index -1), numbered 1 and 2, and moved around
    // the home point: -4 + 118 = 114 and 0 + 64 = 64.
    EXPECT_EQ(D().Parts[0]->SubcktIndex, -1);
    EXPECT_EQ(D().Parts[0]->RefDes, 1);
    EXPECT_EQ(D().Parts[1]->RefDes, 2);
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{114, 64}));
    EXPECT_TRUE(D().Blocks.empty());
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(schem->BlockHeader.Title, "Zobel");
    {
        ScriptedModalRunner runner;
        QString title;
        AnswerFile(runner, File(QStringLiteral("CircuitBlocks/zobel2")), &title);
        D().Modified = true;
        schem->miSaveBlock->trigger();
        EXPECT_EQ(title, QString::fromLatin1(SaveBlockTitle));
    }
    // The name was typed without an extension, and ".vcb" was appended to it.
    EXPECT_EQ(QString::fromStdString(written), File(QStringLiteral("CircuitBlocks/zobel2.vcb")));
    EXPECT_EQ(writtenParts, 2u);
    EXPECT_EQ(writtenCentre.Y, 64);
    EXPECT_FALSE(D().Modified);
    // A failing write is reported and keeps the block modified.
    schem->BlockHeader.Title = "other";
    D().Modified = true;
    QString message;
    ScriptedModalRunner runner;
    // The answers are queued in the order the dialogs appear: the file dialog, then the error box.
    AnswerFile(runner, File(QStringLiteral("CircuitBlocks/x.vcb")));
    AnswerBox(runner, QMessageBox::Ok, &message);
    EXPECT_FALSE(schem->Files().SaveBlockClick());
    EXPECT_EQ(message, QStringLiteral("Circuit Block save error!!"));
    EXPECT_TRUE(D().Modified);
}

// On first show the window sits at the screen's top-left corner, half the screen wide minus 50 and
// the full height minus 50; a 1920 by 1080 screen gives 910 by 1030.
TEST(SchemFirstShow, TakesTheLeftHalfOfTheScreen) {
    QTemporaryDir dir;
    TSchem schem(dir.path() + QLatin1Char('/'), VornSettings{});
    schem.show();
    QApplication::processEvents();
    const QRect screen = schem.screen()->geometry();
    EXPECT_EQ(schem.pos(), screen.topLeft());
    EXPECT_EQ(schem.size(), QSize(screen.width() / 2 - 50, screen.height() - 50));
    EXPECT_EQ(schem.windowTitle(), QStringLiteral("Vorn4"));
    EXPECT_TRUE(schem.design().Source.Placed);
    EXPECT_EQ(schem.design().Source.Pos, (TPoint{118, 64}));
    // A fresh window starts at zoom 10 with the source at its home point.
    EXPECT_EQ(schem.Zoom(), 10);
    EXPECT_EQ(schem.Editor().Mode, emIdle);
}

TEST(SchemLifetime, ClosesWithATuningDialogOpen) {
    QTemporaryDir dir;
    auto schem = std::make_unique<TSchem>(dir.path() + QLatin1Char('/'), VornSettings{});
    schem->show();
    TPart& p = schem->design().CreatePart(ptResistor);
    schem->design().SetPosition(p, {100, 50});
    // Opens tuning for resistor number 0 and switches the editor to tuning mode.
    schem->OpenTuningDialog({okResistor, 0}, false);
    EXPECT_EQ(schem->Editor().Mode, emTuning);
    // Cleared so destroying the window asks nothing; the test passes once the reset returns with
    // the tuning dialog still open.
    schem->design().Modified = false;
    schem.reset();
    SUCCEED();
}
