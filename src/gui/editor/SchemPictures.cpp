/*
 * Turns a design into a picture and writes it out. SchemPicture measures the design's extents once
 * at construction and crops the sheet to them plus a margin; the Picture base class scales that
 * into a bitmap or an SVG document, and the free functions save it by file extension, put it on
 * the clipboard or print it. Size limits are checked before any large image is allocated. Each
 * writer returns false with an optional message on failure, and file writes go through a save file
 * that replaces the target only when committed.
 */
#include "SchemPictures.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMarginsF>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "SchemRender.h"
#include "SchemStyle.h"

namespace vorn {

namespace {

/// Grid units of white around the design extents.
constexpr int PictureMargin = 3;

// A null `error` is allowed; the message is then dropped.
void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// Both sides must be positive and at most MaxPictureSide, so an empty size fails.
bool SidesFit(QSize s) {
    return s.width() > 0 && s.height() > 0 && s.width() <= MaxPictureSide &&
           s.height() <= MaxPictureSide;
}

// Adds the pixel-count limit for bitmaps, the product taken in 64 bits; e.g. 20000 by 10000 is
// 200,000,000 pixels, above the 134,217,728 limit, so it is refused though both sides fit.
bool SizeIsDrawable(QSize s) {
    return SidesFit(s) && qint64(s.width()) * s.height() <= MaxPicturePixels;
}

const QString TooLarge = QStringLiteral("The picture is too large: move far-off objects closer.");

// Scales up to 16 pass; NaN, infinity, zero and negatives are refused.
bool ScaleIsValid(double scale) {
    return std::isfinite(scale) && scale > 0.0 && scale <= 16.0;
}

/// Writes through a temporary file beside `path` that replaces it only when complete.
template <class Writer> bool WriteReplacing(const QString& path, QString* error, Writer&& write) {
    // The writer gets the open file and a reason string; if it fails the write is cancelled so an
    // existing file stays, and only commit() replaces the target, which can itself fail.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
        return false;
    }
    QString why;
    if (!write(file, why)) {
        file.cancelWriting();
        SetError(error, QStringLiteral("Cannot write \"%1\": %2").arg(path, why));
        return false;
    }
    if (!file.commit()) {
        SetError(error, QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

// AsShown falls through to 1.0.
double SnapshotScale(SnapshotSize size) {
    switch (size) {
    case SnapshotSize::Large:
        return 1.5;
    case SnapshotSize::ForumPost:
        return 0.75;
    case SnapshotSize::AsShown:
        break;
    }
    return 1.0;
}

// Zoom is floored at 1 before the extents are computed, and they are computed once, so the picture
// shows the design as it was at construction.
SchemPicture::SchemPicture(SchemRender& render, const Design& d, int zoom)
    : render_(render), design_(d), zoom_(zoom < 1 ? 1 : zoom),
      extents_(render.ComputeExtents(d, zoom_)) {}

QRect SchemPicture::SheetRect() const {
    if (!extents_)
        return QRect();
    const TRect& e = *extents_;
    // The extents come from clamped pixel coordinates, so these products stay within int.
    const qint64 z = zoom_;
    // E.g. extents 10..50 by 5..25 at zoom 4: left (10-3)*4 = 28, top (5-3)*4 = 8, width (40+6)*4
    // = 184, height (20+6)*4 = 104.
    const qint64 left = (qint64(e.Left) - PictureMargin) * z;
    const qint64 top = (qint64(e.Top) - PictureMargin) * z;
    const qint64 w = (qint64(e.Right) - e.Left + 2 * PictureMargin) * z;
    const qint64 h = (qint64(e.Bottom) - e.Top + 2 * PictureMargin) * z;
    // Each value is held within plus or minus 2^30 so the int QRect can take it.
    auto clampInt = [](qint64 v) {
        return int(std::clamp<qint64>(v, -(qint64(1) << 30), qint64(1) << 30));
    };
    return QRect(clampInt(left), clampInt(top), clampInt(w), clampInt(h));
}

QSize SchemPicture::Size() const {
    return SheetRect().size();
}

QString SchemPicture::SvgTitle() const {
    return QStringLiteral("Schematic");
}

QSize Picture::ScaledSize(double scale) const {
    const QSize s = Size();
    // An empty picture or an invalid scale gives an empty size.
    if (s.isEmpty() || !ScaleIsValid(scale))
        return QSize();
    // Each side rounds to the nearest pixel and is at least 1; e.g. 184 at 0.75 gives 138, and 5
    // at 0.05 gives 1 rather than 0.
    auto side = [scale](int v) {
        return int(std::clamp(std::round(v * scale), 1.0, double(1 << 30)));
    };
    return QSize(side(s.width()), side(s.height()));
}

void SchemPicture::Paint(QPainter& painter, const QRectF& target) const {
    if (!extents_ || target.isEmpty())
        return;
    const QRect src = SheetRect();
    painter.save();
    // The background fill covers the whole target before the design is drawn.
    painter.fillRect(target, SchemColors::Background);
    // Maps the sheet rectangle onto the target: applied last to first, a sheet point p lands at
    // target.topLeft + (p - src.topLeft) * (target size / src size) on each axis.
    painter.translate(target.topLeft());
    painter.scale(target.width() / src.width(), target.height() / src.height());
    painter.translate(-src.left(), -src.top());
    render_.PaintPicture(painter, design_, zoom_);
    painter.restore();
}

QImage Picture::ToImage(double scale) const {
    const QSize s = ScaledSize(scale);
    // Bitmaps must pass both the side and the pixel-count limits; otherwise a null image is
    // returned.
    if (!SizeIsDrawable(s))
        return QImage();
    QImage img(s, QImage::Format_RGB32);
    // Allocation can still fail; the null image is returned as is.
    if (img.isNull())
        return img;
    // Filled white first, so any area the painter leaves bare is white.
    img.fill(Qt::white);
    QPainter p(&img);
    Paint(p, QRectF(QPointF(0, 0), QSizeF(s)));
    p.end();
    return img;
}

QByteArray Picture::ToSvg() const {
    const QSize s = Size();
    // Only the sides are checked, since no bitmap is allocated.
    if (!SidesFit(s))
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buffer);
    gen.setSize(s);
    gen.setViewBox(QRect(QPoint(0, 0), s));
    gen.setResolution(96);
    gen.setTitle(SvgTitle());
    QPainter p;
    if (!p.begin(&gen))
        return {};
    Paint(p, QRectF(QPointF(0, 0), QSizeF(s)));
    p.end();
    // The generator gives the size in millimetres, which readers convert at different pixel
    // densities; plain user units keep the picture exactly Size() pixels everywhere.
    QByteArray svg = buffer.data();
    // Only the text up to the end of the first "<svg" tag is edited: width and height become plain
    // pixel counts such as width="184", and the rest is copied unchanged. With no such tag the
    // document is returned as generated.
    const qsizetype tag = svg.indexOf("<svg");
    const qsizetype tagEnd = tag < 0 ? -1 : svg.indexOf('>', tag);
    if (tagEnd > 0) {
        QString head = QString::fromUtf8(svg.left(tagEnd));
        head.replace(QRegularExpression(QStringLiteral(R"(\bwidth="[^"]*")")),
                     QStringLiteral("width=\"%1\"").arg(s.width()));
        head.replace(QRegularExpression(QStringLiteral(R"(\bheight="[^"]*")")),
                     QStringLiteral("height=\"%1\"").arg(s.height()));
        svg = head.toUtf8() + svg.mid(tagEnd);
    }
    return svg;
}

bool SaveSnapshotFile(const Picture& picture, const QString& path, double scale, QString* error) {
    if (picture.IsEmpty()) {
        SetError(error, QStringLiteral("The schematic is empty: there is no picture to save."));
        return false;
    }
    if (!ScaleIsValid(scale)) {
        SetError(error, QStringLiteral("Invalid picture scale."));
        return false;
    }
    // The extension is compared in upper case, so ".Png" and ".PNG" match alike.
    const QString type = QFileInfo(path).suffix().toUpper();
    // SVG is always written at scale 1, so its check ignores `scale`; the other formats check the
    // scaled size before anything is drawn.
    if (!SidesFit(picture.ScaledSize(type == QLatin1String("SVG") ? 1.0 : scale))) {
        SetError(error, TooLarge);
        return false;
    }

    if (type == QLatin1String("JPG") || type == QLatin1String("JPEG") ||
        type == QLatin1String("PNG") || type == QLatin1String("BMP")) {
        const QImage img = picture.ToImage(scale);
        if (img.isNull()) {
            SetError(error, TooLarge);
            return false;
        }
        // "JPG" and "JPEG" both map to the "JPG" format.
        const char* format = type == QLatin1String("PNG")   ? "PNG"
                             : type == QLatin1String("BMP") ? "BMP"
                                                            : "JPG";
        // -1 leaves PNG and BMP at the encoder's default; JPEG is written at quality 92.
        const int quality = type == QLatin1String("PNG") || type == QLatin1String("BMP") ? -1 : 92;
        return WriteReplacing(path, error, [&](QSaveFile& f, QString& why) {
            if (img.save(&f, format, quality))
                return true;
            why = QStringLiteral("the %1 encoder failed").arg(QLatin1String(format));
            return false;
        });
    }

    if (type == QLatin1String("PDF")) {
        // The page in points equals the scaled pixel size because of the 72 dpi resolution below;
        // e.g. 184 by 104 at scale 1.5 gives a 276 by 156 point page.
        const QSize page = picture.ScaledSize(scale);
        return WriteReplacing(path, error, [&](QSaveFile& f, QString& why) {
            QPdfWriter pdf(&f);
            pdf.setResolution(72); // one device pixel per point
            pdf.setCreator(QStringLiteral("Vorn"));
            pdf.setTitle(QFileInfo(path).completeBaseName());
            const QPageSize size(QSizeF(page), QPageSize::Point, QString(), QPageSize::ExactMatch);
            if (!pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                               QPageLayout::Point))) {
                why = QStringLiteral("the page size is not possible");
                return false;
            }
            QPainter p;
            if (!p.begin(&pdf)) {
                why = QStringLiteral("the PDF writer could not start");
                return false;
            }
            // With zero margins, the picture fills the whole page.
            picture.Paint(p, QRectF(QPointF(0, 0), QSizeF(page)));
            if (!p.end()) {
                why = QStringLiteral("the PDF writer failed");
                return false;
            }
            return true;
        });
    }

    if (type == QLatin1String("SVG")) {
        const QByteArray svg = picture.ToSvg();
        return WriteReplacing(path, error, [&](QSaveFile& f, QString& why) {
            // An empty document or a short write both fail the save.
            if (!svg.isEmpty() && f.write(svg) == svg.size())
                return true;
            why = svg.isEmpty() ? QStringLiteral("the SVG writer failed") : f.errorString();
            return false;
        });
    }

    // Any other extension, or none, is refused with the suffix quoted.
    SetError(error,
             QStringLiteral("Unknown picture file type \"%1\": use jpg, png, bmp, pdf or svg.")
                 .arg(QFileInfo(path).suffix()));
    return false;
}

bool CopySnapshotBitmap(const Picture& picture, QClipboard* clipboard, QString* error) {
    if (!clipboard) {
        SetError(error, QStringLiteral("No clipboard is available."));
        return false;
    }
    if (picture.IsEmpty()) {
        SetError(error, QStringLiteral("The schematic is empty: there is no picture to copy."));
        return false;
    }
    // Scale 1, under the same size limits as bitmap saves.
    const QImage img = picture.ToImage(1.0);
    if (img.isNull()) {
        SetError(error, TooLarge);
        return false;
    }
    clipboard->setImage(img);
    return true;
}

bool CopySnapshotVector(const Picture& picture, QClipboard* clipboard, QString* error) {
    if (!clipboard) {
        SetError(error, QStringLiteral("No clipboard is available."));
        return false;
    }
    if (picture.IsEmpty()) {
        SetError(error, QStringLiteral("The schematic is empty: there is no picture to copy."));
        return false;
    }
    const QByteArray svg = picture.ToSvg();
    if (svg.isEmpty()) {
        // The message tells an oversize picture apart from other SVG failures.
        SetError(error, SidesFit(picture.Size())
                            ? QStringLiteral("The vector picture could not be made.")
                            : TooLarge);
        return false;
    }
    // The clipboard takes ownership of the mime data passed to setMimeData.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), svg);
    // The bitmap is optional: a picture too large for a bitmap is still copied as SVG alone.
    const QImage img = picture.ToImage(1.0);
    if (!img.isNull())
        data->setImageData(img);
    clipboard->setMimeData(data);
    return true;
}

QRect PrintPageRect(int pageWidth, int pageHeight, bool landscape, QSize pictureSize) {
    const int w = pageWidth, h = pageHeight;
    if (w <= 0 || h <= 0 || pictureSize.isEmpty())
        return QRect();
    // E.g. portrait 900 by 1200 with a 200 by 100 picture: left 100, right 819, top 100, bottom
    // 100 + round(359.5) = 460. A 100 by 400 picture would reach 2976, so it stops at 1091, is 248
    // wide, and left becomes 335.
    int left = landscape ? w / 11 : w / 9;
    int right = w - w / 11;
    // The top margin is taken from the width, W/9, in both orientations.
    const int top = w / 9;
    const double pw = pictureSize.width(), ph = pictureSize.height();
    int bottom = top + int(std::lround((right - left) * ph / pw));
    const int lowest = h - h / 11;
    if (bottom > lowest) {
        // A picture taller than the page allows keeps its proportions: narrower, centred.
        bottom = lowest;
        const int width = int(std::lround((bottom - top) * pw / ph));
        left += ((right - left) - width) / 2;
        right = left + width;
    }
    // A page too small leaves no room, and the rectangle is empty.
    if (bottom <= top || right <= left)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

bool PrintSnapshot(const Picture& picture, QPrinter* printer, QString* error) {
    if (!printer) {
        SetError(error, QStringLiteral("No printer is selected."));
        return false;
    }
    if (picture.IsEmpty()) {
        SetError(error, QStringLiteral("The schematic is empty: there is nothing to print."));
        return false;
    }
    // Orientation changes only the left margin.
    const bool landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
    // The printer's page size in device pixels.
    const QRect r = PrintPageRect(printer->width(), printer->height(), landscape, picture.Size());
    if (r.isEmpty()) {
        SetError(error, QStringLiteral("The page is too small to print on."));
        return false;
    }
    QPainter p;
    if (!p.begin(printer)) {
        SetError(error, QStringLiteral("The printer could not be started."));
        return false;
    }
    picture.Paint(p, QRectF(r));
    if (!p.end()) {
        SetError(error, QStringLiteral("Printing failed."));
        return false;
    }
    return true;
}

} // namespace vorn
