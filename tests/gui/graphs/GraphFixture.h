// A main window with the engine and the graph windows installed, on a temporary support folder.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include "ThreeWayDesign.h"
#include "editor/GraphWindow.h"
#include "engine/CircuitSolve.h"
#include "graphs/GraphServices.h"
#include "graphs/PlotCurvesMenu.h"
#include "graphs/PlotForm.h"
#include "graphs/SeriesEdit.h"
#include "gui/editor/SchemWindowFixture.h"

namespace vorn::test {

class GraphFixture : public SchemWindowFixture {
protected:
    GraphFixture() {
        schem->Services().Recalculate = [](Design& d, std::vector<CurveRequest*>& curves,
                                           MessageSink& sink) {
            return Recalculate(d, curves, sink);
        };
        InstallGraphServices(schem->Services());
        schem->RefreshCommands();
    }

    /// The three-way design with the start-up graphs, solved.
    void OpenThreeWay() {
        BuildThreeWay(D(), sink);
        schem->ResetGraphWindows();
        schem->SolveItClick();
        Settle();
    }

    TPlotForm& Graph(size_t i) {
        EXPECT_LT(i, schem->PlotForms.size());
        return dynamic_cast<TPlotForm&>(*schem->PlotForms.at(i));
    }
    size_t GraphCount() const { return schem->PlotForms.size(); }

    /// Chooses the AddGraph entry of a kind, as the user does; returns the new window.
    TPlotForm& AddGraph(int kind) {
        QAction* entry = nullptr;
        const std::function<void(QMenu*)> find = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    find(a->menu());
                else if (!a->isSeparator() && a->data().toInt() == kind && a->data().isValid())
                    entry = a;
            }
        };
        find(schem->miAddGraph);
        EXPECT_NE(entry, nullptr) << "no AddGraph entry for kind " << kind;
        const size_t before = GraphCount();
        if (entry)
            entry->trigger();
        Settle();
        EXPECT_EQ(GraphCount(), before + 1);
        return Graph(GraphCount() - 1);
    }

    /// Chooses a Curves item of a graph, as the user does.
    static void ChooseItem(TPlotForm& g, const QString& caption) {
        QAction* item = g.Curves->Item(caption);
        ASSERT_NE(item, nullptr) << "no Curves item " << caption.toStdString();
        item->trigger();
    }

    /// Names of a graph's curves in order.
    static QStringList CurveNames(const TPlotForm& g) {
        QStringList out;
        for (const auto& c : g.SeriesDefs)
            out << c->CurveName;
        return out;
    }

    CollectingSink sink;
};

/// The next dialog is the curve dialog; `script` works on it, then "Ok" is pressed unless the
/// script closed it.
inline void OnCurveDialog(ScriptedModalRunner& runner,
                          std::function<void(TSeriesEditForm&)> script = {}) {
    runner.OnNextDialog([script](QDialog& d) {
        auto* form = qobject_cast<TSeriesEditForm*>(&d);
        ASSERT_NE(form, nullptr) << "expected the curve dialog, got "
                                 << d.windowTitle().toStdString();
        if (script)
            script(*form);
        if (form->isVisible())
            form->btnOk->click();
    });
}

} // namespace vorn::test
