// The scaled copies of the frame into a window's pixels (see ScaledCopy.h).
#include "host/ScaledCopy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstring>

namespace sortaval {

namespace {

// Each pixel repeated F times; with F known the compiler writes whole vectors.
template <int F>
void Widen(const std::uint32_t* src, std::uint32_t* dst, int count) {
    for (int x = 0; x < count; ++x)
        for (int k = 0; k < F; ++k) dst[x * F + k] = src[x];
}

#if defined(__SSE2__)
// Each pixel twice, into two rows at once, groups of four pixels as aligned 16-byte stores
// that bypass the cache: a store that misses the cache then reads nothing in first, and the
// display server, not the program, reads the pixels next. The rows must lie 8 bytes aligned
// and alike modulo 16. The caller fences the stores before the window is updated.
void StreamWidenedTwice(const std::uint32_t* src, std::uint32_t* first, std::uint32_t* second,
                        int count) {
    int x = 0;
    // A pixel is 8 bytes of each row: one written apart brings the rows to 16 bytes.
    if (reinterpret_cast<std::uintptr_t>(first) % 16 != 0 && count > 0) {
        first[0] = first[1] = second[0] = second[1] = src[0];
        x = 1;
    }
    for (; x + 4 <= count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i low = _mm_unpacklo_epi32(v, v);
        const __m128i high = _mm_unpackhi_epi32(v, v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(first + 2 * x), low);
        _mm_stream_si128(reinterpret_cast<__m128i*>(first + 2 * x + 4), high);
        _mm_stream_si128(reinterpret_cast<__m128i*>(second + 2 * x), low);
        _mm_stream_si128(reinterpret_cast<__m128i*>(second + 2 * x + 4), high);
    }
    for (; x < count; ++x)
        first[2 * x] = first[2 * x + 1] = second[2 * x] = second[2 * x + 1] = src[x];
}
#endif

// Widened rectangles at scale 2 up to this many bytes are streamed. A small one (a button) is
// written faster so; a large one (a chart) is faster through the cache, where the display
// server finds it when it copies the update.
constexpr std::size_t kStreamedBytes = 512 * 1024;

}  // namespace

void CopyScaled(const plat::Surface& frame, plat::Rect r, int f, plat::Point offset,
                const PixelTarget& target) {
    const bool direct = target.sameLayout;
    const std::size_t bytes = static_cast<std::size_t>(r.Width()) * f * 4;
    bool stream = false;
#if defined(__SSE2__)
    const auto firstRow = reinterpret_cast<std::uintptr_t>(target.pixels) +
                          static_cast<std::uintptr_t>(offset.y + r.top * f) * target.pitch +
                          static_cast<std::uintptr_t>(offset.x + r.left * f) * 4;
    stream = direct && f == 2 && firstRow % 8 == 0 && target.pitch % 16 == 0 &&
             bytes * f * static_cast<std::size_t>(r.Height()) <= kStreamedBytes;
#endif
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* src = frame.Row(y) + r.left;
        std::uint8_t* dst = target.pixels +
                            static_cast<std::size_t>(offset.y + y * f) * target.pitch +
                            static_cast<std::size_t>(offset.x + r.left * f) * 4;
        auto* row = reinterpret_cast<std::uint32_t*>(dst);
        if (direct && f == 1) {
            std::memcpy(row, src, bytes);
        } else if (stream) {
#if defined(__SSE2__)
            StreamWidenedTwice(src, row, reinterpret_cast<std::uint32_t*>(dst + target.pitch),
                               r.Width());
#endif
            continue;
        } else if (direct && f == 2) {
            Widen<2>(src, row, r.Width());
        } else if (direct && f == 3) {
            Widen<3>(src, row, r.Width());
        } else if (direct && f == 4) {
            Widen<4>(src, row, r.Width());
        } else {
            for (int x = 0; x < r.Width(); ++x) {
                const std::uint32_t p = src[x];
                const std::uint32_t mapped = direct ? p : target.map(p, target.context);
                for (int k = 0; k < f; ++k) row[x * f + k] = mapped;
            }
        }
        for (int k = 1; k < f; ++k)
            std::memcpy(dst + static_cast<std::size_t>(k) * target.pitch, dst, bytes);
    }
#if defined(__SSE2__)
    if (stream) _mm_sfence();
#endif
}

}  // namespace sortaval
