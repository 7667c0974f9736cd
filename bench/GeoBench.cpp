// The geometric stage on an eight-driver design: the piston model with every surface enabled,
// and the off-axis form fed by the example woofer's FRD set. A plain copy of the solve outputs
// (the stage with the model off) is measured beside them as the reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/MessageSink.h"
#include "dsp/DriverLoaders.h"
#include "geometry/GeoModel.h"
#include "geometry/OffAxis.h"
#include "model/Design.h"

using namespace vorn;

namespace {

void FillDesign(Design& design, bool fromSet) {
    NullSink sink;
    const std::string frd =
        (std::filesystem::path(VORN_SOURCE_DIR) / "examples/data/Woofer165.frd").string();
    const size_t n = design.FreqGrid.size();
    for (int k = 0; k < 8; ++k) {
        TDriver& d = design.CreateDriver();
        LoadDriverFrd(d, frd, design.FreqGrid, sink);
        d.FrdFile = frd;
        ApplyOffAxisAfterFrdLoad(d, design.FreqGrid, sink);
        d.OffAxisFromFile = fromSet;
        d.ModelAngleA = 20.0 + k;
        d.ModelAngleB = 5.0;
        d.VoltageRe.assign(n, 0.7);
        d.VoltageIm.assign(n, -0.2);
        d.ResponseRe.resize(n);
        d.ResponseIm.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Cpx r = CpxMul(Cpx{d.FrdRe[i], d.FrdIm[i]}, Cpx{0.7, -0.2});
            d.ResponseRe[i] = r.re;
            d.ResponseIm[i] = r.im;
        }
    }
    design.Baffle.FloorOn = design.Baffle.CeilingOn = true;
    design.Baffle.LeftWallOn = design.Baffle.RightWallOn = true;
    design.Baffle.LockDelay = true;
    design.Geometry.MicDistance = 60.0;
}

void RunStage(benchmark::State& state, bool model, bool fromSet) {
    Design design;
    FillDesign(design, fromSet);
    design.UseGeoModel = model;
    for (auto _ : state) {
        design.GeoDirty = true;
        RunGeometricStage(design);
        benchmark::DoNotOptimize(design.Drivers[0]->GeoOutput.data());
    }
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(design.FreqGrid.size()));
}

void BM_GeoStage_PlainCopy(benchmark::State& state) {
    RunStage(state, false, false);
}
void BM_GeoStage_Piston(benchmark::State& state) {
    RunStage(state, true, false);
}
void BM_GeoStage_FrdSet(benchmark::State& state) {
    RunStage(state, true, true);
}

BENCHMARK(BM_GeoStage_PlainCopy);
BENCHMARK(BM_GeoStage_Piston);
BENCHMARK(BM_GeoStage_FrdSet);

} // namespace
