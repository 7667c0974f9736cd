/*
 * Makes and caches the fonts of the sheet, keyed by pixel size and built from one base font. Sheet
 * uses the zoom as the pixel size, and Label converts a label's size into pixels first. References
 * stay valid until SetBaseFont or Trim clears the cache.
 */
#include "SchemFonts.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {
// Upper bound for any cached pixel size.
constexpr int MaxFontPixels = 2048;
constexpr size_t MaxCachedSizes = 64;
} // namespace

SchemFonts::SchemFonts() : SchemFonts(QGuiApplication::font()) {}

SchemFonts::SchemFonts(const QFont& base) {
    SetBaseFont(base);
}

void SchemFonts::SetBaseFont(const QFont& base) {
    base_ = base;
    cache_.clear();
}

const SchemFont& SchemFonts::ForPixelSize(int px) {
    // Sizes are clamped into 1..2048 before lookup, so 0 and 5000 share the entries for 1 and
    // 2048.
    px = std::clamp(px, 1, MaxFontPixels);
    auto it = cache_.find(px);
    if (it != cache_.end())
        return *it->second;
    QFont f = base_;
    f.setPixelSize(px);
    auto [pos, inserted] = cache_.emplace(px, std::make_unique<SchemFont>(f));
    return *pos->second;
}

const SchemFont& SchemFonts::Sheet(int zoom) {
    return ForPixelSize(zoom);
}

int SchemFonts::LabelPixelSize(int32_t fontSize, int zoom) {
    // fontSize 10 at zoom 12 gives round(12) = 12 points, then round(12 * 96 / 72) = 16 pixels.
    const double points = std::round(double(fontSize) * zoom / 10.0);
    const double px = std::round(points * 96.0 / 72.0);
    return static_cast<int>(std::clamp(px, 1.0, double(MaxFontPixels)));
}

const SchemFont& SchemFonts::Label(int32_t fontSize, int zoom) {
    return ForPixelSize(LabelPixelSize(fontSize, zoom));
}

QSize SchemFonts::Measure(const SchemFont& f, const QString& text) {
    return QSize(f.Metrics.horizontalAdvance(text), f.Metrics.height());
}

void SchemFonts::Trim() {
    // Clears everything once more than 64 sizes exist, which invalidates every reference handed
    // out before.
    if (cache_.size() > MaxCachedSizes)
        cache_.clear();
}

} // namespace vorn
