// Colours, points and rectangles as the window system uses them (platform layer, drawing: below the
// window system).
#pragma once
#include <algorithm>
#include <cstdint>

namespace plat {

// A colour as the window system writes it: 0x00BBGGRR (blue high, red low).
using Color = std::uint32_t;

constexpr std::uint8_t RedOf(Color c) {
    return c & 0xFF;
}
constexpr std::uint8_t GreenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(Color c) {
    return (c >> 16) & 0xFF;
}
constexpr Color Rgb(int r, int g, int b) {
    // Each channel keeps its low 8 bits and is not clamped, so 256 becomes 0. Rgb(0x12, 0x34,
    // 0x56) gives 0x563412.
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

// Half-open rectangle: right and bottom are one past the last pixel.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Empty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect Intersect(Rect o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        // Rectangles that merely touch share no pixel: [0, 4) and [4, 8) give left = right = 4.
        // Every empty result becomes the all-zero rectangle, so empty intersections compare equal.
        if (r.Empty()) return {};
        return r;
    }
    // Smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr Rect Union(Rect o) const {
        // Without these two tests, a default rectangle would stretch the result to (0, 0).
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    constexpr Rect Offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr Rect Offset(Point d) const { return Offset(d.x, d.y); }
    constexpr Point TopLeft() const { return {left, top}; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

}  // namespace plat
