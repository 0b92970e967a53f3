/*
 * Turns queued pictures into cairo surfaces and puts the generator's output on disk. A picture is
 * drawn by render, and writePng converts the surface's pixels to packed rows and encodes them;
 * text goes through the byte writer. A file that cannot be opened or written ends the whole
 * program with status 1, so callers get no error to handle.
 */
#include "Pack.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path) {
    std::fprintf(stderr, "assetgen: cannot %s %s\n", what.c_str(), path.c_str());
    std::exit(1);
}

}  // namespace

// The flush completes pending drawing, so the pixels may be read directly from the returned
// surface.
Surface render(const Picture& picture) {
    Surface s = newSurface(picture.width, picture.height);
    Context cr = newContext(s.get());
    picture.draw(cr.get());
    cairo_surface_flush(s.get());
    return s;
}

void writePng(cairo_surface_t* s, const std::string& path, bool opaque) {
    // libpng at its strongest compression: the pack must stay small. Cairo keeps premultiplied
    // pixels; PNG wants straight alpha.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s), channels = opaque ? 3 : 4;
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> rows(size_t(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride in bytes, which may be larger than four times the width. A
        // pixel is one 32-bit number with alpha in the top byte.
        const auto* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        unsigned char* dst = &rows[size_t(y) * w * channels];
        for (int x = 0; x < w; ++x) {
            uint32_t p = src[x];
            unsigned a = p >> 24, rgb[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            // Divides the alpha back out, rounded: a stored 64 at alpha 128 gives (64 * 255 + 64)
            // / 128 = 128. Alpha 0 is split off because it would divide by zero. Opaque pictures
            // keep the stored value.
            for (int c = 0; c < 3; ++c)
                dst[c] = opaque || a == 255 ? rgb[c]
                         : a == 0           ? 0
                                            : (unsigned char)((rgb[c] * 255 + a / 2) / a);
            if (!opaque) dst[3] = (unsigned char)a;
            dst += channels;
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("open", path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in the calls below jumps back to this point, so it has to be set before the
    // first of them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        std::fclose(f);
        fail("encode", path);
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &rows[size_t(y) * w * channels]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) fail("write", path);
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("open", path);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test, so the file is closed after a short write too. Buffered
    // data may fail to reach the disk only at this point.
    if (std::fclose(f) != 0 || !ok) fail("write", path);
}

}  // namespace assetgen
