/*
 * Shows the values under the pointer as the pointer moves. Each move turns the viewport position
 * into axis values, stores them in the form's CursorPos, and formats one or two lines with
 * ReadoutLine into a tooltip-style label at the chart's top right. A single-shot timer hides the
 * label ReadoutMs after the last move. A right-click first runs the same move handling, so a delta
 * reference uses the clicked point. Delta mode copies CursorPos to DeltaRef and adds a line of
 * differences.
 */
#include "PlotReadout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include "GraphKinds.h"
#include "PlotChartView.h"
#include "PlotForm.h"
#include "base/NumberFormat.h"
#include "controls/ModalRunner.h"

namespace vorn {

// Time kinds give only x in msec. Frequency kinds give x with FormatEng plus "Hz", y to two
// decimals with the kind's unit, and phase to three decimals.
QString ReadoutLine(int kind, double x, double y, std::optional<double> phase) {
    if (kind == pkSquareWave)
        return QString();
    if (IsTimeKind(kind))
        return QString::fromStdString(FormatFixed(x, 2)) + QStringLiteral(" msec");
    QString line = QString::fromStdString(FormatEng(x)) + QStringLiteral("Hz, ") +
                   QString::fromStdString(FormatFixed(y, 2)) + ReadoutUnit(kind);
    if (phase && KindShowsPhase(kind))
        line +=
            QStringLiteral(" or ") + QString::fromStdString(FormatFixed(*phase, 3)) + QChar(0x00B0);
    return line;
}

PlotReadout::PlotReadout(TPlotForm& form) : form_(form) {
    PopupMenu = new QMenu(&form);
    miSetDelta = PopupMenu->addAction(QStringLiteral("Set Delta Reference"));
    QObject::connect(miSetDelta, &QAction::triggered, &form, [this] { SetDeltaReferenceClick(); });
    miDeltaOff = PopupMenu->addAction(QStringLiteral("delta mode Off"));
    QObject::connect(miDeltaOff, &QAction::triggered, &form, [this] { DeltaOffClick(); });
    miDeltaOff->setVisible(false);

    timer_.setSingleShot(true);
    timer_.setInterval(ReadoutMs);
    QObject::connect(&timer_, &QTimer::timeout, &form, [this] { TimerFired(); });
    QObject::connect(form.Chart, &PlotChartView::PointerMoved, &form,
                     [this](QPointF p) { PointerMoved(p); });
    QObject::connect(form.Chart, &PlotChartView::ContextMenuAsked, &form,
                     [this](QPointF p, QPoint g) { ContextMenu(p, g); });
}

PlotReadout::~PlotReadout() {
    delete hint_;
}

void PlotReadout::PointerMoved(QPointF viewportPos) {
    TPlotForm& f = form_;
    const AxisValues v = f.Chart->ValuesAt(viewportPos);
    bool anyPhase = false;
    for (const auto& c : f.SeriesDefs)
        anyPhase |= c->ShowPhase;
    // Phase is stored as 0 when no curve shows phase, so a delta reference set then has a phase of
    // 0.
    f.CursorPos = {v.X, v.Y, anyPhase ? v.P : 0.0};
    if (!f.Chart->InsideAxes(v) || f.Kind == pkSquareWave) {
        popupActive_ = false;
        Hide();
        return;
    }
    // The popup becomes active only if the window has a popup at all.
    popupActive_ = popupAvailable_;
    std::optional<double> p;
    if (anyPhase)
        p = v.P;
    text_ = ReadoutLine(f.Kind, v.X, v.Y, p);
    if (f.DeltaMode) {
        std::optional<double> dp;
        if (anyPhase)
            dp = v.P - f.DeltaRef[2];
        // The delta line reuses ReadoutLine on the differences. For example, a reference at 1000
        // Hz and 80 dB with the pointer at 1500 Hz and 86 dB formats 500 and 6.
        text_ += QStringLiteral("\nd=[") +
                 ReadoutLine(f.Kind, v.X - f.DeltaRef[0], v.Y - f.DeltaRef[1], dp) +
                 QLatin1Char(']');
    }
    ShowHint();
    // Restarting the timer on every move keeps the hint up until the pointer has been still for
    // ReadoutMs.
    timer_.start();
}

void PlotReadout::ShowHint() {
    if (!hint_) {
        // A top-level tool-tip window with no parent, so the destructor deletes it.
        hint_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        hint_->setObjectName(QStringLiteral("ReadoutHint"));
        hint_->setAttribute(Qt::WA_ShowWithoutActivating);
        hint_->setMaximumWidth(HintMaxWidth);
        hint_->setWordWrap(false);
        hint_->setMargin(3);
        hint_->setAutoFillBackground(true);
        QPalette pal = hint_->palette();
        pal.setColor(QPalette::Window, QColor(0, 255, 255));
        pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
        hint_->setPalette(pal);
        hint_->setFrameShape(QFrame::Box);
    }
    hint_->setText(text_);
    hint_->adjustSize();
    const QWidget* chart = form_.Chart;
    // The label's right edge is placed 5 pixels inside the chart's right edge, one pixel below its
    // top.
    const QPoint topRight = chart->mapToGlobal(QPoint(chart->width() - 5, 1));
    hint_->move(topRight.x() - hint_->width(), topRight.y());
    hint_->show();
}

void PlotReadout::TimerFired() {
    // The hint hides only while the application is active; otherwise it stays up.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        Hide();
}

void PlotReadout::Hide() {
    timer_.stop();
    if (hint_)
        hint_->hide();
}

void PlotReadout::ContextMenu(QPointF viewportPos, QPoint globalPos) {
    // Running the move first sets CursorPos to the clicked point and brings popupActive_ up to
    // date.
    PointerMoved(viewportPos);
    if (!popupActive_)
        return;
    CurrentModalRunner().ExecMenu(*PopupMenu, globalPos);
}

void PlotReadout::SetDeltaReferenceClick() {
    form_.DeltaMode = true;
    // The reference is the last pointer position, which is where the popup was opened.
    form_.DeltaRef = form_.CursorPos;
    miDeltaOff->setVisible(true);
}

void PlotReadout::DeltaOffClick() {
    form_.DeltaMode = false;
    miDeltaOff->setVisible(false);
}

} // namespace vorn
