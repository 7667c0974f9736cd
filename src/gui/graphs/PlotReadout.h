// The pointer readout of a graph window: the values under the pointer in a small aqua hint at
// the chart's top right, the delta readout against a reference point, and the chart's popup
// menu ("Set Delta Reference", "delta mode Off"), available only inside the axes.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QTimer>

#include <optional>

class QAction;
class QLabel;
class QMenu;

namespace vorn {

class TPlotForm;

/// One readout line for a kind: "1.5kHz, 120.5 usec", "250Hz, 6.3 Ohms or -12.25°",
/// "2.5 msec"; `phase` only where the kind reads a phase. Empty for the square wave.
QString ReadoutLine(int kind, double x, double y, std::optional<double> phase);

class PlotReadout {
public:
    explicit PlotReadout(TPlotForm& form);
    ~PlotReadout();

    /// The pointer moved over the chart: stores CursorPos and shows or hides the readout.
    void PointerMoved(QPointF viewportPos);
    /// Right-click over the chart: the popup menu, when the pointer is inside the axes.
    void ContextMenu(QPointF viewportPos, QPoint globalPos);
    /// Whether the chart has a popup menu at all (the square wave has none).
    void SetPopupAvailable(bool available) { popupAvailable_ = available; }

    void SetDeltaReferenceClick();
    void DeltaOffClick();

    void Hide();
    /// The floating readout window (null until first used).
    QLabel* ReadoutHint() const { return hint_; }
    /// The text shown (also while hidden), lines separated by "\n".
    QString Text() const { return text_; }
    /// The popup has an item while the pointer is inside the axes.
    bool PopupActive() const { return popupActive_; }

    QMenu* PopupMenu;
    QAction* miSetDelta; ///< "Set Delta Reference"
    QAction* miDeltaOff; ///< "delta mode Off"

    /// Milliseconds the readout stays after the pointer stops.
    static constexpr int ReadoutMs = 1000;
    static constexpr int HintMaxWidth = 250;

private:
    void ShowHint();
    void TimerFired();

    TPlotForm& form_;
    QLabel* hint_ = nullptr;
    QTimer timer_;
    QString text_;
    bool popupAvailable_ = true;
    bool popupActive_ = false;
};

} // namespace vorn
