// Drawing over a surface: origin, clip, colours, pens, text (platform layer, drawing: below the
// window system).
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace plat {

namespace {

template <int Width>
void FillColumns(std::uint32_t* row, int height, std::ptrdiff_t stride, std::uint32_t pixel) {
    for (int y = 0; y < height; ++y, row += stride)
        for (int x = 0; x < Width; ++x) row[x] = pixel;
}

// Rows of 4 to 31 pixels in groups of four, the last group ending at the row's end and
// overlapping the one before it: a few stores a row where the library's fill would cost more
// to start than to run.
void FillShortRows(std::uint32_t* row, int width, int height, std::ptrdiff_t stride,
                   std::uint32_t pixel) {
    const std::uint32_t group[4] = {pixel, pixel, pixel, pixel};
    for (int y = 0; y < height; ++y, row += stride) {
        for (int x = 0; x + 4 < width; x += 4) std::memcpy(row + x, group, sizeof group);
        std::memcpy(row + width - 4, group, sizeof group);
    }
}

}  // namespace

DeviceContext::DeviceContext(Surface& surface, Point origin, Rect clip)
    : surface_(&surface), origin_(origin), clip_(clip.Intersect(surface.Bounds())) {}

void DeviceContext::IntersectClip(Rect clientRect) {
    clip_ = clip_.Intersect(clientRect.Offset(origin_));
}

void DeviceContext::LineTo(int x, int y) {
    Line(position_.x + origin_.x, position_.y + origin_.y, x + origin_.x, y + origin_.y);
    position_ = {x, y};
}

void DeviceContext::Polyline(const Point* points, int count) {
    for (int i = 1; i < count; ++i)
        Line(points[i - 1].x + origin_.x, points[i - 1].y + origin_.y, points[i].x + origin_.x,
             points[i].y + origin_.y);
}

int DeviceContext::PenWidth() const {
    switch (pen_.style) {
        case PenStyle::Null: return 0;
        case PenStyle::Dot: return 1;
        case PenStyle::Solid: break;
    }
    return std::max(1, pen_.width);
}

void DeviceContext::FillSurface(int left, int top, int right, int bottom, std::uint32_t pixel) {
    // Plain integers, not a Rect: small structs passed around here cost more than the fill.
    left = std::max(left, clip_.left);
    top = std::max(top, clip_.top);
    right = std::min(right, clip_.right);
    bottom = std::min(bottom, clip_.bottom);
    if (left >= right || top >= bottom) return;
    const int width = right - left;
    const int height = bottom - top;
    const std::ptrdiff_t stride = surface_->Stride();
    std::uint32_t* row = surface_->Row(top) + left;
    switch (width) {  // narrow columns: wide-pen lines and thin filled rectangles
        case 1: return FillColumns<1>(row, height, stride, pixel);
        case 2: return FillColumns<2>(row, height, stride, pixel);
        case 3: return FillColumns<3>(row, height, stride, pixel);
        case 4: return FillColumns<4>(row, height, stride, pixel);
        case 5: return FillColumns<5>(row, height, stride, pixel);
        default: break;
    }
    if (width < 32) return FillShortRows(row, width, height, stride, pixel);
    for (int y = 0; y < height; ++y, row += stride) Surface::FillSpan(row, width, pixel);
}

void DeviceContext::FillBordered(int left, int innerLeft, int innerRight, int right, int top,
                                 int bottom, std::uint32_t border, std::uint32_t inside) {
    top = std::max(top, clip_.top);
    bottom = std::min(bottom, clip_.bottom);
    // The three spans of a row, clipped: [left, innerLeft), [innerLeft, innerRight),
    // [innerRight, right).
    const int edges[4] = {left, innerLeft, innerRight, right};
    int from[3];
    int count[3];
    for (int k = 0; k < 3; ++k) {
        from[k] = std::max(edges[k], clip_.left);
        count[k] = std::max(0, std::min(edges[k + 1], clip_.right) - from[k]);
    }
    const std::uint32_t pixels[3] = {border, inside, border};
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = surface_->Row(y);
        for (int k = 0; k < 3; ++k) Surface::FillSpan(row + from[k], count[k], pixels[k]);
    }
}

// A pen of width w covers the w x w square from (x - w/2, y - w/2) for every point (x, y) of
// the line. Horizontal and vertical lines are one rectangle; other lines are walked with
// Bresenham's algorithm and each run of points on one row (or column) is filled as the
// rectangle its squares cover.
void DeviceContext::Line(int x0, int y0, int x1, int y1) {
    const int w = PenWidth();
    if (w == 0 || (x0 == x1 && y0 == y1)) return;
    const int lo = w / 2;
    if (std::max(x0, x1) - lo + w <= clip_.left || std::min(x0, x1) - lo >= clip_.right ||
        std::max(y0, y1) - lo + w <= clip_.top || std::min(y0, y1) - lo >= clip_.bottom)
        return;
    const std::uint32_t pixel = Surface::ToPixel(pen_.color);
    if (pen_.style == PenStyle::Dot) {
        DottedLine(x0, y0, x1, y1, pixel);
        return;
    }
    if (y0 == y1) {
        const int first = x0 < x1 ? x0 : x1 + 1;
        const int last = x0 < x1 ? x1 - 1 : x0;
        FillSurface(first - lo, y0 - lo, last - lo + w, y0 - lo + w, pixel);
        return;
    }
    if (x0 == x1) {
        const int first = y0 < y1 ? y0 : y1 + 1;
        const int last = y0 < y1 ? y1 - 1 : y0;
        FillSurface(x0 - lo, first - lo, x0 - lo + w, last - lo + w, pixel);
        return;
    }

    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const bool xMajor = dx >= -dy;
    long long err = dx + dy;
    int x = x0;
    int y = y0;
    // The run of points gathered so far, inclusive bounds.
    int runLeft = x, runTop = y, runRight = x, runBottom = y;
    for (;;) {
        const long long e2 = 2 * err;
        const bool stepX = e2 >= dy;
        const bool stepY = e2 <= dx;
        if (stepX) {
            err += dy;
            x += sx;
        }
        if (stepY) {
            err += dx;
            y += sy;
        }
        if (x == x1 && y == y1) break;
        // Past the clip rectangle in the direction of travel nothing more can show.
        if ((sx > 0 ? x - lo >= clip_.right : x - lo + w <= clip_.left) ||
            (sy > 0 ? y - lo >= clip_.bottom : y - lo + w <= clip_.top))
            break;
        if (xMajor ? stepY : stepX) {
            FillSurface(runLeft - lo, runTop - lo, runRight - lo + w, runBottom - lo + w, pixel);
            runLeft = runRight = x;
            runTop = runBottom = y;
        } else {
            runLeft = std::min(runLeft, x);
            runRight = std::max(runRight, x);
            runTop = std::min(runTop, y);
            runBottom = std::max(runBottom, y);
        }
    }
    FillSurface(runLeft - lo, runTop - lo, runRight - lo + w, runBottom - lo + w, pixel);
}

void DeviceContext::DottedFrame(Rect r, Color c) {
    if (r.Empty()) return;
    const std::uint32_t pixel = Surface::ToPixel(c);
    const Rect s = r.Offset(origin_);
    DottedLine(s.left, s.top, s.right, s.top, pixel);
    DottedLine(s.left, s.bottom - 1, s.right, s.bottom - 1, pixel);
    DottedLine(s.left, s.top, s.left, s.bottom, pixel);
    DottedLine(s.right - 1, s.top, s.right - 1, s.bottom, pixel);
}

void DeviceContext::DottedLine(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    if (y0 == y1) {
        if (y0 < clip_.top || y0 >= clip_.bottom) return;
        int first = std::max(x0 < x1 ? x0 : x1 + 1, clip_.left);
        const int end = std::min(x0 < x1 ? x1 : x0 + 1, clip_.right);
        if ((first - x0) & 1) ++first;
        std::uint32_t* row = surface_->Row(y0);
        for (int x = first; x < end; x += 2) row[x] = pixel;
        return;
    }
    if (x0 == x1) {
        if (x0 < clip_.left || x0 >= clip_.right) return;
        int first = std::max(y0 < y1 ? y0 : y1 + 1, clip_.top);
        const int end = std::min(y0 < y1 ? y1 : y0 + 1, clip_.bottom);
        if ((first - y0) & 1) ++first;
        for (int y = first; y < end; y += 2) surface_->Row(y)[x0] = pixel;
        return;
    }
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    bool on = true;
    for (int x = x0, y = y0; x != x1 || y != y1; on = !on) {
        if (on && clip_.Contains({x, y})) surface_->Row(y)[x] = pixel;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) return;
    const int l = left + origin_.x;
    const int t = top + origin_.y;
    const int r = right + origin_.x - 1;   // the border's last column
    const int b = bottom + origin_.y - 1;  // the border's last row
    const int w = PenWidth();
    const int lo = w / 2;
    // Inside the border; without a pen, the whole rectangle.
    const int il = w == 0 ? l : l - lo + w;
    const int it = w == 0 ? t : t - lo + w;
    const int ir = w == 0 ? r + 1 : r - lo;
    const int ib = w == 0 ? b + 1 : b - lo;
    const std::uint32_t pixel = Surface::ToPixel(pen_.color);
    if (w > 0 && pen_.style == PenStyle::Solid && !brush_.hollow &&
        (il >= ir || it >= ib || pen_.color == brush_.color)) {
        // One colour over the whole rectangle: the four sides meet (a small box drawn with a
        // wide pen, the patterns' marks), or border and inside are alike.
        FillSurface(l - lo, t - lo, r - lo + w, b - lo + w, pixel);
        return;
    }
    if (w > 0 && pen_.style == PenStyle::Solid && !brush_.hollow) {
        // Top and bottom sides, and between them each row written once, left side, inside and
        // right side together, rather than the inside and then two columns over it again.
        FillSurface(l - lo, t - lo, r - lo + w, t - lo + w, pixel);
        if (b != t) FillSurface(l - lo, b - lo, r - lo + w, b - lo + w, pixel);
        FillBordered(l - lo, il, ir, r - lo + w, it, ib, pixel, Surface::ToPixel(brush_.color));
        return;
    }
    if (!brush_.hollow) FillSurface(il, it, ir, ib, Surface::ToPixel(brush_.color));
    if (w == 0) return;
    if (pen_.style == PenStyle::Solid && (il >= ir || it >= ib)) {
        // The four sides meet: the border covers the whole rectangle, as for a small box drawn
        // with a wide pen.
        FillSurface(l - lo, t - lo, r - lo + w, b - lo + w, pixel);
        return;
    }
    if (pen_.style == PenStyle::Dot) {
        Line(l, t, r, t);
        Line(r, t, r, b);
        Line(r, b, l, b);
        Line(l, b, l, t);
        return;
    }
    FillSurface(l - lo, t - lo, r - lo + w, t - lo + w, pixel);
    if (b != t) FillSurface(l - lo, b - lo, r - lo + w, b - lo + w, pixel);
    FillSurface(l - lo, t - lo + w, l - lo + w, b - lo, pixel);
    if (r != l) FillSurface(r - lo, t - lo + w, r - lo + w, b - lo, pixel);
}

void DeviceContext::FillRect(Rect r, Color c) {
    FillSurface(r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y,
                Surface::ToPixel(c));
}

namespace {

// The text and background pixels of every 8-pixel group of a glyph row (bit 7 of the index is
// the leftmost pixel) for one pair of colours. The first four pixels of entry q << 4 are the
// pixels of the 4-pixel group q.
using Octets = std::uint32_t[256][8];

struct TextColours {
    std::uint32_t ink = 0;
    std::uint32_t paper = 0;
    bool built = false;
    alignas(64) Octets octets;
};

// The tables of the colour pairs in use, built on the first text in a pair and kept: a screen
// writes in a handful of colours, and building a table costs as much as a few lines of text.
// Painting happens on one thread.
constexpr int kKeptColourPairs = 16;
TextColours keptColours[kKeptColourPairs];
int lastColours = 0;
int nextToReplace = 0;

const Octets& OctetsFor(std::uint32_t ink, std::uint32_t paper) {
    TextColours* kept = &keptColours[lastColours];
    if (kept->built && kept->ink == ink && kept->paper == paper) return kept->octets;
    for (int i = 0; i < kKeptColourPairs; ++i) {
        kept = &keptColours[i];
        if (kept->built && kept->ink == ink && kept->paper == paper) {
            lastColours = i;
            return kept->octets;
        }
    }
    lastColours = nextToReplace;
    nextToReplace = (nextToReplace + 1) % kKeptColourPairs;
    kept = &keptColours[lastColours];
    for (int q = 0; q < 256; ++q)
        for (int k = 0; k < 8; ++k) kept->octets[q][k] = (q & (0x80 >> k)) ? ink : paper;
    kept->ink = ink;
    kept->paper = paper;
    kept->built = true;
    return kept->octets;
}

// The 4-pixel group of the top four bits of bits (a glyph row shifted to 16 bits).
const std::uint32_t* Quad(const Octets& octets, unsigned bits, int at) {
    return octets[((bits >> (12 - at)) & 15u) << 4];
}

// A whole cell, unclipped, whose stores may run on past its right edge: into the next cell,
// which is written after it and covers what was run over, never past the text's last cell or
// the clip. Groups groups of eight pixels a row, two stores each.
template <int Groups>
void WriteRunOnCell(std::uint32_t* cell, std::ptrdiff_t stride, const std::uint16_t* rows,
                    int count, const Octets& octets) {
    for (int r = 0; r < count; ++r, cell += stride) {
        const unsigned bits = rows[r];
        for (int g = 0; g < Groups; ++g) {
            const std::uint32_t* group = octets[(bits >> (8 - 8 * g)) & 255u];
            std::memcpy(cell + 8 * g, group, 4 * sizeof(std::uint32_t));
            std::memcpy(cell + 8 * g + 4, group + 4, 4 * sizeof(std::uint32_t));
        }
    }
}

// Columns 0..width of a cell of 4 to 8 columns (the glyph's bits shifted so that column 0 is
// the row's leftmost bit): the first four pixels and the four that end at width, which overlap
// them unless width is 8. Nothing outside the columns is written.
void WriteNarrowOctetCell(std::uint32_t* cell, std::ptrdiff_t stride, const std::uint16_t* rows,
                          int count, int shift, int width, const Octets& octets) {
    const int last = width - 4;
    for (int r = 0; r < count; ++r, cell += stride) {
        const std::uint32_t* group =
            octets[((static_cast<unsigned>(rows[r]) << shift) >> 8) & 255u];
        std::memcpy(cell, group, 4 * sizeof(std::uint32_t));
        std::memcpy(cell + last, group + last, 4 * sizeof(std::uint32_t));
    }
}

// Columns 0..width of a cell of more than eight columns, Groups groups of four pixels a row:
// the groups start at 0, 4, 8 and the last one ends at width, overlapping the one before it
// when width is not a multiple of four.
template <int Groups>
void WriteCell(std::uint32_t* cell, std::ptrdiff_t stride, const std::uint16_t* rows, int count,
               int shift, int width, const Octets& octets) {
    const int last = width - 4;
    for (int r = 0; r < count; ++r, cell += stride) {
        const unsigned bits = static_cast<unsigned>(rows[r]) << shift;
        for (int g = 0; g + 1 < Groups; ++g)
            std::memcpy(cell + 4 * g, Quad(octets, bits, 4 * g), 4 * sizeof(std::uint32_t));
        std::memcpy(cell + last, Quad(octets, bits, last), 4 * sizeof(std::uint32_t));
    }
}

// Fewer than four columns, one pixel at a time.
void WriteTinyCell(std::uint32_t* cell, std::ptrdiff_t stride, const std::uint16_t* rows, int count,
                   int shift, int width, const Octets& octets) {
    for (int r = 0; r < count; ++r, cell += stride) {
        const std::uint32_t* group = Quad(octets, static_cast<unsigned>(rows[r]) << shift, 0);
        for (int column = 0; column < width; ++column) cell[column] = group[column];
    }
}

}  // namespace

void DeviceContext::TextOut(int x, int y, std::string_view text, int count) {
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(std::max(0, count)));
    if (length == 0) return;
    const Font& font = Font::System();
    const int sx = x + origin_.x;
    const int sy = y + origin_.y;
    const int firstRow = std::max(0, clip_.top - sy);
    const int endRow = std::min(font.Height(), clip_.bottom - sy);
    if (firstRow >= endRow || sx >= clip_.right) return;
    const int rowCount = endRow - firstRow;
    const Octets& octets = OctetsFor(Surface::ToPixel(textColor_), Surface::ToPixel(bkColor_));
    const char* ch = text.data();
    const char* const end = ch + length;
    // Where stores that run on past a cell must stop: the text's right end or the clip.
    int limit = sx;
    for (const char* c = ch; c != end && limit < clip_.right; ++c)
        limit += font.Advance(static_cast<unsigned char>(*c));
    limit = std::min(limit, clip_.right);
    // Cells are written left to right: glyph pixels in the text colour, the rest of the cell in
    // the background colour (a glyph lies within its advance). A cell's stores run on into the
    // next cell where there is one to cover them; the rest are written within themselves.
    const std::ptrdiff_t stride = surface_->Stride();
    std::uint32_t* const rowStart = surface_->Row(sy + firstRow);
    for (int pen = sx; ch != end && pen < clip_.right; ++ch) {
        const Glyph& glyph = font.GlyphOf(static_cast<unsigned char>(*ch));
        const int from = std::max(pen, clip_.left);
        const int to = std::min(pen + glyph.advance, clip_.right);
        const int width = to - from;
        const int shift = from - pen;
        std::uint32_t* cell = rowStart + from;
        const std::uint16_t* rows = glyph.rows + firstRow;
        pen += glyph.advance;
        if (width <= 0) continue;
        if (shift == 0 && width == glyph.advance) {
            if (width <= 8 && from + 8 <= limit) {
                WriteRunOnCell<1>(cell, stride, rows, rowCount, octets);
                continue;
            }
            if (from + 16 <= limit) {
                WriteRunOnCell<2>(cell, stride, rows, rowCount, octets);
                continue;
            }
        }
        if (width < 4)
            WriteTinyCell(cell, stride, rows, rowCount, shift, width, octets);
        else if (width <= 8)
            WriteNarrowOctetCell(cell, stride, rows, rowCount, shift, width, octets);
        else if (width <= 12)
            WriteCell<3>(cell, stride, rows, rowCount, shift, width, octets);
        else
            WriteCell<4>(cell, stride, rows, rowCount, shift, width, octets);
    }
}

void DeviceContext::BitBlt(int x, int y, const Bitmap& bitmap) {
    assert(bitmap.pixels.size() == static_cast<std::size_t>(bitmap.width) * bitmap.height);
    const int sx = x + origin_.x;
    const int sy = y + origin_.y;
    const Rect r = Rect::FromSize(sx, sy, bitmap.width, bitmap.height).Intersect(clip_);
    const int width = r.right - r.left;
    for (int row = r.top; row < r.bottom; ++row) {
        std::uint32_t* out = surface_->Row(row) + r.left;
        const Color* in =
            &bitmap.pixels[static_cast<std::size_t>(row - sy) * bitmap.width + (r.left - sx)];
        for (int i = 0; i < width; ++i) out[i] = Surface::ToPixel(in[i]);
    }
}

void DeviceContext::CopyRow(int from, int top, int bottom) {
    const int source = from + origin_.y;
    assert(source >= clip_.top && source < clip_.bottom);
    const int first = std::max(top + origin_.y, clip_.top);
    const int end = std::min(bottom + origin_.y, clip_.bottom);
    if (clip_.left >= clip_.right) return;
    const std::uint32_t* in = surface_->Row(source) + clip_.left;
    const std::size_t bytes = static_cast<std::size_t>(clip_.right - clip_.left) * 4;
    for (int row = first; row < end; ++row) std::memcpy(surface_->Row(row) + clip_.left, in, bytes);
}

Color DeviceContext::GetPixel(int x, int y) const {
    const Point p{x + origin_.x, y + origin_.y};
    if (!clip_.Contains(p)) return 0xFFFFFFFF;
    return surface_->GetPixel(p.x, p.y);
}

}  // namespace plat
