// The bitmap fonts and the measuring and drawing of text in them (platform layer, drawing: below
// the window system).
#include "platform/gdi/Font.h"

namespace plat {

namespace {

int LetterAverage(const Glyph* glyphs) {
    int sum = 0;
    for (unsigned char c = 'A'; c <= 'Z'; ++c) sum += glyphs[c].advance + glyphs[c + 32].advance;
    // Adding 26, half of 52, rounds to nearest: 442 gives 468 / 52 = 9.
    return (sum + 26) / 52;
}

}  // namespace

Font::Font(const Glyph* glyphs) : glyphs_(glyphs), averageWidth_(LetterAverage(glyphs)) {}

int Font::TextWidth(std::string_view text) const {
    int width = 0;
    for (char c : text) width += Advance(static_cast<unsigned char>(c));
    return width;
}

int Font::AverageWidth() const {
    return averageWidth_;
}

}  // namespace plat
