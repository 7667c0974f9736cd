#include "engine/Smoothing.h"

#include <cmath>

#include "dsp/FrdZma.h"
#include "dsp/MinPhase.h"
#include "dsp/Resample.h"

namespace vorn {

namespace {

constexpr int ErbPoints = 800;
/// Cut-off of the auditory smoothing in cycles per octave of the auditory grid's step.
constexpr double ErbCutoff = 0.45022614736038286;

/// Octaves per point of the simulation grid; the standard grid's value when none was made yet.
double GridStep() {
    if (GridOctaveStep > 0.0)
        return GridOctaveStep;
    return std::log2(100000.0) / (NumFreqPoints - 1);
}

} // namespace

SmoothingCoefficients LowPassCoefficients(double cyclesPerOctave, double octaveStep) {
    const double t = std::tan(M_PI * cyclesPerOctave * octaveStep);
    SmoothingCoefficients k;
    k.b0 = t / (1.0 + t);
    k.b1 = k.b0;
    k.c = (1.0 - t) / (1.0 + t);
    return k;
}

SmoothingCoefficients SmoothingFor(double widthOctaves, double octaveStep) {
    return LowPassCoefficients(1.0 / (2.11 * M_PI * widthOctaves), octaveStep);
}

void ZeroPhaseFilter(DataArray& x, const SmoothingCoefficients& k) {
    const size_t n = x.size();
    if (n == 0)
        return;
    const double sum = k.b0 + k.b1 + k.c;
    // Forward pass, in place: x[i-1] is still needed as input, so keep it aside.
    double prevIn = x[0];
    x[0] *= sum;
    for (size_t i = 1; i < n; ++i) {
        const double in = x[i];
        x[i] = k.b0 * in + k.b1 * prevIn + k.c * x[i - 1];
        prevIn = in;
    }
    // Backward pass.
    prevIn = x[n - 1];
    x[n - 1] *= sum;
    for (size_t i = n - 1; i-- > 0;) {
        const double in = x[i];
        x[i] = k.b0 * in + k.b1 * prevIn + k.c * x[i + 1];
        prevIn = in;
    }
}

DataArray SmoothArray(const DataArray& x, double widthOctaves) {
    DataArray y = x;
    ZeroPhaseFilter(y, SmoothingFor(widthOctaves, GridStep()));
    return y;
}

void SmoothMagPhase(DataArray& mag, DataArray& phase, double widthOctaves) {
    const SmoothingCoefficients k = SmoothingFor(widthOctaves, GridStep());
    ZeroPhaseFilter(mag, k);
    ZeroPhaseFilter(phase, k);
    WrapDegrees(phase);
}

const DataArray& ErbGrid() {
    static const DataArray grid = [] {
        DataArray e(ErbPoints);
        e[0] = 0.1;
        for (int i = 1; i < ErbPoints; ++i)
            e[i] = 228.83295194508009 * (std::pow(10.0, 0.052132763454317894 * i / 21.4) - 1.0);
        return e;
    }();
    return grid;
}

bool SmoothErb(const DataArray& grid, DataArray& mag, DataArray& phase, MessageSink& sink) {
    static const SmoothingCoefficients k =
        LowPassCoefficients(ErbCutoff, std::log2(100000.0) / (ErbPoints - 1));
    const DataArray& e = ErbGrid();
    if (grid.size() != mag.size() || grid.size() != phase.size())
        return false;
    DataArray em, ep, backMag, backPhase;
    if (!ResampleToGrid(grid, mag, e, em, sink) || !ResampleToGrid(grid, phase, e, ep, sink))
        return false;
    ZeroPhaseFilter(em, k);
    ZeroPhaseFilter(ep, k);
    if (!ResampleToGrid(e, em, grid, backMag, sink) ||
        !ResampleToGrid(e, ep, grid, backPhase, sink))
        return false;
    // Beyond the auditory grid the spline would only continue its last segment as a straight
    // line (a falling magnitude would turn negative), so those points keep their own data.
    const double top = e.back();
    for (size_t i = 0; i < grid.size() && grid[i] <= top; ++i) {
        mag[i] = backMag[i];
        phase[i] = backPhase[i];
    }
    WrapDegrees(phase);
    return true;
}

void SmoothCurve(const DataArray& grid, DataArray& mag, DataArray& phase, double width,
                 MessageSink& sink) {
    if (width > ErbSmoothingThreshold) {
        UnwrapDegrees(phase);
        if (!SmoothErb(grid, mag, phase, sink))
            WrapDegrees(phase);
    } else if (width >= MinSmoothingWidth) {
        UnwrapDegrees(phase);
        SmoothMagPhase(mag, phase, width);
    }
}

} // namespace vorn
