/*
 * Encodes a surface as an 8-bit RGB PNG through libpng, one converted row at a time, and reports
 * failure as false with a message in error.
 */
#include "host/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace sortaval {

bool WritePng(const plat::Surface& surface, const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in the later calls by jumping back here, where setjmp then returns
    // nonzero, so this branch handles those as well as failed creation.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, file);
    const int w = surface.Width();
    const int h = surface.Height();
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* src = surface.Row(y);
        for (int x = 0; x < w; ++x) {
            // The pixel's top byte is dropped: 0x00FF8000 becomes the bytes FF, 80, 00.
            row[3 * x] = (src[x] >> 16) & 0xFF;
            row[3 * x + 1] = (src[x] >> 8) & 0xFF;
            row[3 * x + 2] = src[x] & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a write error can first show here.
    if (std::fclose(file) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sortaval
