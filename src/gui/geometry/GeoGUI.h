// "Baffle / Microphone Orientations": a perspective picture of the room seen from the
// microphone, two track bars and the spherical spinners for the microphone direction, and the
// picture's zoom. Every change of direction or zoom marks the geometry dirty and recalculates;
// the geometric stage asks this window to redraw, and a 50 ms timer throttles those redraws.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "geometry/MicrophoneControls.h"

class QAction;
class QLabel;
class QMenuBar;
class QSlider;

namespace vorn {

class TEditRealSpin;
class TSchem;

/// The picture area: shows the window's picture and reports left-button presses and drags.
class TGeoPicture : public QWidget {
public:
    explicit TGeoPicture(QWidget* parent);
    std::function<void(QPoint)> OnDrag;
    const QImage* Image = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class TGeoForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureWidth = 555, PictureHeight = 522;
    static constexpr int ThrottleMs = 50;

    explicit TGeoForm(TSchem& schem, QWidget* parent = nullptr);

    /// Asked by the geometric stage before it computes: false without drawing while the
    /// throttle timer runs; otherwise starts the timer (unless the timer itself caused this
    /// recalculation), redraws the picture and returns true.
    bool RedrawRequest();
    /// Draws the picture from the design's geometry and the view's zoom and shows it.
    void DrawPicture();
    /// Track bars, labels and spinners from the design's microphone angles (fires nothing).
    void LoadFromDesign();

    /// Picture scale factor: zoom · 500.
    double ScaleFactor() const { return scaleFactor_; }
    const QImage& Picture() const { return picture_; }

    /// "Geometry setup": shows both geometry windows (filled by start-up).
    std::function<void()> ShowGeometrySetup;

    QAction* miGeometrySetup;
    QSlider* tbHorizontal;
    QSlider* tbVertical;
    /// Angle labels; a click resets their track bar to 0.
    QLabel* stHorizontal;
    QLabel* stVertical;
    TEditRealSpin* ersTheta;
    TEditRealSpin* ersPhi;
    TEditRealSpin* ersZoom;
    TGeoPicture* pbScene;
    QTimer ThrottleTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditRealSpin* createSpinner(const QString& units, double lo, double hi);
    QSlider* createTrackBar(Qt::Orientation orientation, const QString& hint);
    void buildLayout(QMenuBar* menu);

    /// Moves both track bars without their change actions.
    void SetTrackBars(TrackBarPositions pos);
    /// The microphone direction from the track bars: labels, spinners, the design's angles,
    /// then GeoDirty and the recalculation.
    void TrackBarsChanged();
    /// GeoDirty and the recalculation; the picture is drawn here when the stage did not ask.
    void GeometryChanged();
    void ersSphericalValChange();
    void ersZoomValChange(double zoom);
    void PictureDrag(QPoint at);
    void ThrottleTimerFired();

    TSchem& schem_;
    QImage picture_;
    double scaleFactor_ = 500.0;
    bool suppressTrackBars_ = false;
    bool fromTimer_ = false;
    bool redrawAsked_ = false;
};

} // namespace vorn
