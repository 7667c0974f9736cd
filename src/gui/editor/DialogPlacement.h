// Helpers the tuning dialogs share: where a dialog goes beside the object it tunes, and the
// picture of that object's symbol.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <functional>

class QWidget;

namespace vorn {

class SchemCanvas;

/// Puts a tuning dialog beside the object it tunes (below and right of it, or wherever the
/// screen leaves room), so it covers neither the object nor its labels.
void PlaceBeside(QWidget* dialog, QPoint objectGlobal, int zoom);

/// A symbol drawn alone around the origin at `zoom` pixels per grid unit: `draw` runs once to
/// measure it and once to paint it on the sheet background. A picture larger than `maxSize`
/// is scaled down into it.
QPixmap SymbolPicture(int zoom, QSize maxSize, const std::function<void(SchemCanvas&)>& draw);

} // namespace vorn
