/*
 * Implements the three vorn-cli commands and the dispatcher that picks one by its first argument.
 * Each command runs ParseArgs against its own option list, loads the design through LoadDesign,
 * sets CircuitDirty and calls Recalculate, then writes its text to `out`. Every diagnostic goes to
 * `err`, including the core's own messages, which reach it through a StreamSink. simulate binds
 * one CurveRequest through the curve catalog and prints it with CurveText; info lists the design's
 * objects; bench binds the primary curves of several graph kinds and times repeated
 * recalculations. Each failure returns one of the CliExit codes at the first step that fails.
 */
#include "CliCommands.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "CurveCatalog.h"
#include "base/MessageSink.h"
#include "base/NumberFormat.h"
#include "base/TextFileIo.h"
#include "dsp/FrdZma.h"
#include "engine/CircuitSolve.h"
#include "files/DesignFile.h"
#include "model/SchemLabels.h"

namespace vorn {

namespace {

/// Core messages go to the error stream, one per line.
struct StreamSink : MessageSink {
    // Keeps only a reference, so the stream must outlive the sink; every command builds it from
    // its own `err` parameter.
    explicit StreamSink(std::ostream& s) : Stream(s) {}
    void Show(const std::string& text) override { Stream << text << '\n'; }
    std::ostream& Stream;
};

/// The design path and the "--name value" options after a command.
struct CommandArgs {
    // The one argument not starting with "--"; ParseArgs rejects a second one and fails when none
    // was seen.
    std::string Design;
    // Option name without the dashes, mapped to its text; an option given twice keeps the last
    // value.
    std::map<std::string, std::string> Options;
};

// Accepts "--name=value" or "--name value"; in the second form the next argument is taken as the
// value even when it begins with "--". The value is read before the name is checked against
// `allowed`, so a trailing "--bogus" reports a missing value rather than an unknown option. An
// empty `allowed` list makes every option an error, which is how info takes only the design.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& allowed,
               CommandArgs& out, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            if (!out.Design.empty()) {
                err << "unexpected argument: " << a << '\n';
                return false;
            }
            out.Design = a;
            continue;
        }
        // For "--smoothing=0.5" the name becomes "smoothing" and the value "0.5"; everything after
        // the first '=' is kept, so later '=' signs stay in the value.
        std::string name = a.substr(2), value;
        const auto eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            err << "missing value for --" << name << '\n';
            return false;
        }
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            err << "unknown option --" << name << '\n';
            return false;
        }
        out.Options[name] = value;
    }
    if (out.Design.empty()) {
        err << "no design file given\n";
        return false;
    }
    return true;
}

// Gives every command the same wording for a failed load; the sink is passed on to OpenDesignFile.
bool LoadDesign(const std::string& path, Design& d, MessageSink& sink, std::ostream& err) {
    if (!OpenDesignFile(d, path, sink)) {
        err << "cannot open the design " << path << '\n';
        return false;
    }
    return true;
}

/// The curve's column line: the graph export's own for SPL, impedance and filter curves, the
/// same form with the graph's unit for the others.
std::string ColumnLine(int kind) {
    const std::string deg = ", ANGLE [\xC2\xB0]"; // degree sign in UTF-8, as the export writes it
    switch (kind) {
    case pkVoltage:
        return "\" FREQ [Hz], VOLTAGE [Vpk]" + deg;
    case pkCurrent:
        return "\" FREQ [Hz], CURRENT [A rms]" + deg;
    case pkPower:
        return "\" FREQ [Hz], POWER [W]" + deg;
    case pkGroupDelay:
    case pkPhaseDelay:
        return "\" FREQ [Hz], DELAY [usec]" + deg;
    case pkImpulse:
    case pkStep:
        return "\" TIME [msec], VALUE";
    case pkSquareWave:
        return "\" TIME [periods], VALUE";
    // SPL, impedance and filter land here: the empty line tells CurveText to keep the export
    // header's own fourth line.
    default:
        return "";
    }
}

std::string CurveText(int kind, const CurveRequest& c) {
    // The header's fourth line is the column line, replaced only when ColumnLine has one for this
    // kind.
    std::vector<std::string> header = GraphExportHeader(kind == pkImpedance, true);
    const std::string column = ColumnLine(kind);
    if (!column.empty())
        header[3] = column;
    std::string text;
    for (const std::string& h : header)
        text += h + '\n';
    // Phase values are written only when there is one per magnitude point; otherwise each row of a
    // non-time kind carries "0" in the phase column. Time kinds always get two columns.
    const bool phase = c.Phase.size() == c.Mag.size();
    for (size_t i = 0; i < c.Mag.size(); ++i) {
        // Seven significant digits per value, tab separated, one row per point in the order the
        // curve holds them.
        text += FormatGeneral(c.Mag[i].X, 7);
        text += '\t';
        text += FormatGeneral(c.Mag[i].Y, 7);
        if (!IsTimeKind(kind)) {
            text += '\t';
            text += phase ? FormatGeneral(c.Phase[i].Y, 7) : std::string("0");
        }
        text += '\n';
    }
    return text;
}

// An absent option leaves `value` at the caller's default and still succeeds; only text that
// ParseReal rejects fails.
bool ReadReal(const CommandArgs& a, const char* name, double& value, std::ostream& err) {
    const auto it = a.Options.find(name);
    if (it == a.Options.end())
        return true;
    if (!ParseReal(it->second, value)) {
        err << "--" << name << " needs a number, not " << it->second << '\n';
        return false;
    }
    return true;
}

void ReportSolveFailure(std::ostream& err) {
    // The flags are tested in this order and only the first that holds is reported, so an empty
    // design is reported even when other flags are set.
    const SolveStatus& s = LastSolveStatus();
    if (s.EmptyDesign)
        err << "the design has no parts and no drivers\n";
    else if (s.BlockFailed)
        err << "a Circuit Block expression failed\n";
    else if (s.FailedFrequencies > 0)
        err << "the circuit did not solve at " << std::to_string(s.FailedFrequencies)
            << " frequencies: " << s.FirstError.Message << '\n';
    else
        err << "the circuit was not solved\n";
}

/// Whole numbers as text (streams are given text only, never numbers to format).
template <class T> std::string N(T v) {
    return std::to_string(v);
}

std::string PointText(const TPoint& p) {
    return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
}

// Keeps the part after the last '/', e.g. "drivers/woofer.frd" gives "woofer.frd"; an empty path
// prints as "-" so the field is never blank.
std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return path.empty() ? "-" : path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// Takes the vector by value so sorting leaves the caller's samples alone; {4, 1, 3, 2} sorts to 1
// 2 3 4 and gives 2.5, an odd count gives the middle element, and no samples give 0.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

const char* const Usage =
    "usage:\n"
    "  vorn-cli simulate DESIGN.dxo --graph KIND --curve NAME [--smoothing OCT] [--vrms V] "
    "[--out FILE]\n"
    "  vorn-cli info DESIGN.dxo\n"
    "  vorn-cli bench DESIGN.dxo [--repeat N] [--graphs KIND,...]\n"
    "KIND: voltage current spl impedance power filter impulse step groupdelay phasedelay "
    "squarewave (or 0..10)\n";

} // namespace

// All options are checked before the design is opened, so a usage error never loads a file. The
// curve is bound after loading because the offered names depend on the design's drivers and parts.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandArgs a;
    if (!ParseArgs(args, {"graph", "curve", "smoothing", "vrms", "out"}, a, err))
        return ceUsage;
    if (!a.Options.count("graph") || !a.Options.count("curve")) {
        err << "simulate needs --graph KIND and --curve NAME\n";
        return ceUsage;
    }
    const int kind = KindFromName(a.Options["graph"]);
    if (kind < 0) {
        err << "unknown graph kind " << a.Options["graph"] << '\n';
        return ceUsage;
    }
    double smoothing = 0.0, vrms = 0.0;
    if (!ReadReal(a, "smoothing", smoothing, err) || !ReadReal(a, "vrms", vrms, err))
        return ceUsage;
    // Zero smoothing is allowed, but a given --vrms must be strictly positive.
    if (smoothing < 0.0 || (a.Options.count("vrms") && !(vrms > 0.0))) {
        err << "--smoothing must not be negative and --vrms must be positive\n";
        return ceUsage;
    }

    StreamSink sink(err);
    Design d;
    if (!LoadDesign(a.Design, d, sink, err))
        return ceLoadFailed;
    // The command-line drive replaces the design's. Power follows from V squared over the design's
    // PowerOhms, or over 8 ohms when that is not positive: 2.83 V gives 8.0089 / 8, about 1.0 W.
    if (a.Options.count("vrms")) {
        d.Source.Vrms = vrms;
        d.Source.Power = vrms * vrms / (d.Source.PowerOhms > 0 ? d.Source.PowerOhms : 8.0);
    }
    GraphParams graph;
    graph.Kind = kind;
    // Only the time kinds start with AutoScalePending set.
    graph.AutoScalePending = IsTimeKind(kind);
    CurveRequest request;
    // BindCurve ignores letter case and '&'; on failure the message lists every name this kind
    // offers for the design, in menu order.
    if (!BindCurve(d, kind, a.Options["curve"], request)) {
        err << "the " << KindNames[kind] << " graph offers no curve \"" << a.Options["curve"]
            << "\"; it offers:";
        for (const std::string& n : OfferedCurveNames(d, kind))
            err << " \"" << n << '"';
        err << '\n';
        return ceUsage;
    }
    request.Smoothing = smoothing;
    // The request points at the local GraphParams, which lives until the function returns, past
    // Recalculate and CurveText.
    request.Graph = &graph;
    std::vector<CurveRequest*> curves{&request};
    d.CircuitDirty = true;
    if (!Recalculate(d, curves, sink)) {
        ReportSolveFailure(err);
        return ceSolveFailed;
    }
    // A solved curve may still have no points (the impedance of a source that draws no
    // current): the header alone goes out.
    if (request.Mag.empty())
        err << "the curve " << request.CurveName << " has no points\n";
    const std::string text = CurveText(kind, request);
    // With --out the text replaces the file through SaveTextFileReplacing and nothing goes to
    // `out`; a failed write returns ceWriteFailed.
    if (a.Options.count("out")) {
        if (!SaveTextFileReplacing(a.Options["out"], text)) {
            err << "cannot write " << a.Options["out"] << '\n';
            return ceWriteFailed;
        }
    } else {
        out << text;
    }
    return ceOk;
}

// Lists the source, parts, drivers, active blocks, circuit blocks and the counts in a fixed order.
// The listing is written even when the solve fails; only the last line and the exit code differ.
int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandArgs a;
    if (!ParseArgs(args, {}, a, err))
        return ceUsage;
    StreamSink sink(err);
    Design d;
    if (!LoadDesign(a.Design, d, sink, err))
        return ceLoadFailed;
    std::vector<CurveRequest*> none;
    d.CircuitDirty = true;
    // Runs before printing, so the node numbers, node count and grid size shown are those present
    // after Recalculate.
    const bool solved = Recalculate(d, none, sink);

    out << "design " << d.DesignFileName << '\n';
    const TSource& s = d.Source;
    out << "source " << SourceVrmsText(s) << ' ' << SourcePowerText(s) << " at " << PointText(s.Pos)
        << " nodes " << N(s.Node1) << ' ' << N(s.Node2) << (s.Inverted ? " inverted" : "") << '\n';
    out << "parts " << N(d.Parts.size()) << '\n';
    for (const auto& p : d.Parts) {
        // The value is SolverValue() in engineering notation; a part in the short or open state is
        // flagged after it, and a block number follows only when SubcktIndex is not negative.
        out << "  " << PartRefText(*p) << ' ' << FormatEng(p->SolverValue())
            << (p->ValueState == vsShort  ? " short"
                : p->ValueState == vsOpen ? " open"
                                          : "")
            << " at " << PointText(p->Pos) << " nodes " << N(p->Node1) << ' ' << N(p->Node2);
        if (p->SubcktIndex >= 0)
            out << " block " << N(p->SubcktIndex);
        out << '\n';
    }
    out << "drivers " << N(d.Drivers.size()) << '\n';
    for (const auto& v : d.Drivers)
        out << "  " << DriverRefText(*v) << " \"" << v->DriverName << "\" at " << PointText(v->Pos)
            << " nodes " << N(v->Node1) << ' ' << N(v->Node2) << " frd " << FileName(v->FrdFile)
            << " zma " << FileName(v->ZmaFile) << (v->Inverted ? " inverted" : "")
            << (v->Muted ? " muted" : "") << '\n';
    out << "active blocks " << N(d.ActiveBlocks.size()) << '\n';
    // Any block type other than PEQ and op-amp prints as "filter"; the four nodes follow in the
    // order in+, in-, out-, out+.
    for (const auto& b : d.ActiveBlocks)
        out << "  " << ActiveBlockRefText(*b) << ' '
            << (b->BlockType == btPeq     ? "PEQ"
                : b->BlockType == btOpAmp ? "op-amp"
                                          : "filter")
            << " at " << PointText(b->Pos) << " nodes " << N(b->InPlusNode) << ' '
            << N(b->InMinusNode) << ' ' << N(b->OutMinusNode) << ' ' << N(b->OutPlusNode) << '\n';
    out << "circuit blocks " << N(d.Blocks.size()) << '\n';
    // Circuit blocks are numbered by their position in d.Blocks.
    for (size_t i = 0; i < d.Blocks.size(); ++i) {
        const TSubCkt& b = *d.Blocks[i];
        out << "  " << N(i) << " \"" << b.Title << "\" parts " << N(b.Parts.size()) << " wires "
            << N(b.Wires.size()) << " grounds " << N(b.Grounds.size()) << " labels "
            << N(b.Texts.size()) << '\n';
    }
    out << "wires " << N(d.Wires.size()) << " grounds " << N(d.Grounds.size()) << " labels "
        << N(d.Texts.size()) << '\n';
    out << "nodes " << N(d.NodeCount) << '\n';
    // A failed solve still leaves the whole listing on `out`; the reason goes to `err` and the
    // exit code is ceSolveFailed.
    if (!solved) {
        out << "solve failed\n";
        ReportSolveFailure(err);
        return ceSolveFailed;
    }
    out << "solve ok, " << N(d.FreqGrid.size()) << " frequencies\n";
    return ceOk;
}

int RunBench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandArgs a;
    if (!ParseArgs(args, {"repeat", "graphs"}, a, err))
        return ceUsage;
    // ParseInt is called only when the option is present, so 200 stands otherwise.
    int repeat = 200;
    // Anything below 1 is rejected, so every vector of timings holds at least one sample and
    // min_element below always has one to return.
    if (a.Options.count("repeat") && (!ParseInt(a.Options["repeat"], repeat) || repeat < 1)) {
        err << "--repeat needs a positive whole number\n";
        return ceUsage;
    }
    std::vector<int> kinds;
    const std::string list = a.Options.count("graphs") ? a.Options["graphs"] : "spl,impedance";
    // Splits on commas and trims each piece: "spl, impedance" gives "spl", start moves to 4, then
    // " impedance" trimmed to "impedance", and the loop ends once start passes the end. The <=
    // bound means a trailing or doubled comma yields an empty name, which KindFromName rejects.
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string name(Trim(std::string_view(list).substr(start, comma - start)));
        const int kind = KindFromName(name);
        if (kind < 0) {
            err << "unknown graph kind " << name << '\n';
            return ceUsage;
        }
        kinds.push_back(kind);
        start = comma + 1;
    }

    StreamSink sink(err);
    Design d;
    if (!LoadDesign(a.Design, d, sink, err))
        return ceLoadFailed;
    // Graphs and requests are held through unique_ptr so that growing these vectors moves only the
    // pointers; the raw pointers in `curves` and in each request's Graph keep pointing at the same
    // objects.
    std::vector<std::unique_ptr<GraphParams>> graphs;
    std::vector<std::unique_ptr<CurveRequest>> requests;
    std::vector<CurveRequest*> curves;
    for (int kind : kinds) {
        graphs.push_back(std::make_unique<GraphParams>());
        graphs.back()->Kind = kind;
        // A name that BindCurve cannot bind is skipped rather than fatal, so a kind may add no
        // curves at all.
        for (const std::string& name : PrimaryCurveNames(d, kind)) {
            auto r = std::make_unique<CurveRequest>();
            if (!BindCurve(d, kind, name, *r))
                continue;
            r->Graph = graphs.back().get();
            curves.push_back(r.get());
            requests.push_back(std::move(r));
        }
    }
    std::vector<double> total, solve, responses, timeDomain;
    // Every pass sets CircuitDirty again before timing, as the single-pass commands do; the first
    // failed pass ends the run with ceSolveFailed.
    for (int i = 0; i < repeat; ++i) {
        d.CircuitDirty = true;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = Recalculate(d, curves, sink);
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok) {
            ReportSolveFailure(err);
            return ceSolveFailed;
        }
        const StageTimes& w = LastRecalcTimings().Wall;
        // The whole call is timed here with steady_clock in microseconds; the stage figures come
        // from LastRecalcTimings().Wall, with Network and SolveLoop summed into one.
        total.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        solve.push_back(w.Network + w.SolveLoop);
        responses.push_back(w.Acoustic);
        timeDomain.push_back(w.TimeDomain);
    }
    // Each figure is printed with one decimal, e.g. "recalculate_median_us 1234.5".
    auto line = [&](const char* key, double us) {
        out << key << ' ' << FormatFixedExact(us, 1) << '\n';
    };
    line("recalculate_median_us", Median(total));
    line("recalculate_min_us", *std::min_element(total.begin(), total.end()));
    line("solve_loop_median_us", Median(solve));
    line("responses_median_us", Median(responses));
    line("time_domain_median_us", Median(timeDomain));
    out << "frequencies " << N(d.FreqGrid.size()) << '\n';
    return ceOk;
}

// An empty argument list or an unknown command prints the usage text to `err` and returns ceUsage;
// a known command gets only the arguments after its name.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage;
        return ceUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "simulate")
        return RunSimulate(rest, out, err);
    if (args[0] == "info")
        return RunInfo(rest, out, err);
    if (args[0] == "bench")
        return RunBench(rest, out, err);
    err << "unknown command " << args[0] << '\n' << Usage;
    return ceUsage;
}

} // namespace vorn
