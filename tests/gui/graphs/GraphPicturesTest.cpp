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

/// Pixels of about this colour in the image (antialiased edges blend into their neighbours).
int CountColour(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) +
                    std::abs(qBlue(p) - c.blue()) <
                40)
                ++n;
        }
    return n;
}

void SaveShot(const QImage& img, const QString& name) {
    const QString dir = qEnvironmentVariable("VORN_GRAPH_SHOTS");
    if (!dir.isEmpty())
        img.save(QDir(dir).filePath(name));
}

using GraphPictures = GraphFixture;

TEST_F(GraphPictures, GraphsOfAThreeWayDesignShowTheirCurves) {
    OpenThreeWay();
    TPlotForm& spl = Graph(0);
    // The three drivers on the SPL graph, with phase for the woofer.
    for (const char* name : {"S1", "S2", "S3"}) {
        ScriptedModalRunner runner;
        OnCurveDialog(runner, [name](TSeriesEditForm& d) {
            if (QString::fromLatin1(name) == QLatin1String("S1"))
                d.cbShowPhase->click();
        });
        ChooseItem(spl, QString::fromLatin1(name));
    }
    AddGraph(pkGroupDelay);
    AddGraph(pkImpulse);
    for (size_t i = 0; i < GraphCount(); ++i)
        Graph(i).resize(900, 560);
    // Drawn smoothly again once the values rest.
    for (size_t i = 0; i < GraphCount(); ++i)
        EXPECT_TRUE(WaitFor([&] { return Graph(i).Chart->Antialiased(); })) << i;

    const char* names[] = {"spl.png", "impedance.png", "groupdelay.png", "impulse.png"};
    for (size_t i = 0; i < 4; ++i) {
        const QImage img = Graph(i).grab().toImage().convertToFormat(QImage::Format_RGB32);
        SaveShot(img, QString::fromLatin1(names[i]));
        // The System curve is blue (colour 4) on each.
        EXPECT_GT(CountColour(img, CurveColor(4)), 200) << names[i];
    }
    // The SPL graph shows the woofer (colour 5) and the mid (6) as well.
    const QImage splImage = spl.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int colour : {5, 6})
        EXPECT_GT(CountColour(splImage, CurveColor(colour)), 200) << colour;
}

} // namespace
} // namespace vorn::test
