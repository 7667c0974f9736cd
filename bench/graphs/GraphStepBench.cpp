// Cost of one tuning step with graphs open: four graph windows on the three-way example design
// (examples/ThreeWay.dxo; SPL with the System curve and the three drivers, all with phase;
// impedance; group delay; impulse). A
// wheel step of a capacitor's spinner runs the recalculation, every series is refilled, and the
// event loop repaints every chart. The split is reported as counters (milliseconds per step):
// solve (the engine), refill (copying the points into the series), paint (the event loop that
// draws the four charts, the sheet and the tuning dialog), and of that charts (the four charts'
// own drawing).
//
//   build/bench/bench/graphs/vorn_graphs_bench --benchmark_repetitions=9
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/FileServices.h"
#include "controls/ModalRunner.h"
#include "controls/Pcs.h"
#include "editor/EditBox.h"
#include "editor/Schem.h"
#include "editor/SchemFileCommands.h"
#include "engine/CircuitSolve.h"
#include "graphs/GraphServices.h"
#include "graphs/PlotChartView.h"
#include "graphs/PlotCurvesMenu.h"
#include "graphs/PlotForm.h"
#include "graphs/SeriesEdit.h"

using namespace vorn;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

/// Presses "Ok" in every curve dialog, the phase box first when asked.
class OkRunner : public ModalRunner {
public:
    bool Phase = false;
    int ExecDialog(QDialog& dialog) override {
        if (auto* form = qobject_cast<TSeriesEditForm*>(&dialog))
            if (Phase && !form->cbShowPhase->isChecked())
                form->cbShowPhase->click();
        return QDialog::Accepted;
    }
    QAction* ExecMenu(QMenu&, const QPoint&) override { return nullptr; }
};

/// Counts and times the paint events of the chart viewports: each is delivered from inside the
/// filter, so the time around the delivery is the chart's own drawing.
class PaintCounter : public QObject {
public:
    int Paints = 0;
    double Ms = 0;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint || inside_)
            return false;
        ++Paints;
        inside_ = true;
        const Clock::time_point t = Clock::now();
        QCoreApplication::sendEvent(watched, e);
        Ms += MsSince(t);
        inside_ = false;
        return true;
    }

private:
    bool inside_ = false;
};

struct Bench {
    QTemporaryDir dir;
    TSchem schem;
    double solveMs = 0;
    OkRunner runner;
    ModalRunner* previous;
    PaintCounter counter;

    Bench() : schem(dir.path() + QLatin1Char('/'), VornSettings{}) {
        previous = SetModalRunner(&runner);
        schem.Services().Recalculate = [this](Design& d, std::vector<CurveRequest*>& curves,
                                              MessageSink& s) {
            const Clock::time_point t = Clock::now();
            const bool ok = Recalculate(d, curves, s);
            solveMs += MsSince(t);
            return ok;
        };
        InstallGraphServices(schem.Services());
        InstallFileServices(schem);
        schem.resize(800, 900);
        schem.show();
        // A copy: opening a design unpacks its driver data beside it.
        const QString design = dir.filePath(QStringLiteral("ThreeWay.dxo"));
        QFile::copy(QStringLiteral(VORN_SOURCE_DIR "/examples/ThreeWay.dxo"), design);
        if (!schem.Files().OpenDesign(design) || schem.design().Drivers.size() != 3 ||
            schem.PlotForms.size() != 2)
            std::abort();
        auto* spl = dynamic_cast<TPlotForm*>(schem.PlotForms[0].get());
        runner.Phase = true;
        for (const char* name : {"S1", "S2", "S3"})
            spl->Curves->Item(QString::fromLatin1(name))->trigger();
        runner.Phase = false;
        for (int kind : {pkGroupDelay, pkImpulse})
            schem.AddGraphWindow(CreateGraphWindow(schem, kind));
        for (auto& g : schem.PlotForms) {
            g->Window()->resize(700, 450);
            dynamic_cast<TPlotForm&>(*g).Chart->viewport()->installEventFilter(&counter);
        }
        QApplication::processEvents();
    }
    ~Bench() {
        schem.design().Modified = false;
        SetModalRunner(previous);
    }
};

/// One wheel step of C1's spinner in its tuning dialog, the recalculation, the refill of every
/// series, and the repaint of the four charts. Steps alternate so the value stays put.
void BM_GraphsValueStep(benchmark::State& state) {
    Bench b;
    int cap = -1;
    for (size_t i = 0; i < b.schem.design().Parts.size() && cap < 0; ++i)
        if (b.schem.design().Parts[i]->PartType == ptCapacitor)
            cap = static_cast<int>(i);
    b.schem.OpenTuningDialog(ObjectRef{okCapacitor, cap}, false);
    QApplication::processEvents();
    TPcs* spinner = b.schem.EditForm().pcsValue;
    double solve = 0, refill = 0, paint = 0, charts = 0;
    int paints = 0, steps = 0;
    int dir = 1;
    for (auto _ : state) {
        b.solveMs = 0;
        const Clock::time_point t0 = Clock::now();
        spinner->Step(dir);
        const double stepMs = MsSince(t0);
        const int before = b.counter.Paints;
        const double chartsBefore = b.counter.Ms;
        const Clock::time_point t1 = Clock::now();
        QApplication::processEvents();
        paint += MsSince(t1);
        charts += b.counter.Ms - chartsBefore;
        paints += b.counter.Paints - before;
        solve += b.solveMs;
        refill += stepMs - b.solveMs;
        ++steps;
        dir = -dir;
    }
    state.counters["solve_ms"] = solve / steps;
    state.counters["refill_ms"] = refill / steps;
    state.counters["paint_ms"] = paint / steps;
    state.counters["charts_ms"] = charts / steps;
    state.counters["chart_paints"] = double(paints) / steps;
}

/// The refill of one window alone: its curves' points swapped between two solves and copied
/// into the series (argument: 0 SPL, 1 impedance, 2 group delay, 3 impulse).
void BM_WindowRefill(benchmark::State& state) {
    Bench b;
    auto& g = dynamic_cast<TPlotForm&>(*b.schem.PlotForms[size_t(state.range(0))]);
    std::vector<std::vector<Point>> a, c;
    for (auto& def : g.SeriesDefs)
        a.push_back(def->Request.Mag);
    SetPartValue(*b.schem.design().Parts[1], b.schem.design().Parts[1]->Value * 1.3);
    b.schem.SolveItClick();
    for (auto& def : g.SeriesDefs)
        c.push_back(def->Request.Mag);
    bool flip = false;
    size_t points = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < g.SeriesDefs.size(); ++i)
            g.SeriesDefs[i]->Request.Mag = flip ? a[i] : c[i];
        flip = !flip;
        g.CurvesRecalculated();
    }
    for (auto& def : g.SeriesDefs)
        points += def->ShownMag.size() + def->ShownPhase.size();
    state.counters["points"] = double(points);
}

/// One chart (the SPL graph with eight series) drawn into an image, with and without
/// antialiasing: the price of the smooth drawing that returns when values rest.
void BM_SplChartPaint(benchmark::State& state) {
    Bench b;
    auto& spl = dynamic_cast<TPlotForm&>(*b.schem.PlotForms[0]);
    PlotChartView& chart = *spl.Chart;
    const bool smooth = state.range(0) != 0;
    QImage img(chart.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.setRenderHint(QPainter::Antialiasing, smooth);
        img.fill(Qt::white);
        chart.viewport()->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}

} // namespace

BENCHMARK(BM_GraphsValueStep)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowRefill)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplChartPaint)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The off-screen platform's notes about what it cannot do (raise a window...) say nothing about
/// the figures.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (!text.startsWith(QLatin1String("This plugin does not support")))
        fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "", qPrintable(text));
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietPlatformNotes);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
