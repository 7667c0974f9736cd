// The pointer readout of the graphs: its texts for every kind, the hint window, the popup menu
// inside the axes only, and the delta readout against a reference point.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>

#include "GraphFixture.h"
#include "graphs/PlotChartView.h"
#include "graphs/PlotReadout.h"

namespace vorn::test {
namespace {

TEST(GraphReadoutText, EveryKindReadsInItsUnits) {
    const QString deg(QChar(0x00B0));
    struct Case {
        int Kind;
        double X, Y;
        std::optional<double> P;
        QString Text;
    };
    const std::vector<Case> cases = {
        {pkGroupDelay, 1500, 120.5, std::nullopt, "1.5kHz, 120.5 usec"},
        {pkImpedance, 250, 6.3, -12.25, "250Hz, 6.3 Ohms or -12.25" + deg},
        {pkSpl, 1000, 85.126, 45.12345, "1kHz, 85.13 dBSPL or 45.123" + deg},
        {pkVoltage, 20, 4, 0.0, "20Hz, 4 Vpk or 0" + deg},
        {pkCurrent, 100000, 0.126, std::nullopt, "100kHz, 0.13 Arms"},
        {pkFilter, 0.5, -6.02, 90.0, "500mHz, -6.02 dB or 90" + deg},
        {pkPower, 1000, 2.5, 10.0, "1kHz, 2.5 W"}, // power reads no phase
        {pkPhaseDelay, 2000, -3, std::nullopt, "2kHz, -3 usec"},
        {pkImpulse, 2.504, 3, std::nullopt, "2.5 msec"},
        {pkStep, -1.25, 3, std::nullopt, "-1.25 msec"},
        {pkSquareWave, 10, 3, std::nullopt, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadoutLine(c.Kind, c.X, c.Y, c.P), c.Text) << c.Kind;
}

class GraphReadout : public GraphFixture {
protected:
    /// Moves the pointer over the chart to the point of axis values (x, y), at sub-pixel
    /// precision.
    void PointTo(TPlotForm& g, double x, double y) { MoveTo(g, g.Chart->PointAt(x, y)); }
    void MoveTo(TPlotForm& g, QPointF p) {
        QWidget* vp = g.Chart->viewport();
        QMouseEvent move(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    }
    QString HintText(TPlotForm& g) {
        QLabel* hint = g.Readout->ReadoutHint();
        return hint && hint->isVisible() ? hint->text() : QString();
    }
};

TEST_F(GraphReadout, PointerOverTheAxesShowsTheValuesInAnAquaHint) {
    OpenThreeWay();
    TPlotForm& gd = AddGraph(pkGroupDelay);
    gd.resize(700, 460);
    Settle();
    PointTo(gd, 1500.0, 120.5);
    EXPECT_EQ(HintText(gd), QStringLiteral("1.5kHz, 120.5 usec"));
    EXPECT_NEAR(gd.CursorPos[0], 1500.0, 1e-6);
    EXPECT_NEAR(gd.CursorPos[1], 120.5, 1e-6);
    QLabel* hint = gd.Readout->ReadoutHint();
    EXPECT_EQ(hint->palette().color(QPalette::Window), QColor(0, 255, 255));
    EXPECT_EQ(hint->maximumWidth(), 250);
    const QPoint chartTopRight = gd.Chart->mapToGlobal(QPoint(gd.Chart->width() - 5, 1));
    EXPECT_EQ(hint->geometry().right() + 1, chartTopRight.x());
    EXPECT_EQ(hint->geometry().top(), chartTopRight.y());
    EXPECT_TRUE(gd.Readout->PopupActive());

    // Outside the axes: no readout and no popup.
    PointTo(gd, 50.0, 120.5);
    EXPECT_EQ(HintText(gd), QString());
    EXPECT_FALSE(gd.Readout->PopupActive());
    ScriptedModalRunner runner; // no menu may show
    gd.Readout->ContextMenu(gd.Chart->PointAt(50.0, 120.5), QPoint());

    // With a phase curve the right axis is read too.
    TPlotForm& imp = Graph(1);
    PointTo(imp, 250.0, 6.3);
    EXPECT_EQ(HintText(imp), QStringLiteral("250Hz, 6.3 Ohms or -42.75") + QChar(0x00B0));
}

TEST_F(GraphReadout, DeltaReadoutAddsTheDifferenceToTheReference) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    spl.resize(700, 460);
    Settle();
    ScriptedModalRunner runner;
    runner.OnNextMenu([](QMenu& menu) -> QAction* {
        const QList<QAction*> items = menu.actions();
        EXPECT_TRUE(items[0]->isVisible());
        EXPECT_FALSE(items[1]->isVisible()); // "delta mode Off" only in delta mode
        return items[0];
    });
    spl.Readout->ContextMenu(spl.Chart->PointAt(1000.0, 80.0), QPoint());
    EXPECT_TRUE(spl.DeltaMode);
    EXPECT_TRUE(spl.Readout->miDeltaOff->isVisible());
    PointTo(spl, 2000.0, 83.0);
    const QStringList lines = HintText(spl).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    // 83 dB on 60..120 is -42 degrees on -180..180; the reference was 80 dB, -60 degrees.
    const QString deg(QChar(0x00B0));
    EXPECT_EQ(lines[0], QStringLiteral("2kHz, 83 dBSPL or -42") + deg);
    EXPECT_EQ(lines[1], QStringLiteral("d=[1kHz, 3 dBSPL or 18") + deg + QLatin1Char(']'));

    runner.ChooseNext(QStringLiteral("delta mode Off"));
    spl.Readout->ContextMenu(spl.Chart->PointAt(2000.0, 83.0), QPoint());
    EXPECT_FALSE(spl.DeltaMode);
    EXPECT_FALSE(spl.Readout->miDeltaOff->isVisible());
    PointTo(spl, 2000.0, 83.0);
    EXPECT_EQ(HintText(spl), QStringLiteral("2kHz, 83 dBSPL or -42") + deg);
}

} // namespace
} // namespace vorn::test
