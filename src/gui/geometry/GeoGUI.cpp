/*
 * Builds the microphone-orientation tool window: a picture of the baffle scene seen from the
 * microphone, two track bars with angle labels, theta/phi spinners and a zoom spinner. Every input
 * ends in TrackBarsChanged or GeometryChanged. These write the design's microphone angles or the
 * zoom, set GeoDirty and call the schematic's Recalculate, during which the geometric stage may
 * call RedrawRequest. A single-shot timer then refuses further redraws and picture drags for
 * ThrottleMs. When the timer fires it recalculates once more with fromTimer_ set, so that pass
 * draws without restarting the timer. suppressTrackBars_ keeps track-bar moves made by code from
 * re-entering TrackBarsChanged.
 */
#include "GeoGUI.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QSlider>
#include <QVBoxLayout>

#include "base/NumberFormat.h"
#include "controls/EditRealSpin.h"
#include "editor/Schem.h"
#include "engine/SpinnerLimits.h"
#include "geometry/PerspectiveView.h"

namespace vorn {

namespace {

const QColor SkyColor(171, 236, 255);
const QColor FloorColor(124, 152, 149);
const QColor FloorEdgeColor(255, 255, 255);
const QColor NearWhite(243, 245, 244);

QString AngleText(double degrees) {
    // Appends the degree sign (U+00B0) to the FormatFixed text; both angle labels use it.
    return QString::fromStdString(FormatFixed(degrees, 8)) + QChar(0x00B0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TGeoPicture

TGeoPicture::TGeoPicture(QWidget* parent) : QWidget(parent) {
    // The widget has exactly the size of the form's picture_, so the image is drawn 1:1 at the
    // origin and drag coordinates are picture pixels.
    setFixedSize(TGeoForm::PictureWidth, TGeoForm::PictureHeight);
    setCursor(Qt::CrossCursor);
}

void TGeoPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Image stays null until the form points it at its picture; nothing is drawn before that.
    if (Image)
        p.drawImage(0, 0, *Image);
}

void TGeoPicture::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a drag; with OnDrag unset, presses are ignored.
    if (event->button() == Qt::LeftButton && OnDrag)
        OnDrag(event->position().toPoint());
}

void TGeoPicture::mouseMoveEvent(QMouseEvent* event) {
    // buttons() is the set of buttons held; a move event's button() is NoButton, so it could not
    // detect a drag.
    if ((event->buttons() & Qt::LeftButton) && OnDrag)
        OnDrag(event->position().toPoint());
}

// ---------------------------------------------------------------------------------------------
// TGeoForm

TGeoForm::TGeoForm(TSchem& schem, QWidget* parent)
    : QWidget(parent, Qt::Tool), schem_(schem),
      picture_(PictureWidth, PictureHeight, QImage::Format_RGB32) {
    setWindowTitle(QStringLiteral("Baffle / Microphone Orientations"));
    // The menu bar is handed to buildLayout, which installs it as the grid's menu bar.
    auto* menu = new QMenuBar(this);
    miGeometrySetup = menu->addAction(QStringLiteral("Geometry setup"));
    connect(miGeometrySetup, &QAction::triggered, this, [this] {
        // With no handler assigned, the menu action does nothing.
        if (ShowGeometrySetup)
            ShowGeometrySetup();
    });
    // Both bars get the symmetric range ±MicTrackBarLimit from createTrackBar, with 0 as the
    // centre position.
    tbHorizontal = createTrackBar(Qt::Horizontal, QStringLiteral("Horizontal microphone position"));
    tbVertical = createTrackBar(Qt::Vertical, QStringLiteral("vertical microphone position"));
    // The top end of the vertical bar is its minimum: the microphone above the target.
    tbVertical->setInvertedAppearance(true);
    stHorizontal = new QLabel(AngleText(0), this);
    stVertical = new QLabel(AngleText(0), this);
    // The event filter lets eventFilter see clicks on the labels, which reset the matching bar.
    for (QLabel* l : {stHorizontal, stVertical}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QStringLiteral("click to reset"));
        l->installEventFilter(this);
    }
    // Theta runs from 0 to 88 degrees in half-degree steps.
    ersTheta = createSpinner(QStringLiteral("deg"), 0.0, 88.0);
    ersTheta->SetStepMode(smReal);
    ersTheta->SetRealInc(0.5);
    // Phi may step 2 degrees past either end; ersSphericalValChange passes it through
    // WrapSpinnerPhi and writes the result back.
    ersPhi = createSpinner(QStringLiteral("deg"), -2.0, 362.0);
    ersPhi->SetStepMode(smReal);
    ersPhi->SetRealInc(1.0);
    // Both spinners share one handler, which reads both values each time.
    for (TEditRealSpin* s : {ersTheta, ersPhi})
        connect(s, &TEditRealSpin::OnValChange, this,
                [this](TEditRealSpin*, double) { ersSphericalValChange(); });
    // Zoom starts at 1, which matches scaleFactor_'s initial 500 (1 × 500).
    ersZoom = createSpinner(QString(), 0.01, 100.0);
    ersZoom->SetStepMode(sm12345);
    ersZoom->SetRealValue(1.0);
    connect(ersZoom, &TEditRealSpin::OnValChange, this,
            [this](TEditRealSpin*, double v) { ersZoomValChange(v); });
    // The picture widget draws picture_, which this form owns, and routes drags to PictureDrag.
    pbScene = new TGeoPicture(this);
    pbScene->Image = &picture_;
    pbScene->OnDrag = [this](QPoint at) { PictureDrag(at); };
    // RedrawRequest starts the throttle; ThrottleTimerFired handles its end.
    ThrottleTimer.setSingleShot(true);
    ThrottleTimer.setInterval(ThrottleMs);
    connect(&ThrottleTimer, &QTimer::timeout, this, &TGeoForm::ThrottleTimerFired);
    buildLayout(menu);
    // The first picture comes from the design as it is at construction.
    DrawPicture();
}

TEditRealSpin* TGeoForm::createSpinner(const QString& units, double lo, double hi) {
    // Every spinner starts at 0, and units are shown only when a unit string is given (the zoom
    // spinner has none).
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(lo);
    s->SetMaxValue(hi);
    s->SetEngUnits(false);
    s->SetUnits(units);
    s->SetShowUnits(!units.isEmpty());
    s->SetRealValue(0.0);
    s->setMinimumWidth(110);
    return s;
}

QSlider* TGeoForm::createTrackBar(Qt::Orientation orientation, const QString& hint) {
    auto* t = new QSlider(orientation, this);
    t->setRange(-MicTrackBarLimit, MicTrackBarLimit);
    t->setSingleStep(1);
    t->setPageStep(10);
    t->setValue(0);
    t->setToolTip(hint);
    // SetTrackBars raises suppressTrackBars_, so only user moves and label clicks reach
    // TrackBarsChanged.
    connect(t, &QSlider::valueChanged, this, [this] {
        if (!suppressTrackBars_)
            TrackBarsChanged();
    });
    return t;
}

void TGeoForm::buildLayout(QMenuBar* menu) {
    // The picture sits at row 0, column 0, with the vertical bar and its label to its right. The
    // horizontal bar and its label go below it, and the spinner row spans both columns in row 2.
    auto* grid = new QGridLayout;
    grid->addWidget(pbScene, 0, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(tbVertical, 1, Qt::AlignHCenter);
    right->addWidget(stVertical, 0, Qt::AlignHCenter);
    grid->addLayout(right, 0, 1);
    auto* below = new QHBoxLayout;
    below->addWidget(tbHorizontal, 1);
    below->addWidget(stHorizontal);
    grid->addLayout(below, 1, 0);
    auto* spinners = new QHBoxLayout;
    spinners->addWidget(new QLabel(QStringLiteral("theta"), this));
    spinners->addWidget(ersTheta);
    spinners->addWidget(new QLabel(QStringLiteral("phi"), this));
    spinners->addWidget(ersPhi);
    spinners->addWidget(new QLabel(QStringLiteral("(spherical)"), this));
    spinners->addStretch(1);
    spinners->addWidget(new QLabel(QStringLiteral("zoom"), this));
    spinners->addWidget(ersZoom);
    grid->addLayout(spinners, 2, 0, 1, 2);
    grid->setMenuBar(menu);
    setLayout(grid);
}

bool TGeoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == stHorizontal) {
            // setValue emits valueChanged only when the value changes, so a click on a bar already
            // at 0 recalculates nothing. Otherwise TrackBarsChanged runs as for a user move.
            tbHorizontal->setValue(0);
            // Consumes the click so the label gets no press of its own.
            return true;
        }
        if (watched == stVertical) {
            tbVertical->setValue(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TGeoForm::SetTrackBars(TrackBarPositions pos) {
    // Without the flag, each setValue would run TrackBarsChanged on its own, the first time with a
    // half-updated pair of positions.
    suppressTrackBars_ = true;
    tbHorizontal->setValue(pos.Horizontal);
    tbVertical->setValue(pos.Vertical);
    suppressTrackBars_ = false;
}

// Labels and spinners are computed from the bar positions, not from the stored angles, so they
// match what TrackBarsChanged would show for the same bars. The design is neither written nor
// recalculated here.
void TGeoForm::LoadFromDesign() {
    const TGeometryState& g = schem_.design().Geometry;
    const TrackBarPositions pos = ProjectedToTrackBars({g.MicAngleH, g.MicAngleV});
    SetTrackBars(pos);
    stHorizontal->setText(AngleText(HorizontalLabelAngle(pos.Horizontal)));
    stVertical->setText(AngleText(VerticalLabelAngle(pos.Vertical)));
    const SphericalAngles s = SpinnerAngles(TrackBarsToProjected(pos));
    ShowLimited(ersTheta, s.Theta);
    ShowLimited(ersPhi, s.Phi);
    DrawPicture();
}

// Order matters: the display is updated from the bars, the projected angles are stored in the
// design, and only then does GeometryChanged recalculate with them.
void TGeoForm::TrackBarsChanged() {
    const TrackBarPositions pos{tbHorizontal->value(), tbVertical->value()};
    const ProjectedAngles a = TrackBarsToProjected(pos);
    stHorizontal->setText(AngleText(HorizontalLabelAngle(pos.Horizontal)));
    stVertical->setText(AngleText(VerticalLabelAngle(pos.Vertical)));
    const SphericalAngles s = SpinnerAngles(a);
    ShowLimited(ersTheta, s.Theta);
    ShowLimited(ersPhi, s.Phi);
    TGeometryState& g = schem_.design().Geometry;
    g.MicAngleH = a.H;
    g.MicAngleV = a.V;
    GeometryChanged();
}

void TGeoForm::GeometryChanged() {
    schem_.design().GeoDirty = true;
    // Cleared before Recalculate, so afterwards it tells whether this recalculation asked for a
    // redraw.
    redrawAsked_ = false;
    schem_.Recalculate();
    // Without the geometric model (or without anything to solve) the stage never asks.
    if (!redrawAsked_ && !ThrottleTimer.isActive())
        DrawPicture();
}

void TGeoForm::ersSphericalValChange() {
    const double theta = LimitedValue(ersTheta);
    const double phi = WrapSpinnerPhi(LimitedValue(ersPhi));
    // Written back only when wrapping changed the value.
    if (phi != ersPhi->RealValue())
        ersPhi->SetRealValue(phi);
    // The bars move silently, and TrackBarsChanged then runs exactly once for the new pair.
    SetTrackBars(SphericalToTrackBars(theta, phi));
    TrackBarsChanged();
}

void TGeoForm::ersZoomValChange(double zoom) {
    // The clamped zoom is scaled by 500; for example, zoom 2 gives 1000, and DrawPicture divides
    // by 500 again to pass 2 to the camera.
    scaleFactor_ = LimitTo(zoom, ersZoom->MinValue(), ersZoom->MaxValue()) * 500.0;
    GeometryChanged();
}

void TGeoForm::PictureDrag(QPoint at) {
    // Drag events during the throttle interval are dropped, not queued, so at most one drag step
    // per interval reaches the recalculation.
    if (ThrottleTimer.isActive())
        return;
    SetTrackBars(PictureToTrackBars(at.x(), at.y(), pbScene->width(), pbScene->height()));
    TrackBarsChanged();
}

bool TGeoForm::RedrawRequest() {
    // Set even when refusing, so GeometryChanged does not draw on its own either.
    redrawAsked_ = true;
    if (ThrottleTimer.isActive())
        return false;
    // Inside the timer's own recalculation the timer is not restarted; otherwise every timeout
    // would start another 50 ms round without end.
    if (!fromTimer_)
        ThrottleTimer.start();
    DrawPicture();
    return true;
}

void TGeoForm::ThrottleTimerFired() {
    // Marks the geometry dirty and recalculates, so the latest state, whose redraw was refused
    // during the interval, gets drawn.
    ThrottleTimer.stop();
    schem_.design().GeoDirty = true;
    fromTimer_ = true;
    schem_.Recalculate();
    fromTimer_ = false;
}

void TGeoForm::DrawPicture() {
    const Design& d = schem_.design();
    // The sky fill is the background; shapes are painted over it in the order ProjectScene returns
    // them, later ones covering earlier ones.
    picture_.fill(SkyColor);
    // The camera takes the design's microphone angles and distance, the zoom (scaleFactor_ / 500)
    // and the picture's pixel size.
    const PerspectiveCamera camera({d.Geometry.MicAngleH, d.Geometry.MicAngleV},
                                   d.Geometry.MicDistance, scaleFactor_ / 500.0, PictureWidth,
                                   PictureHeight);
    QPainter p(&picture_);
    for (const PictureShape& shape : ProjectScene(OrientationScene(d.Baffle, d.Geometry), camera)) {
        QPolygon poly;
        for (const PicturePoint& pt : shape.Points)
            poly << QPoint(pt.X, pt.Y);
        // The style chooses the pen and brush; an open shape is drawn as a polyline, which uses no
        // brush.
        switch (shape.Style) {
        case SceneStyle::Floor:
            p.setPen(FloorEdgeColor);
            p.setBrush(FloorColor);
            break;
        case SceneStyle::Figure:
            p.setPen(FloorColor);
            p.setBrush(NearWhite);
            break;
        case SceneStyle::Outline:
            p.setPen(NearWhite);
            p.setBrush(Qt::NoBrush);
            break;
        }
        if (shape.Closed)
            p.drawPolygon(poly);
        else
            p.drawPolyline(poly);
    }
    // The painter releases picture_ before pbScene's repaint reads the image.
    p.end();
    pbScene->update();
}

} // namespace vorn
