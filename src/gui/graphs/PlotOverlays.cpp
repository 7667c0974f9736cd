/*
 * Draws the two overlays that sit beside a graph window's computed curves: a held copy of the
 * System curve and a curve read from an FRD or ZMA file. Hold copies the System curve's whole
 * shown point lists into heldMag_ and heldPhase_. RefeedHold then trims them to the bottom axis
 * range through FeedSeries, and Clear empties them. A file curve goes from FileItemClick through
 * the shared curve dialog to LoadFileCurve, which fills FileFreq, FileMag and the phase series;
 * ApplyFileOffset then builds the magnitude series with FileOffset added. Apart from the held
 * points, all state lives on the TPlotForm, and these methods change its series, menu items and
 * scale items directly.
 */
#include "PlotOverlays.h"

#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>

#include "CurveColor.h"
#include "GraphKinds.h"
#include "PlotChartView.h"
#include "PlotCurvesMenu.h"
#include "PlotForm.h"
#include "PlotScales.h"
#include "SeriesEdit.h"
#include "controls/ModalRunner.h"
#include "dsp/DriverLoaders.h"
#include "editor/Schem.h"
#include "editor/SchemPrompts.h"

namespace vorn {

namespace {

/// The open dialog for curve files remembers its folder, its default extension and its last
/// file for the whole program.
struct FileDialogMemory {
    QString Folder;
    QString Suffix;
    QString File;
};

// A function-local static, made on the first call and shared by every graph window, so the
// remembered folder and file carry over from one window to another.
FileDialogMemory& Memory() {
    static FileDialogMemory m;
    return m;
}

/// Keeps a window of `size` whose top-left corner is asked at `at` on the screen there.
QPoint OnScreen(QPoint at, QSize size) {
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the asked point is returned unchanged.
    if (!screen)
        return at;
    const QRect area = screen->availableGeometry();
    // Clamps into [left, right - width]. For example, with an area from 0 to 1919 and a dialog 400
    // wide asked at x 1800, x becomes min(1800, 1519) = 1519. A window wider than the area starts
    // at the left edge, because max wins.
    const int x = std::max(area.left(), std::min(at.x(), area.right() - size.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.bottom() - size.height()));
    return QPoint(x, y);
}

} // namespace

PlotOverlays::PlotOverlays(TPlotForm& form) : form_(form) {}

void PlotOverlays::HoldClick() {
    TPlotForm& f = form_;
    const TSeriesDef* system = nullptr;
    // The first visible curve named System, in any letter case, is the one held; a hidden System
    // curve does not count.
    for (const auto& c : f.SeriesDefs)
        if (c->CurveName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 &&
            c->MagSeries->isVisible()) {
            system = c.get();
            break;
        }
    // Pressing Hold without a displayed System curve hides the button itself, and the corner
    // widgets are placed again.
    if (!system) {
        f.btnHold->hide();
        f.Chart->PlaceCornerWidgets();
        return;
    }
    // Copies the whole shown point lists, not just the part fed to the series, so RefeedHold can
    // trim them again after the axis range changes.
    heldMag_ = system->ShownMag;
    heldPhase_ = system->ShownPhase;
    RefeedHold();
    f.Chart->SetSeriesActive(f.HoldSeries, true);
    // The held phase is shown only while the System curve shows its phase.
    f.Chart->SetSeriesActive(f.HoldPhaseSeries, system->ShowPhase);
    f.btnClear->show();

    // The hold pair is drawn last: it trades places with the last two series.
    QList<QLineSeries*> order = f.Chart->SeriesOrder();
    const qsizetype j = order.indexOf(f.HoldSeries);
    const qsizetype n = order.size();
    // The pair is swapped only when it is adjacent, in order, and not already last. For example,
    // order [A,B,H,HP,C,D] with n 6 and j 2 becomes [A,B,C,D,H,HP].
    if (j >= 0 && j + 1 < n && order[j + 1] == f.HoldPhaseSeries && j != n - 2) {
        std::swap(order[j], order[n - 2]);
        std::swap(order[j + 1], order[n - 1]);
        f.Chart->ReorderSeries(order);
    }
    f.Chart->PlaceCornerWidgets();
}

void PlotOverlays::ClearClick() {
    TPlotForm& f = form_;
    f.Chart->SetSeriesActive(f.HoldSeries, false);
    f.Chart->SetSeriesActive(f.HoldPhaseSeries, false);
    f.btnClear->hide();
    f.HoldSeries->clear();
    f.HoldPhaseSeries->clear();
    // Emptying the held copies makes RefeedHold do nothing until Hold is pressed again.
    heldMag_.clear();
    heldPhase_.clear();
    f.Chart->PlaceCornerWidgets();
}

void PlotOverlays::RefeedHold() {
    TPlotForm& f = form_;
    // Nothing is held, so the hold series are left as they are.
    if (heldMag_.empty() && heldPhase_.empty())
        return;
    FeedSeries(f.HoldSeries, heldMag_, f.Chart->BottomMin(), f.Chart->BottomMax());
    FeedSeries(f.HoldPhaseSeries, heldPhase_, f.Chart->BottomMin(), f.Chart->BottomMax());
}

void PlotOverlays::FileItemClick() {
    TPlotForm& f = form_;
    TSeriesEditForm& dialog = TSeriesEditForm::Shared(f.Schem());
    dialog.Prepare(f, nullptr, QStringLiteral("From File"), true, f.FileColor,
                   f.FilePhaseSeries->isVisible());
    // The dialog opens at the pointer and is pulled back onto that screen.
    dialog.move(OnScreen(QCursor::pos(), dialog.size()));
    const int result = dialog.Execute();
    if (result == TPlotForm::RemoveCurveResult)
        RemoveFileCurve();
    else if (result == QDialog::Accepted)
        LoadFileCurve(dialog.SelectedColor(), dialog.PhaseChecked());
    else
        f.Curves->miFile->setChecked(!f.FileFreq.empty());
}

// Only the phase visibility changes here; the magnitude series keeps its current visibility.
void PlotOverlays::ApplyFileSettings(int colorIndex, bool showPhase) {
    TPlotForm& f = form_;
    f.FileColor = colorIndex;
    f.FileSeries->setPen(MagnitudePen(CurveColor(colorIndex)));
    f.FilePhaseSeries->setPen(PhasePen(CurveColor(colorIndex)));
    // Before a file is loaded there is nothing to show.
    f.Chart->SetSeriesActive(f.FilePhaseSeries, showPhase && !f.FileFreq.empty());
}

// Resets the file curve completely. Because FileFreq is now empty, UpdateFileOffsetItem hides the
// offset item.
void PlotOverlays::ClearFileSeries() {
    TPlotForm& f = form_;
    f.FileSeries->clear();
    f.FilePhaseSeries->clear();
    f.FileFreq.clear();
    f.FileMag.clear();
    f.Chart->SetSeriesActive(f.FileSeries, false);
    f.Chart->SetSeriesActive(f.FilePhaseSeries, false);
    f.Curves->miFile->setText(QStringLiteral("Get File"));
    f.Curves->miFile->setChecked(false);
    f.Scales->UpdateFileOffsetItem();
}

void PlotOverlays::RemoveFileCurve() {
    ClearFileSeries();
}

void PlotOverlays::LoadFileCurve(int colorIndex, bool showPhase) {
    TPlotForm& f = form_;
    // On kinds without a file item nothing happens, and any existing file curve is kept.
    if (!KindOffersFile(f.Kind))
        return;
    const bool impedance = f.Kind == pkImpedance;
    const QString suffix = impedance ? QStringLiteral("zma") : QStringLiteral("frd");
    FileDialogMemory& memory = Memory();
    QFileDialog dialog(&f, QStringLiteral("File to Graph"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(impedance ? QStringLiteral("ZMA impedance files (*.zma *.ZMA)")
                                   : QStringLiteral("FRD response files (*.frd *.FRD)"));
    // A remembered file is offered again only for the same extension, so moving between impedance
    // and response graphs forgets the file but keeps the folder.
    if (memory.Suffix != suffix)
        memory.File.clear();
    memory.Suffix = suffix;
    dialog.setDirectory(memory.Folder.isEmpty() ? f.Schem().SupportDir() : memory.Folder);
    if (!memory.File.isEmpty())
        dialog.selectFile(memory.File);

    QString path;
    if (CurrentModalRunner().ExecDialog(dialog) == QDialog::Accepted &&
        !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().first();
    // A cancel or an empty selection also removes any file curve shown before.
    if (path.isEmpty()) {
        ClearFileSeries();
        return;
    }
    memory.Folder = QFileInfo(path).absolutePath();
    memory.File = QFileInfo(path).fileName();

    DataArray freq, mag, phase;
    MessageBoxSink sink(&f);
    const bool ok = impedance ? LoadZmaPolar(path.toStdString(), freq, mag, phase, sink)
                              : LoadFrdPolar(path.toStdString(), freq, mag, phase, sink);
    // The load is also treated as failed when it gives no points or the magnitude count differs
    // from the frequency count.
    if (!ok || freq.empty() || mag.size() != freq.size()) {
        ClearFileSeries();
        return;
    }
    f.FileSeries->clear();
    f.FilePhaseSeries->clear();
    f.FileFreq = freq;
    f.FileMag = mag;
    // Phase is plotted only when there is one phase value per point; otherwise the phase series
    // stays empty.
    if (phase.size() == mag.size()) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(freq.size()));
        for (size_t i = 0; i < freq.size(); ++i)
            points.append(QPointF(freq[i], phase[i]));
        f.FilePhaseSeries->replace(points);
    }
    f.FileColor = colorIndex;
    f.FileSeries->setPen(MagnitudePen(CurveColor(colorIndex)));
    f.FilePhaseSeries->setPen(PhasePen(CurveColor(colorIndex)));
    f.FileSeries->setName(QStringLiteral("File"));
    f.FilePhaseSeries->setName(QStringLiteral("File") + QChar(0x00B0));
    f.Chart->SetSeriesActive(f.FileSeries, true);
    // The magnitude points come from ApplyFileOffset, so they already include the current
    // FileOffset.
    ApplyFileOffset();
    f.Chart->SetSeriesActive(f.FilePhaseSeries, showPhase);
    // The file name is passed through EscapedCaption before it goes into the menu caption.
    f.Curves->miFile->setText(QStringLiteral("From File: ") +
                              EscapedCaption(QFileInfo(path).fileName()));
    f.Curves->miFile->setChecked(true);
    f.Scales->UpdateFileOffsetItem();
}

// Uses the shorter of the two arrays. Every point is given, not trimmed to the axis range as the
// hold series is. For example, 85 dB with FileOffset -6 is plotted at 79.
void PlotOverlays::ApplyFileOffset() {
    TPlotForm& f = form_;
    QList<QPointF> points;
    const size_t n = std::min(f.FileFreq.size(), f.FileMag.size());
    points.reserve(static_cast<qsizetype>(n));
    for (size_t i = 0; i < n; ++i)
        points.append(QPointF(f.FileFreq[i], f.FileMag[i] + f.FileOffset));
    f.FileSeries->replace(points);
    f.Chart->NoteDataChanged();
}

} // namespace vorn
