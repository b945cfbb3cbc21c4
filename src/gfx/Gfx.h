// The screens' drawing helpers: the named colours, lines, boxes, frames and the kinds of text (gfx
// layer, on the platform's drawing).
#pragma once
#include <string>
#include <string_view>

#include "platform/gdi/DeviceContext.h"

namespace gfx {

using plat::Color;
using plat::DeviceContext;

// The named colours of the screens, 0xBBGGRR.
namespace color {
constexpr Color black = 0x000000;
constexpr Color lightGrey = 0xC0C0C0;
constexpr Color grey = 0x7F7F7F;
constexpr Color red = 0x0000FF;
constexpr Color maroon = 0x00007F;
constexpr Color green = 0x007F00;
constexpr Color yellow = 0x00FFFF;
constexpr Color blue = 0xFF0000;
constexpr Color navy = 0x7F0000;
constexpr Color magenta = 0xFF00FF;
constexpr Color purple = 0x7F007F;
constexpr Color violet = 0xFF007F;
constexpr Color lime = 0x00FF00;
constexpr Color cyan = 0xFFFF00;
constexpr Color orange = 0x007FFF;
constexpr Color white = 0xFFFFFF;
}  // namespace color

constexpr int kSolid = 0;
constexpr int kDotted = 2;

// A line from (x1, y1) to (x2, y2); the end point is not painted.
void DrawLine(DeviceContext& dc, int x1, int y1, int x2, int y2, int style, int width, Color c);
// Rectangle with a solid border of the given width and a light grey inside.
void DrawBox(DeviceContext& dc, int left, int top, int right, int bottom, int width, Color c);
// The outline only, as four lines: top, right, bottom, left.
void DrawFrame(DeviceContext& dc, int left, int top, int right, int bottom, int width, Color c);

// The shared output buffer for composed and numeric text: at most 79 characters.
constexpr int kTextBufferSize = 80;
extern char textBuffer[kTextBufferSize];

// Fixed text, written with its own length.
void TextFixed(DeviceContext& dc, int x, int y, std::string_view text);
// value right-aligned in a field of width characters (a longer value takes what it needs),
// formatted into textBuffer and written with count characters (count < 0: the field width).
void TextNumber(DeviceContext& dc, int x, int y, int value, int width, int count = -1);
// A composed text copied into textBuffer and written with count characters (count < 0: its
// length).
void TextComposed(DeviceContext& dc, int x, int y, const std::string& text, int count = -1);

// value in decimal, right-aligned with spaces in width characters.
std::string RightAligned(int value, int width);
// text padded with trailing spaces to at least width characters.
std::string PadRight(std::string text, std::size_t width);

// Number labels under a chart: n right-aligned in two characters, tens above units, at
// x = 13n + 40, y = 363 and 376. colorOf gives the colour of each label.
void DrawNumberLabels(DeviceContext& dc, Color (*colorOf)(int n, int highlighted), int highlighted);

}  // namespace gfx
