// Circuits for the solve tests, built by placing pins on numbered points: every pin on point n
// joins node n, and node 0 is the ground symbol's point. The source drives node 1.
#pragma once

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageSink.h"
#include "dsp/DriverLoaders.h"
#include "dsp/FrdZma.h"
#include "engine/CircuitSolve.h"
#include "engine/CurveRequest.h"
#include "model/Design.h"

namespace vorn::testing {

/// Grid point of circuit node n (0 is ground).
inline TPoint At(int n) {
    return n == 0 ? TPoint{0, 200} : TPoint{4 * n, 0};
}

/// A design with the source between node 1 (+) and ground, its graphs and curve requests.
struct Circuit {
    Design D;
    std::vector<std::unique_ptr<GraphParams>> Graphs;
    std::vector<std::unique_ptr<CurveRequest>> Requests;
    std::vector<CurveRequest*> Curves;
    CollectingSink Sink;

    Circuit() {
        D.Source.Pin1 = At(1);
        D.Source.Pin2 = At(0);
        D.Source.Placed = true;
        D.CreateGround().Pos = At(0);
    }

    TPart& Part(uint8_t type, int a, int b, double value, double esr = 0.0) {
        TPart& p = D.CreatePart(type);
        p.Pin1 = At(a);
        p.Pin2 = At(b);
        SetPartValue(p, value);
        p.ActualValue = value;
        p.ESR = p.ActualESR = type == ptResistor ? -1.0 : esr;
        return p;
    }
    TPart& R(int a, int b, double ohm) { return Part(ptResistor, a, b, ohm); }
    TPart& C(int a, int b, double farad, double esr = 0.0) {
        return Part(ptCapacitor, a, b, farad, esr);
    }
    TPart& L(int a, int b, double henry, double esr = 0.0) {
        return Part(ptInductor, a, b, henry, esr);
    }

    /// A driver with the flat 80 dB response and the 8 ohm impedance.
    TDriver& Driver(int a, int b) {
        TDriver& r = D.CreateDriver();
        r.Pin1 = At(a);
        r.Pin2 = At(b);
        SetDefaultResponse(r, D.FreqGrid);
        SetDefaultImpedance(r, D.FreqGrid);
        return r;
    }

    TPeq& Block(uint8_t type, int inPlus, int inMinus, int outPlus, int outMinus) {
        TPeq& b = D.CreateActiveBlock(type);
        b.InPlusPin = At(inPlus);
        b.InMinusPin = At(inMinus);
        b.OutPlusPin = At(outPlus);
        b.OutMinusPin = At(outMinus);
        return b;
    }

    GraphParams& Graph(int kind) {
        Graphs.push_back(std::make_unique<GraphParams>());
        Graphs.back()->Kind = kind;
        return *Graphs.back();
    }

    /// A curve on `g`; the object it names is found from the name's letter and number.
    CurveRequest& Curve(GraphParams& g, const std::string& name, bool phase = true,
                        double smoothing = 0.0) {
        auto c = std::make_unique<CurveRequest>();
        c->CurveName = name;
        c->ShowPhase = phase;
        c->Smoothing = smoothing;
        c->Graph = &g;
        const int num = name.size() > 1 ? std::atoi(name.c_str() + 1) : 0;
        if (name[0] == 'S' && name != "System") {
            for (auto& r : D.Drivers)
                if (r->RefDes == num)
                    c->DriverRef = r.get();
        } else if (name[0] == 'R' || name[0] == 'C' || name[0] == 'L') {
            const uint8_t type = name[0] == 'R'   ? ptResistor
                                 : name[0] == 'C' ? ptCapacitor
                                                  : ptInductor;
            for (auto& p : D.Parts)
                if (p->PartType == type && p->RefDes == num)
                    c->PartRef = p.get();
        }
        Requests.push_back(std::move(c));
        Curves.push_back(Requests.back().get());
        return *Requests.back();
    }
    CurveRequest& Curve(int kind, const std::string& name, bool phase = true,
                        double smoothing = 0.0) {
        return Curve(Graph(kind), name, phase, smoothing);
    }

    bool Solve() {
        D.CircuitDirty = true;
        return Recalculate(D, Curves, Sink);
    }

    /// Index of the grid frequency nearest f.
    int Index(double f) const {
        int best = 0;
        for (int k = 1; k < int(D.FreqGrid.size()); ++k)
            if (std::fabs(std::log(D.FreqGrid[k] / f)) < std::fabs(std::log(D.FreqGrid[best] / f)))
                best = k;
        return best;
    }
    double Freq(int k) const { return D.FreqGrid[size_t(k)]; }
};

/// The point of a frequency curve at grid index k (curves hold one point per grid frequency).
inline double MagAt(const CurveRequest& c, int k) {
    return c.Mag.at(size_t(k)).Y;
}
inline double PhaseAt(const CurveRequest& c, int k) {
    return c.Phase.at(size_t(k)).Y;
}

/// Peak volts of a part's voltage curve back to volts per volt of source.
inline double PerVolt(const Circuit& c, double peak) {
    return peak / (c.D.Source.Vrms * 1.4142135624);
}

/// Angle difference a - b brought into -180..180 degrees.
inline double AngleDiff(double a, double b) {
    return std::remainder(a - b, 360.0);
}

} // namespace vorn::testing
