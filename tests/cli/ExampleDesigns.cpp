#include "ExampleDesigns.h"

#include "files/BlockFile.h"
#include "files/LabelSizeEstimate.h"
#include "model/BlockEdit.h"
#include "model/BlockEval.h"

namespace vorn::test {

namespace {

/// Lays a crossover out on the sheet: branches run right from a feed line that the source's
/// plus terminal drives; every element sits on the branch's rail or hangs from it to ground.
class SheetLayout {
public:
    SheetLayout(Design& d, const std::string& dataDir) : D(d), Data(dataDir) {}

    /// Places the source at (x, y); its minus terminal is grounded and the feed line runs down
    /// from its plus terminal at x + 5.
    void Source(int x, int y) {
        D.SetPosition(D.Source, {x, y});
        Ground(D.Source.Pin2);
        FeedX = x + 5;
        FeedTop = D.Source.Pin1;
        Wire(D.Source.Pin1, {FeedX, D.Source.Pin1.Y});
        FeedY = D.Source.Pin1.Y;
    }
    /// Starts a branch whose rail runs at `y` from the feed line.
    void Branch(int y) {
        if (y != FeedY)
            Wire({FeedX, FeedY}, {FeedX, y});
        FeedY = y;
        Rail = y;
        X = FeedX;
    }
    /// A part in series on the rail.
    TPart& Series(uint8_t type, double value) {
        Wire({X, Rail}, {X + 1, Rail});
        TPart& p = Part(type, value, {X + 4, Rail}, true);
        X += 7;
        return p;
    }
    /// One or more parts in series from the rail to ground (a shunt, a Zobel, a trap).
    std::vector<TPart*> Shunt(std::vector<std::pair<uint8_t, double>> parts) {
        Wire({X, Rail}, {X + 2, Rail});
        X += 2;
        std::vector<TPart*> out;
        int y = Rail;
        for (const auto& [type, value] : parts) {
            out.push_back(&Part(type, value, {X, y + 3}, false));
            y += 6;
        }
        Ground({X, y});
        return out;
    }
    /// An active block with its plus input on the rail, its minus terminals grounded (the minus
    /// input only when `groundMinusInput`) and its output continuing the rail.
    TPeq& Active(uint8_t blockType, bool groundMinusInput = true) {
        Wire({X, Rail}, {X + 1, Rail});
        TPeq& b = D.CreateActiveBlock(blockType);
        D.SetPosition(b, {X + 4, Rail + 2});
        if (groundMinusInput)
            Ground(b.InMinusPin);
        Ground(b.OutMinusPin);
        X = b.OutPlusPin.X;
        return b;
    }
    /// A non-inverting amplifier: an op-amp whose gain 1 + rf/rg is set by a feedback resistor
    /// from its output to its minus input and a resistor from there to ground.
    TPeq& Amplifier(double rf, double rg) {
        TPeq& a = Active(btOpAmp, false);
        a.ScalarGain = 100000.0; // open-loop gain of 100 dB
        a.TurnFreq = 50.0;
        const TPoint in = a.InMinusPin, out = a.OutPlusPin;
        Wire(out, {out.X + 2, out.Y});
        Wire({out.X + 2, out.Y}, {out.X + 2, out.Y + 8});
        Part(ptResistor, rf, {in.X + 6, out.Y + 8}, true);
        Wire({in.X + 3, out.Y + 8}, {in.X, out.Y + 8});
        Wire(in, {in.X, out.Y + 8});
        Part(ptResistor, rg, {in.X, out.Y + 11}, false);
        Ground({in.X, out.Y + 14});
        X = out.X + 2;
        return a;
    }
    /// The driver at the end of the rail, its minus terminal grounded.
    TDriver& Driver(const std::string& name, const std::string& frd, const std::string& zma) {
        Wire({X, Rail}, {X + 4, Rail});
        TDriver& v = D.CreateDriver();
        D.SetPosition(v, {X + 5, Rail + 1});
        v.DriverName = name;
        v.FrdFile = Data + "/" + frd;
        v.ZmaFile = Data + "/" + zma;
        Ground(v.Pin2);
        return v;
    }
    void Label(const std::string& text, TPoint at, int size = 10) {
        TStext& t = D.CreateText(text);
        t.FontSize = size;
        const TextSize s = EstimateLabelSize(t, D.Zoom);
        D.SetPosition(t, at, s.Width, s.Height);
    }
    TPart& Part(uint8_t type, double value, TPoint at, bool horizontal) {
        TPart& p = D.CreatePart(type);
        p.IsHorizontal = horizontal;
        D.SetPosition(p, at);
        SetPartValue(p, value);
        p.ActualValue = value;
        return p;
    }
    void Wire(TPoint a, TPoint b) {
        if (!(a == b))
            D.CreateWire(a, b);
    }
    void Ground(TPoint at) { D.SetPosition(D.CreateGround(), at); }

    int X = 0;

private:
    Design& D;
    std::string Data;
    int FeedX = 0, FeedY = 0, Rail = 0;
    TPoint FeedTop;
};

void Finish(Design& d) {
    d.Modified = false;
}

void BuildTwoWay(Design& d, const std::string& data) {
    SheetLayout s(d, data);
    s.Label("Two-way: 6.5in woofer and 1in dome, second-order crossover near 2.3 kHz", {60, 28});
    s.Source(20, 40);
    s.Branch(38);
    s.Series(ptInductor, 0.00068);
    s.Shunt({{ptCapacitor, 5.6e-6}});
    s.Shunt({{ptResistor, 5.6}, {ptCapacitor, 9.1e-6}}); // Zobel on the voice coil
    s.Driver("Woofer", "Woofer165.frd", "Woofer165.zma");
    s.Branch(58);
    s.Series(ptCapacitor, 6.2e-6);
    s.Shunt({{ptInductor, 0.00051}});
    s.Series(ptResistor, 4.7);
    s.Shunt({{ptResistor, 4.3}});
    TDriver& t = s.Driver("Tweeter", "Tweeter25.frd", "Tweeter25.zma");
    t.Inverted = true;
    Finish(d);
}

void BuildThreeWay(Design& d, const std::string& data) {
    SheetLayout s(d, data);
    s.Label("Three-way: 8in woofer, 4in midrange, 1in dome; Zobel and break-up notch on the woofer",
            {70, 16});
    s.Source(20, 30);
    s.Branch(28);
    s.Series(ptInductor, 0.0036);
    s.Shunt({{ptCapacitor, 47e-6}});
    s.Shunt({{ptResistor, 6.2}, {ptCapacitor, 11e-6}});                        // Zobel
    s.Shunt({{ptResistor, 2.2}, {ptInductor, 0.00018}, {ptCapacitor, 11e-6}}); // notch, 3.6 kHz
    s.Driver("Woofer", "Woofer200.frd", "Woofer200.zma");
    s.Branch(56);
    s.Series(ptCapacitor, 30e-6);
    s.Shunt({{ptInductor, 0.003}});
    s.Series(ptInductor, 0.00047);
    s.Shunt({{ptCapacitor, 7.5e-6}});
    s.Series(ptResistor, 1.0);
    s.Driver("Midrange", "Mid100.frd", "Mid100.zma");
    s.Branch(76);
    s.Series(ptCapacitor, 4.3e-6);
    s.Shunt({{ptInductor, 0.0003}});
    s.Series(ptResistor, 4.3);
    s.Shunt({{ptResistor, 4.3}});
    TDriver& t = s.Driver("Tweeter", "Tweeter25.frd", "Tweeter25.zma");
    t.Inverted = true;
    d.Drivers[1]->Inverted = true;
    Finish(d);
}

void BuildBlockTwoWay(Design& d, const std::string& data) {
    SheetLayout s(d, data);
    s.Label("Two-way with the tweeter level as a Circuit Block (LPad.vcb): tune Atten in dB",
            {60, 28});
    s.Source(20, 40);
    s.Branch(38);
    s.Series(ptInductor, 0.00068);
    s.Shunt({{ptCapacitor, 6.2e-6}});
    s.Shunt({{ptResistor, 6.8}, {ptCapacitor, 8.2e-6}});
    s.Driver("Woofer", "Woofer165.frd", "Woofer165.zma");
    s.Branch(58);
    s.Series(ptCapacitor, 6.8e-6);
    s.Shunt({{ptInductor, 0.00043}});
    // The block's input terminal lands on the rail, its output continues it.
    TSubCkt header;
    Design sheet;
    BuildLPadBlock(header, sheet);
    auto block = std::make_unique<TSubCkt>();
    std::string error;
    ReadBlockText(BlockFileText(header, sheet, {0, 0}), *block, 0, {}, d.Zoom, &error);
    ComputeBlockBounds(*block);
    const TPoint in{s.X + 1, 58};
    s.Wire({s.X, 58}, in);
    const TPoint g{block->RefPoint.X + in.X + 6, block->RefPoint.Y + in.Y};
    PlaceBlock(d, *block, 0, g, false, EstimateLabelSize);
    block->NeedsEval = true;
    NullSink quiet;
    EvaluateBlock(*block, SharedBlockParser(), quiet);
    d.Blocks.push_back(std::move(block));
    s.X = in.X + 11;
    TDriver& t = s.Driver("Tweeter", "Tweeter25.frd", "Tweeter25.zma");
    t.Inverted = true;
    Finish(d);
}

void BuildActive(Design& d, const std::string& data) {
    SheetLayout s(d, data);
    s.Label("Active two-way: Linkwitz-Riley filters, a PEQ for the baffle step, an op-amp stage",
            {60, 24});
    s.Source(20, 40);
    s.Branch(38);
    TPeq& lp = s.Active(btFilter);
    lp.FilterShape = fsLinkwitzRiley;
    lp.FilterKind = fkLowPass;
    lp.FilterOrder = 4;
    lp.TurnFreq = 2200;
    TPeq& peq = s.Active(btPeq);
    peq.NumSections = 2;
    peq.BiQuad[0] = TBiQuad{true, 580.0, 0.48, 4.0, 6}; // low shelf: baffle step
    peq.BiQuad[1] = TBiQuad{true, 1100.0, 2.4, 1.5, 5}; // peaking: fills the step's edge
    s.Driver("Woofer", "Woofer165.frd", "Woofer165.zma");
    s.Branch(62);
    TPeq& hp = s.Active(btFilter);
    hp.FilterShape = fsLinkwitzRiley;
    hp.FilterKind = fkHighPass;
    hp.FilterOrder = 4;
    hp.TurnFreq = 1650;
    hp.ScalarGain = 0.23;
    s.Amplifier(10000.0, 10000.0);
    s.Driver("Tweeter", "Tweeter25.frd", "Tweeter25.zma");
    Finish(d);
}

} // namespace

void BuildLPadBlock(TSubCkt& header, Design& sheet) {
    header.Title = "LPad";
    header.VarName = {"", "", "Atten", "Zload", "", ""};
    header.VarHint = {"", "", "attenuation in dB", "load impedance in ohms", "", ""};
    header.VarValue = {0, 0, 9, 7, 0, 0};
    header.VarStepMode = {smLog, smLog, sm12345, sm12345, smLog, smLog};
    TPart& series = sheet.CreatePart(ptResistor);
    sheet.SetPosition(series, {-3, 0});
    series.Equation1 = "Zload*(1-10^(-Atten/20))";
    TPart& shunt = sheet.CreatePart(ptResistor);
    shunt.IsHorizontal = false;
    sheet.SetPosition(shunt, {2, 3});
    shunt.Equation1 = "Zload*10^(-Atten/20)/(1-10^(-Atten/20))";
    sheet.CreateWire({0, 0}, {2, 0});
    sheet.CreateWire({2, 0}, {5, 0});
    sheet.SetPosition(sheet.CreateGround(), {2, 6});
    TStext& t = sheet.CreateText("L-pad");
    const TextSize sz = EstimateLabelSize(t, sheet.Zoom);
    sheet.SetPosition(t, {-2, -3}, sz.Width, sz.Height);
}

const std::vector<ExampleDesign>& ExampleDesigns() {
    static const std::vector<ExampleDesign> all = {
        {"TwoWay.dxo", BuildTwoWay},
        {"ThreeWay.dxo", BuildThreeWay},
        {"TwoWayBlock.dxo", BuildBlockTwoWay},
        {"ActiveTwoWay.dxo", BuildActive},
    };
    return all;
}

} // namespace vorn::test
