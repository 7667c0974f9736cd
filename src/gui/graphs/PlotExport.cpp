/*
 * Carries out the graph export commands. ExportSystemCurve and ExportNamedCurve look up a
 * displayed curve by name, and report when it is missing, then hand it to ExportCurve. ExportCurve
 * asks for a path in a save dialog and calls WriteCurveFile. WriteCurveFile splits the curve's
 * shown points into frequency, magnitude and phase arrays and passes them with the export header
 * to WriteDataFile. The last folder chosen is kept in a function-local static that all windows
 * share.
 */
#include "PlotExport.h"

#include <QFileDialog>
#include <QFileInfo>

#include "PlotForm.h"
#include "controls/ModalRunner.h"
#include "dsp/FrdZma.h"
#include "editor/Schem.h"
#include "editor/SchemPrompts.h"

namespace vorn {

namespace {

QString& ExportFolder() {
    // This is empty until the first accepted save. While it is empty, the dialog opens in the
    // schematic's support folder.
    static QString folder;
    return folder;
}

void ExportCurve(TPlotForm& form, const TSeriesDef& curve, bool impedance) {
    QFileDialog dialog(&form, impedance
                                  ? QStringLiteral("save data to ZMA impedance file")
                                  : QStringLiteral("save data to FRD frequency response file"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(impedance ? QStringLiteral("zma") : QStringLiteral("frd"));
    dialog.setNameFilter(impedance ? QStringLiteral("ZMA files (*.zma *.ZMA)")
                                   : QStringLiteral("FRD files (*.frd *.FRD)"));
    dialog.setDirectory(ExportFolder().isEmpty() ? form.Schem().SupportDir() : ExportFolder());
    // A cancelled dialog, or one with no selection, ends the export without a message.
    if (CurrentModalRunner().ExecDialog(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The folder is remembered before writing, so a failed write still sets the next start folder.
    ExportFolder() = QFileInfo(path).absolutePath();
    // The writer leaves a curve of fewer than 100 points unwritten without a word; a file that
    // cannot be written is reported.
    if (!WriteCurveFile(curve, impedance, path.toStdString()) && curve.ShownMag.size() >= 100)
        ShowMessage(&form, QStringLiteral("File Save failed!"));
}

} // namespace

bool WriteCurveFile(const TSeriesDef& curve, bool impedance, const std::string& path) {
    const std::vector<Point>& mag = curve.ShownMag;
    const std::vector<Point>& phase = curve.ShownPhase;
    // With zero or one phase point the phase array stays empty and the header is asked for without
    // phase.
    const bool withPhase = phase.size() > 1;
    DataArray f, m, p;
    f.reserve(mag.size());
    m.reserve(mag.size());
    // Frequencies come from the magnitude points' X values, and only the Y values of the phase
    // points are used.
    for (const Point& pt : mag) {
        f.push_back(pt.X);
        m.push_back(pt.Y);
    }
    if (withPhase)
        for (const Point& pt : phase)
            p.push_back(pt.Y);
    const std::vector<std::string> header = GraphExportHeader(impedance, withPhase);
    return WriteDataFile(f, m, p, &header, path);
}

void ExportSystemCurve(TPlotForm& form, bool impedance) {
    const int index = form.FindCurve(QStringLiteral("System"));
    if (index < 0) {
        ShowMessage(&form, QStringLiteral("cannot export unless System curve is displayed"));
        return;
    }
    // FindCurve's index addresses SeriesDefs directly, and a negative index has already returned.
    ExportCurve(form, *form.SeriesDefs[static_cast<size_t>(index)], impedance);
}

void ExportNamedCurve(TPlotForm& form, const QString& name) {
    const int index = form.FindCurve(name);
    if (index < 0) {
        ShowMessage(&form, QStringLiteral("cannot export unless selected curve is displayed"));
        return;
    }
    ExportCurve(form, *form.SeriesDefs[static_cast<size_t>(index)], false);
}

} // namespace vorn
