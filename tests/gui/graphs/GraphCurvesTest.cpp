// Curves of graph windows: the System curve of a new graph, colours, the Curves menu of every
// kind, removal, and curves that follow objects deleted from the design.
#include <gtest/gtest.h>

#include <QLineSeries>
#include <QValueAxis>

#include "GraphFixture.h"
#include "graphs/CurveColor.h"
#include "graphs/GraphKinds.h"
#include "graphs/PlotChartView.h"
#include "model/EditOps.h"

namespace vorn::test {
namespace {

using GraphCurves = GraphFixture;

// A new SPL graph starts with exactly one System curve in colour 4, blue, with a dotted phase
// trace, without opening a dialog. The axes take the fixed ranges checked here.
TEST_F(GraphCurves, NewSplGraphShowsTheSystemCurveWithPhaseInBlueWithoutADialog) {
    OpenThreeWay();
    ScriptedModalRunner runner; // any dialog would fail the test
    TPlotForm& g = AddGraph(pkSpl);
    ASSERT_EQ(CurveNames(g), QStringList{QStringLiteral("System")});
    const TSeriesDef& sys = *g.SeriesDefs[0];
    EXPECT_TRUE(sys.ShowPhase);
    EXPECT_EQ(sys.ColorIndex, 4);
    EXPECT_EQ(sys.MagSeries->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(sys.PhaseSeries->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(sys.PhaseSeries->pen().style(), Qt::DotLine);
    // Lines are 1 pixel while values change and 2 pixels once they rest.
    EXPECT_EQ(sys.MagSeries->pen().widthF(), 1.0);
    EXPECT_TRUE(WaitFor([&] { return g.Chart->Antialiased(); }));
    EXPECT_EQ(sys.MagSeries->pen().widthF(), 2.0);
    EXPECT_EQ(sys.PhaseSeries->pen().widthF(), 1.0);
    EXPECT_EQ(sys.MagSeries->name(), QStringLiteral("Sys"));
    // The phase series takes the magnitude name plus a degree sign, U+00B0.
    EXPECT_EQ(sys.PhaseSeries->name(), QStringLiteral("Sys") + QChar(0x00B0));
    EXPECT_TRUE(sys.PhaseSeries->isVisible());
    // The curve holds every grid point; its series the ones from 100 Hz up, and one below.
    ASSERT_EQ(sys.ShownMag.size(), 769u);
    EXPECT_EQ(sys.ShownPhase.size(), 769u);
    EXPECT_LT(sys.MagSeries->at(0).x(), 100.0);
    EXPECT_GE(sys.MagSeries->at(1).x(), 100.0);
    EXPECT_EQ(sys.MagSeries->points().last(),
              QPointF(sys.ShownMag.back().X, sys.ShownMag.back().Y));
    EXPECT_EQ(sys.PhaseSeries->count(), sys.MagSeries->count());
    const QValueAxis* left = g.Chart->LeftAxis();
    EXPECT_EQ(left->min(), 60.0);
    EXPECT_EQ(left->max(), 120.0);
    EXPECT_EQ(left->tickInterval(), 5.0);
    EXPECT_EQ(g.Chart->BottomMin(), 100.0);
    EXPECT_EQ(g.Chart->BottomMax(), 100000.0);
    EXPECT_FALSE(g.AutoSystem);
    EXPECT_TRUE(g.btnHold->isVisible());
}

// New curves take colours from 4 upward and wrap from 6 to 0. Removing a curve through its dialog
// unchecks its menu item and sets NextColor to the removed colour.
TEST_F(GraphCurves, ColoursOfNewCurvesCycleAndARemovedColourComesNext) {
    OpenThreeWay();
    TPlotForm& g = AddGraph(pkSpl);
    ScriptedModalRunner runner;
    const QStringList items = {
        "S1", "S2", "S3", "S1 (driver only)", "S2 (driver only)", "S3 (driver only)"};
    for (const QString& item : items) {
        // Each new curve opens its dialog, so a handler is queued before every choice.
        OnCurveDialog(runner);
        ChooseItem(g, item);
    }
    std::vector<int> colours;
    for (const auto& c : g.SeriesDefs)
        colours.push_back(c->ColorIndex);
    EXPECT_EQ(colours, (std::vector<int>{4, 5, 6, 0, 1, 2, 3}));
    EXPECT_EQ(g.SeriesDefs[1]->MagSeries->pen().color(), CurveColor(5));

    // S1 (colour 5) goes through its dialog's "Remove this Curve".
    OnCurveDialog(runner, [](TSeriesEditForm& d) { d.btnRemove->click(); });
    ChooseItem(g, QStringLiteral("S1"));
    EXPECT_EQ(g.FindCurve(QStringLiteral("S1")), -1);
    EXPECT_FALSE(g.Curves->Item(QStringLiteral("S1"))->isChecked());
    EXPECT_EQ(g.NextColor, 5);
    OnCurveDialog(runner);
    ChooseItem(g, QStringLiteral("S1"));
    EXPECT_EQ(g.SeriesDefs.back()->ColorIndex, 6);
    EXPECT_TRUE(g.Curves->Item(QStringLiteral("S1"))->isChecked());
}

// For every graph kind, this checks the Curves menu's items, which file and export entries show,
// and that only System starts out present and checked.
TEST_F(GraphCurves, EachKindOffersItsCurves) {
    OpenThreeWay();
    const QStringList drivers = {"S1", "S2", "S3"};
    QStringList parts;
    // Parts are listed by letter (C, then L, then R), in design order within each letter. Any type
    // other than capacitor or inductor counts as R.
    for (const char* letter : {"C", "L", "R"})
        for (const auto& p : D().Parts)
            if (QString::fromLatin1(letter) == (p->PartType == ptCapacitor  ? "C"
                                                : p->PartType == ptInductor ? "L"
                                                                            : "R"))
                parts << QString::fromLatin1(letter) + QString::number(p->RefDes);
    ASSERT_EQ(parts.size(), 18);
    // Builds S1..S3 with the given suffix, such as " (driver only)".
    auto suffixed = [&](const char* suffix) {
        QStringList out;
        for (const QString& s : drivers)
            out << s + QString::fromLatin1(suffix);
        return out;
    };
    struct Case {
        int Kind;
        QStringList Items;
        bool File, ExportFrd, ExportZma, ExportFilter;
    };
    const std::vector<Case> cases = {
        {pkVoltage, drivers + parts, false, false, false, false},
        {pkCurrent, drivers + parts, false, false, false, false},
        {pkSpl, QStringList{"System"} + drivers + suffixed(" (driver only)"), true, true, false,
         false},
        {pkImpedance, QStringList{"System"} + suffixed(" (driver only)") + suffixed(" (lookback)"),
         true, false, true, false},
        {pkPower, drivers + parts, false, false, false, false},
        {pkFilter, drivers, true, false, false, true},
        {pkImpulse, QStringList{"System"} + drivers, false, false, false, false},
        {pkStep, QStringList{"System"} + drivers, false, false, false, false},
        {pkGroupDelay, QStringList{"System"} + drivers, false, false, false, false},
        {pkSquareWave, QStringList{"System"} + drivers, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        TPlotForm& g = AddGraph(c.Kind);
        EXPECT_EQ(g.Curves->ItemCaptions(), c.Items);
        EXPECT_EQ(g.Curves->miFile->isVisible(), c.File);
        EXPECT_EQ(g.Curves->miExportFrd->isVisible(), c.ExportFrd);
        EXPECT_EQ(g.Curves->miExportZma->isVisible(), c.ExportZma);
        EXPECT_EQ(g.Curves->miExportFilter->menuAction()->isVisible(), c.ExportFilter);
        if (c.ExportFilter) {
            EXPECT_EQ(g.Curves->ExportCaptions(), drivers);
        }
        // Exactly the System curve is there from the start where the kind offers it.
        EXPECT_EQ(CurveNames(g), KindOffersSystem(c.Kind) ? QStringList{"System"} : QStringList{});
        for (const QString& item : c.Items)
            EXPECT_EQ(g.Curves->Item(item)->isChecked(), item == QLatin1String("System"));
    }
}

// On a group delay graph a new curve opens no dialog and shows no phase. Choosing it again opens
// the editor without a phase box, and a click on colour panel 8 sets colour 8.
TEST_F(GraphCurves, CurvesWithoutPhaseKindsOpenNoDialogWhenNew) {
    OpenThreeWay();
    TPlotForm& g = AddGraph(pkGroupDelay);
    // The runner has no handler queued, so any dialog opened by this first choice would fail the
    // test.
    ScriptedModalRunner runner; // a new curve on a delay graph opens no dialog
    ChooseItem(g, QStringLiteral("S2"));
    ASSERT_EQ(g.FindCurve(QStringLiteral("S2")), 1);
    EXPECT_FALSE(g.SeriesDefs[1]->ShowPhase);
    EXPECT_EQ(g.SeriesDefs[1]->ShownMag.size(), 769u);
    // Choosing it again edits it.
    OnCurveDialog(runner, [](TSeriesEditForm& d) {
        EXPECT_FALSE(d.cbShowPhase->isVisible());
        QTest::mouseClick(d.Panels[8], Qt::LeftButton);
    });
    ChooseItem(g, QStringLiteral("S2"));
    EXPECT_EQ(g.SeriesDefs[1]->ColorIndex, 8);
    EXPECT_TRUE(g.Curves->Item(QStringLiteral("S2"))->isChecked());
}

// Deleting driver S2 removes every curve tied to it in both graphs and rebuilds the menus without
// S2's entries.
TEST_F(GraphCurves, DeletingADriverRemovesEveryCurveThatShowsIt) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    TPlotForm& imp = Graph(1);
    ScriptedModalRunner runner;
    for (const char* item : {"S2", "S2 (driver only)", "S3"}) {
        OnCurveDialog(runner);
        ChooseItem(spl, QString::fromLatin1(item));
    }
    for (const char* item : {"S2 (driver only)", "S2 (lookback)"}) {
        OnCurveDialog(runner);
        ChooseItem(imp, QString::fromLatin1(item));
    }
    TDriver* mid = D().Drivers[1].get();
    // RefDes is 2 for the second driver, so ObjectRef's 1 further on is the position in Drivers,
    // not the RefDes.
    ASSERT_EQ(mid->RefDes, 2);
    EXPECT_EQ(spl.SeriesDefs[1]->DriverRef, mid);
    EXPECT_EQ(spl.SeriesDefs[2]->DriverRef, mid);

    // Deleting through the editor command, followed by Settle, lets the graphs react to the
    // change.
    Ed().DeleteCmd(ObjectRef{okDriver, 1});
    Settle();
    EXPECT_EQ(CurveNames(spl), (QStringList{"System", "S3"}));
    EXPECT_EQ(CurveNames(imp), (QStringList{"System"}));
    EXPECT_EQ(spl.Curves->ItemCaptions(),
              (QStringList{"System", "S1", "S3", "S1 (driver only)", "S3 (driver only)"}));
    // The colour of the last removed curve comes next.
    EXPECT_EQ(imp.NextColor, 6);
}

// Only C1 and R2 are selected, so a group delete removes their curves and keeps L1.
TEST_F(GraphCurves, DeletingSelectedPartsRemovesTheirCurves) {
    OpenThreeWay();
    TPlotForm& v = AddGraph(pkVoltage);
    ScriptedModalRunner runner;
    for (const char* item : {"C1", "L1", "R2"}) {
        OnCurveDialog(runner);
        ChooseItem(v, QString::fromLatin1(item));
    }
    ASSERT_EQ(CurveNames(v), (QStringList{"C1", "L1", "R2"}));
    EXPECT_EQ(v.SeriesDefs[0]->ShownMag.size(), 769u);
    // Every part is assigned, so no part stays selected from before.
    for (auto& p : D().Parts)
        p->Selected = (p->PartType == ptCapacitor && p->RefDes == 1) ||
                      (p->PartType == ptResistor && p->RefDes == 2);
    Ed().DeleteGroupCmd();
    Settle();
    EXPECT_EQ(CurveNames(v), QStringList{"L1"});
}

// A driver added and solved shows up as S4 in the Curves menu of each kind and in the filter
// graph's export list.
TEST_F(GraphCurves, ANewDriverAppearsInEveryCurvesMenu) {
    OpenThreeWay();
    TPlotForm& filter = AddGraph(pkFilter);
    TDriver& extra = D().CreateDriver();
    D().SetPosition(extra, TPoint{150, 20});
    // The solve is what rebuilds the menus, which is why the driver is placed first.
    schem->SolveItClick();
    EXPECT_TRUE(Graph(0).Curves->ItemCaptions().contains(QStringLiteral("S4 (driver only)")));
    EXPECT_TRUE(Graph(1).Curves->ItemCaptions().contains(QStringLiteral("S4 (lookback)")));
    EXPECT_EQ(filter.Curves->ExportCaptions(), (QStringList{"S1", "S2", "S3", "S4"}));
    // The GraphToFront menu is rebuilt with the Curves menus.
    EXPECT_EQ(schem->miGraphToFront->actions().size(), 3);
}

// CurveNameOfCaption drops single ampersands and turns a doubled one into one. FindCurve ignores
// both the accelerators and letter case.
TEST_F(GraphCurves, CurveNamesMatchCaptionsWithoutAcceleratorsOrCase) {
    EXPECT_EQ(CurveNameOfCaption(QStringLiteral("&S1 (driver only)")),
              QStringLiteral("S1 (driver only)"));
    EXPECT_EQ(CurveNameOfCaption(QStringLiteral("From File: a&&b.frd")),
              QStringLiteral("From File: a&b.frd"));
    OpenThreeWay();
    EXPECT_EQ(Graph(0).FindCurve(QStringLiteral("&sYSTEM")), 0);
}

} // namespace
} // namespace vorn::test
