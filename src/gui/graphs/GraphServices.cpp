/*
 * Creates TPlotForm graph windows and registers the creators in the main window's services.
 * MakeGraph performs the steps every graph shares. CreateGraphWindow cascades a new graph from the
 * last open one, or places it at the main window's right edge. CreateStartupGraphs restarts the
 * numbering and stacks the SPL and impedance graphs there.
 */
#include "GraphServices.h"

#include "GraphKinds.h"
#include "PlotForm.h"
#include "editor/Schem.h"
#include "editor/SchemServices.h"

namespace vorn {

namespace {

/// A laid-out graph window at `geometry` (frame position, client size), with its Curves menu.
std::unique_ptr<TPlotForm> MakeGraph(TSchem& schem, int kind, QPoint pos, QSize size,
                                     const QString& caption) {
    auto form = std::make_unique<TPlotForm>(schem, kind);
    // Every new form starts with NextColor 3; CreateStartupGraphs sets it to 4 afterwards.
    form->NextColor = 3;
    form->resize(size);
    form->move(pos);
    form->setWindowTitle(caption);
    // The form is laid out before it is shown, and its Curves menu is built after.
    form->LayOut();
    form->show();
    form->RebuildCurvesMenu();
    return form;
}

} // namespace

std::unique_ptr<GraphWindow> CreateGraphWindow(TSchem& schem, int kind) {
    if (!IsValidGraphKind(kind))
        return nullptr;
    QPoint pos;
    QSize size(700, 460);
    QString caption = schem.windowTitle();
    if (!schem.PlotForms.empty()) {
        const QWidget* last = schem.PlotForms.back()->Window();
        // For example, a last graph at (900, 100) puts the new one at (940, 140) with the same
        // size and caption.
        pos = last->pos() + QPoint(40, 40);
        size = last->size();
        caption = last->windowTitle();
    } else {
        // The first graph sits just past the main window's right frame edge, top-aligned with it.
        pos = QPoint(schem.frameGeometry().right() + 1, schem.frameGeometry().top());
    }
    return MakeGraph(schem, kind, pos, size, caption);
}

void CreateStartupGraphs(TSchem& schem) {
    ResetGraphCounters();
    const QRect frame = schem.frameGeometry();
    // Each graph is as wide as the main window and half as high; the second starts half a height
    // lower, so together they span the main window's height.
    const QSize size(schem.width(), schem.height() / 2);
    const int left = frame.right() + 1;
    auto spl = MakeGraph(schem, pkSpl, QPoint(left, frame.top()), size, schem.windowTitle());
    auto impedance = MakeGraph(schem, pkImpedance, QPoint(left, frame.top() + size.height()), size,
                               schem.windowTitle());
    // Both got the System curve in colour 4 with its phase; the next new curve takes colour 5.
    spl->NextColor = 4;
    impedance->NextColor = 4;
    schem.AddGraphWindow(std::move(spl));
    schem.AddGraphWindow(std::move(impedance));
}

// Plain function pointers; the main window calls them through its services.
void InstallGraphServices(SchemServices& services) {
    services.CreateGraph = &CreateGraphWindow;
    services.CreateStartupGraphs = &CreateStartupGraphs;
}

} // namespace vorn
