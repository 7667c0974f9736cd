// The fonts of the sheet: the window font at Zoom pixels for symbol labels, and the same family
// at each text label's own size. Fonts and their metrics are made once per pixel size.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vorn {

struct SchemFont {
    explicit SchemFont(const QFont& f) : Font(f), Metrics(f) {}
    QFont Font;
    QFontMetrics Metrics;
};

class SchemFonts {
public:
    /// Uses the application's font family.
    SchemFonts();
    explicit SchemFonts(const QFont& base);

    /// Family and style of the sheet font; sizes always follow the zoom.
    void SetBaseFont(const QFont& base);
    const QFont& BaseFont() const { return base_; }

    /// Font for the labels of symbols: height Zoom pixels.
    const SchemFont& Sheet(int zoom);
    /// Font of a text label drawn at FontSize * Zoom / 10 points (rounded), taken at 96 pixels
    /// per inch so that the sheet looks the same on every device.
    const SchemFont& Label(int32_t fontSize, int zoom);
    /// Pixel size used by Label(): at least 1 and at most 2048 so that a bad size from a file
    /// cannot make a giant font.
    static int LabelPixelSize(int32_t fontSize, int zoom);

    /// Width (advance) and height of a text in the given font, in pixels.
    static QSize Measure(const SchemFont& f, const QString& text);

    /// Drops cached fonts when many sizes have been used (call between paints only).
    void Trim();

private:
    const SchemFont& ForPixelSize(int px);

    QFont base_;
    std::unordered_map<int, std::unique_ptr<SchemFont>> cache_;
};

} // namespace vorn
