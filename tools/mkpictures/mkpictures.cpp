// Draws the start-screen picture BITMAP_1 and the icon "VA" in the 16-colour palette and writes
// them as C++ source holding palette indices. With --png DIR it also writes DIR/BITMAP_1.png and
// DIR/VA.png for looking at them; with --icons DIR the icon theme's sizes of the icon as
// DIR/NxN/apps/sortaval.png.
//
//   mkpictures OUT.cpp [--png DIR] [--icons DIR]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"

namespace {

// The values are stored as bytes in a Canvas, index kPalette and pick the hex digit in
// WriteSource, so the order and the count of sixteen must match both. White, for one, is 15 and
// comes out as F.
enum Ink : std::uint8_t {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White
};

// 0x00BBGGRR, the order of the Ink names.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    // Every pixel starts as ink, so a picture needs no separate background step. The width is
    // widened to std::size_t before the multiplication, which is then done in that type.
    Canvas(int width, int height, Ink ink)
        : w(width), h(height), px(std::size_t(width) * height, ink) {}
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Pixels outside the canvas are dropped, so the drawing code may run over an edge without
    // clipping first. DrawBall relies on this for its margin.
    void Set(int x, int y, Ink ink) {
        if (Inside(x, y)) px[std::size_t(y) * w + x] = ink;
    }
    // Unlike Set, this does not check the position: callers must stay within w and h, as the loops
    // over a whole canvas do.
    Ink Get(int x, int y) const { return Ink(px[std::size_t(y) * w + x]); }
};

// A set of pixels, sampled at pixel centres from the shapes added to it.
struct Mask {
    int w, h;
    // One byte a pixel in rows from the top, 1 for set and 0 for clear. Being only 0 or 1, two
    // masks can be joined with a bitwise or.
    std::vector<std::uint8_t> on;
    Mask(int width, int height) : w(width), h(height), on(std::size_t(width) * height, 0) {}
    // Outside the mask every pixel counts as clear. Shifted, Dilated and Emboss look at neighbours
    // beyond the edge and depend on that answer.
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && on[std::size_t(y) * w + x];
    }
    void Put(int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) on[std::size_t(y) * w + x] = 1;
    }
    // Tests the pixels of the box x0..x1, y0..y1 against inside, which gets the pixel centre:
    // pixel 3 is asked about at 3.5. The box only limits the work and the predicate decides, so a
    // box that is a little too large does no harm, but one that is too small would cut the shape.
    template <class Pred>
    void Fill(double x0, double y0, double x1, double y1, Pred inside) {
        // The box is widened by a pixel against rounding and clamped to the mask. A shape wholly
        // outside leaves an empty range, so nothing is tested.
        int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
        int ix1 = std::min(w, int(std::ceil(x1)) + 1), iy1 = std::min(h, int(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x)
                if (inside(x + 0.5, y + 0.5)) Put(x, y);
    }
    // Each target pixel looks back to where it came from. What moves past an edge is lost, and the
    // pixels uncovered on the other side stay clear.
    Mask Shifted(int dx, int dy) const {
        Mask m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x - dx, y - dy)) m.Put(x, y);
        return m;
    }
    // Grows the set by one pixel in all eight directions. It reads this mask and writes a new one;
    // growing in place would let fresh pixels spread further in the same pass.
    Mask Dilated() const {
        Mask m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int dy = -1; dy <= 1 && !m.At(x, y); ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (At(x + dx, y + dy)) {
                            m.Put(x, y);
                            break;
                        }
        return m;
    }
    // The two masks must have the same size, because the bytes are joined by position in the array
    // and not by x and y.
    void Add(const Mask& o) {
        for (std::size_t i = 0; i < on.size(); ++i) on[i] |= o.on[i];
    }
};

void Paint(Canvas& c, const Mask& m, Ink ink) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (m.At(x, y)) c.Set(x, y, ink);
}

// Ordered dither: true where a tone of `level` (0..1) shows the lighter of two inks.
bool Dither(int x, int y, double level) {
    // The thresholds 0 to 15 each occur once in a tile of 4 x 4 that repeats over the canvas.
    // Since x and y are canvas positions, neighbouring shapes share one pattern.
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // A level of 0.5 gives 8, which exceeds the thresholds 0 to 7 plus a half, so 8 of 16 pixels
    // are light. A level of 0 or below gives none and 1 gives all, so callers need not clamp.
    return level * 16.0 > kBayer[y & 3][x & 3] + 0.5;
}

// ---- display lettering: filled shapes sampled at pixel centres ---------------------------------

struct Pt {
    double x, y;
};

// The right and bottom edges are excluded, so rectangles that share an edge neither overlap nor
// leave a gap. From 2.5 to 4.5 the centres 2.5 and 3.5 are inside, which sets pixels 2 and 3.
void FillRect(Mask& m, double x0, double y0, double x1, double y1) {
    m.Fill(x0, y0, x1, y1,
           [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

// The corners are given in order round the outline, in either direction, and the last is joined to
// the first. Their extremes make the box for Fill.
void FillPolygon(Mask& m, std::initializer_list<Pt> list) {
    std::vector<Pt> p(list);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Pt q : p)
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x),
        y1 = std::max(y1, q.y);
    m.Fill(x0, y0, x1, y1, [&](double x, double y) {
        // Counts the edges crossed by a ray from the point to the right: an odd number means
        // inside. The first half of the test admits only edges with ends on different sides of y,
        // which also keeps horizontal edges out of the division.
        bool in = false;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y) &&
                x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        return in;
    });
}

// The ring between two ellipses round (cx, cy), limited to the angles a0..a1 (degrees,
// counter-clockwise from the right, as on paper with y up).
void FillRing(Mask& m, double cx, double cy, double rx, double ry, double tx, double ty,
              double a0 = -360, double a1 = 360) {
    m.Fill(cx - rx, cy - ry, cx + rx, cy + ry, [&](double x, double y) {
        // The offsets are scaled by the radii, so both ellipses become unit circles and a sum of
        // squares against 1 tells inside from outside. The ring is tx thick at its sides and ty at
        // top and bottom; each must be smaller than its radius, or the inner ellipse vanishes.
        double ox = (x - cx) / rx, oy = (y - cy) / ry;
        double ix = (x - cx) / (rx - tx), iy = (y - cy) / (ry - ty);
        if (ox * ox + oy * oy > 1 || ix * ix + iy * iy < 1) return false;
        // The y difference is negated because canvas rows run downward while the angles count with
        // y up.
        double a = std::atan2(-(y - cy), x - cx) * 180 / std::numbers::pi;
        // atan2 answers within -180..180, but a range may reach past that, so the angle is also
        // tried a full turn up and down. For 52..190 a pixel at -175 counts as 185 and is in.
        return (a >= a0 && a <= a1) || (a + 360 >= a0 && a + 360 <= a1) ||
               (a - 360 >= a0 && a - 360 <= a1);
    });
}

// A bold face: cap height, stem (vertical stroke) and bar (horizontal stroke) thickness.
struct Face {
    double h, stem, bar;
};

// Each glyph draws at (x, y), its top-left corner, and returns its width.
double GlyphL(Mask& m, double x, double y, const Face& f) {
    double w = f.h * 0.62;
    FillRect(m, x, y, x + f.stem, y + f.h);
    FillRect(m, x, y + f.h - f.bar, x + w, y + f.h);
    return w;
}

double GlyphT(Mask& m, double x, double y, const Face& f) {
    double w = f.h * 0.74;
    FillRect(m, x, y, x + w, y + f.bar);
    // The stem is centred under the bar: at height 30 and stem 7 the bar is 22.2 wide and the stem
    // runs from 7.6 to 14.6.
    FillRect(m, x + (w - f.stem) / 2, y, x + (w + f.stem) / 2, y + f.h);
    return w;
}

double GlyphO(Mask& m, double x, double y, const Face& f) {
    double w = f.h * 0.88;
    FillRing(m, x + w / 2, y + f.h / 2, w / 2, f.h / 2, f.stem * 1.04, f.bar);
    return w;
}

double GlyphSix(Mask& m, double x, double y, const Face& f) {
    // The bowl is a closed ring in the lower 60 percent of the height. The partial ring and the
    // rectangle below add the stroke that rises from its left side.
    double w = f.h * 0.7, bowl = f.h * 0.6;
    FillRing(m, x + w / 2, y + f.h - bowl / 2, w / 2, bowl / 2, f.stem, f.bar);
    // The stem: the left and top part of an ellipse as high as the glyph.
    FillRing(m, x + w / 2, y + f.h / 2, w / 2, f.h / 2, f.stem, f.bar, 52, 190);
    // Joins the upper arc to the bowl along the left edge, down to the middle of the bowl, where
    // the ring is at its widest. At height 38 it runs from 17.1 to 26.6.
    FillRect(m, x, y + f.h * 0.45, x + f.stem, y + f.h - bowl / 2);
    return w;
}

double GlyphFour(Mask& m, double x, double y, const Face& f) {
    double w = f.h * 0.7;
    // The stem stands in from the right so that the bar sticks out beyond it by 0.55 of a stem. At
    // height 38 and stem 7 the glyph is 26.6 wide, the stem covers 15.75 to 22.75 and the bar
    // starts at 24.32.
    double stemX = x + w - f.stem * 1.55, barY = y + f.h * 0.64;
    FillRect(m, stemX, y, stemX + f.stem, y + f.h);
    FillRect(m, x, barY, x + w, barY + f.bar);
    double d = f.stem * 1.2;
    // The slanting stroke runs from the top of the stem to the left end of the bar. It reaches a
    // hundredth of a pixel into the bar, so the two shapes meet.
    FillPolygon(m, {{stemX, y}, {stemX + f.stem * 0.6, y}, {x + d, barY + 0.01}, {x, barY + 0.01}});
    FillPolygon(m, {{x, barY}, {x + d, barY}, {x + d, barY + f.bar}, {x, barY + f.bar}});
    return w;
}

double GlyphSlash(Mask& m, double x, double y, const Face& f) {
    // s is the width of the stroke measured along a row, the same at top and bottom, which makes
    // the shape a parallelogram.
    double w = f.h * 0.42, s = f.stem * 0.95;
    FillPolygon(m, {{x + w - s, y}, {x + w, y}, {x + s, y + f.h}, {x, y + f.h}});
    return w;
}

double DrawGlyph(Mask& m, char c, double x, double y, const Face& f) {
    switch (c) {
        case 'L': return GlyphL(m, x, y, f);
        case 'T': return GlyphT(m, x, y, f);
        case 'O': return GlyphO(m, x, y, f);
        case '6': return GlyphSix(m, x, y, f);
        case '4': return GlyphFour(m, x, y, f);
        case '/': return GlyphSlash(m, x, y, f);
    }
    // A character without a glyph draws nothing but still moves the text on by 0.4 of the height.
    return f.h * 0.4;
}

// Runs the glyph functions only for the widths they return; far outside a mask of one pixel they
// set nothing. LOTTO at height 30 and gap 2.5 gives 115.8 for the letters and 10 for four gaps,
// 125.8 in all. The gap after the last letter is taken off again, so the text must not be empty.
double TextWidth(const std::string& s, const Face& f, double gap) {
    Mask scratch(1, 1);
    double w = 0;
    for (char c : s) w += DrawGlyph(scratch, c, -1e4, -1e4, f) + gap;
    return w - gap;
}

// x stays fractional from glyph to glyph, so rounding does not add up along the word. Spacing must
// match TextWidth, or centred text would sit off centre.
Mask Lettering(int w, int h, const std::string& s, double x, double y, const Face& f, double gap) {
    Mask m(w, h);
    for (char c : s) x += DrawGlyph(m, c, x, y, f) + gap;
    return m;
}

// Fill with a lighter rim along its upper (and left) edges, a dark extrusion down and to the
// right, and a black outline.
void Emboss(Canvas& c, const Mask& fill, Ink face, Ink rim, Ink depth, int extrude,
            bool leftRim = true) {
    // The solid is the fill together with its copies shifted by 1 to extrude pixels diagonally,
    // which gives an unbroken slope. With an extrude of 0 it is the fill alone.
    Mask solid = fill;
    for (int k = 1; k <= extrude; ++k) solid.Add(fill.Shifted(k, k));
    // The order matters, as each layer covers most of the one before: the outline shows only where
    // it was grown past the solid, the depth only where the fill does not lie over it.
    Paint(c, solid.Dilated(), Black);
    Paint(c, solid, depth);
    Paint(c, fill, face);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (fill.At(x, y) && (!fill.At(x, y - 1) || (leftRim && !fill.At(x - 1, y))))
                c.Set(x, y, rim);
}

// ---- small bitmap lettering -------------------------------------------------------------------

struct SmallGlyph {
    char c;
    // The rows run from the top, with '#' for a set pixel. All rows of a glyph must be as long as
    // its first, because the width is taken from that one.
    std::vector<const char*> rows;
};

// Bold digits for the balls, 5 x 7.
const std::vector<SmallGlyph> kDigits = {
    {'0', {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."}},
    {'1', {"..##.", ".###.", "####.", "..##.", "..##.", "..##.", "..##."}},
    {'2', {".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"}},
    {'3', {"####.", "...##", "...##", ".###.", "...##", "...##", "####."}},
    {'4', {"...##", "..###", ".#.##", "#..##", "#####", "...##", "...##"}},
    {'5', {"#####", "##...", "####.", "...##", "...##", "##.##", ".###."}},
    {'6', {".###.", "##...", "####.", "##.##", "##.##", "##.##", ".###."}},
    {'7', {"#####", "...##", "..##.", "..##.", ".##..", ".##..", ".##.."}},
    {'8', {".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."}},
    {'9', {".###.", "##.##", "##.##", ".####", "...##", "..##.", ".##.."}},
};

// Capitals 9 high with strokes two pixels wide.
const std::vector<SmallGlyph> kCapitals = {
    {'V',
     {"##....##", "##....##", "##....##", ".##..##.", ".##..##.", ".##..##.", "..####..",
      "..####..", "...##..."}},
    {'I', {"##", "##", "##", "##", "##", "##", "##", "##", "##"}},
    {'R',
     {"######.", "##...##", "##...##", "##...##", "######.", "##.##..", "##..##.", "##...##",
      "##...##"}},
    {'G',
     {"..####.", ".##..##", "##.....", "##.....", "##..###", "##...##", "##...##", ".##..##",
      "..####."}},
    {'N',
     {"##....##", "###...##", "####..##", "##.##.##", "##.##.##", "##..####", "##...###",
      "##....##", "##....##"}},
    {'A',
     {"...##...", "..####..", "..####..", ".##..##.", ".##..##.", "##....##", "########",
      "##....##", "##....##"}},
};

// The icon's letters, 13 x 15 with strokes three pixels wide.
const std::vector<SmallGlyph> kIconCapitals = {
    {'V',
     {"###.......###", "###.......###", "###.......###", ".###.....###.", ".###.....###.",
      ".###.....###.", "..###...###..", "..###...###..", "..###...###..", "...###.###...",
      "...###.###...", "...###.###...", "....#####....", "....#####....", ".....###....."}},
    {'A',
     {".....###.....", "....#####....", "....#####....", "...###.###...", "...###.###...",
      "...###.###...", "..###...###..", "..###...###..", "..###...###..", ".###########.",
      ".###########.", ".###.....###.", "###.......###", "###.......###", "###.......###"}},
};

// The reference points into the font, which must outlive it. A missing character ends the program,
// so a wrong text cannot produce a picture with a gap in it.
const SmallGlyph& FindSmall(const std::vector<SmallGlyph>& font, char c) {
    for (const SmallGlyph& g : font)
        if (g.c == c) return g;
    std::cerr << "mkpictures: no glyph for '" << c << "'\n";
    std::exit(1);
}

// VIRGINIA in kCapitals has letters of 44 pixels in all and seven gaps of 2, so 58. As in
// TextWidth, the last gap is taken off and an empty text would give a negative width.
int SmallWidth(const std::vector<SmallGlyph>& font, const std::string& s, int gap) {
    int w = 0;
    for (char c : s) w += int(std::string(FindSmall(font, c).rows[0]).size()) + gap;
    return w - gap;
}

void SmallText(Mask& m, const std::vector<SmallGlyph>& font, const std::string& s, int x, int y,
               int gap) {
    for (char c : s) {
        const SmallGlyph& g = FindSmall(font, c);
        int gw = int(std::string(g.rows[0]).size());
        // Only set pixels are written, so texts drawn into the same mask add up and their boxes
        // may overlap.
        for (int r = 0; r < int(g.rows.size()); ++r)
            for (int k = 0; k < gw; ++k)
                if (g.rows[r][k] == '#') m.Put(x + k, y + r);
        x += gw + gap;
    }
}

// ---- balls ------------------------------------------------------------------------------------

// A shaded ball lit from the upper left, with a white disc holding its number.
void DrawBall(Canvas& c, double cx, double cy, double r, Ink light, Ink dark, int number) {
    // The direction towards the light, very nearly of length 1, so its product with a surface
    // normal can be used directly as a brightness from 0 to 1.
    const double lx = -0.48, ly = -0.58, lz = 0.66;
    const double hx = -0.53, hy = -0.58;  // highlight, as a fraction of the radius
    const double disc = r * 0.62;
    for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
        for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
            if (d > r + 1.0) continue;
            // The band from r to r + 1 is the black outline, so a ball covers one pixel more on
            // each side than its radius.
            if (d > r) {
                c.Set(x, y, Black);
                continue;
            }
            // The height of the sphere over this pixel completes a unit normal. The max keeps a
            // rounding error at the rim from putting a negative number under the root.
            double nx = dx / r, ny = dy / r, nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            // Surfaces turned away from the light would give a negative product; they count as
            // unlit.
            double lit = std::max(0.0, nx * lx + ny * ly + nz * lz);
            double spot = std::hypot(nx - hx, ny - hy);
            Ink ink;
            if (d <= disc) {
                // The disc is plain white above 0.45 and mixes in silver below: at 0.225 the level
                // is 0.5 and half the pixels are silver.
                ink = lit > 0.45 || Dither(x, y, lit / 0.45) ? White : Silver;
            } else if (spot < 0.16) {
                ink = White;
            } else if (lit < 0.12) {
                // The factor 0.5 means that at most half the pixels here take the dark ink, so the
                // shadow stays mainly black up to where the next tone starts.
                ink = Dither(x, y, lit / 0.12 * 0.5) ? dark : Black;
            } else {
                // From 0.12 to 0.18 the level is not above zero and the ink is solid dark. At 0.43
                // light and dark are even, and from about 0.67 on it is solid light.
                ink = Dither(x, y, (lit - 0.18) / 0.5) ? light : dark;
            }
            c.Set(x, y, ink);
        }
    std::string text = std::to_string(number);
    // A number of two digits is 5 + 1 + 5 = 11 wide. Half of this and half of the seven rows place
    // the text round the centre of the ball.
    int tw = SmallWidth(kDigits, text, 1);
    Mask digits(c.w, c.h);
    SmallText(digits, kDigits, text, int(std::lround(cx - tw / 2.0)), int(std::lround(cy - 3.5)),
              1);
    Paint(c, digits, Black);
}

// A raised panel: white and silver above and left, grey and black below and right.
void Bevel(Canvas& c, int x0, int y0, int x1, int y1, Ink face) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) c.Set(x, y, face);
    // The first pass draws the outer ring in white and black, the second the ring inside it in
    // silver and grey. The columns come after the rows and so decide two corners: top right is
    // dark, bottom left light.
    for (int i = 0; i < 2; ++i) {
        Ink hi = i == 0 ? White : Silver, lo = i == 0 ? Black : Grey;
        for (int x = x0 + i; x < x1 - i; ++x) c.Set(x, y0 + i, hi), c.Set(x, y1 - 1 - i, lo);
        for (int y = y0 + i; y < y1 - i; ++y) c.Set(x0 + i, y, hi), c.Set(x1 - 1 - i, y, lo);
    }
}

// ---- the pictures -----------------------------------------------------------------------------

Canvas StartPicture() {
    const int w = 157, h = 158;
    Canvas c(w, h, Navy);
    Bevel(c, 0, 0, w, h, Navy);
    // The frame lies at 3, one navy pixel inside the two-pixel bevel.
    for (int x = 3; x < w - 3; ++x) c.Set(x, 3, Black), c.Set(x, h - 4, Black);
    for (int y = 3; y < h - 3; ++y) c.Set(3, y, Black), c.Set(w - 4, y, Black);

    // Six balls on an arch across the top.
    struct BallInk {
        Ink light, dark;
        int number;
    };
    const BallInk balls[6] = {{Red, Maroon, 3}, {Yellow, Olive, 11},   {Lime, Green, 17},
                              {Cyan, Teal, 26}, {Magenta, Purple, 35}, {Blue, Navy, 44}};
    // top is the y of the arch's highest point, and the centre of its circle lies arc pixels below
    // that.
    const double r = 11.5, arc = 112, cx = w / 2.0, top = 20.5;
    for (int i = 0; i < 6; ++i) {
        // Dividing a distance by the arch's radius gives an angle, so the balls stand 24.2 pixels
        // apart along the curve. Subtracting 2.5 centres the six: the outer two are at about 0.54
        // either way, 57.6 pixels from the middle and 16 lower than the top.
        double a = (i - 2.5) * (2 * r + 1.2) / arc;
        DrawBall(c, cx + arc * std::sin(a), top + arc * (1 - std::cos(a)), r, balls[i].light,
                 balls[i].dark, balls[i].number);
    }

    Mask virginia(w, h);
    SmallText(virginia, kCapitals, "VIRGINIA",
              int(std::lround(cx - SmallWidth(kCapitals, "VIRGINIA", 2) / 2.0)), 43, 2);
    Emboss(c, virginia, White, White, Grey, 1);

    Face big{30, 7, 6};
    double gap = 2.5;
    // The 1 taken off makes up for the two-pixel extrusion, which widens the word to the right
    // only. The face starts at 78.5 - 62.9 - 1 = 14.6.
    Mask lotto = Lettering(w, h, "LOTTO", cx - TextWidth("LOTTO", big, gap) / 2 - 1, 60, big, gap);
    Emboss(c, lotto, Yellow, White, Maroon, 2);

    Face digits{38, 7, 6};
    Mask game = Lettering(w, h, "6/44", cx - TextWidth("6/44", digits, 3) / 2 - 1, 103, digits, 3);
    Emboss(c, game, Red, Yellow, Maroon, 2);
    return c;
}

Canvas IconVA() {
    Canvas c(32, 32, Navy);
    Bevel(c, 0, 0, 32, 32, Navy);
    // V and A kerned so that the foot of the V runs under the A's left leg.
    Mask va(32, 32);
    // Both letters go into one mask, so Emboss outlines them as a pair and does not draw the
    // outline of one over the other.
    SmallText(va, kIconCapitals, "V", 4, 8, 0);
    SmallText(va, kIconCapitals, "A", 14, 8, 0);
    Emboss(c, va, Yellow, Yellow, Maroon, 1, false);
    return c;
}

// The icon drawn for 16 x 16, where the large letters would be a blur: one-pixel bevel,
// letters of two-pixel strokes with a one-pixel shadow.
const std::vector<SmallGlyph> kTinyIconCapitals = {
    {'V', {"##...##", "##...##", ".##.##.", ".##.##.", ".##.##.", "..###..", "..###..", "...#..."}},
    {'A', {"...#...", "..###..", "..###..", ".##.##.", ".##.##.", ".#####.", "##...##", "##...##"}},
};

Canvas SmallIconVA() {
    Canvas c(16, 16, Navy);
    // At the corners the later turn wins: i = 15 sets top right and bottom left to white after i =
    // 0 had made them black.
    for (int i = 0; i < 16; ++i) {
        c.Set(i, 0, White), c.Set(0, i, White);
        c.Set(i, 15, Black), c.Set(15, i, Black);
    }
    Mask va(16, 16);
    SmallText(va, kTinyIconCapitals, "V", 1, 3, 0);
    SmallText(va, kTinyIconCapitals, "A", 7, 3, 0);
    // The shadow has to be painted before the letters, since it overlaps them.
    Paint(c, va.Shifted(1, 1), Maroon);
    Paint(c, va, Yellow);
    return c;
}

// Nearest-neighbour enlargement by a whole factor.
Canvas Enlarged(const Canvas& c, int factor) {
    Canvas big(c.w * factor, c.h * factor, Black);
    // Whole-number division sends each block of factor x factor pixels to one source pixel: with
    // factor 3, columns 0 to 2 read column 0. The factor must be at least 1.
    for (int y = 0; y < big.h; ++y)
        for (int x = 0; x < big.w; ++x) big.Set(x, y, c.Get(x / factor, y / factor));
    return big;
}

// ---- output -----------------------------------------------------------------------------------

void WriteSource(const std::string& path, const Canvas& picture, const Canvas& icon) {
    std::ofstream out(path);
    // Each row becomes a string literal of its own. The compiler joins adjacent literals, so the
    // array is one string of w * h digits; the last row closes the statement.
    auto rows = [&](const char* name, const Canvas& c) {
        out << "// " << c.w << " x " << c.h
            << ", one hexadecimal palette index a pixel, top row first.\n";
        out << "const char " << name << "[] =\n";
        for (int y = 0; y < c.h; ++y) {
            out << "    \"";
            for (int x = 0; x < c.w; ++x) out << "0123456789ABCDEF"[c.Get(x, y)];
            out << (y + 1 == c.h ? "\";\n\n" : "\"\n");
        }
    };
    out << "// Generated by mkpictures: the start-screen picture BITMAP_1 and the icon \"VA\".\n"
           "#include <cassert>\n#include <cstring>\n\n#include \"resources/Resources.h\"\n\n"
           "namespace sortaval {\nnamespace {\n\n"
           "constexpr plat::Color kPalette[16] = {\n";
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%06X,", kPalette[i]);
        out << (i % 8 == 0 ? "    " : " ") << buf << (i % 8 == 7 ? "\n" : "");
    }
    out << "};\n\n";
    rows("kStartPicture", picture);
    rows("kIconVA", icon);
    // The generated Expand turns the digits back into colours, the reverse of what rows writes:
    // 'C' is 'C' - 'A' + 10 = 12. The digits are upper case for that reason, and the size passed
    // to it comes from the same canvas as the string.
    out << "plat::Bitmap Expand(int width, int height, const char* hex) {\n"
           "    assert(std::strlen(hex) == static_cast<std::size_t>(width) * height);\n"
           "    plat::Bitmap b;\n"
           "    b.width = width;\n"
           "    b.height = height;\n"
           "    b.pixels.reserve(static_cast<std::size_t>(width) * height);\n"
           "    for (const char* p = hex; *p; ++p) b.pixels.push_back(kPalette[*p <= '9' ? *p - "
           "'0' : *p - 'A' + 10]);\n"
           "    return b;\n"
           "}\n\n"
           "}  // namespace\n\n"
           "const plat::Bitmap& StartPicture() {\n"
           "    static const plat::Bitmap picture = Expand("
        << picture.w << ", " << picture.h
        << ", kStartPicture);\n"
           "    return picture;\n"
           "}\n\n"
           "const plat::Bitmap& IconVA() {\n"
           "    static const plat::Bitmap icon = Expand("
        << icon.w << ", " << icon.h
        << ", kIconVA);\n"
           "    return icon;\n"
           "}\n\n"
           "}  // namespace sortaval\n";
    // A stream keeps its failed state, so an open that failed or an earlier write that failed
    // shows up here.
    if (!out) {
        std::cerr << "mkpictures: cannot write " << path << "\n";
        std::exit(1);
    }
}

// The canvas in its palette's colours, written by the painter's PNG writer.
void WritePng(const std::string& path, const Canvas& c) {
    plat::Surface surface(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) surface.SetPixel(x, y, kPalette[c.Get(x, y)]);
    std::string error;
    if (!plat::WritePng(surface, path, error)) {
        std::cerr << "mkpictures: " << error << "\n";
        std::exit(1);
    }
}

}  // namespace

// The icon theme's sizes: 16 drawn for its size, the others whole multiples of the 16 or
// the 32 x 32 icon.
void WriteIcons(const std::string& dir, const Canvas& icon) {
    const Canvas small = SmallIconVA();
    const struct {
        int size;
        // A reference, so small and icon must live as long as the table. The size must be a whole
        // multiple of the source's width, or the division below would give a picture smaller than
        // its directory says: 48 from 16 is 3, 256 from 32 is 8.
        const Canvas& from;
    } sizes[] = {{16, small}, {32, icon}, {48, small}, {64, icon}, {128, icon}, {256, icon}};
    for (const auto& s : sizes) {
        const std::string name = std::to_string(s.size) + "x" + std::to_string(s.size);
        const std::filesystem::path apps = std::filesystem::path(dir) / name / "apps";
        // With an error code the call does not throw, and a directory that already exists is no
        // error. The code is not looked at; whether the file can be written is settled in
        // WritePng.
        std::error_code ec;
        std::filesystem::create_directories(apps, ec);
        WritePng((apps / "sortaval.png").string(), Enlarged(s.from, s.size / s.from.w));
    }
}

int main(int argc, char** argv) {
    std::string pngDir, iconDir;
    bool ok = argc >= 2;
    // Options come in pairs of name and value. An unknown name or a missing value stops the loop,
    // and a repeated option keeps its last value.
    for (int i = 2; ok && i < argc; i += 2) {
        const std::string opt = argv[i];
        const bool hasValue = i + 1 < argc;
        if (hasValue && opt == "--png")
            pngDir = argv[i + 1];
        else if (hasValue && opt == "--icons")
            iconDir = argv[i + 1];
        else
            ok = false;
    }
    if (!ok) {
        std::cerr << "usage: mkpictures OUT.cpp [--png DIR] [--icons DIR]\n";
        // A usage error ends with 2, failures to write with 1, so a calling script can tell them
        // apart.
        return 2;
    }
    Canvas picture = StartPicture();
    Canvas icon = IconVA();
    // The source comes first, so a failure while writing the PNG files leaves it already written.
    WriteSource(argv[1], picture, icon);
    if (!pngDir.empty()) {
        WritePng(pngDir + "/BITMAP_1.png", picture);
        WritePng(pngDir + "/VA.png", icon);
    }
    if (!iconDir.empty()) WriteIcons(iconDir, icon);
    return 0;
}
