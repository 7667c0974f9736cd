/*
 * Builds and keeps up the graph window's "Curves" menu on the form's miCurves. The constructor
 * adds the export items, the "Export FRD file" submenu, a separator and the checkable file item
 * once, and they stay for the menu's life. Rebuild frees every generated action, then appends
 * curve items for the design's drivers and parts according to the form's Kind. generated_ holds
 * every generated action so the next Rebuild can free them, and items_ holds only the checkable
 * curve items. A triggered curve item hands its own text to the form's ChooseCurve or
 * ChooseDriverOnlyCurve and then refreshes the check marks, which SetChecks reads from the form's
 * FindCurve.
 */
#include "PlotCurvesMenu.h"

#include <QAction>
#include <QMenu>

#include "GraphKinds.h"
#include "PlotExport.h"
#include "PlotForm.h"
#include "PlotOverlays.h"
#include "editor/Schem.h"

namespace vorn {

// Only "&" is touched. CurveNameOfCaption undoes it when a caption is read back, so "A&B" becomes
// "A&&B" and reads back as "A&B".
QString EscapedCaption(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

// Rebuild never removes these fixed items; it only changes their visibility. The exports stay
// hidden until Rebuild meets a kind that offers them.
PlotCurvesMenu::PlotCurvesMenu(TPlotForm& form) : form_(form) {
    QMenu* menu = form.miCurves;
    miExportFrd = menu->addAction(QStringLiteral("Export system FRD file"));
    QObject::connect(miExportFrd, &QAction::triggered, &form,
                     [&form] { ExportSystemCurve(form, false); });
    miExportZma = menu->addAction(QStringLiteral("Export system ZMA file"));
    QObject::connect(miExportZma, &QAction::triggered, &form,
                     [&form] { ExportSystemCurve(form, true); });
    miExportFilter = menu->addMenu(QStringLiteral("Export FRD file"));
    fixedSeparator_ = menu->addSeparator();
    miFile = menu->addAction(QStringLiteral("Get File"));
    QObject::connect(miFile, &QAction::triggered, &form,
                     [&form] { form.Overlays->FileItemClick(); });
    miFile->setCheckable(true);
    for (QAction* a : {miExportFrd, miExportZma, miExportFilter->menuAction(), fixedSeparator_})
        a->setVisible(false);
}

QAction* PlotCurvesMenu::AddItem(const QString& caption, Action action) {
    QAction* a = form_.miCurves->addAction(EscapedCaption(caption));
    a->setCheckable(true);
    TPlotForm* form = &form_;
    // The handler reads the caption from the action when it fires, so the form gets the escaped
    // text and strips it itself. The form is the connection's context, so the handler cannot run
    // after the form is gone.
    QObject::connect(a, &QAction::triggered, form, [form, a, action] {
        const QString text = a->text();
        if (action == Action::DriverOnly)
            form->ChooseDriverOnlyCurve(text);
        else
            form->ChooseCurve(text);
        // The marks are refreshed after the choice, because the choice may have created or removed
        // a curve.
        if (form->Curves)
            form->Curves->SetChecks();
    });
    generated_.push_back(a);
    items_.push_back(a);
    return a;
}

void PlotCurvesMenu::AddSeparator() {
    generated_.push_back(form_.miCurves->addSeparator());
}

void PlotCurvesMenu::Rebuild() {
    // An item may be rebuilding its own menu from its action: it is freed once that returns.
    for (QAction* a : generated_) {
        form_.miCurves->removeAction(a);
        a->deleteLater();
    }
    // systemItem_ was one of the freed actions, so it is reset with the lists.
    generated_.clear();
    items_.clear();
    systemItem_ = nullptr;
    // The submenu's entries are not in generated_, so they are freed here in the same way.
    for (QAction* a : miExportFilter->actions()) {
        miExportFilter->removeAction(a);
        a->deleteLater();
    }
    miExportFrd->setVisible(false);
    miExportZma->setVisible(false);
    miExportFilter->menuAction()->setVisible(false);

    const int kind = form_.Kind;
    const Design& d = form_.Schem().design();
    auto driverName = [](const TDriver& drv) {
        return QStringLiteral("S") + QString::number(drv.RefDes);
    };

    if (KindOffersSystem(kind)) {
        systemItem_ = AddItem(QStringLiteral("System"), Action::Curve);
        miExportZma->setVisible(kind == pkImpedance);
        miExportFrd->setVisible(kind == pkSpl);
    }
    if (kind == pkFilter)
        miExportFilter->menuAction()->setVisible(true);
    // In the impedance kind the per-driver item carries " (driver only)" in its caption but goes
    // through ChooseCurve, as every Action::Curve item does.
    for (const auto& drv : d.Drivers)
        AddItem(kind == pkImpedance ? driverName(*drv) + QStringLiteral(" (driver only)")
                                    : driverName(*drv),
                Action::Curve);
    // SPL adds a second item per driver that is sent to ChooseDriverOnlyCurve.
    if (kind == pkSpl)
        for (const auto& drv : d.Drivers)
            AddItem(driverName(*drv) + QStringLiteral(" (driver only)"), Action::DriverOnly);
    if (kind == pkImpedance)
        for (const auto& drv : d.Drivers)
            AddItem(driverName(*drv) + QStringLiteral(" (lookback)"), Action::Curve);
    if (kind == pkFilter) {
        TPlotForm* form = &form_;
        for (const auto& drv : d.Drivers) {
            const QString name = driverName(*drv);
            // These submenu actions are not in items_, so SetChecks never checks them. Each one
            // exports the curve whose name is the driver's.
            QObject::connect(miExportFilter->addAction(name), &QAction::triggered, form,
                             [form, name] { ExportNamedCurve(*form, name); });
        }
    }
    if (kind == pkVoltage || kind == pkCurrent || kind == pkPower) {
        const std::pair<uint8_t, const char*> groups[] = {
            {ptCapacitor, "C"}, {ptInductor, "L"}, {ptResistor, "R"}};
        for (const auto& [type, letter] : groups) {
            bool first = true;
            for (const auto& p : d.Parts) {
                if (p->PartType != type)
                    continue;
                // The separator is added only before the first part of a type, so a type with no
                // parts adds none.
                if (first)
                    AddSeparator();
                first = false;
                AddItem(QString::fromLatin1(letter) + QString::number(p->RefDes), Action::Curve);
            }
        }
    }
    const bool exports = miExportFrd->isVisible() || miExportZma->isVisible() ||
                         miExportFilter->menuAction()->isVisible();
    // The separator between the exports and the file item shows only when both sides have
    // something visible.
    fixedSeparator_->setVisible(exports && miFile->isVisible());
    SetChecks();
}

void PlotCurvesMenu::SetChecks() {
    // setChecked does not emit triggered, so no handler runs.
    for (QAction* a : items_)
        a->setChecked(form_.FindCurve(a->text()) >= 0);
}

QAction* PlotCurvesMenu::Item(const QString& caption) const {
    // Both sides are stripped of accelerator marks, so escaped and plain captions match. The first
    // match in menu order wins.
    const QString wanted = CurveNameOfCaption(caption);
    for (QAction* a : items_)
        if (CurveNameOfCaption(a->text()).compare(wanted, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

QStringList PlotCurvesMenu::ItemCaptions() const {
    QStringList out;
    for (QAction* a : items_)
        out << CurveNameOfCaption(a->text());
    return out;
}

QStringList PlotCurvesMenu::ExportCaptions() const {
    QStringList out;
    for (QAction* a : miExportFilter->actions())
        out << a->text();
    return out;
}

std::vector<long long> PlotCurvesMenu::NetworkSignature(const Design& d) {
    std::vector<long long> sig;
    sig.reserve(d.Drivers.size() + d.Parts.size());
    for (const auto& drv : d.Drivers)
        sig.push_back((1LL << 40) + drv->RefDes);
    for (const auto& p : d.Parts)
        sig.push_back(((2LL + p->PartType) << 40) + p->RefDes);
    return sig;
}

} // namespace vorn
