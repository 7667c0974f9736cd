// Repaint cost of the schematic sheet: the sheet is redrawn after every spinner step, so a full
// repaint of a typical design has to stay within a few milliseconds.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "editor/SchemPictures.h"
#include "editor/SchemRender.h"
#include "model/Design.h"

using namespace vorn;

namespace {

/// 25 passive parts in five rows, three drivers, grounds, wires, the source and two labels.
void BuildLargeDesign(Design& d, SchemRender& render) {
    // The source sits at {10, 40}, left of the part grid, which starts at x 20.
    d.SetPosition(d.Source, TPoint{10, 40});
    for (int i = 0; i < 25; ++i) {
        // i % 3 cycles the type argument through 0, 1, 2, and the value below follows the same
        // cycle: part 4 (type 1) gets 2.2e-6 * 5 = 1.1e-5.
        TPart& p = d.CreatePart(static_cast<uint8_t>(i % 3));
        SetPartValue(p, (i % 3 == 0)   ? 3.3 * (i + 1)
                        : (i % 3 == 1) ? 2.2e-6 * (i + 1)
                                       : 0.15e-3 * (i + 1));
        // Rows 0, 2 and 4 (i / 5 even) are horizontal, and rows 1 and 3 are not.
        p.IsHorizontal = (i / 5) % 2 == 0;
        // Only parts 3, 10, 17 and 24 get a part number.
        if (i % 7 == 3)
            p.PartNumber = "CAT-" + std::to_string(i);
        // The grid pitch is 12 both ways: part 7 sits at {44, 32}, and its wire runs from x 47 to
        // 53 on that row.
        d.SetPosition(p, TPoint{20 + (i % 5) * 12, 20 + (i / 5) * 12});
        d.CreateWire(TPoint{20 + (i % 5) * 12 + 3, 20 + (i / 5) * 12},
                     TPoint{20 + (i % 5) * 12 + 9, 20 + (i / 5) * 12});
    }
    for (int i = 0; i < 3; ++i) {
        TDriver& drv = d.CreateDriver();
        // Only the middle driver has gain 0.7, and only the first has a part number.
        drv.Gain = i == 1 ? 0.7 : 1.0;
        drv.PartNumber = i == 0 ? "ND25FA-4" : "";
        // Drivers stack 15 apart at x 90, each with a ground one unit left of it and one unit
        // below.
        d.SetPosition(drv, TPoint{90, 25 + i * 15});
        TGround& g = d.CreateGround();
        d.SetPosition(g, TPoint{89, 26 + i * 15});
    }
    // Five more grounds sit on y 80, below the last part row at y 68.
    for (int i = 0; i < 5; ++i) {
        TGround& g = d.CreateGround();
        d.SetPosition(g, TPoint{25 + i * 12, 80});
    }
    for (const char* text : {"Three-way crossover", "rev. 2"}) {
        TStext& t = d.CreateText(text);
        // Texts.size() is read after CreateText, so the count picks the y: a count of 1 gives 10,
        // and any other count gives 90.
        render.SetLabelPosition(d, t, TPoint{50, d.Texts.size() == 1 ? 10 : 90});
    }
}

// The design, renderer and image are built once, outside the timed loop, so each iteration times
// only PaintSheet into the same image.
void RepaintSheet(benchmark::State& state, QSize view, bool antialias) {
    Design d;
    SchemRender render(QFont(QStringLiteral("DejaVu Sans")));
    BuildLargeDesign(d, render);
    render.SetAntialiasing(antialias);
    QImage img(view, QImage::Format_RGB32);
    const SchemOverlay overlay;
    for (auto _ : state) {
        QPainter p(&img);
        render.PaintSheet(p, d, overlay, QRect(QPoint(0, 0), view));
        // The painter is ended before bits() is read, and DoNotOptimize keeps the drawn pixels
        // counted as used.
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}

void BM_RepaintVisibleView(benchmark::State& state) {
    RepaintSheet(state, QSize(1200, 900), true);
}
void BM_RepaintVisibleViewNoAntialias(benchmark::State& state) {
    RepaintSheet(state, QSize(1200, 900), false);
}
void BM_RepaintWholeSheet(benchmark::State& state) {
    // This uses the same image size as BM_BackgroundOnlyWholeSheet, so the two differ only by the
    // design drawn over the background.
    RepaintSheet(state, SchemRender::SheetPixelSize(10), true);
}

void BM_BackgroundOnlyWholeSheet(benchmark::State& state) {
    SchemRender render(QFont(QStringLiteral("DejaVu Sans")));
    const QSize view = SchemRender::SheetPixelSize(10);
    QImage img(view, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        render.PaintBackground(p, 10);
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}

void BM_DesignExtents(benchmark::State& state) {
    Design d;
    SchemRender render(QFont(QStringLiteral("DejaVu Sans")));
    BuildLargeDesign(d, render);
    for (auto _ : state)
        benchmark::DoNotOptimize(render.ComputeExtents(d, d.Zoom));
}

void BM_SnapshotBitmapLarge(benchmark::State& state) {
    Design d;
    SchemRender render(QFont(QStringLiteral("DejaVu Sans")));
    BuildLargeDesign(d, render);
    for (auto _ : state) {
        // Both building the picture and converting it at 1.5 are timed in each iteration.
        SchemPicture pic(render, d, d.Zoom);
        benchmark::DoNotOptimize(pic.ToImage(1.5).bits());
    }
}

} // namespace

BENCHMARK(BM_RepaintVisibleView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintVisibleViewNoAntialias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWholeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackgroundOnlyWholeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotBitmapLarge)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // This is set before the application is constructed, so Qt uses the offscreen platform and
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
