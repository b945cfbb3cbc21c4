// Writes a surface as an 8-bit RGB PNG, whole or not at all (platform layer, drawing: below the
// window system).
#include "platform/gdi/Png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/file/WholeFile.h"

namespace plat {

namespace {

// libpng reports an error by a long jump back into EncodeRows, past every frame in between.
// So this function and everything it calls hold plain C data only: no object whose destructor
// the jump could skip. rgb is one row of scratch space, 3 bytes a pixel, owned by the caller.
// The caller reports a failure itself, so libpng's messages are not printed.
void Quiet(png_structp, png_const_charp) {}
[[noreturn]] void JumpBack(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

bool EncodeRows(std::FILE* file, const std::uint32_t* pixels, int width, int height,
                png_bytep rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, Quiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            rgb[3 * x] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
            rgb[3 * x + 1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
            rgb[3 * x + 2] = static_cast<png_byte>(src[x] & 0xFF);
        }
        png_write_row(png, rgb);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string& error) {
    const int w = surface.Width();
    const int h = surface.Height();
    std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
    return WriteWholeFile(
        path,
        [&](std::FILE* file) {
            errno = 0;
            return EncodeRows(file, surface.Data(), w, h, row.data());
        },
        error);
}

}  // namespace plat
