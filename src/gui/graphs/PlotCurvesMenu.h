// The "Curves" menu of a graph window: the export items, the fixed file item, and the curve
// items generated from the design for the window's kind, checked for the curves it shows.
#pragma once

#include <QString>

#include <vector>

#include "model/Design.h"

class QAction;
class QMenu;

namespace vorn {

class TPlotForm;

class PlotCurvesMenu {
public:
    /// Fills the form's miCurves with the fixed items.
    explicit PlotCurvesMenu(TPlotForm& form);

    /// Frees the generated items, hides the export items, and appends the items the kind offers
    /// for the design's drivers and parts; then sets the check marks.
    void Rebuild();
    /// Checks each curve item exactly when the window has a curve of that name (no action runs).
    void SetChecks();

    /// The "System" item, or null when the kind has none.
    QAction* SystemItem() const { return systemItem_; }
    /// The generated curve item with this caption ("&" and case ignored), or null.
    QAction* Item(const QString& caption) const;
    /// Captions of the generated curve items in menu order (separators left out).
    QStringList ItemCaptions() const;
    /// Captions of the items of the "Export FRD file" submenu.
    QStringList ExportCaptions() const;

    /// The drivers and passive parts (type and number) in schematic order: the Curves menu is
    /// rebuilt when this changes.
    static std::vector<long long> NetworkSignature(const Design& d);

    QAction* miExportFrd;  ///< "Export system FRD file" (SPL)
    QAction* miExportZma;  ///< "Export system ZMA file" (impedance)
    QMenu* miExportFilter; ///< "Export FRD file" submenu (filter)
    QAction* miFile;       ///< the fixed file item

private:
    enum class Action { Curve, DriverOnly };
    QAction* AddItem(const QString& caption, Action action);
    void AddSeparator();

    TPlotForm& form_;
    QAction* fixedSeparator_;
    std::vector<QAction*> generated_; ///< every generated item, separators included
    std::vector<QAction*> items_;     ///< the curve items
    QAction* systemItem_ = nullptr;
};

/// A caption for a menu: "&" doubled so that it shows as itself.
QString EscapedCaption(const QString& text);

} // namespace vorn
