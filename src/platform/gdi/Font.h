// The bitmap fonts and the measuring and drawing of text in them (platform layer, drawing: below
// the window system).
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// One glyph of a bitmap font: rows of the character cell, top row first; bit 15 of a row
// is the leftmost pixel. Every glyph is as high as the font, and its pixels lie within its
// advance.
struct Glyph {
    std::uint8_t advance;  // pixels the pen moves right after the character
    std::uint16_t rows[16];
};

// The system font: a proportional bold sans bitmap font, 16-pixel cells, made at build
// time from a bitmap font package. Characters 0..255 in ISO 8859-1; missing ones are blank.
class Font {
public:
    static const Font& System();

    int Height() const { return 16; }
    const Glyph& GlyphOf(unsigned char c) const { return glyphs_[c]; }
    int Advance(unsigned char c) const { return glyphs_[c].advance; }
    int TextWidth(std::string_view text) const;
    // Average character width, as the window system reports it for dialog units.
    int AverageWidth() const;

    // The average width is the mean advance of the letters, rounded, unless the font
    // declares its own.
    explicit Font(const Glyph* glyphs);
    Font(const Glyph* glyphs, int averageWidth) : glyphs_(glyphs), averageWidth_(averageWidth) {}

private:
    const Glyph* glyphs_;
    int averageWidth_;
};

}  // namespace plat
