// A 32-bit pixel surface: a framebuffer of its own or over memory lent to it (platform layer,
// drawing: below the window system).
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "platform/gdi/Geometry.h"

namespace plat {

// A 32-bit framebuffer. Pixels are stored as 0x00RRGGBB (the host's XRGB8888),
// converted from and to the window system's 0x00BBGGRR colours at the edges.
class Surface {
public:
    Surface() = default;
    // Rows packed one after the other: Data() is the whole picture, Width() pixels a row.
    Surface(int width, int height, Color fill = 0);
    // Rows spaced an odd number of cache lines apart, for surfaces that are drawn into: with
    // packed rows of 640 pixels (40 cache lines) the rows of a vertical line fall into an
    // eighth of the cache's sets and evict each other, which makes bars and columns cost
    // twice as much. Reach the rows through Row().
    static Surface Spaced(int width, int height, Color fill = 0);
    // A surface over pixels that someone else owns and keeps for as long as it is used (a
    // host's window memory), rows stride pixels apart. A copy of it owns its pixels.
    static Surface Over(std::uint32_t* pixels, int width, int height, int stride);

    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixels from one row to the next.
    int Stride() const { return stride_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    std::uint32_t* Row(int y) { return data_ + static_cast<std::size_t>(y) * stride_; }
    const std::uint32_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * stride_; }
    // The packed picture; a spaced surface has none.
    std::uint32_t* Data() {
        assert(stride_ == width_);
        return data_;
    }
    const std::uint32_t* Data() const {
        assert(stride_ == width_);
        return data_;
    }

    // Colour at (x, y) as 0x00BBGGRR; out-of-range reads give 0xFFFFFFFF.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Fills r (clipped to the surface) with c. Rows are filled with contiguous stores.
    void Fill(Rect r, Color c);
    // Copies the rectangle src of from to (x, y) of this surface, clipped.
    void Blit(const Surface& from, Rect src, int x, int y);

    // Stores pixel into count contiguous pixels from row. Long spans go to the C library's
    // wide-character fill, which picks the widest stores the processor has at run time
    // (g++ vectorises std::fill_n for the baseline instruction set only).
    static void FillSpan(std::uint32_t* row, int count, std::uint32_t pixel) {
        if (count >= kLongSpan) {
            std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(pixel),
                         static_cast<std::size_t>(count));
            return;
        }
        for (int i = 0; i < count; ++i) row[i] = pixel;
    }

    static constexpr std::uint32_t ToPixel(Color c) {
        return (std::uint32_t(RedOf(c)) << 16) | (std::uint32_t(GreenOf(c)) << 8) | BlueOf(c);
    }
    static constexpr Color ToColor(std::uint32_t p) {
        return Rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                   static_cast<int>(p & 0xFF));
    }

private:
    static constexpr int kLongSpan = 32;
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));

    Surface(int width, int height, int stride, Color fill);

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint32_t> pixels_;  // empty over someone else's pixels
    std::uint32_t* data_ = nullptr;
};

}  // namespace plat
