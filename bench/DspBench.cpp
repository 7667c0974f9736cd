// Driver-data signal processing beside FFTW, measured in the same run. Ratio counters compare
// our code with FFTW's 262144-point complex forward + inverse pair timed in the same iterations.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/MessageSink.h"
#include "dsp/DerivedPhase.h"
#include "dsp/DriverLoaders.h"
#include "dsp/Fft.h"
#include "dsp/FrdZma.h"
#include "dsp/MinPhase.h"
#include "dsp/Resample.h"

using namespace vorn;

namespace {

using Clock = std::chrono::steady_clock;

/// FFTW's in-place complex transforms of one length, planned once with FFTW_MEASURE.
class FftwPair {
public:
    // Both plans are made before the input is written, because FFTW_MEASURE overwrites the array
    // while it tries algorithms. Both plans work in place on the one buffer.
    explicit FftwPair(int n) : n_(n) {
        data_ = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * n));
        forward_ = fftw_plan_dft_1d(n, data_, data_, FFTW_FORWARD, FFTW_MEASURE);
        backward_ = fftw_plan_dft_1d(n, data_, data_, FFTW_BACKWARD, FFTW_MEASURE);
        for (int i = 0; i < n; ++i) {
            data_[i][0] = std::sin(0.001 * i);
            data_[i][1] = 0.0;
        }
    }
    // The plans are destroyed before the buffer they use is freed. Copying is deleted because two
    // copies would free the same buffer and plans twice.
    ~FftwPair() {
        fftw_destroy_plan(forward_);
        fftw_destroy_plan(backward_);
        fftw_free(data_);
    }
    FftwPair(const FftwPair&) = delete;
    FftwPair& operator=(const FftwPair&) = delete;

    // Runs the unnormalised forward and backward plans in place. Reading element 1 through
    // DoNotOptimize keeps the pair from being dropped as unused work.
    void Run() {
        fftw_execute(forward_);
        fftw_execute(backward_);
        const double s = 1.0 / n_;
        data_[0][0] *= s; // keep the values from growing without a full scaling pass
        benchmark::DoNotOptimize(data_[1][0]);
    }

private:
    int n_;
    fftw_complex* data_;
    fftw_plan forward_, backward_;
};

// As a function-local static, the costly FFTW_MEASURE planning happens once per process, on the
// first call. Every benchmark that compares against FFTW then reuses the same plans and buffer.
FftwPair& Fftw262144() {
    static FftwPair pair(FftLength);
    return pair;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

/// Times `ours` and FFTW's 262144-point pair alternately in every iteration; the benchmark's
/// time is ours, the counters give FFTW's time and ours divided by it.
void AgainstFftwPair(benchmark::State& state, const std::function<void()>& ours) {
    // One untimed call of each side before the loop keeps first-call costs, such as page faults
    // and cold caches, out of the totals.
    InitSineTables();
    FftwPair& fftw = Fftw262144();
    ours();
    fftw.Run();
    double oursTotal = 0, fftwTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        fftw.Run();
        const auto t2 = Clock::now();
        oursTotal += Seconds(t0, t1);
        fftwTotal += Seconds(t1, t2);
        // Only our interval is reported as the iteration time; this takes effect because callers
        // register with UseManualTime. FFTW's interval goes only into fftwTotal.
        state.SetIterationTime(Seconds(t0, t1));
    }
    // Example: with oursTotal 1.2 s, fftwTotal 0.8 s and 100 iterations, fftw_pair_ms is 8 and
    // ratio_to_fftw_pair is 1.5.
    const double n = static_cast<double>(state.iterations());
    state.counters["fftw_pair_ms"] = fftwTotal / n * 1e3;
    state.counters["ratio_to_fftw_pair"] = oursTotal / fftwTotal;
}

void BM_FftPair262144(benchmark::State& state) {
    // The input matches FftwPair's buffer, sin(0.001 i) with a zero imaginary part, so both sides
    // transform the same data.
    DataArray re(FftLength), im(FftLength, 0.0);
    for (size_t i = 0; i < re.size(); ++i)
        re[i] = std::sin(0.001 * static_cast<double>(i));
    AgainstFftwPair(state, [&] {
        FftForward(re, im);
        FftInverse(re, im);
        // Dividing only element 0 mirrors FftwPair::Run, so both sides do the same extra work per
        // pair.
        re[0] *= 1.0 / FftLength;
        benchmark::DoNotOptimize(re.data());
    });
}
BENCHMARK(BM_FftPair262144)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FftwPair262144(benchmark::State& state) {
    FftwPair& fftw = Fftw262144();
    for (auto _ : state)
        fftw.Run();
}
BENCHMARK(BM_FftwPair262144)->Unit(benchmark::kMillisecond);

void BM_FftInverse16384(benchmark::State& state) {
    InitSineTables();
    DataArray re(FftLength16384), im(FftLength16384, 0.0);
    for (size_t i = 0; i < re.size(); ++i)
        re[i] = std::cos(0.01 * static_cast<double>(i));
    for (auto _ : state) {
        FftInverse16384(re, im);
        re[0] *= 1.0 / FftLength16384;
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(BM_FftInverse16384)->Unit(benchmark::kMicrosecond);

void BM_MinimumPhase(benchmark::State& state) {
    InitSineTables();
    // The magnitude is 1/(1+(f/2000)^4) with f = k * FftBinHz. That gives 1 at DC, 0.5 at 2000 Hz
    // and 1/17 at 4000 Hz.
    DataArray source(FftHalfBins);
    for (size_t k = 0; k < source.size(); ++k)
        source[k] = 1.0 / (1.0 + std::pow(k * FftBinHz / 2000.0, 4));
    DataArray mag, phase;
    // Capacity is reserved up front so the per-iteration copy into mag can reuse its buffer.
    mag.reserve(FftLength);
    phase.reserve(FftLength);
    for (auto _ : state) {
        // mag is refilled from source every iteration, so each MinimumPhase call starts from the
        // same input whatever the last call left in it.
        mag.assign(source.begin(), source.end());
        MinimumPhase(mag, phase);
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(BM_MinimumPhase)->Unit(benchmark::kMillisecond);

/// A whole derived-phase load of a real woofer file with the default tails.
void BM_LoadDriverFrdDerived(benchmark::State& state) {
    const std::string path =
        std::string(VORN_REALDATA_DIR) + "/JimmyPesto_SigmaConverter/DCS255-4@0.frd";
    NullSink sink;
    DataArray grid = StandardFreqGrid();
    TDriver drv;
    drv.HilbertHighFreq = 0;
    // An untimed plain load comes first. A missing file then skips the run with an error instead
    // of aborting, and the loaded driver supplies the tails.
    if (!LoadDriverFrd(drv, path, grid, sink)) {
        state.SkipWithError("woofer file missing");
        return;
    }
    // Tails are taken once, outside the timed lambda, so only LoadDriverFrdDerived is measured.
    const ResponseTails tails = TailsOf(drv);
    AgainstFftwPair(state, [&] {
        // The lambda cannot skip the run, so a failure after the first load succeeded aborts the
        // process.
        if (!LoadDriverFrdDerived(drv, path, grid, tails, sink))
            std::abort();
        benchmark::DoNotOptimize(drv.FrdRe.data());
    });
}
BENCHMARK(BM_LoadDriverFrdDerived)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A 2000-point measurement (1/200 octave from 10 Hz) and its file.
struct TwoThousandPoints {
    DataArray freq, re, im;
    std::string path;
    // Each step multiplies the frequency by 2^(1/200), so the points run from 10 Hz to near 10.2
    // kHz, about ten octaves. Level swings 85 ± 3 dB and phase falls 0.09 degrees per point. Each
    // point is written as a tab-separated line and also kept as real and imaginary parts.
    TwoThousandPoints() {
        path = (std::filesystem::temp_directory_path() / "vorn-bench-2000.frd").string();
        std::ofstream f(path);
        double fr = 10;
        for (int i = 0; i < 2000; ++i, fr *= std::pow(2.0, 1.0 / 200)) {
            const double db = 85 + 3 * std::sin(i * 0.01), deg = -0.09 * i;
            freq.push_back(fr);
            re.push_back(DbToLinear(db) * std::cos(deg * RadPerDeg));
            im.push_back(DbToLinear(db) * std::sin(deg * RadPerDeg));
            f << fr << '\t' << db << '\t' << deg << '\n';
        }
    }
    // The file is removed on destruction; its users hold it in function-local statics, so removal
    // happens at program exit.
    ~TwoThousandPoints() { std::filesystem::remove(path); }
};

void BM_Resample2000PointsOntoGrid(benchmark::State& state) {
    // Built on this benchmark's first run and kept afterwards, so writing the file is never timed.
    static TwoThousandPoints data;
    const DataArray grid = StandardFreqGrid();
    NullSink sink;
    DataArray outRe, outIm;
    for (auto _ : state) {
        ResampleToGrid(data.freq, data.re, grid, outRe, sink);
        ResampleToGrid(data.freq, data.im, grid, outIm, sink);
        benchmark::DoNotOptimize(outRe.data());
    }
}
BENCHMARK(BM_Resample2000PointsOntoGrid)->Unit(benchmark::kMicrosecond);

void BM_LoadDriverFrd2000Points(benchmark::State& state) {
    static TwoThousandPoints data;
    DataArray grid = StandardFreqGrid();
    NullSink sink;
    TDriver drv;
    for (auto _ : state) {
        if (!LoadDriverFrd(drv, data.path, grid, sink))
            std::abort();
        benchmark::DoNotOptimize(drv.FrdRe.data());
    }
}
BENCHMARK(BM_LoadDriverFrd2000Points)->Unit(benchmark::kMicrosecond);

} // namespace
