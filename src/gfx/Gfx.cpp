// The screens' drawing helpers: the named colours, lines, boxes, frames and the kinds of text (gfx
// layer, on the platform's drawing).
#include "gfx/Gfx.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>

namespace gfx {

char textBuffer[kTextBufferSize];

namespace {

plat::Pen MakePen(int style, int width, Color c) {
    // With assertions off, any style other than kDotted gives a solid pen.
    assert(style == kSolid || style == kDotted);
    return {style == kDotted ? plat::PenStyle::Dot : plat::PenStyle::Solid, width, c};
}

// Copies text into textBuffer, cut to what the buffer holds, and returns the copied length.
int ToTextBuffer(std::string_view text) {
    // One byte is kept for the terminator, so a text of 100 characters is cut to 79.
    const std::size_t length = std::min(text.size(), std::size_t(kTextBufferSize - 1));
    std::memcpy(textBuffer, text.data(), length);
    textBuffer[length] = '\0';
    return static_cast<int>(length);
}

// Writes count characters of textBuffer; the zero terminator ends the text early.
void WriteTextBuffer(DeviceContext& dc, int x, int y, int length, int count) {
    // Limiting count to length keeps a large count from reaching beyond the text just formatted.
    dc.TextOut(x, y, std::string_view(textBuffer, length), std::min(count, length));
}

// value in decimal, right-aligned with spaces in width characters, into textBuffer (cut to what
// it holds); returns the length. No string is built: paints call it for every label.
int NumberToTextBuffer(int value, int width) {
    // Sixteen characters hold any 32-bit int with its sign, so the conversion cannot run out of
    // room.
    char digits[16];
    const int n =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    // Padding is reserved first and the digits get what remains. Value 7 in width 3 gives pad 2
    // and kept 1; 12345 in width 3 gives pad 0 and keeps all five digits; a width of 100 gives 79
    // spaces and no digit.
    const int pad = std::clamp(width - n, 0, kTextBufferSize - 1);
    const int kept = std::min(n, kTextBufferSize - 1 - pad);
    std::memset(textBuffer, ' ', static_cast<std::size_t>(pad));
    std::memcpy(textBuffer + pad, digits, static_cast<std::size_t>(kept));
    textBuffer[pad + kept] = '\0';
    return pad + kept;
}

}  // namespace

void DrawLine(DeviceContext& dc, int x1, int y1, int x2, int y2, int style, int width, Color c) {
    const plat::Pen previous = dc.SelectPen(MakePen(style, width, c));
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectPen(previous);
}

void DrawBox(DeviceContext& dc, int left, int top, int right, int bottom, int width, Color c) {
    const plat::Pen previousPen = dc.SelectPen(MakePen(kSolid, width, c));
    const plat::Brush previousBrush = dc.SelectBrush({color::lightGrey, false});
    dc.Rectangle(left, top, right, bottom);
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}

void DrawFrame(DeviceContext& dc, int left, int top, int right, int bottom, int width, Color c) {
    const plat::Pen previous = dc.SelectPen(MakePen(kSolid, width, c));
    // Each line leaves its end point unpainted and the next one starts there, so the closed path
    // still covers all four corners.
    dc.MoveTo(left, top);
    dc.LineTo(right, top);
    dc.LineTo(right, bottom);
    dc.LineTo(left, bottom);
    dc.LineTo(left, top);
    dc.SelectPen(previous);
}

void TextFixed(DeviceContext& dc, int x, int y, std::string_view text) {
    dc.TextOut(x, y, text);
}

void TextNumber(DeviceContext& dc, int x, int y, int value, int width, int count) {
    const int length = NumberToTextBuffer(value, width);
    // By default the field width also limits what is written: 12345 in width 3 is formatted whole,
    // but only 123 appears.
    WriteTextBuffer(dc, x, y, length, count < 0 ? width : count);
}

void TextComposed(DeviceContext& dc, int x, int y, const std::string& text, int count) {
    const int length = ToTextBuffer(text);
    WriteTextBuffer(dc, x, y, length, count < 0 ? length : count);
}

std::string RightAligned(int value, int width) {
    std::string digits = std::to_string(value);
    // Comparing as signed int makes a negative width add no padding instead of turning into a huge
    // count.
    if (width > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

void DrawNumberLabels(DeviceContext& dc, Color (*colorOf)(int n, int highlighted),
                      int highlighted) {
    // For n = 7 the buffer holds a space and "7", so at x = 131 the upper row is blank and the
    // lower shows 7. The text colour of the last label stays selected afterwards.
    for (int n = 1; n <= 44; ++n) {
        NumberToTextBuffer(n, 2);
        const int x = 13 * n + 40;
        dc.SetTextColor(colorOf(n, highlighted));
        dc.TextOut(x, 363, std::string_view(textBuffer, 1), 1);
        dc.TextOut(x, 376, std::string_view(textBuffer + 1, 1), 1);
    }
}

}  // namespace gfx
