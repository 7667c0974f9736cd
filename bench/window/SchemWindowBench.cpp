// Cost of one edit in the main window: a tuning step of a part's value runs SolveItClick and
// repaints the sheet, and has to stay well inside one 60 Hz frame (16 ms) together with the
// engine's recalculation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "app/FileServices.h"
#include "controls/Pcs.h"
#include "editor/EditBox.h"
#include "editor/Schem.h"
#include "editor/SchemFileCommands.h"
#include "editor/SchemSheet.h"
#include "editor/SchemView.h"
#include "engine/CircuitSolve.h"
#include "graphs/GraphServices.h"
#include "model/WireEdit.h"

using namespace vorn;

namespace {

/// A three-way crossover of 25 parts in five rows, three drivers with grounds, wires and two
/// labels around the source.
void BuildDesign(TSchem& schem) {
    Design& d = schem.design();
    d.SetPosition(d.Source, TPoint{90, 64});
    for (int i = 0; i < 25; ++i) {
        TPart& p = d.CreatePart(static_cast<uint8_t>(i % 3));
        SetPartValue(p, (i % 3 == 0)   ? 3.3 * (i + 1)
                        : (i % 3 == 1) ? 2.2e-6 * (i + 1)
                                       : 0.15e-3 * (i + 1));
        p.IsHorizontal = (i / 5) % 2 == 0;
        if (i % 7 == 3)
            p.PartNumber = "CAT-" + std::to_string(i);
        const TPoint at{100 + (i % 5) * 12, 44 + (i / 5) * 10};
        d.SetPosition(p, at);
        AddWire(d, TPoint{at.X + 3, at.Y}, TPoint{at.X + 9, at.Y});
    }
    for (int i = 0; i < 3; ++i) {
        TDriver& drv = d.CreateDriver();
        drv.Gain = i == 1 ? 0.7 : 1.0;
        d.SetPosition(drv, TPoint{170, 48 + i * 14});
        TGround& g = d.CreateGround();
        d.SetPosition(g, TPoint{169, 50 + i * 14});
    }
    for (const char* text : {"Three-way crossover", "rev. 2"}) {
        TStext& t = d.CreateText(text);
        schem.Render().SetLabelPosition(d, t, TPoint{130, d.Texts.size() == 1 ? 38 : 96});
    }
    d.Modified = false;
}

struct Window {
    Window() : schem(dir.path() + QLatin1Char('/'), VornSettings{}) {
        BuildDesign(schem);
        schem.show();
        schem.resize(1200, 900);
        schem.CentreOn({130, 64});
        QApplication::processEvents();
    }
    QTemporaryDir dir;
    TSchem schem;
};

/// One wheel step of a capacitor's value spinner in its open tuning dialog: the dialog writes the
/// value, SolveItClick runs the recalculation path, and the event loop repaints the sheet and
/// the dialog. Steps alternate up and down so the value stays put.
void BM_ValueStepRecalcRepaint(benchmark::State& state) {
    Window w;
    w.schem.OpenTuningDialog(ObjectRef{okCapacitor, 1}, false);
    QApplication::processEvents();
    TPcs* spinner = w.schem.EditForm().pcsValue;
    int dir = 1;
    for (auto _ : state) {
        spinner->Step(dir);
        dir = -dir;
        QApplication::processEvents();
    }
    if (!w.schem.EditForm().isVisible())
        state.SkipWithError("the tuning dialog did not open");
}

/// The same step on the bundled three-way example (24 parts, three drivers with their data) with
/// the engine's recalculation: from the spinner step to the finished repaint of the sheet and the
/// dialog. Argument 0 opens no graph window (the engine solves the circuit and the drivers'
/// responses only); 1 keeps the two start-up graphs (SPL and impedance, System with phase), whose
/// curves and repaint are then part of the step.
void BM_ThreeWayExampleStep(benchmark::State& state) {
    QTemporaryDir dir;
    TSchem schem(dir.path() + QLatin1Char('/'), VornSettings{});
    schem.Services().Recalculate = [](Design& d, std::vector<CurveRequest*>& curves,
                                      MessageSink& sink) { return Recalculate(d, curves, sink); };
    if (state.range(0) != 0)
        InstallGraphServices(schem.Services());
    InstallFileServices(schem);
    schem.resize(1200, 900);
    schem.show();
    // A copy: opening a design unpacks its driver data beside it.
    const QString design = dir.filePath(QStringLiteral("ThreeWay.dxo"));
    QFile::copy(QStringLiteral(VORN_SOURCE_DIR "/examples/ThreeWay.dxo"), design);
    if (!schem.Files().OpenDesign(design) || schem.design().Drivers.size() != 3) {
        state.SkipWithError("the three-way example did not open");
        return;
    }
    QApplication::processEvents();
    int cap = -1;
    for (size_t i = 0; i < schem.design().Parts.size() && cap < 0; ++i)
        if (schem.design().Parts[i]->PartType == ptCapacitor)
            cap = static_cast<int>(i);
    schem.OpenTuningDialog(ObjectRef{okCapacitor, cap}, false);
    QApplication::processEvents();
    TPcs* spinner = schem.EditForm().pcsValue;
    int step = 1;
    for (auto _ : state) {
        spinner->Step(step);
        step = -step;
        QApplication::processEvents();
    }
    state.counters["graphs"] = static_cast<double>(schem.PlotForms.size());
    schem.design().Modified = false;
}

/// The visible part of the sheet repainted, nothing else.
void BM_VisibleSheetRepaint(benchmark::State& state) {
    Window w;
    for (auto _ : state)
        w.schem.Sheet().repaint();
}

/// The whole sheet (2562 by 1282 pixels at zoom 10) drawn into an image.
void BM_FullSheetRender(benchmark::State& state) {
    Window w;
    QImage img(w.schem.Sheet().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        w.schem.Sheet().render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}

/// "Fit all": extents, zoom change with label bounds, centring.
void BM_FitAll(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.schem.SetZoom(10);
        w.schem.FitAll();
    }
}

} // namespace

BENCHMARK(BM_ValueStepRecalcRepaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ThreeWayExampleStep)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VisibleSheetRepaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FullSheetRender)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FitAll)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
