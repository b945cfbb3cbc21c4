// A 32-bit pixel surface: a framebuffer of its own or over memory lent to it (platform layer,
// drawing: below the window system).
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace plat {

// Holds a grid of 32-bit pixels that is reached through one data pointer, which leads either into
// the surface's own vector or into memory lent to it. Drawing and reading go through that pointer
// and the stride, so they work alike for both kinds. Colours are converted to the stored pixel
// layout on the way in and back on the way out, while copies between surfaces move raw pixels.
// Rectangles and single points are clipped to the bounds before a row address is formed.
Surface::Surface(int width, int height, Color fill) : Surface(width, height, width, fill) {}

Surface::Surface(int width, int height, int stride, Color fill)
    : width_(width), height_(height), stride_(stride),
      pixels_(static_cast<std::size_t>(stride) * height, ToPixel(fill)), data_(pixels_.data()) {
    assert(width >= 0 && height >= 0 && stride >= width);
}

Surface Surface::Over(std::uint32_t* pixels, int width, int height, int stride) {
    assert(pixels && width >= 0 && height >= 0 && stride >= width);
    Surface s;
    s.width_ = width;
    s.height_ = height;
    s.stride_ = stride;
    s.data_ = pixels;
    return s;
}

// Copies whole strides, padding included, so the row spacing survives; data_ then points into the
// new vector, even if other was over lent memory.
Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), stride_(other.stride_),
      pixels_(other.data_, other.data_ + static_cast<std::size_t>(other.stride_) * other.height_),
      data_(pixels_.data()) {}

// Moving a vector hands over its buffer, so the old data_ stays valid here; other is left as an
// empty 0 x 0 surface.
Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)), pixels_(std::move(other.pixels_)),
      data_(std::exchange(other.data_, nullptr)) {
    other.pixels_.clear();
}

Surface& Surface::operator=(const Surface& other) {
    // The copy is built first, so a failed allocation leaves this surface unchanged.
    if (this != &other) *this = Surface(other);
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    pixels_ = std::move(other.pixels_);
    other.pixels_.clear();
    data_ = std::exchange(other.data_, nullptr);
    return *this;
}

Surface Surface::Spaced(int width, int height, Color fill) {
    constexpr int kLinePixels = 64 / sizeof(std::uint32_t);
    int lines = (width + kLinePixels - 1) / kLinePixels;
    // Width 640 gives 40 lines, made 41, so a stride of 656 pixels.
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
    // Equal only when r spans full rows without padding, so the rows form one contiguous run.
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
    // Source cut off at the left or top shifts the target equally: src.left -3 with x 10 lands at
    // 13.
    x += inside.left - src.left;
    y += inside.top - src.top;
    // Where the source lands, clipped to this surface, and the source moved along with it.
    const Rect dst = Rect::FromSize(x, y, inside.Width(), inside.Height()).Intersect(Bounds());
    if (dst.Empty()) return;
    // With x -5, dst.left is 0 and reading starts 5 pixels further into the source.
    const int sx = inside.left + (dst.left - x);
    const int sy = inside.top + (dst.top - y);
    const std::size_t bytes = static_cast<std::size_t>(dst.Width()) * sizeof(std::uint32_t);
    // Rows go bottom-up when a surface scrolls onto itself downwards.
    const bool upwards = &from == this && dst.top > sy;
    for (int i = 0; i < dst.Height(); ++i) {
        const int row = upwards ? dst.Height() - 1 - i : i;
        // A sideways scroll overlaps within a single row, which memmove allows and memcpy does
        // not.
        std::memmove(Row(dst.top + row) + dst.left, from.Row(sy + row) + sx, bytes);
    }
}

}  // namespace plat
