// The system font (platform/gdi/Font.h): its metrics and advances, glyphs within their cells,
// blank control characters, and screen texts that stand side by side without overlapping.
#include "platform/gdi/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using plat::Font;

namespace {

const Font& System() {
    return Font::System();
}

// The text grown by one space at each end while it is shorter than length.
std::string Centred(std::string text, std::size_t length) {
    while (text.size() < length) text = " " + text + " ";
    // Each round adds two characters, so an odd shortfall ends one above length: "September  1995"
    // has 15 characters and grows to 31 for a length of 30. A text already long enough comes back
    // unchanged.
    return text;
}

// Looks at the bitmap alone. A blank glyph can still have an advance, as the space does.
bool Blank(const plat::Glyph& g) {
    for (auto row : g.rows)
        if (row != 0) return false;
    return true;
}

}  // namespace

TEST(FontTest, DigitsAndSpaceShareOneAdvanceSoPaddedNumbersLineUp) {
    const int digit = System().Advance('0');
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(System().Advance(c), digit) << c;
    EXPECT_EQ(System().Advance(' '), digit);
    // Holds because a leading space is as wide as the digit it stands in for.
    EXPECT_EQ(System().TextWidth("  9"), System().TextWidth("208"));
    // Both texts have eight characters, with five digits and one point. They differ in one place,
    // a minus against a space, and that is the whole difference in width.
    EXPECT_EQ(System().TextWidth(" -0.0905"),
              System().TextWidth("  0.0024") + System().Advance('-') - System().Advance(' '));
}

TEST(FontTest, MetricsOfTheSystemFont) {
    EXPECT_EQ(System().Height(), 16);
    EXPECT_EQ(System().AverageWidth(), 7);
    EXPECT_EQ(System().TextWidth(""), 0);
    // The width of a text is the plain sum of its advances, with nothing added or taken away
    // between neighbours.
    EXPECT_EQ(System().TextWidth("Freq="), System().Advance('F') + System().Advance('r') +
                                               System().Advance('e') + System().Advance('q') +
                                               System().Advance('='));
}

TEST(FontTest, WithoutADeclaredAverageTheLettersGiveIt) {
    // The system font declares 7; its letters average 7.54, which rounds to 8.
    const Font undeclared(&System().GlyphOf(0));
    int sum = 0;
    // In ASCII a capital lies 32 below its small letter, so this loop covers all 52 letters.
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        sum += System().Advance(c) + System().Advance(c - 32);
    // Adding half of 52 before the integer division rounds to the nearest: an average of 7.54
    // means a sum of 392, and (392 + 26) / 52 gives 8.
    EXPECT_EQ(undeclared.AverageWidth(), (sum + 26) / 52);
    EXPECT_EQ(undeclared.AverageWidth(), 8);
}

TEST(FontTest, PrintableCharactersHaveGlyphsBelowAFreeTopRow) {
    int lowest = 0;  // deepest row any descender reaches
    // Starts after the space, which is blank by design, and stops before 127, a control character.
    for (int c = 33; c < 127; ++c) {
        const plat::Glyph& g = System().GlyphOf(static_cast<unsigned char>(c));
        EXPECT_FALSE(Blank(g)) << char(c);
        EXPECT_GT(g.advance, 0) << char(c);
        EXPECT_EQ(g.rows[0], 0) << char(c);
        for (int r = 0; r < 16; ++r)
            if (g.rows[r] != 0) lowest = std::max(lowest, r);
    }
    EXPECT_LT(lowest, 16);
    // All glyphs share one baseline: capitals and digits end on the same row, 'g' goes lower.
    auto bottom = [](unsigned char c) {
        // Stays -1 for a blank glyph; otherwise the last row with a pixel wins, since the rows are
        // scanned downwards.
        int last = -1;
        for (int r = 0; r < 16; ++r)
            if (System().GlyphOf(c).rows[r] != 0) last = r;
        return last;
    };
    EXPECT_EQ(bottom('H'), bottom('0'));
    EXPECT_EQ(bottom('H'), bottom('x'));
    EXPECT_GT(bottom('g'), bottom('H'));
    // No printable character may reach lower than 'g'.
    EXPECT_EQ(lowest, bottom('g'));
}

TEST(FontTest, EveryGlyphLiesWithinItsAdvance) {
    // The painter fills each character cell exactly, so nothing may stick out of it.
    for (int c = 0; c < 256; ++c) {
        const plat::Glyph& g = System().GlyphOf(static_cast<unsigned char>(c));
        // The leftmost pixel is the highest of the 16 bits, so shifting right by the advance
        // leaves the bits beyond the cell: an advance of 7 gives 0x01FF, the nine columns on the
        // right. With an advance of 0 every bit is outside, and the glyph has to be blank.
        const unsigned outside = g.advance >= 16 ? 0u : 0xFFFFu >> g.advance;
        for (auto row : g.rows) EXPECT_EQ(row & outside, 0u) << "character " << c;
    }
}

TEST(FontTest, ControlAndMissingCharactersAreBlank) {
    EXPECT_TRUE(Blank(System().GlyphOf(' ')));
    for (int c = 0; c < 32; ++c) {
        EXPECT_TRUE(Blank(System().GlyphOf(static_cast<unsigned char>(c))));
        // Control characters take no room at all, unlike the missing character 0x85 below, which
        // is blank but still takes the average width.
        EXPECT_EQ(System().Advance(static_cast<unsigned char>(c)), 0);
    }
    // 0x80..0x9F are no characters in ISO 8859-1 and the font has none.
    EXPECT_TRUE(Blank(System().GlyphOf(0x85)));
    EXPECT_EQ(System().Advance(0x85), System().AverageWidth());
    EXPECT_FALSE(Blank(System().GlyphOf(0xE9)));  // e acute
}

// Texts that the screens write side by side must not run into the next text or the frame:
// the opaque background of the earlier one would wipe the later one out.
TEST(FontTest, ScreenTextsThatStandSideBySideDoNotOverlap) {
    // One text as a screen writes it. The limit is exclusive: the text may end on the pixel just
    // before it.
    struct Case {
        const char* where;
        int x;
        std::string text;
        int limit;  // the next text's x, or the first pixel of a frame
    };
    // A border three pixels wide around column 636 covers 635 to 637, so 635 is the first column a
    // text must leave free.
    constexpr int kFrame = 635;  // width-3 border centred on column 636
    constexpr int kPanel = 631;  // date screens: right panel frame centred on 632
    const std::string rowTexts[] = {"Past 2 Years", "Past Year", "Past 6 Months", "Past 3 Months",
                                    "Past 6 Weeks"};
    const std::string captions[] = {"Past 2 Years - 208 Draws", "Past Year - 104 Draws",
                                    "Past 6 Months - 52 Draws", "Past 3 Months - 26 Draws",
                                    "Past 6 Weeks - 12 Draws"};
    // The positions repeat those used by the screens, so a text moved or reworded there has to be
    // changed here too. Values that vary are entered as sample texts, padded as they are shown.
    std::vector<Case> cases = {
        {"regression factor label", 130, "Reg.Factor=", 205},
        {"regression factor", 205, "-125.88", 280},
        {"correlation label", 280, "Cor=", 310},
        {"correlation", 310, " -0.0905", 370},
        {"correlation undefined", 310, "  --.---", 370},
        {"correlation squared", 370, "{100.000%", 470},
        {"correlation squared", 370, "{ 16.754%", 470},
        {"frequency label", 470, "Freq=", 510},
        {"frequency", 510, "100.00", 570},
        {"expected frequency", 570, "{13.64%}", kFrame},
        {"regression header", 10, "Tested Time-Period", 500},
        {"regression tested number label", 500, "Tested Number:", 610},
        {"regression tested number", 610, "44", kFrame},
        {"regression chart left", 7, "<-Two Years Back", 230},
        {"regression chart caption", 230, "Frequency and Regression Chart", 569},
        {"regression chart right", 569, "Present->", kFrame},
        {"conjunction number label", 420, "Number:", 480},
        {"conjunction number", 480, "44", 510},
        {"conjunction drawn label", 510, "Drawn:", 558},
        {"conjunction count", 558, "208", 590},
        {"conjunction times", 590, "Times", kFrame},
        {"patterns label", 480, "Indicated Number:", 604},
        {"patterns number", 604, "44 ", kFrame},
        {"patterns left", 7, "<-Two Years Back", 270},
        {"patterns middle", 270, "Two Year Draws", 569},
        {"patterns right", 569, "Present->", kFrame},
        {"skipping label", 500, "Tested Number:", 610},
        {"skipping count", 200, "699", 240},
        {"skipping caption", 240, "     Past Year - 104 Draws          ", 500},
        {"skipping cell", 147, "208", 178},
        {"trend label", 500, "Tested Number:", 610},
        {"trend number", 610, "44", kFrame},
        {"trend count", 10, "600  Draws", 94},
        {"trend from", 94, "From:", 140},
        {"trend to", 111, "To:", 140},
        {"trend last date", 140, "Wednesday  September 27, 1995", 500},
        {"trend grid label", 616, "- 9", kFrame},
        {"trend grid label", 613, "+ 9", kFrame},
        {"frequency chart end date", 51, "Wednesday September 27, 1995 (699 Draws)", 383},
        {"date screen heading", 345, "Virginia 'Lotto 6/44' Numbers Drawn on:", kPanel},
        {"date screen month", 82, Centred("September  1995", 30), 312},
        {"date screen numbers", 48 * 6 + 294, "  7 ", 48 * 6 + 322},
        {"entry slot", 48 * 6 + 3, " 44 ", 48 * 6 + 32},
        {"entry grid number", 41 * 6 + 52, "44", 41 * 6 + 71},
    };
    for (const std::string& t : rowTexts) cases.push_back({"regression row label", 10, t, 130});
    // These captions appear on two screens, and the second place leaves them less room: 190 pixels
    // from 230 to 420, against 185 from 450 to the frame.
    for (const std::string& t : captions) {
        cases.push_back({"frequency caption", 450, t, kFrame});
        cases.push_back({"conjunction caption", 230, t, 420});
    }
    for (const Case& c : cases) {
        // One past the last pixel, which is why an end equal to the limit still passes.
        const int end = c.x + System().TextWidth(c.text);
        EXPECT_LE(end, c.limit) << c.where << ": \"" << c.text << "\" at " << c.x << " ends at "
                                << end;
    }
}

TEST(FontTest, DateLineKeepsTheDateInsideItsPanel) {
    // The date is centred in 50 characters written at x = 320; the panel runs from 315 to 630.
    for (std::string date :
         {"Saturday January 27, 1990", "Wednesday September 27, 1995", "Saturday May  3, 1997"}) {
        const std::string line = Centred(date, 50);
        const std::size_t lead = line.find_first_not_of(' ');
        // Only the leading spaces move the date. The trailing ones are left out of the check,
        // because they hold no visible part of it. For "Wednesday September 27, 1995", 28
        // characters long, there are 11 spaces in front.
        const int start = 320 + System().TextWidth(line.substr(0, lead));
        const int end = start + System().TextWidth(date);
        EXPECT_GE(start, 315) << date;
        EXPECT_LE(end, 630) << date;
    }
}
