// Graph windows as windows: numbers and titles, the start-up pair and its placement, new
// windows beside the last one, captions, closing, the scale menus and dialogs, and the
// drawing mode while values change.
#include <gtest/gtest.h>

#include <QLineSeries>
#include <QMenu>
#include <QValueAxis>

#include "GraphFixture.h"
#include "controls/ERSform1.h"
#include "controls/EditRealSpin.h"
#include "editor/SchemFileCommands.h"
#include "graphs/GraphKinds.h"
#include "graphs/PlotChartView.h"
#include "graphs/PlotReadout.h"
#include "graphs/PlotScales.h"

namespace vorn::test {
namespace {

using GraphWindows = GraphFixture;

// Texts of the bring-to-front menu, in the order its items are listed.
QStringList FrontMenu(TSchem& schem) {
    QStringList out;
    for (QAction* a : schem.miGraphToFront->actions())
        out << a->text();
    return out;
}

/// The item of `menu` (or its submenus) with this text that is visible.
QAction* Find(QMenu* menu, const QString& text) {
    // Hidden items are skipped before matching, so a kind's hidden scale entries count as absent.
    // Submenus are searched depth-first.
    for (QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* sub = Find(a->menu(), text))
                return sub;
    }
    return nullptr;
}

/// The next dialog is a single-value dialog: `script` works on its spinner, then "ok".
void OnValueDialog(ScriptedModalRunner& runner, std::function<void(TERSform1&)> script) {
    // Fails the test if the next dialog is not a single-value dialog. "Ok" is always pressed after
    // the script.
    runner.OnNextDialog([script](QDialog& d) {
        auto* form = qobject_cast<TERSform1*>(&d);
        ASSERT_NE(form, nullptr) << d.windowTitle().toStdString();
        script(*form);
        form->btnOk->click();
    });
}

// Numbers count per kind in creation order. The start-up pair is Frequency Response #1 and
// Impedance #1, so two more SPL graphs are #2 and #3, and the next impedance graph is #2.
TEST_F(GraphWindows, GraphsAreNumberedPerKindAndANewDesignStartsAgain) {
    OpenThreeWay();
    AddGraph(pkSpl);
    AddGraph(pkSpl);
    AddGraph(pkImpedance);
    EXPECT_EQ(FrontMenu(*schem),
              (QStringList{"Frequency Response (#1)", "Impedance (#1)", "Frequency Response (#2)",
                           "Frequency Response (#3)", "Impedance (#2)"}));
    EXPECT_EQ(Graph(3).Chart->Title(), QStringLiteral("Frequency Response (#3)"));

    // A new design brings back just the start-up pair and restarts the numbering, so the next SPL
    // graph is #2 again.
    schem->Files().NewClick();
    Settle();
    ASSERT_EQ(GraphCount(), 2u);
    EXPECT_EQ(FrontMenu(*schem), (QStringList{"Frequency Response (#1)", "Impedance (#1)"}));
    EXPECT_EQ(AddGraph(pkSpl).GraphNumber, 2);
}

// With an 800×601 main window, each start-up graph is 800×300. They stand at the frame's right
// edge, the impedance graph 300 pixels below the SPL graph.
TEST_F(GraphWindows, StartupGraphsStandStackedBesideTheMainWindow) {
    schem->resize(800, 601);
    Settle();
    OpenThreeWay();
    ASSERT_EQ(GraphCount(), 2u);
    TPlotForm& spl = Graph(0);
    TPlotForm& imp = Graph(1);
    EXPECT_EQ(spl.Kind, pkSpl);
    EXPECT_EQ(imp.Kind, pkImpedance);
    EXPECT_EQ(spl.size(), QSize(800, 300));
    EXPECT_EQ(imp.size(), QSize(800, 300));
    const QRect frame = schem->frameGeometry();
    EXPECT_EQ(spl.pos(), QPoint(frame.right() + 1, frame.top()));
    EXPECT_EQ(imp.pos(), QPoint(frame.right() + 1, frame.top() + 300));
    for (TPlotForm* g : {&spl, &imp}) {
        // Each holds only the System curve, in colour 4 with phase shown, and NextColor is still
        // 4.
        ASSERT_EQ(g->SeriesDefs.size(), 1u);
        EXPECT_EQ(g->SeriesDefs[0]->ColorIndex, 4);
        EXPECT_TRUE(g->SeriesDefs[0]->ShowPhase);
        EXPECT_EQ(g->NextColor, 4);
        EXPECT_TRUE(g->isVisible());
    }
    // The impedance graph's phase axis spans -90..90.
    EXPECT_EQ(imp.Chart->RightAxis()->min(), -90.0);
    EXPECT_EQ(imp.Chart->RightAxis()->max(), 90.0);
    EXPECT_EQ(imp.Chart->LeftAxis()->max(), 24.0);
}

// A new graph takes the last graph's size and sits 40 pixels right and down from it: (300,200)
// becomes (340,240). Every title then follows the main caption, including the one set to "other".
TEST_F(GraphWindows, NewGraphsStep40PixelsFromTheLastAndFollowTheMainCaption) {
    OpenThreeWay();
    Graph(1).resize(640, 410);
    Graph(1).move(300, 200);
    Graph(1).setWindowTitle(QStringLiteral("other"));
    TPlotForm& g = AddGraph(pkFilter);
    EXPECT_EQ(g.pos(), QPoint(340, 240));
    EXPECT_EQ(g.size(), QSize(640, 410));
    EXPECT_EQ(g.NextColor, 3);
    EXPECT_TRUE(g.SeriesDefs.empty());
    schem->SetCaption(QStringLiteral("Vorn4 -- ThreeWay.dxo"));
    for (size_t i = 0; i < GraphCount(); ++i)
        EXPECT_EQ(Graph(i).windowTitle(), QStringLiteral("Vorn4 -- ThreeWay.dxo"));
}

TEST_F(GraphWindows, ClosingAWindowTakesItOutOfTheList) {
    OpenThreeWay();
    AddGraph(pkGroupDelay);
    // QPointer becomes null once the closed window is deleted.
    QPointer<QWidget> spl = Graph(0).Window();
    spl->close();
    Settle();
    EXPECT_TRUE(spl.isNull());
    ASSERT_EQ(GraphCount(), 2u);
    EXPECT_EQ(FrontMenu(*schem), (QStringList{"Impedance (#1)", "Group Delay (#1)"}));
    // After the close, index 1 is the group delay graph, and it still receives its 769 points from
    // the solve.
    schem->SolveItClick(); // the remaining windows still take their curves
    EXPECT_EQ(Graph(1).SeriesDefs[0]->ShownMag.size(), 769u);
}

TEST_F(GraphWindows, StepMenusSetTheVerticalScale) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    TPlotForm& imp = Graph(1);
    TPlotForm& volts = AddGraph(pkVoltage);
    struct Case {
        TPlotForm* Graph;
        const char* Item;
        double Min, Max, Inc;
    };
    // Every step covers 12 divisions. For example, 10dB gives 30..150 in steps of 10, 1dB gives
    // 84..96, 5 ohm gives 0..60, and 2V gives 0..24.
    for (const Case& c : {Case{&spl, "10dB", 30, 150, 10}, Case{&spl, "1dB", 84, 96, 1},
                          Case{&imp, "5 ohm", 0, 60, 5}, Case{&volts, "2V", 0, 24, 2}}) {
        SCOPED_TRACE(c.Item);
        QAction* a = Find(c.Graph->miScale, QString::fromLatin1(c.Item));
        ASSERT_NE(a, nullptr);
        a->trigger();
        const QValueAxis* left = c.Graph->Chart->LeftAxis();
        EXPECT_EQ(left->min(), c.Min);
        EXPECT_EQ(left->max(), c.Max);
        EXPECT_EQ(left->tickInterval(), c.Inc);
    }
    // Only the menus of each kind show; the volt step starts at 10 V with its check mark.
    EXPECT_EQ(Find(spl.miScale, QStringLiteral("2 ohm")), nullptr);
    EXPECT_EQ(Find(imp.miScale, QStringLiteral("5dB")), nullptr);
    EXPECT_EQ(Find(imp.miScale, QStringLiteral("vertical center")), nullptr);
    EXPECT_TRUE(Find(AddGraph(pkVoltage).miScale, QStringLiteral("10V"))->isChecked());
    EXPECT_EQ(Find(spl.miScale, QStringLiteral("Vertical offset for file data")), nullptr);
}

// The dialog opens 5 pixels up and left of the window, (200,150) becoming (195,145). Its range is
// 1..50000 Hz, starting at 100.
TEST_F(GraphWindows, MinFrequencyDialogKeepsItsLimitsAndActsLive) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    spl.move(200, 150);
    ScriptedModalRunner runner;
    OnValueDialog(runner, [&](TERSform1& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Min Frequency"));
        EXPECT_EQ(d.pos(), QPoint(195, 145));
        EXPECT_EQ(d.ers->MinValue(), 1.0);
        EXPECT_EQ(d.ers->MaxValue(), 50000.0);
        EXPECT_EQ(d.ers->RealValue(), 100.0);
        EXPECT_EQ(d.ers->StepMode(), sm12345);
        d.ers->Step(+1);
        EXPECT_EQ(spl.Chart->BottomMin(), d.ers->RealValue());
        EXPECT_GT(d.ers->RealValue(), 100.0);
        d.ers->ToLowest();
        // At 1 Hz the whole 769-point grid lies on the axis.
        EXPECT_EQ(spl.Chart->BottomMin(), 1.0);
        // The series now take every grid point.
        EXPECT_EQ(spl.SeriesDefs[0]->MagSeries->count(), 769);
    });
    Find(spl.miScale, QStringLiteral("Min Frequency"))->trigger();
    // The Max Frequency range is 2..100000, so its lowest value, 2 Hz, stays above the 1 Hz
    // minimum set just before.
    OnValueDialog(runner, [&](TERSform1& d) {
        EXPECT_EQ(d.ers->MinValue(), 2.0);
        EXPECT_EQ(d.ers->MaxValue(), 100000.0);
        d.ers->ToLowest();
    });
    Find(spl.miScale, QStringLiteral("Max Frequency"))->trigger();
    EXPECT_EQ(spl.Chart->BottomMax(), 2.0);
}

TEST_F(GraphWindows, VerticalCentreAndDelayScaleDialogs) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    ScriptedModalRunner runner;
    OnValueDialog(runner, [&](TERSform1& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vertical Center value"));
        EXPECT_EQ(d.ers->MinValue(), -200.0);
        EXPECT_EQ(d.ers->MaxValue(), 200.0);
        EXPECT_EQ(d.ers->StepMode(), smIntRound);
        EXPECT_EQ(d.ers->CardInc(), 5);
        // One step of 5 gives a centre of 95, and the 60 dB span then runs from 95 − 30 to 95 +
        // 30.
        d.ers->Step(+1);
    });
    Find(spl.miScale, QStringLiteral("vertical center"))->trigger();
    EXPECT_EQ(spl.VertCenter, 95.0);
    EXPECT_EQ(spl.Chart->LeftAxis()->min(), 65.0);
    EXPECT_EQ(spl.Chart->LeftAxis()->max(), 125.0);

    TPlotForm& delay = AddGraph(pkGroupDelay);
    EXPECT_EQ(delay.Chart->LeftAxis()->min(), -400.0);
    EXPECT_EQ(delay.Chart->LeftAxis()->max(), 1600.0);
    EXPECT_FALSE(delay.Chart->RightAxis()->isVisible());
    EXPECT_EQ(delay.Chart->BottomMin(), 100.0);
    OnValueDialog(runner, [&](TERSform1& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("usec per division"));
        EXPECT_EQ(d.ers->MinValue(), 1.0);
        EXPECT_EQ(d.ers->MaxValue(), 5000.0);
        d.ers->Step(+1);
    });
    Find(delay.miScale, QStringLiteral("vertical scale"))->trigger();
    // After one step above 200 µs per division, the axis runs from one division below zero to nine
    // above.
    const double step = delay.UsecStep;
    EXPECT_GT(step, 200.0);
    EXPECT_EQ(delay.Chart->LeftAxis()->min(), -step);
    EXPECT_EQ(delay.Chart->LeftAxis()->max(), 9.0 * step);
}

TEST_F(GraphWindows, TimeDomainGraphsScaleThemselvesAndTakeTheirMenus) {
    OpenThreeWay();
    TPlotForm& ir = AddGraph(pkImpulse);
    // The impulse graph has already scaled itself once it is shown.
    EXPECT_FALSE(ir.Params.AutoScalePending);
    double peak = 0;
    for (const QPointF& p : ir.SeriesDefs[0]->MagSeries->points())
        peak = std::max(peak, std::fabs(p.y()));
    // The whole-number scale puts the largest sample just at or below 27.
    EXPECT_LE(peak, 27.0);
    EXPECT_GT(peak, 26.5);
    EXPECT_EQ(ir.Chart->LeftAxis()->min(), -30.0);
    EXPECT_FALSE(ir.Chart->LeftAxis()->isVisible());
    EXPECT_EQ(ir.Chart->BottomMin(), -1.5);
    EXPECT_EQ(ir.Chart->BottomMax(), 5.0);
    EXPECT_EQ(Find(ir.miScale, QStringLiteral("Min Frequency")), nullptr);
    // Frequency entries are absent on time graphs. "20 msec" sets the length shown.
    Find(ir.miScale, QStringLiteral("20 msec"))->trigger();
    EXPECT_EQ(ir.Params.TimeLength, 20.0);
    EXPECT_EQ(ir.Chart->BottomMax(), 20.0);
    // The series hold the samples the axis shows (and one beyond), the curve every sample.
    const QList<QPointF> shown = ir.SeriesDefs[0]->MagSeries->points();
    // The series hold one sample past the 20 ms axis end. ShownMag keeps all 16384 samples.
    EXPECT_GT(shown.last().x(), 20.0);
    EXPECT_LT(shown.last().x(), 20.1);
    EXPECT_EQ(ir.SeriesDefs[0]->ShownMag.size(), 16384u);

    TPlotForm& sq = AddGraph(pkSquareWave);
    EXPECT_EQ(sq.Chart->Title(), QStringLiteral("Square Wave Response at 1kHz (#1)"));
    ScriptedModalRunner runner;
    OnValueDialog(runner, [&](TERSform1& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Test Frequency"));
        EXPECT_EQ(d.ers->StepMode(), smLog);
        EXPECT_DOUBLE_EQ(d.ers->RealMult(), 1.02);
        EXPECT_EQ(d.ers->MinValue(), 5.0);
        EXPECT_DOUBLE_EQ(d.ers->MaxValue(), 100000.0 / 3.0);
        // A log step multiplies by 1.02, so 1000 Hz becomes 1020 Hz, and the title reads 1.02kHz.
        d.ers->Step(+1);
    });
    Find(sq.miScale, QStringLiteral("Test Frequency"))->trigger();
    EXPECT_DOUBLE_EQ(sq.Params.TestFrequency, 1020.0);
    EXPECT_EQ(sq.Chart->Title(), QStringLiteral("Square Wave Response at 1.02kHz (#1)"));
    OnValueDialog(runner, [&](TERSform1& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Square Wave Response 1.02kHz"));
        EXPECT_EQ(d.ers->MinValue(), 0.001);
        EXPECT_EQ(d.ers->MaxValue(), 100000.0);
    });
    Find(sq.miScale, QStringLiteral("vertical scale"))->trigger();
    // No popup menu on the square wave (the runner fails the test on any menu).
    sq.Readout->ContextMenu(sq.Chart->PointAt(0.0, 0.0), QPoint());
    EXPECT_TRUE(runner.Done());
}

TEST_F(GraphWindows, ChartsDrawRoughWhileValuesChangeAndSmoothWhenTheyRest) {
    OpenThreeWay();
    PlotChartView& chart = *Graph(0).Chart;
    // After RestMs plus a 50 ms margin, the values have rested and the chart draws smoothly.
    QTest::qWait(PlotChartView::RestMs + 50);
    EXPECT_TRUE(chart.Antialiased());
    // Changing a value and solving switches antialiasing off at once; it comes back once the
    // values rest again.
    D().Parts[0]->Value *= 1.1;
    schem->SolveItClick();
    EXPECT_FALSE(chart.Antialiased());
    EXPECT_TRUE(WaitFor([&] { return chart.Antialiased(); }));
}

} // namespace
} // namespace vorn::test
