// Drawing over a surface: origin, clip, colours, pens, text (platform layer, drawing: below the
// window system).
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"

namespace plat {

enum class PenStyle { Solid = 0, Dot = 2, Null = 5 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Color color = 0;
};

struct Brush {
    Color color = 0xFFFFFF;
    bool hollow = false;
};

// Drawing state over a surface: an origin (where client (0, 0) lies on the surface), a clip
// rectangle in surface pixels, the selected pen and brush, the current position and the text
// colours. Coordinates passed in are client coordinates.
//
// Line rules: the end point of a line is not painted; a pen of width w paints a w x w square
// centred on every point of the line (offset -(w / 2)); the dotted style paints every other
// point, starting with the first, and is drawn one pixel wide.
class DeviceContext {
public:
    DeviceContext(Surface& surface, Point origin, Rect clip);

    Surface& GetSurface() { return *surface_; }
    Point Origin() const { return origin_; }
    Rect Clip() const { return clip_; }
    // Clip rectangle in client coordinates.
    Rect ClientClip() const { return clip_.Offset(-origin_.x, -origin_.y); }
    void IntersectClip(Rect clientRect);

    Pen SelectPen(Pen pen) { return std::exchange(pen_, pen); }
    Brush SelectBrush(Brush brush) { return std::exchange(brush_, brush); }
    Pen CurrentPen() const { return pen_; }
    Brush CurrentBrush() const { return brush_; }

    Color SetTextColor(Color c) { return std::exchange(textColor_, c); }
    Color SetBkColor(Color c) { return std::exchange(bkColor_, c); }
    Color TextColor() const { return textColor_; }
    Color BkColor() const { return bkColor_; }

    Point MoveTo(int x, int y) { return std::exchange(position_, Point{x, y}); }
    Point CurrentPosition() const { return position_; }
    // Draws from the current position to (x, y), which becomes the current position.
    void LineTo(int x, int y);
    void Polyline(const Point* points, int count);
    // Border with the pen (centred on the edges of [left, right - 1] x [top, bottom - 1]),
    // inside filled with the brush; the right and bottom edges lie outside the fill.
    void Rectangle(int left, int top, int right, int bottom);
    void FillRect(Rect r, Color c);
    // Every other pixel of the rectangle's outline, starting at its top-left corner on each
    // side: the top and bottom rows from the left, the left and right columns from the top.
    void DottedFrame(Rect r, Color c);
    // Writes count characters of text with its top-left at (x, y); each character cell is
    // filled with the background colour behind the glyph (opaque mode).
    void TextOut(int x, int y, std::string_view text, int count);
    void TextOut(int x, int y, std::string_view text) {
        TextOut(x, y, text, static_cast<int>(text.size()));
    }
    // Copies the bitmap with its top-left at (x, y), source replacing destination.
    void BitBlt(int x, int y, const Bitmap& bitmap);
    // Rows top..bottom (client coordinates, bottom excluded) become copies of row from, all
    // within the clip; from must lie in the clip.
    void CopyRow(int from, int top, int bottom);

    Color GetPixel(int x, int y) const;

private:
    // Surface coordinates from here on.
    void FillSurface(int left, int top, int right, int bottom, std::uint32_t pixel);
    // Rows top..bottom: border pixels in [left, innerLeft) and [innerRight, right), inside
    // pixels between them.
    void FillBordered(int left, int innerLeft, int innerRight, int right, int top, int bottom,
                      std::uint32_t border, std::uint32_t inside);
    void Line(int x0, int y0, int x1, int y1);
    void DottedLine(int x0, int y0, int x1, int y1, std::uint32_t pixel);
    int PenWidth() const;

    Surface* surface_;
    Point origin_;
    Rect clip_;
    Pen pen_{};
    Brush brush_{};
    Point position_{};
    Color textColor_ = 0x000000;
    Color bkColor_ = 0xFFFFFF;
};

}  // namespace plat
