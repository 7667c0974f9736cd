// What the main window needs from a graph window it owns in PlotForms.
#pragma once

#include <QString>

#include <vector>

#include "engine/CurveRequest.h"

class QWidget;

namespace vorn {

class GraphWindow {
public:
    virtual ~GraphWindow() = default;
    /// The top-level window (captions follow the main window's; "GraphToFront" raises it).
    virtual QWidget* Window() = 0;
    /// Appends the curves this window shows, for the engine to fill at the next recalculation.
    virtual void AppendCurveRequests(std::vector<CurveRequest*>& out) = 0;
    /// A recalculation has refilled the requests: copy the points and redraw.
    virtual void CurvesRecalculated() = 0;
    /// Caption of the window's "GraphToFront" item: the first line of its chart title.
    virtual QString FrontMenuCaption() const = 0;
    /// A driver, passive part or active block is about to be freed: curves that show it go.
    virtual void ObjectDeleted(const void* object) { (void)object; }
};

} // namespace vorn
