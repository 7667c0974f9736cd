/*
 * Loads, clears and tests the reflection response files of baffle surfaces. LoadSurfaceResponse
 * sends the loader's messages through a ForwardingSink, which notes whether the loader already
 * showed the failure text, so that text is shown once.
 */
#include "SurfaceResponse.h"

#include "dsp/DriverLoaders.h"

namespace vorn {

namespace {

/// Passes messages on and notes whether the load failure was already announced.
struct ForwardingSink : MessageSink {
    explicit ForwardingSink(MessageSink& to, std::string text)
        : To(to), Expected(std::move(text)) {}
    void Show(const std::string& text) override {
        // An exact match means the loader has already shown the failure text, so it must not be
        // repeated.
        if (text == Expected)
            Announced = true;
        To.Show(text);
    }
    MessageSink& To;
    std::string Expected;
    bool Announced = false;
};

bool ValidSurface(int surface) {
    return surface >= 0 && surface < NumSurfaces;
}

} // namespace

bool LoadSurfaceResponse(TBaffle& baffle, int surface, const std::string& path, DataArray& grid,
                         MessageSink& sink) {
    if (!ValidSurface(surface))
        return false;
    const std::string failure = "File Load error: " + path;
    ForwardingSink forward(sink, failure);
    DataArray re, im;
    // The loader fills local arrays, so the baffle changes only after a successful load.
    if (!LoadSurfaceFrd(path, grid, re, im, forward)) {
        if (!forward.Announced)
            sink.Show(failure);
        // A failed load also drops any earlier response of the surface.
        ClearSurfaceResponse(baffle, surface);
        return false;
    }
    // Name and arrays are set together. SurfaceHasResponse needs both.
    baffle.ReflFile[surface] = path;
    baffle.ReflRe[surface] = std::move(re);
    baffle.ReflIm[surface] = std::move(im);
    return true;
}

void ClearSurfaceResponse(TBaffle& baffle, int surface) {
    if (!ValidSurface(surface))
        return;
    baffle.ReflFile[surface].clear();
    baffle.ReflRe[surface].clear();
    baffle.ReflIm[surface].clear();
}

bool SurfaceHasResponse(const TBaffle& baffle, int surface, size_t gridLength) {
    // A response loaded onto a grid of another length counts as none.
    return ValidSurface(surface) && !baffle.ReflFile[surface].empty() &&
           baffle.ReflRe[surface].size() == gridLength &&
           baffle.ReflIm[surface].size() == gridLength;
}

} // namespace vorn
