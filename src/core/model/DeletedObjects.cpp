/*
 * Collects the addresses of the objects a delete would destroy, as untyped pointers compared only
 * by identity. Get range-checks the index and yields null, so a bad reference produces an empty
 * list rather than a fault.
 */
#include "model/DeletedObjects.h"

namespace vorn {

namespace {

template <class T> const T* Get(const OwnedArray<T>& arr, int index) {
    if (index < 0 || index >= static_cast<int>(arr.size()))
        return nullptr;
    return arr[static_cast<size_t>(index)].get();
}

} // namespace

std::vector<const void*> ObjectsFreedByDelete(const Design& d, const ObjectRef& ref) {
    std::vector<const void*> out;
    const void* one = nullptr;
    // A Circuit Block contributes its member parts, not the block itself. For that kind and for
    // grounds, wires, labels and the source, `one` stays null.
    if (IsPartKind(ref.Kind))
        one = Get(d.Parts, ref.Index);
    else if (ref.Kind == okDriver)
        one = Get(d.Drivers, ref.Index);
    else if (ref.Kind == okActive)
        one = Get(d.ActiveBlocks, ref.Index);
    else if (ref.Kind == okBlock)
        if (const TSubCkt* b = Get(d.Blocks, ref.Index))
            for (const TPart* p : b->Parts)
                out.push_back(p);
    if (one)
        out.push_back(one);
    return out;
}

std::vector<const void*> ObjectsFreedBySelectionDelete(const Design& d) {
    std::vector<const void*> out;
    for (const auto& p : d.Parts)
        if (p->Selected)
            out.push_back(p.get());
    for (const auto& r : d.Drivers)
        if (r->Selected)
            out.push_back(r.get());
    for (const auto& b : d.ActiveBlocks)
        if (b->Selected)
            out.push_back(b.get());
    return out;
}

// The reserve matches exactly the three arrays that are then copied.
std::vector<const void*> AllCurveObjects(const Design& d) {
    std::vector<const void*> out;
    out.reserve(d.Parts.size() + d.Drivers.size() + d.ActiveBlocks.size());
    for (const auto& p : d.Parts)
        out.push_back(p.get());
    for (const auto& r : d.Drivers)
        out.push_back(r.get());
    for (const auto& b : d.ActiveBlocks)
        out.push_back(b.get());
    return out;
}

} // namespace vorn
