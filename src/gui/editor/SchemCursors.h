// The editor's own pointer shapes, drawn in code: "Zoom" (the zoom tool), "Wire" (over a
// terminal and while a wire is drawn) and "TuneDown" (while an object is being tuned).
#pragma once

#include <QCursor>

namespace vorn {

enum class SchemCursorShape { Arrow, Zoom, Wire, TuneDown };

/// The editor's cursors, drawn once when made (needs the application object).
class SchemCursors {
public:
    SchemCursors();
    const QCursor& Get(SchemCursorShape shape) const;

private:
    QCursor arrow_, zoom_, wire_, tuneDown_;
};

} // namespace vorn
