// The curve dialog (colour, phase, smoothing, removal), the held System curve, and the curve
// read from a file with its dB offset.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include "GraphFixture.h"
#include "controls/ERSform1.h"
#include "controls/EditRealSpin.h"
#include "graphs/CurveColor.h"
#include "graphs/PlotChartView.h"
#include "graphs/PlotOverlays.h"
#include "graphs/PlotScales.h"

namespace vorn::test {
namespace {

using GraphOverlays = GraphFixture;

// Pairs each stored smoothing width in octaves with the combo item that shows it: 0 and 0.005 both
// fall on item 0, 1/24 on item 1, and so on up to 1.0 on item 6. The cases 1.05 and 1000 show that
// a width just above one octave still shows as item 6, while 1000 shows as item 7.
TEST(SeriesEditSmoothing, StoredWidthsShowAsTheirItems) {
    const std::vector<std::pair<double, int>> cases = {
        {0.0, 0},     {0.005, 0}, {1.0 / 24, 1}, {1.0 / 12, 2}, {1.0 / 6, 3},
        {1.0 / 3, 4}, {0.5, 5},   {1.0, 6},      {1.05, 6},     {1000.0, 7},
    };
    for (const auto& [octaves, item] : cases)
        EXPECT_EQ(TSeriesEditForm::ItemOfSmoothing(octaves), item) << octaves;
    // Every item survives a round trip: the width stored for an item maps back to the same item.
    // For example, item 7 stores 1000.0, which the check below pins down.
    for (int item = 0; item < 8; ++item)
        EXPECT_EQ(TSeriesEditForm::ItemOfSmoothing(TSeriesEditForm::SmoothingOfItem(item)), item);
    EXPECT_EQ(TSeriesEditForm::SmoothingOfItem(7), 1000.0);
}

// The dialog's height and its controls depend on the kind of graph and the curve: 158 pixels tall
// when the smoothing controls show, 129 when they are hidden. The step graph's System curve shows
// neither phase nor smoothing.
TEST_F(GraphOverlays, CurveDialogShowsWhatTheKindAllows) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    TPlotForm& step = AddGraph(pkStep);
    // AddGraph appends the step graph at index 2, so index 1 is still the start-up impedance
    // graph.
    TPlotForm& imp = Graph(1);
    struct Case {
        TPlotForm* Graph;
        const char* Item;
        int Height;
        bool Phase, Smoothing;
    };
    const Case cases[] = {
        {&spl, "S1", 158, true, true},
        {&spl, "S2 (driver only)", 158, true, false},
        {&imp, "S1 (lookback)", 129, true, false},
        {&step, "System", 129, false, false}, // the existing System curve is edited
    };
    ScriptedModalRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        // The handler must be registered before ChooseItem, because the item opens the dialog
        // modally and the runner answers it during the trigger call.
        OnCurveDialog(runner, [&](TSeriesEditForm& d) {
            EXPECT_EQ(d.height(), c.Height);
            EXPECT_EQ(d.cbShowPhase->isVisible(), c.Phase);
            EXPECT_EQ(d.ComboBox1->isVisible(), c.Smoothing);
            EXPECT_EQ(d.stSmoothing->isVisible(), c.Smoothing);
            EXPECT_EQ(d.stAdditional->isVisible(), c.Smoothing);
            EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.Item));
            EXPECT_EQ(d.stSelect->text(),
                      QStringLiteral("select curve color for \"%1\"").arg(c.Item));
            // Exactly one colour panel carries the box frame, and it is the panel at the selected
            // colour's index.
            int framed = 0;
            for (ColorPanel* p : d.Panels)
                framed += p->frameShape() == QFrame::Box;
            EXPECT_EQ(framed, 1);
            EXPECT_EQ(d.Panels[size_t(d.SelectedColor())]->frameShape(), QFrame::Box);
        });
        ChooseItem(*c.Graph, QString::fromLatin1(c.Item));
    }
}

// Colour, phase and smoothing take effect while the dialog is still open, not only on "Ok".
TEST_F(GraphOverlays, CurveDialogChangesApplyAtOnce) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    ScriptedModalRunner runner;
    // The first pass adds S1 with its defaults. Index 0 holds the start-up System curve, so S1
    // lands at index 1.
    OnCurveDialog(runner);
    ChooseItem(spl, QStringLiteral("S1"));
    TSeriesDef& s1 = *spl.SeriesDefs[1];
    EXPECT_EQ(s1.Smoothing, 1.0 / 24.0);
    EXPECT_FALSE(s1.ShowPhase);
    // Taken at 1/24 octave, so the change to one octave below must alter the magnitude points.
    const QList<QPointF> before = s1.MagSeries->points();
    OnCurveDialog(runner, [&](TSeriesEditForm& d) {
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("1/24 octave"));
        QTest::mouseClick(d.Panels[9], Qt::LeftButton);
        EXPECT_EQ(s1.ColorIndex, 9);
        EXPECT_EQ(s1.MagSeries->pen().color(), CurveColor(9));
        EXPECT_EQ(d.Panels[9]->frameShape(), QFrame::Box);
        d.cbShowPhase->click();
        EXPECT_TRUE(s1.PhaseSeries->isVisible());
        // The phase is shown on the same 769-point grid as the magnitude, one phase point per
        // magnitude point.
        EXPECT_EQ(s1.ShownPhase.size(), 769u);
        EXPECT_EQ(s1.PhaseSeries->count(), s1.MagSeries->count());
        // Emits the signal a user choice would. Item 6 is one octave, as the table in
        // SeriesEditSmoothing gives.
        d.ComboBox1->activated(6); // "1 octave"
        EXPECT_EQ(s1.Smoothing, 1.0);
        EXPECT_NE(s1.MagSeries->points(), before);
    });
    ChooseItem(spl, QStringLiteral("S1"));
    // At the window's left edge, 8 pixels below its top.
    EXPECT_EQ(runner.Dialogs.back().Pos, spl.pos() + QPoint(0, 8));
    // The last smoothing chosen becomes the graph's default, and LastEdited records the curve's
    // index, 1.
    EXPECT_EQ(spl.DefaultSmoothing, 1.0);
    EXPECT_EQ(spl.LastEdited, 1);
    // The next curve starts with the smoothing chosen last.
    OnCurveDialog(runner);
    ChooseItem(spl, QStringLiteral("S2"));
    EXPECT_EQ(spl.SeriesDefs[2]->Smoothing, 1.0);
}

// Hold copies the System curve's magnitude and phase into separate series, which keep their points
// when a new solve moves the System curve.
TEST_F(GraphOverlays, HeldCurveStaysWhileTheSystemCurveMoves) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    ASSERT_TRUE(spl.btnHold->isVisible());
    EXPECT_FALSE(spl.btnClear->isVisible());
    const TSeriesDef& sys = *spl.SeriesDefs[0];
    spl.btnHold->click();
    const QList<QPointF> held = spl.HoldSeries->points();
    EXPECT_EQ(held, sys.MagSeries->points());
    EXPECT_EQ(spl.HoldPhaseSeries->points(), sys.PhaseSeries->points());
    EXPECT_TRUE(spl.HoldSeries->isVisible());
    EXPECT_TRUE(spl.HoldPhaseSeries->isVisible());
    EXPECT_TRUE(spl.btnClear->isVisible());
    EXPECT_EQ(spl.HoldSeries->pen().color(), QColor(137, 134, 183));
    // Drawn last, and never in the legend.
    const QList<QLineSeries*> order = spl.Chart->SeriesOrder();
    EXPECT_EQ(order.mid(order.size() - 2),
              (QList<QLineSeries*>{spl.HoldSeries, spl.HoldPhaseSeries}));
    for (QLegendMarker* m : spl.Chart->Chart()->legend()->markers(spl.HoldSeries))
        EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(sys.MagSeries->isVisible());

    // Doubling the first part's value and solving again changes the System curve; the held copy
    // must not follow it.
    SetPartValue(*D().Parts[0], D().Parts[0]->Value * 2.0); // the woofer's series coil
    schem->SolveItClick();
    EXPECT_NE(sys.MagSeries->points(), held);
    EXPECT_EQ(spl.HoldSeries->points(), held);

    spl.btnClear->click();
    EXPECT_EQ(spl.HoldSeries->count(), 0);
    EXPECT_FALSE(spl.HoldSeries->isVisible());
    EXPECT_FALSE(spl.btnClear->isVisible());

    // Without a System curve, "Hold" hides itself.
    ScriptedModalRunner runner;
    // Removing the System curve through its dialog leaves nothing to hold.
    OnCurveDialog(runner, [](TSeriesEditForm& d) { d.btnRemove->click(); });
    ChooseItem(spl, QStringLiteral("System"));
    EXPECT_FALSE(spl.btnHold->isVisible());
    // Calling HoldClick directly checks that the handler itself does nothing without a System
    // curve, and not only that the button is hidden.
    spl.Overlays->HoldClick();
    EXPECT_FALSE(spl.HoldSeries->isVisible());
}

class GraphFileOverlay : public GraphFixture {
protected:
    /// An FRD of 200 points from 10 Hz to 100 kHz without a phase column.
    QString WriteFrd(const QString& name) {
        // SupportPath is the fixture's temporary support folder, so the file is written there.
        const QString path = SupportPath() + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200; ++i) {
            // Log-spaced from 10 Hz at i=0 to 10·10000 = 100 kHz at i=199. The level swings 70 ±
            // 10 dB, and only two columns are written.
            const double hz = 10.0 * std::pow(10000.0, i / 199.0);
            f.write(QByteArray::number(hz, 'f', 4) + ' ' +
                    QByteArray::number(70.0 + 10.0 * std::sin(i / 20.0), 'f', 4) + '\n');
        }
        return path;
    }
    /// The file item: the curve dialog in file mode (its phase box clicked when `phase`),
    /// "Ok", then the file dialog answered with `path`.
    void LoadFile(TPlotForm& g, const QString& path, bool phase) {
        // The curve dialog and then the file dialog are answered in the order they appear.
        ScriptedModalRunner runner;
        OnCurveDialog(runner, [&](TSeriesEditForm& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("From File"));
            EXPECT_EQ(d.height(), TSeriesEditForm::PlainHeight);
            EXPECT_FALSE(d.ComboBox1->isVisible());
            if (phase)
                d.cbShowPhase->click();
        });
        QString title;
        AnswerFile(runner, path, &title);
        // The curve dialog first, then the file dialog whose title is captured.
        g.Curves->miFile->trigger();
        EXPECT_EQ(title, QStringLiteral("File to Graph"));
    }
};

TEST_F(GraphFileOverlay, FileCurveTakesAnOffsetAndGivesItBackExactly) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    LoadFile(spl, WriteFrd(QStringLiteral("meas.frd")), true);
    // The 200 file points are resampled onto the 769-point frequency grid.
    ASSERT_EQ(spl.FileFreq.size(), 769u);
    EXPECT_EQ(spl.FileSeries->count(), 769);
    EXPECT_TRUE(spl.FileSeries->isVisible());
    EXPECT_EQ(spl.FileSeries->name(), QStringLiteral("File"));
    EXPECT_EQ(spl.Curves->miFile->text(), QStringLiteral("From File: meas.frd"));
    EXPECT_TRUE(spl.Curves->miFile->isChecked());
    EXPECT_TRUE(spl.Scales->miFileOffset->isVisible());
    // Without a phase column every phase the file covers is 0 (below its first point the
    // loader's extension has its own phase).
    EXPECT_TRUE(spl.FilePhaseSeries->isVisible());
    ASSERT_EQ(spl.FilePhaseSeries->count(), 769);
    // Points below the first file point, at 10 Hz, come from the loader's extension and are
    // skipped.
    for (const QPointF& p : spl.FilePhaseSeries->points()) {
        if (p.x() < 10.0)
            continue;
        ASSERT_NEAR(p.y(), 0.0, 1e-9) << p.x();
    }

    const QList<QPointF> loaded = spl.FileSeries->points();
    ScriptedModalRunner runner;
    runner.OnNextDialog([&](QDialog& d) {
        auto& form = static_cast<TERSform1&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vertical dB offset for \"from File\" curve"));
        EXPECT_EQ(form.ers->MinValue(), -150.0);
        EXPECT_EQ(form.ers->MaxValue(), 150.0);
        // Six steps up give an offset of 6 dB, and each point's y rises by exactly 6 with x
        // unchanged. Six steps down return to 0, and the points must equal the loaded ones
        // exactly, not just nearly.
        for (int i = 0; i < 6; ++i)
            form.ers->Step(+1);
        EXPECT_EQ(spl.FileOffset, 6.0);
        const QList<QPointF> up = spl.FileSeries->points();
        for (qsizetype i = 0; i < up.size(); ++i)
            ASSERT_EQ(up[i], QPointF(loaded[i].x(), loaded[i].y() + 6.0)) << i;
        for (int i = 0; i < 6; ++i)
            form.ers->Step(-1);
        form.btnOk->click();
    });
    spl.Scales->miFileOffset->trigger();
    EXPECT_EQ(spl.FileOffset, 0.0);
    EXPECT_EQ(spl.FileSeries->points(), loaded);

    // "Remove this Curve" in the file dialog takes it away.
    OnCurveDialog(runner, [](TSeriesEditForm& d) { d.btnRemove->click(); });
    spl.Curves->miFile->trigger();
    EXPECT_EQ(spl.FileSeries->count(), 0);
    EXPECT_FALSE(spl.FileSeries->isVisible());
    EXPECT_EQ(spl.Curves->miFile->text(), QStringLiteral("Get File"));
    EXPECT_FALSE(spl.Curves->miFile->isChecked());
    EXPECT_FALSE(spl.Scales->miFileOffset->isVisible());
}

TEST_F(GraphFileOverlay, CancelledOrBrokenLoadsLeaveNoFileCurve) {
    OpenThreeWay();
    TPlotForm& imp = Graph(1);
    // An empty path answers the file dialog as a cancel would.
    LoadFile(imp, QString(), false);
    EXPECT_EQ(imp.FileSeries->count(), 0);
    EXPECT_EQ(imp.Curves->miFile->text(), QStringLiteral("Get File"));

    const QString broken = SupportPath() + QStringLiteral("broken.zma");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no impedance file\n");
    f.close();
    ScriptedModalRunner runner;
    OnCurveDialog(runner);
    AnswerFile(runner, broken);
    QString readerMessage, message;
    // Two boxes come in order: the reader's message first, then the window's message naming the
    // path.
    AnswerBox(runner, QMessageBox::Ok, &readerMessage);
    AnswerBox(runner, QMessageBox::Ok, &message);
    imp.Curves->miFile->trigger();
    EXPECT_EQ(readerMessage, QStringLiteral("file load error! -- broken"));
    EXPECT_EQ(message, QStringLiteral("File Load error: ") + broken);
    EXPECT_EQ(imp.FileSeries->count(), 0);
    EXPECT_FALSE(imp.FileSeries->isVisible());
    EXPECT_FALSE(imp.Curves->miFile->isChecked());
    // The impedance graph never shows the offset item.
    EXPECT_FALSE(imp.Scales->miFileOffset->isVisible());
}

} // namespace
} // namespace vorn::test
