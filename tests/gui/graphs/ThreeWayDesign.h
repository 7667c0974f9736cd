// A three-way passive crossover drawn as three ladders from the source, with the measured
// example drivers (Woofer200, Mid100 inverted, Tweeter25): the design the graph tests look at
// and the graph benchmark steps.
#pragma once

#include <string>

#include "base/MessageSink.h"
#include "dsp/DriverLoaders.h"
#include "model/Design.h"
#include "model/WireEdit.h"

namespace vorn::test {

/// Builds one ladder from its start point to the right: series parts between node points,
/// shunt parts hanging from the current node to a ground symbol, the driver last.
class LadderBuilder {
public:
    LadderBuilder(Design& d, TPoint start) : d_(d), at_(start) {}

    /// A horizontal part from the current node to the next one, 6 grid units to the right.
    TPart& Series(uint8_t type, double value) {
        TPart& p = Make(type, value);
        p.IsHorizontal = true;
        d_.SetPosition(p, TPoint{at_.X + 3, at_.Y});
        at_.X += 6;
        return p;
    }
    /// A vertical part from the current node down to ground; `second` > 0 stacks a second part
    /// (of type `secondType`) under it, as a Zobel. The node moves on by 4 units.
    TPart& Shunt(uint8_t type, double value, uint8_t secondType = 0, double second = 0.0) {
        TPart& p = Make(type, value);
        p.IsHorizontal = false;
        d_.SetPosition(p, TPoint{at_.X, at_.Y + 3});
        int bottom = at_.Y + 6;
        if (second > 0.0) {
            TPart& q = Make(secondType, second);
            q.IsHorizontal = false;
            d_.SetPosition(q, TPoint{at_.X, at_.Y + 9});
            bottom = at_.Y + 12;
        }
        d_.SetPosition(d_.CreateGround(), TPoint{at_.X, bottom});
        AddWire(d_, at_, TPoint{at_.X + 4, at_.Y});
        at_.X += 4;
        return p;
    }
    /// The driver across the current node and ground, loaded from examples/data/<name>.frd/.zma.
    TDriver& Driver(const std::string& name, MessageSink& sink) {
        TDriver& r = d_.CreateDriver();
        r.DriverName = name;
        d_.SetPosition(r, TPoint{at_.X + 1, at_.Y + 1});
        d_.SetPosition(d_.CreateGround(), TPoint{at_.X, at_.Y + 2});
        const std::string dir = std::string(VORN_SOURCE_DIR) + "/examples/data/";
        LoadDriverFrd(r, dir + name + ".frd", d_.FreqGrid, sink);
        LoadDriverZma(r, dir + name + ".zma", d_.FreqGrid, sink);
        r.FrdFile = dir + name + ".frd";
        r.ZmaFile = dir + name + ".zma";
        return r;
    }

private:
    TPart& Make(uint8_t type, double value) {
        TPart& p = d_.CreatePart(type);
        SetPartValue(p, value);
        p.ActualValue = value;
        p.ESR = p.ActualESR = type == ptResistor ? -1.0 : 0.05;
        return p;
    }
    Design& d_;
    TPoint at_;
};

/// Woofer: 4th-order low-pass with a Zobel. Mid: 2nd-order band-pass with an L-pad, wired
/// inverted. Tweeter: 3rd-order high-pass with an L-pad. 19 parts (C1..C7, L1..L6, R1..R6) and
/// drivers S1 (woofer), S2 (mid), S3 (tweeter).
inline void BuildThreeWay(Design& d, MessageSink& sink) {
    const TPoint source{40, 64};
    d.SetPosition(d.Source, source);
    const TPoint plus = d.Source.Pin1; // (43, 62)
    d.SetPosition(d.CreateGround(), d.Source.Pin2);
    // Wires that merely cross are not joined, and collinear wires merge: the risers to the
    // woofer and tweeter ladders end on the source's wire at two different points.
    const int start = plus.X + 4;
    AddWire(d, plus, TPoint{start, plus.Y});
    AddWire(d, TPoint{plus.X + 1, plus.Y - 20}, TPoint{plus.X + 1, plus.Y});
    AddWire(d, TPoint{plus.X + 1, plus.Y - 20}, TPoint{start, plus.Y - 20});
    AddWire(d, TPoint{plus.X + 3, plus.Y}, TPoint{plus.X + 3, plus.Y + 20});
    AddWire(d, TPoint{plus.X + 3, plus.Y + 20}, TPoint{start, plus.Y + 20});

    LadderBuilder woofer(d, TPoint{plus.X + 4, plus.Y - 20});
    woofer.Series(ptInductor, 2.7e-3);
    woofer.Shunt(ptCapacitor, 33e-6);
    woofer.Series(ptInductor, 1.5e-3);
    woofer.Shunt(ptCapacitor, 15e-6);
    woofer.Shunt(ptResistor, 6.8, ptCapacitor, 10e-6);
    woofer.Driver("Woofer200", sink);

    LadderBuilder mid(d, TPoint{plus.X + 4, plus.Y});
    mid.Series(ptCapacitor, 22e-6);
    mid.Shunt(ptInductor, 1.2e-3);
    mid.Series(ptInductor, 0.56e-3);
    mid.Shunt(ptCapacitor, 8.2e-6);
    mid.Series(ptResistor, 2.2);
    mid.Shunt(ptResistor, 15.0);
    mid.Driver("Mid100", sink).Inverted = true;

    LadderBuilder tweeter(d, TPoint{plus.X + 4, plus.Y + 20});
    tweeter.Series(ptCapacitor, 6.8e-6);
    tweeter.Shunt(ptInductor, 0.33e-3);
    tweeter.Series(ptCapacitor, 10e-6);
    tweeter.Shunt(ptInductor, 0.22e-3);
    tweeter.Series(ptResistor, 3.3);
    tweeter.Shunt(ptResistor, 6.8);
    tweeter.Driver("Tweeter25", sink);
    d.Modified = false;
    d.CircuitDirty = true;
}

} // namespace vorn::test
