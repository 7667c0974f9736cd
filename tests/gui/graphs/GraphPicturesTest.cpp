// Pictures of the graphs of a three-way design: what the user sees on screen and in picture
// files. Setting VORN_GRAPH_SHOTS to a folder also writes the window grabs there as PNG files.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "GraphFixture.h"
#include "graphs/CurveColor.h"
#include "graphs/PlotChartView.h"

namespace vorn::test {
namespace {

/// Pixels of exactly this colour in the image.
int CountColour(const QImage& img, QColor c) {
    int n = 0;
    const QRgb want = c.rgb();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == want)
                ++n;
    return n;
}

void SaveShot(const QImage& img, const QString& name) {
    const QString dir = qEnvironmentVariable("VORN_GRAPH_SHOTS");
    if (!dir.isEmpty())
        img.save(QDir(dir).filePath(name));
}

using GraphPictures = GraphFixture;

TEST_F(GraphPictures, StartupGraphsOfAThreeWayDesignShowTheirCurves) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    spl.resize(900, 560);
    Graph(1).resize(900, 560);
    // The three drivers on the SPL graph, with phase for the woofer.
    for (const char* name : {"S1", "S2", "S3"}) {
        QAction* item = spl.Curves->Item(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        ScriptedModalRunner runner;
        runner.OnNextDialog([&](QDialog& d) {
            if (QString::fromLatin1(name) == QLatin1String("S1"))
                static_cast<TSeriesEditForm&>(d).cbShowPhase->click();
            static_cast<TSeriesEditForm&>(d).btnOk->click();
        });
        item->trigger();
    }
    QTest::qWait(PlotChartView::RestMs + 100);
    for (auto& c : spl.SeriesDefs) {
        std::string line = c->CurveName.toStdString();
        for (size_t k : {0, 200, 400, 500, 600, 700})
            if (k < c->ShownMag.size())
                line += " " + std::to_string(c->ShownMag[k].X) + ":" + std::to_string(c->ShownMag[k].Y);
        printf("%s (%zu)\n", line.c_str(), c->ShownMag.size());
    }
    for (size_t i = 0; i < 2; ++i) {
        const QImage img = Graph(i).grab().toImage().convertToFormat(QImage::Format_RGB32);
        SaveShot(img, i == 0 ? QStringLiteral("spl.png") : QStringLiteral("impedance.png"));
        // The System curve is blue (colour 4) on both.
        EXPECT_GT(CountColour(img, CurveColor(4)), 200) << i;
    }
}

} // namespace
} // namespace vorn::test
