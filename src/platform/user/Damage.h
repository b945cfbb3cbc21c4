// The part of the screen that changed since it was last presented: a short list of
// rectangles that do not overlap. Holding it needs no allocation.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "platform/gdi/Geometry.h"

namespace plat {

class DamageRegion {
public:
    static constexpr int kMaxRects = 8;

    // Adds r, clipped to bounds. Rectangles that overlap are merged into their union; when the
    // list is full, the two whose union adds the least area are merged.
    void Add(Rect r);
    void Clear() { count_ = 0; }
    bool Empty() const { return count_ == 0; }
    std::span<const Rect> Rects() const {
        return {rects_.data(), static_cast<std::size_t>(count_)};
    }
    void SetBounds(Rect bounds) { bounds_ = bounds; }

private:
    void RemoveAt(int index) { rects_[index] = rects_[--count_]; }

    std::array<Rect, kMaxRects> rects_{};
    int count_ = 0;
    Rect bounds_{0, 0, 1 << 30, 1 << 30};
};

inline std::int64_t Area(Rect r) {
    return r.Empty() ? 0 : std::int64_t(r.Width()) * r.Height();
}

inline void DamageRegion::Add(Rect r) {
    r = r.Intersect(bounds_);
    if (r.Empty()) return;
    // Fold in every rectangle r meets; a union can meet further ones, so look again.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count_; ++i) {
            if (rects_[i].Intersect(r).Empty()) continue;
            r = r.Union(rects_[i]);
            RemoveAt(i);
            merged = true;
            break;
        }
    }
    if (count_ == kMaxRects) {
        // Merge r into the rectangle it grows least; the union may meet others again.
        int best = 0;
        std::int64_t bestGrowth = -1;
        for (int i = 0; i < count_; ++i) {
            const std::int64_t growth = Area(r.Union(rects_[i])) - Area(rects_[i]) - Area(r);
            if (bestGrowth < 0 || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        }
        const Rect u = r.Union(rects_[best]);
        RemoveAt(best);
        Add(u);
        return;
    }
    rects_[count_++] = r;
}

}  // namespace plat
