// Converts a bitmap font (PCF, BDF, optionally gzipped) into the C++ source of the system font:
// a table of 256 glyphs in ISO 8859-1 order, 16 rows each, and plat::Font::System().
//
//   fontconv FONT OUTPUT.cpp
//
// Every glyph is placed with its baseline at the same row, so that the font's ascent and
// descent fit the 16-row cell with one free row above. The digits get one common advance (the
// widest digit's, narrower digits centred) and the space the same advance, so that numbers
// padded with spaces line up in columns. Characters the font lacks are blank with the average
// advance; the control characters 0..31 are blank with no advance. A glyph never reaches past
// its advance, so a character cell holds its glyph whole.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kRows = 16;
constexpr int kColumns = 16;
constexpr int kTopMargin = 1;

struct Cell {
    bool present = false;
    int advance = 0;
    std::array<std::uint16_t, kRows> rows{};
};

struct Metrics {
    int ascent = 0;
    int descent = 0;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "fontconv: %s\n", message.c_str());
    std::exit(1);
}

int IntegerProperty(FT_Face face, const char* name, int fallback) {
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, name, &property) != 0) return fallback;
    if (property.type == BDF_PROPERTY_TYPE_INTEGER) return property.u.integer;
    if (property.type == BDF_PROPERTY_TYPE_CARDINAL) return static_cast<int>(property.u.cardinal);
    return fallback;
}

Metrics FontMetrics(FT_Face face) {
    Metrics m;
    m.ascent =
        IntegerProperty(face, "FONT_ASCENT", static_cast<int>(face->size->metrics.ascender >> 6));
    m.descent = IntegerProperty(face, "FONT_DESCENT",
                                static_cast<int>(-(face->size->metrics.descender >> 6)));
    if (m.ascent + m.descent + kTopMargin > kRows)
        Fail("the font is " + std::to_string(m.ascent + m.descent) + " pixels high; at most " +
             std::to_string(kRows - kTopMargin) + " fit the cell");
    return m;
}

bool BitAt(const FT_Bitmap& bitmap, int x, int y) {
    const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    return row[x] >= 128;
}

// Renders character code into a cell, shifted right by shift pixels; pixels outside the cell
// are counted in dropped.
Cell LoadCell(FT_Face face, unsigned code, int baseline, int shift, int& dropped) {
    Cell cell;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return cell;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        Fail("cannot load the glyph of character " + std::to_string(code));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    cell.present = true;
    cell.advance = static_cast<int>(slot->advance.x >> 6);
    // A glyph reaching left of its origin is moved right so that it stays in its own cell.
    const int left = std::max(0, slot->bitmap_left) + shift;
    const int top = baseline - slot->bitmap_top;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            if (!BitAt(bitmap, x, y)) continue;
            const int cx = left + x;
            const int cy = top + y;
            if (cx < 0 || cx >= kColumns || cy < 0 || cy >= kRows) {
                ++dropped;
                continue;
            }
            cell.rows[cy] |= static_cast<std::uint16_t>(0x8000u >> cx);
        }
    }
    return cell;
}

// Text fit for a line comment: printable ASCII only, and no backslash, which at the end of
// the line would carry the comment on to the next.
std::string CommentText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= 32 && c < 127 && c != '\\') out += c;
    return out;
}

std::string AtomProperty(FT_Face face, const char* name) {
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, name, &property) != 0) return {};
    if (property.type != BDF_PROPERTY_TYPE_ATOM || property.u.atom == nullptr) return {};
    return property.u.atom;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontconv FONT OUTPUT.cpp\n");
        return 2;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) Fail("cannot start FreeType");
    FT_Face face;
    if (FT_New_Face(library, argv[1], 0, &face) != 0) Fail(std::string("cannot read ") + argv[1]);
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) Fail("not a bitmap font");
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) Fail("the font has no Unicode map");

    const Metrics metrics = FontMetrics(face);
    const int baseline = kTopMargin + metrics.ascent;

    int dropped = 0;
    std::array<Cell, 256> cells;
    for (unsigned c = 32; c < 256; ++c) cells[c] = LoadCell(face, c, baseline, 0, dropped);

    // The painter fills each character cell exactly: a glyph reaching beyond its advance
    // gets the advance that holds it.
    int widened = 0;
    for (unsigned c = 32; c < 256; ++c) {
        std::uint16_t used = 0;
        for (std::uint16_t row : cells[c].rows) used |= row;
        const int extent = used == 0 ? 0 : kColumns - std::countr_zero(used);
        if (extent > cells[c].advance) {
            cells[c].advance = extent;
            ++widened;
        }
    }

    int digitAdvance = 0;
    for (unsigned c = '0'; c <= '9'; ++c) {
        if (!cells[c].present) Fail("the font has no digit " + std::string(1, char(c)));
        digitAdvance = std::max(digitAdvance, cells[c].advance);
    }
    for (unsigned c = '0'; c <= '9'; ++c) {
        const int shift = (digitAdvance - cells[c].advance) / 2;
        if (shift > 0) cells[c] = LoadCell(face, c, baseline, shift, dropped);
        cells[c].advance = digitAdvance;
    }
    cells[' '].advance = digitAdvance;

    // The font's declared average width (tenths of a pixel), else the mean advance of the
    // letters, as the window system measures it for dialog units.
    int letterSum = 0;
    for (unsigned c = 'A'; c <= 'Z'; ++c) letterSum += cells[c].advance + cells[c + 32].advance;
    const int letterAverage = (letterSum + 26) / 52;
    const int declared = IntegerProperty(face, "AVERAGE_WIDTH", 0);
    const int averageWidth = declared > 0 ? (declared + 5) / 10 : letterAverage;

    if (dropped > 0) Fail(std::to_string(dropped) + " glyph pixels lie outside the 16 x 16 cell");

    int missing = 0;
    for (unsigned c = 32; c < 256; ++c) {
        if (cells[c].present) continue;
        cells[c].advance = averageWidth;
        ++missing;
    }

    std::ostringstream out;
    out << "// Generated by fontconv from " << face->family_name << " " << face->style_name << ", "
        << face->available_sizes[0].height << " pixels high. Do not edit.\n";
    const std::string copyright = AtomProperty(face, "COPYRIGHT");
    if (!copyright.empty()) out << "// " << CommentText(copyright) << "\n";
    const std::string notice = AtomProperty(face, "NOTICE");
    if (!notice.empty()) out << "// " << CommentText(notice) << "\n";
    out << "#include \"platform/gdi/Font.h\"\n\nnamespace {\n\n"
        << "constexpr plat::Glyph kGlyphs[256] = {\n";
    char line[160];
    for (unsigned c = 0; c < 256; ++c) {
        std::snprintf(line, sizeof line, "    {%d, {", cells[c].advance);
        out << line;
        for (int r = 0; r < kRows; ++r) {
            std::snprintf(line, sizeof line, "0x%04X%s", cells[c].rows[r],
                          r + 1 < kRows ? ", " : "");
            out << line;
        }
        out << "}},  // " << c << "\n";
    }
    out << "};\n\n}  // namespace\n\n"
        << "const plat::Font& plat::Font::System() {\n"
        << "    static const Font font(kGlyphs, " << averageWidth << ");\n"
        << "    return font;\n}\n";

    // Written beside the target and renamed, so that a failed run leaves no half file.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    std::ofstream file(temporary, std::ios::binary);
    file << out.str();
    file.close();
    if (!file || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        Fail(std::string("cannot write ") + argv[2]);
    }

    std::printf(
        "fontconv: ascent %d, descent %d, digit and space advance %d, average width %d "
        "(letters %d), %d characters missing, %d widened to hold their glyph\n",
        metrics.ascent, metrics.descent, digitAdvance, averageWidth, letterAverage, missing,
        widened);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
