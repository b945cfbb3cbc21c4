#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace plat {

Surface::Surface(int width, int height, Color fill) : Surface(width, height, width, fill) {}

Surface::Surface(int width, int height, int stride, Color fill)
    : width_(width), height_(height), stride_(stride),
      pixels_(static_cast<std::size_t>(stride) * height, ToPixel(fill)) {
    assert(width >= 0 && height >= 0 && stride >= width);
}

Surface Surface::Spaced(int width, int height, Color fill) {
    constexpr int kLinePixels = 64 / sizeof(std::uint32_t);
    int lines = (width + kLinePixels - 1) / kLinePixels;
    if (lines % 2 == 0) ++lines;
    return Surface(width, height, lines * kLinePixels, fill);
}

Color Surface::GetPixel(int x, int y) const {
    if (!Bounds().Contains({x, y})) return 0xFFFFFFFF;
    return ToColor(Row(y)[x]);
}

void Surface::SetPixel(int x, int y, Color c) {
    if (!Bounds().Contains({x, y})) return;
    Row(y)[x] = ToPixel(c);
}

void Surface::Fill(Rect r, Color c) {
    r = r.Intersect(Bounds());
    if (r.Empty()) return;
    const std::uint32_t pixel = ToPixel(c);
    const int width = r.Width();
    if (width == stride_) {
        std::wmemset(reinterpret_cast<wchar_t*>(Row(r.top)), static_cast<wchar_t>(pixel),
                     static_cast<std::size_t>(width) * r.Height());
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) FillSpan(Row(y) + r.left, width, pixel);
}

void Surface::Blit(const Surface& from, Rect src, int x, int y) {
    const Rect inside = src.Intersect(from.Bounds());
    if (inside.Empty()) return;
    x += inside.left - src.left;
    y += inside.top - src.top;
    // Where the source lands, clipped to this surface, and the source moved along with it.
    const Rect dst = Rect::FromSize(x, y, inside.Width(), inside.Height()).Intersect(Bounds());
    if (dst.Empty()) return;
    const int sx = inside.left + (dst.left - x);
    const int sy = inside.top + (dst.top - y);
    const std::size_t bytes = static_cast<std::size_t>(dst.Width()) * sizeof(std::uint32_t);
    // Rows go bottom-up when a surface scrolls onto itself downwards.
    const bool upwards = &from == this && dst.top > sy;
    for (int i = 0; i < dst.Height(); ++i) {
        const int row = upwards ? dst.Height() - 1 - i : i;
        std::memmove(Row(dst.top + row) + dst.left, from.Row(sy + row) + sx, bytes);
    }
}

}  // namespace plat
