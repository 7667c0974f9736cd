/*
 * Turns each solved frequency's node voltages into points of the electrical curves.
 * PrepareElectricalCurves empties and sizes the active curves once. PlotSolvedPoints is then
 * called per grid index k while the module solver holds that frequency's solution, appending a
 * magnitude point and, with ShowPhase, a phase point. Both skip inert curves, curves without a
 * CurveRequest and non-electrical kinds.
 */
#include "engine/ElectricalCurves.h"

#include <cmath>

#include "dsp/FrdZma.h"
#include "engine/ComplexSparSolv.h"
#include "engine/NetworkStamp.h"

namespace vorn {

namespace {

constexpr double Sqrt2 = 1.4142135623730951;

// GetSolution gives (0, 0) for node 0 or below, so a grounded or removed terminal reads as zero
// volts here.
Cpx NodeVoltage(int32_t a, int32_t b) {
    return CpxSub(GetSolution(a), GetSolution(b));
}

double Wrapped(double deg) {
    return WrapTo(180.0, deg);
}

void Append(CurveRequest& c, double f, double mag) {
    c.Mag.push_back(Point{f, mag});
}

// Only curves that show phase take phase points; magnitudes are appended regardless.
void AppendPhase(const TPlottedDrivers& r, double f, double deg) {
    if (r.ShowPhase)
        r.Curve->Phase.push_back(Point{f, deg});
}

} // namespace

void PrepareElectricalCurves(std::vector<TPlottedDrivers>& list, size_t gridPoints) {
    for (TPlottedDrivers& r : list) {
        if (r.Inert || !r.Curve || !IsElectricalKind(r.Kind))
            continue;
        r.Curve->Mag.clear();
        r.Curve->Phase.clear();
        r.Curve->Mag.reserve(gridPoints);
        if (r.ShowPhase)
            r.Curve->Phase.reserve(gridPoints);
    }
}

void PlotSolvedPoints(const Design& d, int k, std::vector<TPlottedDrivers>& list, const Cpx* zin) {
    const size_t ks = static_cast<size_t>(k);
    const double f = d.FreqGrid[ks];
    const double vrms = d.Source.Vrms;
    const double vpeak = vrms * PeakFactor;
    // As its name says, vrms squared, used by both power cases.
    const double vrmsSq = DbToLinear(2.0 * LinearToDb(vrms));
    const double srcTurn = d.Source.Inverted ? 180.0 : 0.0;

    for (TPlottedDrivers& r : list) {
        if (r.Inert || !r.Curve || !IsElectricalKind(r.Kind))
            continue;
        CurveRequest& c = *r.Curve;
        if (r.Driver) {
            const TDriver& drv = *r.Driver;
            const Cpx v = NodeVoltage(r.NodeA, r.NodeB);
            const Cpx y = DriverAdmittance(drv, k);
            // Electrical phases carry the acoustic delays; the driver's own inversion is
            // already in its swapped node pair, so it is turned back here.
            const double shift =
                -(d.OverallDelay + drv.Delay) * 360.0 * f + srcTurn + (drv.Inverted ? 180.0 : 0.0);
            // Example of shift: a combined delay of 0.001 at f = 1000 gives -360 degrees, plus 180
            // each for an inverted source and an inverted driver.
            switch (r.Kind) {
            case pkFilter:
                Append(c, f, LinearToDb(CpxAbs(v)));
                AppendPhase(r, f, Wrapped(CpxToPolar(v).angle + shift));
                break;
            case pkVoltage:
                Append(c, f, CpxAbs(v) * vpeak);
                AppendPhase(r, f, Wrapped(CpxToPolar(v).angle + shift));
                break;
            case pkCurrent: {
                const Cpx i = CpxMul(v, y);
                // Peak amplitude divided by Sqrt2 gives the rms current the current graphs plot.
                Append(c, f, CpxAbs(i) * vpeak / Sqrt2);
                AppendPhase(r, f, Wrapped(CpxToPolar(i).angle + shift));
                break;
            }
            case pkPower:
                // |v|^2 times vrms^2 times the conductance Re(y) is the real power into the
                // driver; power curves get no phase point.
                Append(c, f, (v.re * v.re + v.im * v.im) * vrmsSq * y.re);
                break;
            case pkImpedance: {
                // Once Finished, a look-back curve takes no more points, and with NoLookback set a
                // look-back curve takes none.
                if (r.Finished || (r.IsLookback && r.NoLookback))
                    break;
                const Cpx vl = drv.LookbackVoltage;
                // Exact equality only; any difference, however small, goes on to the
                // source-impedance formula below.
                if (r.IsLookback && v.re == vl.re && v.im == vl.im) {
                    r.Finished = true; // raising the impedance changed nothing
                    break;
                }
                if (y.re == 0.0 && y.im == 0.0)
                    break; // no impedance data here: the driver is open
                const Cpx z = CpxDiv(Cpx{1.0, 0.0}, y);
                if (r.IsLookback) {
                    // Source impedance Zs for which V = Voc*Z/(Z+Zs) holds for Z and 1.01*Z.
                    const Cpx rho = CpxDiv(v, vl);
                    // With v measured at z and vl at 1.01*z, solving gives Zs = z*(q-1) =
                    // 1.01*z*(1-rho)/(1.01*rho-1). Example: z = 8 and Zs = 8 give rho =
                    // 16.08/16.16 ≈ 0.99505, q ≈ 2 and zs ≈ 8.
                    const Cpx q = CpxDiv(Cpx{0.01, 0.0}, Cpx{1.01 * rho.re - 1.0, 1.01 * rho.im});
                    const Cpx zs = CpxMul(z, Cpx{q.re - 1.0, q.im});
                    const Polar p = CpxToPolar(zs);
                    Append(c, f, p.mag);
                    AppendPhase(r, f, Wrapped(p.angle));
                } else {
                    const Polar p = CpxToPolar(z);
                    Append(c, f, p.mag);
                    AppendPhase(r, f, Wrapped(p.angle));
                }
                break;
            }
            default:
                break;
            }
        } else if (r.Part) {
            const TPart& p = *r.Part;
            r.NodeA = p.Node1;
            r.NodeB = p.Node2;
            const Cpx v = NodeVoltage(r.NodeA, r.NodeB);
            // Parts carry only the overall delay and the source inversion.
            const double shift = srcTurn - d.OverallDelay * 360.0 * f;
            switch (r.Kind) {
            case pkCurrent: {
                const Cpx i = CpxMul(v, p.Admittance);
                Append(c, f, CpxAbs(i) * vpeak / Sqrt2);
                AppendPhase(r, f, Wrapped(CpxToPolar(i).angle + shift));
                break;
            }
            case pkVoltage:
                Append(c, f, CpxAbs(v) * vpeak);
                AppendPhase(r, f, Wrapped(CpxToPolar(v).angle + shift));
                break;
            case pkPower:
                Append(c, f, (v.re * v.re + v.im * v.im) * p.Admittance.re * vrmsSq);
                break;
            default:
                break;
            }
        } else if (r.IsSystem && r.Kind == pkImpedance && zin) {
            const Polar p = CpxToPolar(*zin);
            Append(c, f, p.mag);
            AppendPhase(r, f, p.angle);
        }
    }
}

} // namespace vorn
