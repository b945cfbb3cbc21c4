// Probes of painted pixels, shared by every test that looks at a picture: texts compared with
// what the system font draws, colours counted, surfaces compared, and runs of the
// sortaval-headless program whose screenshots are read back.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"

namespace sortaval::testing {

// The colour of a client pixel of the screen under test.
using ClientPixels = std::function<plat::Color(int x, int y)>;

// A colour as 0xBBGGRR, for messages. (A std::hex sent to an AssertionResult holds for that
// one value only.)
inline std::string Hex(plat::Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(c));
    return text;
}

// The pixels of a surface, read through the same probes as a client area.
inline ClientPixels PixelsOf(const plat::Surface& surface) {
    return [&surface](int x, int y) { return surface.GetPixel(x, y); };
}

// Whether two surfaces have the same size and the same pixels.
inline bool SamePixels(const plat::Surface& a, const plat::Surface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + static_cast<std::size_t>(a.Width()) * a.Height(),
                      b.Data());
}

// How many pixels of [r.left, r.right) x [r.top, r.bottom), outside except, have colour c.
inline int CountColor(const ClientPixels& pixel, plat::Rect r, plat::Color c,
                      plat::Rect except = {}) {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += !except.Contains({x, y}) && pixel(x, y) == c;
    return count;
}

// Whether the client area at (x, y) holds text exactly as it is written opaque on light grey
// in colour ink: every pixel of its character cells.
inline ::testing::AssertionResult ShowsText(const ClientPixels& pixel, int x, int y,
                                            std::string_view text, plat::Color ink) {
    const plat::Font& font = plat::Font::System();
    plat::Surface expected(font.TextWidth(text), font.Height(), 0);
    plat::DeviceContext dc(expected, {0, 0}, expected.Bounds());
    dc.SetBkColor(0xC0C0C0);
    dc.SetTextColor(ink);
    dc.TextOut(0, 0, text);
    for (int row = 0; row < expected.Height(); ++row)
        for (int column = 0; column < expected.Width(); ++column)
            if (pixel(x + column, y + row) != expected.GetPixel(column, row))
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << x + column
                       << ", " << y + row << ") is " << Hex(pixel(x + column, y + row))
                       << ", expected " << Hex(expected.GetPixel(column, row));
    return ::testing::AssertionSuccess();
}

// Whether every client pixel of [left, right) x [top, bottom) has colour c.
inline ::testing::AssertionResult AllPixels(const ClientPixels& pixel, int left, int top, int right,
                                            int bottom, plat::Color c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixel(x, y) != c)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << Hex(pixel(x, y)) << ", expected " << Hex(c);
    return ::testing::AssertionSuccess();
}

// Whether the client area shows a bar drawn upwards with a pen of width 3 centred on column x:
// columns x - 1 .. x + 1 in colour c from row bottom up to row top and not above it, and the
// columns beside them not in c at the bottom. (The bar's own dotted guide may cover the left
// column of its top row.)
inline ::testing::AssertionResult ShowsBar(const ClientPixels& pixel, int x, int top, int bottom,
                                           plat::Color c) {
    for (int dx = -1; dx <= 1; ++dx) {
        if (pixel(x + dx, bottom) != c || (dx >= 0 && pixel(x + dx, top) != c))
            return ::testing::AssertionFailure()
                   << "column " << x + dx << " of the bar at " << x << " is not " << Hex(c)
                   << " from row " << bottom << " to " << top;
        if (pixel(x + dx, top - 1) == c)
            return ::testing::AssertionFailure()
                   << "column " << x + dx << " of the bar at " << x << " reaches above " << top;
    }
    for (int dx : {-2, 2})
        if (pixel(x + dx, bottom) == c)
            return ::testing::AssertionFailure()
                   << "the bar at " << x << " reaches column " << x + dx;
    return ::testing::AssertionSuccess();
}

// A PNG written by the program, as a surface.
inline std::optional<plat::Surface> ReadShot(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::string bytes(PNG_IMAGE_SIZE(image), '\0');
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    plat::Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) +
                            3 * (y * surface.Width() + x);
            surface.SetPixel(x, y, plat::Rgb(p[0], p[1], p[2]));
        }
    return surface;
}

// The client pixels of a full-screen window (client origin at screen (1, 39)) in a shot.
inline ClientPixels ClientOf(const plat::Surface& shot) {
    return [&shot](int x, int y) { return shot.GetPixel(1 + x, 39 + y); };
}

// A directory of its own for runs of the sortaval-headless program, removed at the end.
class HeadlessSession {
public:
    // image: the store to run on; it is copied into the session's directory.
    explicit HeadlessSession(const std::filesystem::path& image) {
        static int counter = 0;
        dir_ =
            std::filesystem::temp_directory_path() /
            ("sortaval-headless-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        std::filesystem::copy_file(image, dir_ / "history.dat");
    }
    ~HeadlessSession() { std::filesystem::remove_all(dir_); }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // A file name in the session's directory, for `shot` lines.
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the program on script; returns its standard output, or nothing when it failed.
    std::optional<std::string> Run(const std::string& script,
                                   std::optional<std::uint64_t> seed = {}) {
        const auto scriptFile = dir_ / "script.txt";
        std::ofstream(scriptFile) << script;
        const auto out = dir_ / "out.txt";
        auto quoted = [](const std::string& word) {
            return std::string("'").append(word).append("'");
        };
        std::string command = quoted(std::string(SORTAVAL_BUILD_DIR).append("/sortaval-headless"));
        command.append(" --history ").append(quoted(File("history.dat")));
        if (seed) command.append(" --seed ").append(std::to_string(*seed));
        command.append(" ").append(quoted(scriptFile.string()));
        command.append(" >")
            .append(quoted(out.string()))
            .append(" 2>")
            .append(quoted(File("err.txt")));
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        if (status != 0) {
            std::ifstream err(File("err.txt"));
            std::stringstream message;
            message << err.rdbuf();
            ADD_FAILURE() << "sortaval-headless failed: " << message.str();
            return std::nullopt;
        }
        return text.str();
    }

    std::optional<plat::Surface> Shot(const std::string& name) const {
        return ReadShot(File(name));
    }

private:
    std::filesystem::path dir_;
};

}  // namespace sortaval::testing
