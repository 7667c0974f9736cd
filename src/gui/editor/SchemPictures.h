// Pictures of the sheet for the snapshot commands, the clipboard and printing. A picture is the
// design drawn on plain white, cropped to its extents plus three grid units on every side, so it
// is (extent width + 6) * Zoom by (extent height + 6) * Zoom pixels at scale 1.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

#include "model/Design.h"

class QClipboard;
class QPrinter;

namespace vorn {

class SchemRender;

/// The "To picture file" sizes.
enum class SnapshotSize { Large, AsShown, ForumPost };
/// 1.5, 1 and 0.75.
double SnapshotScale(SnapshotSize size);

/// Caption, filter and default suffix of the snapshot file dialog. SVG takes the place of the
/// enhanced metafile.
inline constexpr const char* SnapshotDialogTitle = "Save Snapshot graphic to:";
inline constexpr const char* SnapshotDefaultSuffix = "jpg";
inline constexpr const char* SnapshotFileFilter =
    "JPEG files (*.jpg *.jpeg);;PNG files (*.png);;Bitmap files (*.bmp);;PDF files (*.pdf);;"
    "Scalable vector graphic (*.svg)";

/// Largest picture side in pixels (every format) and largest pixel count of a bitmap picture.
inline constexpr int MaxPictureSide = 32767;
inline constexpr qint64 MaxPicturePixels = qint64{1} << 27;

/// Anything the picture writer can save, copy or print: a size at scale 1 and a way to draw
/// itself stretched into a rectangle.
class Picture {
public:
    virtual ~Picture() = default;
    /// Nothing to draw.
    virtual bool IsEmpty() const = 0;
    /// Size at scale 1 in pixels (empty when the picture is empty).
    virtual QSize Size() const = 0;
    /// Draws the picture stretched into `target`.
    virtual void Paint(QPainter& painter, const QRectF& target) const = 0;
    /// Title of its SVG document.
    virtual QString SvgTitle() const = 0;

    /// Size at `scale`, each side rounded to the nearest pixel.
    QSize ScaledSize(double scale) const;
    /// Bitmap at `scale` (null image when empty or too large).
    QImage ToImage(double scale = 1.0) const;
    /// SVG document at scale 1 with 96 pixels per inch (empty when empty).
    QByteArray ToSvg() const;
};

/// A picture of a design at one zoom. It refers to the renderer and the design, so make it,
/// use it and drop it while the design stays unchanged.
class SchemPicture : public Picture {
public:
    SchemPicture(SchemRender& render, const Design& d, int zoom);

    /// Nothing on the sheet (no source placed and no objects).
    bool IsEmpty() const override { return !extents_.has_value(); }
    int Zoom() const { return zoom_; }
    /// Design extents in grid units (meaningless when empty).
    TRect Extents() const { return extents_.value_or(TRect{}); }
    /// The part of the sheet shown, in sheet pixels.
    QRect SheetRect() const;
    QSize Size() const override;

    /// Draws the picture stretched into `target`: white, then the design.
    void Paint(QPainter& painter, const QRectF& target) const override;
    QString SvgTitle() const override;

private:
    SchemRender& render_;
    const Design& design_;
    int zoom_;
    std::optional<TRect> extents_;
};

/// Saves the picture in the format named by the file's extension, compared in upper case: "JPG"
/// (or "JPEG"), "PNG" and "BMP" bitmaps and a one-page "PDF" at `scale`, the page being the
/// scaled size in points (72 per inch); "SVG" always at scale 1. The file is written beside its
/// final name and then put in place, so a failed save leaves an existing file untouched. On failure
/// returns false with a message in `error`.
bool SaveSnapshotFile(const Picture& picture, const QString& path, double scale,
                      QString* error = nullptr);

/// Puts the picture at scale 1 on the clipboard as a bitmap.
bool CopySnapshotBitmap(const Picture& picture, QClipboard* clipboard, QString* error = nullptr);
/// Puts the picture on the clipboard as vector graphic ("image/svg+xml") with a bitmap beside it
/// for programs that take no SVG.
bool CopySnapshotVector(const Picture& picture, QClipboard* clipboard, QString* error = nullptr);

/// Rectangle of the picture on a printed page of pageWidth by pageHeight printer pixels: left
/// W/11 in landscape and W/9 in portrait, right W - W/11, top W/9, bottom top + (right - left) *
/// picture height / picture width rounded. When that bottom passes H - H/11 the picture ends
/// there and is narrowed to keep its proportions, centred between left and right.
QRect PrintPageRect(int pageWidth, int pageHeight, bool landscape, QSize pictureSize);

/// Prints the picture on one page of an already set-up printer.
bool PrintSnapshot(const Picture& picture, QPrinter* printer, QString* error = nullptr);

} // namespace vorn
