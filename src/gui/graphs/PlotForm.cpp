/*
 * Implements the graph window. The constructor builds the menu bar, the chart, the Hold and Clear
 * corner buttons and the fixed file and hold series, then the helper objects that take the form by
 * reference. Each displayed curve is a TSeriesDef in SeriesDefs, holding a request record for the
 * solver and a magnitude and a phase series on the chart. ChooseCurve and ChooseDriverOnlyCurve
 * create or edit curves; BindCurve links a curve to the driver or part named by the first word of
 * its name; RemoveCurve, ObjectDeleted and FollowNetworkChanges drop curves. A recalculation first
 * collects request pointers through AppendCurveRequests, then CurvesRecalculated copies the
 * results into the shown point lists and feeds each series only the stretch the bottom axis shows.
 */
#include "PlotForm.h"

#include <QCloseEvent>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "CurveColor.h"
#include "GraphKinds.h"
#include "PlotChartView.h"
#include "PlotCurvesMenu.h"
#include "PlotOverlays.h"
#include "PlotReadout.h"
#include "PlotScales.h"
#include "PlotSnapshot.h"
#include "SeriesEdit.h"
#include "editor/Schem.h"

namespace vorn {

namespace {

/// The index range of `points` a chart from `min` to `max` needs: the points inside and one
/// neighbour on each side, so the line reaches the border. The whole list when the x values do
/// not rise.
std::pair<size_t, size_t> VisibleRange(const std::vector<Point>& points, double min, double max) {
    const size_t n = points.size();
    // The `!(>=)` test also treats a NaN X as not rising, so such lists are fed whole.
    for (size_t i = 1; i < n; ++i)
        if (!(points[i].X >= points[i - 1].X))
            return {0, n};
    // lo is the first point with X ≥ min and hi the first with X > max. With X = 10,20,30,40,50,
    // min 25 and max 35, lo is index 2 and hi is index 3; the widening below gives [1,4), that is
    // 20, 30 and 40.
    const auto lo = std::lower_bound(points.begin(), points.end(), min,
                                     [](const Point& p, double v) { return p.X < v; });
    const auto hi = std::upper_bound(points.begin(), points.end(), max,
                                     [](double v, const Point& p) { return v < p.X; });
    size_t first = static_cast<size_t>(lo - points.begin());
    size_t last = static_cast<size_t>(hi - points.begin());
    if (first > 0)
        --first;
    if (last < n)
        ++last;
    // When min lies above max, last can fall below first; max keeps the range empty rather than
    // reversed.
    return {first, std::max(first, last)};
}

} // namespace

// Points outside the axis range are left out of the series, so it must be fed again whenever the
// bottom range moves; the constructor's BottomRangeChanged connection does this.
void FeedSeries(QLineSeries* series, const std::vector<Point>& points, double min, double max) {
    const auto [first, last] = VisibleRange(points, min, max);
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(last - first));
    for (size_t i = first; i < last; ++i)
        list.append(QPointF(points[i].X, points[i].Y));
    series->replace(list);
}

namespace {

/// "S" + number of a driver's name: the text before the first blank.
QString FirstWord(const QString& name) {
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.left(blank);
}

} // namespace

QString CurveNameOfCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    // A lone trailing "&" is dropped, so "S&1 (&&x)&" becomes "S1 (&x)".
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // "&&" is a literal ampersand, a single one marks the accelerator.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

TPlotForm::TPlotForm(TSchem& schem, int kind)
    : QWidget(nullptr, Qt::Window), Kind(kind), schem_(schem) {
    setObjectName(QStringLiteral("PlotForm"));
    Params.Kind = kind;
    Params.TestFrequency = 1000.0;
    // Other kinds keep VertCenter's member default.
    if (kind == pkSpl)
        VertCenter = 90.0;
    else if (kind == pkFilter)
        VertCenter = 0.0;

    // Kinds without a frequency axis get the linear bottom axis.
    Chart = new PlotChartView(!HasFrequencyAxis(kind), this);
    MainMenu = new QMenuBar(this);
    miCurves = MainMenu->addMenu(QStringLiteral("Curves"));
    miScale = MainMenu->addMenu(QStringLiteral("Scale"));
    CreateSnapshotMenu();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(Chart, 1);

    btnHold = new QPushButton(QStringLiteral("Hold"));
    btnClear = new QPushButton(QStringLiteral("Clear"));
    // Both buttons start hidden; UpdateHoldButton shows Hold only while a System curve is visible.
    for (QPushButton* b : {btnHold, btnClear}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(52, 22);
        b->hide();
        Chart->AddCornerWidget(b);
    }

    // The fixed series are made before the helpers are constructed, and the button and range
    // connections are made only after Overlays exists, because their handlers call it.
    CreateFixedSeries();
    Scales = std::make_unique<PlotScales>(*this);
    Curves = std::make_unique<PlotCurvesMenu>(*this);
    Readout = std::make_unique<PlotReadout>(*this);
    Overlays = std::make_unique<PlotOverlays>(*this);
    connect(btnHold, &QPushButton::clicked, this, [this] { Overlays->HoldClick(); });
    connect(Chart, &PlotChartView::BottomRangeChanged, this, [this] {
        RefeedCurves();
        Overlays->RefeedHold();
    });
    connect(btnClear, &QPushButton::clicked, this, [this] { Overlays->ClearClick(); });

    // The first new curve then gets colour (5+1)%7 = 6.
    NextColor = 5;
    FileColor = 2;
    resize(700, 460);
}

TPlotForm::~TPlotForm() {
    // The helpers go before the chart: nothing the chart says while it is taken down may reach
    // them. The chart owns the series, the curves' records go first.
    QObject::disconnect(Chart, nullptr, this, nullptr);
    // The records are cleared while the chart still exists; they do not delete their series here,
    // since RemoveCurve deletes series itself and the chart owns the rest.
    SeriesDefs.clear();
}

void TPlotForm::CreateFixedSeries() {
    auto make = [this](const QPen& pen, bool right) {
        auto* s = new QLineSeries();
        s->setPen(pen);
        Chart->AttachSeries(s, right);
        // Each fixed series starts hidden together with its legend entry.
        Chart->SetSeriesActive(s, false);
        return s;
    };
    FileSeries = make(MagnitudePen(CurveColor(FileColor)), false);
    FilePhaseSeries = make(PhasePen(CurveColor(FileColor)), true);
    HoldSeries = make(MagnitudePen(HoldColor()), false);
    HoldPhaseSeries = make(PhasePen(HoldColor()), true);
    // The hold series never appear in the legend, even when they are shown.
    Chart->SetInLegend(HoldSeries, false);
    Chart->SetInLegend(HoldPhaseSeries, false);
}

void TPlotForm::CreateSnapshotMenu() {
    miSnapshot = MainMenu->addMenu(QStringLiteral("Snapshot"));
    QMenu* toFile = miSnapshot->addMenu(QStringLiteral("To Picture File"));
    const std::pair<const char*, GraphPictureSize> sizes[] = {
        {"Large", GraphPictureSize::Large},
        {"Small", GraphPictureSize::Small},
        {"AsShown", GraphPictureSize::AsShown}};
    for (const auto& [caption, size] : sizes) {
        // The size is copied into s so that each lambda holds its own value.
        const GraphPictureSize s = size;
        connect(toFile->addAction(QString::fromLatin1(caption)), &QAction::triggered, this,
                [this, s] { GraphSnapshotToFile(*this, s); });
    }
    QMenu* toClip = miSnapshot->addMenu(QStringLiteral("To Clipboard"));
    connect(toClip->addAction(QStringLiteral("As Vector Graphic")), &QAction::triggered, this,
            [this] { GraphSnapshotToClipboard(*this, true); });
    connect(toClip->addAction(QStringLiteral("As Bitmap")), &QAction::triggered, this,
            [this] { GraphSnapshotToClipboard(*this, false); });
    QAction* print = MainMenu->addAction(QStringLiteral("Print"));
    connect(print, &QAction::triggered, this, [this] { PrintGraph(*this); });
}

// ---------------------------------------------------------------------------------------------
// Layout and title

void TPlotForm::LayOut() {
    // The number is given once, so laying out again keeps the window's number.
    if (GraphNumber == 0)
        GraphNumber = NextGraphNumber(Kind);
    Scales->LayOutForKind();
    RenewTitle();
}

QString TPlotForm::ChartTitle() const {
    return GraphTitleText(Kind, Params.TestFrequency) + QStringLiteral(" (#") +
           QString::number(GraphNumber) + QLatin1Char(')');
}

void TPlotForm::RenewTitle() {
    Chart->SetTitle(ChartTitle());
}

QString TPlotForm::FrontMenuCaption() const {
    // The front menu uses only the title's first line.
    return ChartTitle().section(QLatin1Char('\n'), 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Curves

void TPlotForm::RebuildCurvesMenu() {
    // The to-front menu is rebuilt first, then this menu. The signature is stored only after the
    // rebuild, so FollowNetworkChanges compares against what the menu now shows. With AutoSystem
    // set, choosing System creates it without a dialog.
    schem_.RebuildGraphToFrontMenu();
    Curves->Rebuild();
    menuSignature_ = PlotCurvesMenu::NetworkSignature(schem_.design());
    if (AutoSystem && Curves->SystemItem())
        ChooseCurve(Curves->SystemItem()->text());
}

int TPlotForm::FindCurve(const QString& name) const {
    // The name is stripped of accelerator marks and compared without case. The first match wins,
    // and -1 means none.
    const QString wanted = CurveNameOfCaption(name);
    for (size_t i = 0; i < SeriesDefs.size(); ++i)
        if (SeriesDefs[i]->CurveName.compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

TSeriesDef& TPlotForm::NewCurve(const QString& name, bool showPhase, double smoothing) {
    auto def = std::make_unique<TSeriesDef>();
    def->CurveName = name;
    def->Text.clear();
    def->ShowPhase = showPhase;
    def->Smoothing = smoothing;
    // Colours cycle over 7 indices, so a NextColor of 6 gives index 0.
    def->ColorIndex = (NextColor + 1) % 7;
    NextColor = def->ColorIndex;
    // The System curve is labelled "Sys" in the legend, and each phase series gets the name with a
    // degree sign.
    const QString title = name == QLatin1String("System") ? QStringLiteral("Sys") : name;
    def->MagSeries = new QLineSeries();
    def->MagSeries->setName(title);
    def->PhaseSeries = new QLineSeries();
    def->PhaseSeries->setName(title + QChar(0x00B0));
    Chart->AttachSeries(def->MagSeries, false);
    Chart->AttachSeries(def->PhaseSeries, true);
    // The record lives in a unique_ptr, so the Request handed to the solver stays at one address
    // while SeriesDefs grows.
    def->Request.Graph = &Params;
    SeriesDefs.push_back(std::move(def));
    // def was moved into the vector, so the curve is reached through back().
    TSeriesDef& c = *SeriesDefs.back();
    RecolourCurve(c);
    // The phase series shows only when the curve asks for phase and the kind shows phase.
    Chart->SetSeriesActive(c.PhaseSeries, c.ShowPhase && KindShowsPhase(Kind));
    return c;
}

void TPlotForm::BindCurve(TSeriesDef& curve) {
    // A name of the form S<number> links a driver, and C, L or R with a number links a part of
    // that type. A word without a valid number clears the reference, and other letters leave both
    // references unchanged. For example, "L3 x" binds the inductor with RefDes 3, or null when
    // there is none.
    Design& d = schem_.design();
    const QString word = FirstWord(curve.CurveName);
    if (word.isEmpty())
        return;
    const QChar letter = word[0].toUpper();
    bool numbered = false;
    const int number = word.mid(1).toInt(&numbered);
    if (letter == QLatin1Char('S') &&
        curve.CurveName.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0) {
        curve.DriverRef = nullptr;
        if (numbered)
            for (auto& drv : d.Drivers)
                if (drv->RefDes == number)
                    curve.DriverRef = drv.get();
        return;
    }
    const int type = letter == QLatin1Char('C')   ? ptCapacitor
                     : letter == QLatin1Char('L') ? ptInductor
                     : letter == QLatin1Char('R') ? ptResistor
                                                  : -1;
    if (type < 0)
        return;
    curve.PartRef = nullptr;
    // When several parts match, the last one wins.
    if (numbered)
        for (auto& p : d.Parts)
            if (p->PartType == type && p->RefDes == number)
                curve.PartRef = p.get();
}

void TPlotForm::RecolourCurve(TSeriesDef& curve) {
    const QColor c = CurveColor(curve.ColorIndex);
    curve.MagSeries->setPen(MagnitudePen(c));
    curve.PhaseSeries->setPen(PhasePen(c));
}

int TPlotForm::RunCurveDialog(TSeriesDef& curve, QPoint at) {
    // One shared dialog serves every curve and is prepared again for each call. Callers compare
    // the result against RemoveCurveResult and QDialog::Accepted.
    TSeriesEditForm& form = TSeriesEditForm::Shared(schem_);
    form.Prepare(*this, &curve, curve.CurveName, false, curve.ColorIndex, curve.ShowPhase);
    form.move(at);
    return form.Execute();
}

void TPlotForm::ChooseCurve(const QString& caption) {
    const QString name = CurveNameOfCaption(caption);
    int index = FindCurve(name);
    const bool created = index < 0;
    // Under AutoSystem a new curve starts with phase shown and an autoscale pending. Otherwise it
    // starts without phase, and its smoothing is the window's default.
    if (created) {
        TSeriesDef& c = NewCurve(name, AutoSystem, DefaultSmoothing);
        c.DriverOnly = 0;
        Params.AutoScalePending = AutoSystem;
        index = static_cast<int>(SeriesDefs.size()) - 1;
        Curves->SetChecks();
    }
    TSeriesDef* curve = SeriesDefs[static_cast<size_t>(index)].get();
    // Phase is forced off in kinds that do not show it, before binding and the dialog.
    if (!KindShowsPhase(Kind))
        curve->ShowPhase = false;
    BindCurve(*curve);
    if (created)
        RecalculateAll();

    // A new curve in a kind without phase is added without the dialog.
    const bool quietNew = created && !KindShowsPhase(Kind);
    if (!AutoSystem && !quietNew) {
        const int result = RunCurveDialog(*curve, QPoint(x(), y() + 8));
        if (result == RemoveCurveResult) {
            RemoveCurve(FindCurve(name));
            // RemoveCurve destroyed the record, so the pointer must not be used past this point.
            curve = nullptr;
        } else if (result == QDialog::Accepted) {
            TSeriesEditForm& form = TSeriesEditForm::Shared(schem_);
            LastEdited = index;
            ApplyCurveSettings(*curve, form.SelectedColor(), form.PhaseChecked(),
                               form.ChosenSmoothing());
            if (Kind == pkSpl)
                DefaultSmoothing = curve->Smoothing;
        }
    }
    // The AutoSystem path runs once and then clears, so later choices open the dialog. Every other
    // choice ends with a recalculation, whatever the dialog returned.
    if (AutoSystem)
        AutoSystem = false;
    else
        RecalculateAll();
    UpdateHoldButton();
}

void TPlotForm::ChooseDriverOnlyCurve(const QString& caption) {
    const QString name = CurveNameOfCaption(caption);
    int index = FindCurve(name);
    const bool created = index < 0;
    if (created) {
        // Driver-only curves start with no phase and no smoothing.
        TSeriesDef& c = NewCurve(name, false, 0.0);
        c.DriverOnly = 1;
        index = static_cast<int>(SeriesDefs.size()) - 1;
        Curves->SetChecks();
    }
    TSeriesDef* curve = SeriesDefs[static_cast<size_t>(index)].get();
    // The driver is looked up again on every call by matching the first word against "S" + RefDes,
    // without case; when several match, the last one wins.
    curve->DriverRef = nullptr;
    const QString word = FirstWord(name);
    for (auto& drv : schem_.design().Drivers)
        if (word.compare(QStringLiteral("S") + QString::number(drv->RefDes), Qt::CaseInsensitive) ==
            0)
            curve->DriverRef = drv.get();
    if (created)
        RecalculateAll();
    // Unlike ChooseCurve, the dialog always opens here, at the window's position.
    const int result = RunCurveDialog(*curve, pos());
    if (result == RemoveCurveResult) {
        RemoveCurve(FindCurve(name));
    } else if (result == QDialog::Accepted) {
        TSeriesEditForm& form = TSeriesEditForm::Shared(schem_);
        LastEdited = index;
        ApplyCurveSettings(*curve, form.SelectedColor(), form.PhaseChecked(),
                           form.ChosenSmoothing());
        // A recalculation follows only an accepted dialog; a removal rebuilds the menu through
        // RemoveCurve.
        RecalculateAll();
    }
    UpdateHoldButton();
}

void TPlotForm::ApplyCurveSettings(TSeriesDef& curve, int colorIndex, bool showPhase,
                                   double smoothing) {
    curve.ColorIndex = colorIndex;
    // A phase request in a kind without phase is stored as false.
    curve.ShowPhase = showPhase && KindShowsPhase(Kind);
    curve.Smoothing = smoothing;
    RecolourCurve(curve);
    Chart->SetSeriesActive(curve.PhaseSeries, curve.ShowPhase);
}

void TPlotForm::RemoveCurve(int index) {
    if (index < 0 || index >= static_cast<int>(SeriesDefs.size()))
        return;
    std::unique_ptr<TSeriesDef> def = std::move(SeriesDefs[static_cast<size_t>(index)]);
    SeriesDefs.erase(SeriesDefs.begin() + index);
    // Removing index 0 leaves LastEdited at 0.
    LastEdited = std::max(0, index - 1);
    // The next new curve takes the colour that follows the removed one's.
    NextColor = def->ColorIndex;
    // Each series leaves the chart before it is deleted.
    Chart->DetachSeries(def->MagSeries);
    Chart->DetachSeries(def->PhaseSeries);
    delete def->MagSeries;
    delete def->PhaseSeries;
    def.reset();
    // The rebuild also sets the check marks again and refreshes menuSignature_.
    RebuildCurvesMenu();
    UpdateHoldButton();
}

bool TPlotForm::SystemDisplayed() const {
    for (const auto& c : SeriesDefs)
        if (c->CurveName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 &&
            c->MagSeries->isVisible())
            return true;
    return false;
}

void TPlotForm::UpdateHoldButton() {
    btnHold->setVisible(SystemDisplayed());
    // Hold's visibility changes the row of corner widgets, so they are placed again.
    Chart->PlaceCornerWidgets();
}

void TPlotForm::RecalculateAll() {
    // A window that is not yet in the main window's list gets its points when it is added.
    for (const auto& g : schem_.PlotForms)
        if (g.get() == static_cast<GraphWindow*>(this)) {
            schem_.SolveItClick();
            return;
        }
}

void TPlotForm::ObjectDeleted(const void* object) {
    if (!object)
        return;
    // i advances only when nothing is removed, because RemoveCurve erases entry i and the next
    // curve moves down to it.
    for (size_t i = 0; i < SeriesDefs.size();) {
        const TSeriesDef& c = *SeriesDefs[i];
        if (c.DriverRef == object || c.PartRef == object || c.PeqRef == object)
            RemoveCurve(static_cast<int>(i));
        else
            ++i;
    }
}

void TPlotForm::FollowNetworkChanges() {
    const Design& d = schem_.design();
    for (size_t i = 0; i < SeriesDefs.size();) {
        const TSeriesDef& c = *SeriesDefs[i];
        // Stored references are checked against the design's current lists; a reference that is no
        // longer in its list drops the curve.
        const bool gone = (c.DriverRef && IndexOf(d.Drivers, c.DriverRef) < 0) ||
                          (c.PartRef && IndexOf(d.Parts, c.PartRef) < 0) ||
                          (c.PeqRef && IndexOf(d.ActiveBlocks, c.PeqRef) < 0);
        if (gone)
            RemoveCurve(static_cast<int>(i));
        else
            ++i;
    }
    // RemoveCurve already rebuilds the menu, so this catches changes that removed no curve, such
    // as an added part.
    if (PlotCurvesMenu::NetworkSignature(d) != menuSignature_)
        RebuildCurvesMenu();
}

// ---------------------------------------------------------------------------------------------
// Recalculation

void TPlotForm::AppendCurveRequests(std::vector<CurveRequest*>& out) {
    // Curves whose objects have gone are dropped first, so no request carries a pointer to a
    // removed object.
    FollowNetworkChanges();
    Params.Kind = Kind;
    const bool phaseKind = KindShowsPhase(Kind);
    for (const auto& def : SeriesDefs) {
        CurveRequest& r = def->Request;
        r.CurveName = def->CurveName.toStdString();
        r.DriverOnly = def->DriverOnly != 0;
        r.ShowPhase = def->ShowPhase && phaseKind;
        r.Smoothing = def->Smoothing;
        r.DriverRef = def->DriverRef;
        r.PartRef = def->PartRef;
        r.PeqRef = def->PeqRef;
        r.Graph = &Params;
        // The pointers point into the records and stay valid only until a curve is removed.
        out.push_back(&r);
    }
}

bool TPlotForm::Refill(QLineSeries* series, std::vector<Point>& shown,
                       const std::vector<Point>& source) {
    // If the lists are the same size and the same bytes, the series is left as it is and false is
    // returned; an empty source with an empty shown list also counts as unchanged.
    if (shown.size() == source.size() &&
        (source.empty() ||
         std::memcmp(shown.data(), source.data(), source.size() * sizeof(Point)) == 0))
        return false;
    shown = source;
    FeedSeries(series, shown, Chart->BottomMin(), Chart->BottomMax());
    return true;
}

void TPlotForm::RefeedCurves() {
    const double min = Chart->BottomMin(), max = Chart->BottomMax();
    for (const auto& def : SeriesDefs) {
        FeedSeries(def->MagSeries, def->ShownMag, min, max);
        FeedSeries(def->PhaseSeries, def->ShownPhase, min, max);
    }
}

void TPlotForm::CurvesRecalculated() {
    bool changed = false;
    const bool phaseKind = KindShowsPhase(Kind);
    // A curve whose phase is off is compared with this empty list, which clears its phase series.
    static const std::vector<Point> none;
    for (const auto& def : SeriesDefs) {
        changed |= Refill(def->MagSeries, def->ShownMag, def->Request.Mag);
        const bool phase = def->ShowPhase && phaseKind;
        changed |= Refill(def->PhaseSeries, def->ShownPhase, phase ? def->Request.Phase : none);
        // The series is shown or hidden only when its visibility has to change.
        if (def->PhaseSeries->isVisible() != phase)
            Chart->SetSeriesActive(def->PhaseSeries, phase);
    }
    // The fast, non-antialiased drawing starts only when at least one list really changed.
    if (changed)
        Chart->NoteDataChanged();
}

// ---------------------------------------------------------------------------------------------
// Closing

void TPlotForm::closeEvent(QCloseEvent* event) {
    // The readout is hidden at once. The removal is queued on the schematic object so it runs
    // after this handler returns, and the QPointer skips it if the widget was destroyed in the
    // meantime.
    event->accept();
    Readout->Hide();
    // The window is freed by the main window's list, after this event has been handled.
    QPointer<QWidget> self(this);
    GraphWindow* window = this;
    TSchem* schem = &schem_;
    QMetaObject::invokeMethod(
        schem,
        [schem, self, window] {
            if (self)
                schem->RemoveGraphWindow(window);
        },
        Qt::QueuedConnection);
}

} // namespace vorn
