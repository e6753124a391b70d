/*
 * Converts between straight colours and premultiplied pixels, and builds the Image operations, a
 * picture hash and PNG input and output on top. Reading runs from read_png, which gathers the
 * file's bytes, through decode_png, where stb_image unpacks them and premultiply turns each pixel
 * into the in-memory form. Writing goes the other way: write_png turns pixels back into RGBA
 * bytes, stb_image_write encodes them into a memory buffer, and only then is the file opened.
 */
#include "runtime/gfx/image.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace rt {

Pixel premultiply(Colour c, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
    // 100. A channel therefore never exceeds its alpha, and alpha 255 returns it unchanged.
    auto mul = [alpha](int v) { return static_cast<Pixel>((v * alpha + 127) / 255); };
    return (static_cast<Pixel>(alpha) << 24) | (mul(colour_red(c)) << 16) |
           (mul(colour_green(c)) << 8) | mul(colour_blue(c));
}

Colour unpremultiply(Pixel p) {
    int a = static_cast<int>(p >> 24);
    if (a == 0) return 0;
    // Half the divisor rounds to nearest, yet the round trip can lose a step: 100 at alpha 128
    // gives 25564 / 128 = 199, not the 200 it came from. The cap matters for a channel larger than
    // its alpha, because rgb would wrap a value above 255.
    auto un = [a](int v) { return std::min(255, (v * 255 + a / 2) / a); };
    return rgb(un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255));
}

// Negative sizes become 0, giving an empty picture. The pixel count reads width and height, so
// both must stay declared before pixels.
Image::Image(int w, int h, Pixel fill_with)
    : width(std::max(0, w)), height(std::max(0, h)),
      pixels(static_cast<std::size_t>(width) * height, fill_with) {}

void Image::fill(Pixel p) {
    // Transparent black and opaque white, the common clears, have four equal bytes.
    if ((p & 0xFFu) * 0x01010101u == p) {
        if (!pixels.empty()) std::memset(pixels.data(), static_cast<int>(p & 0xFFu), pixels.size() * sizeof(Pixel));
        return;
    }
    // Otherwise one stretch filled and copied on: the bulk copy writes wider than the fill loop.
    constexpr std::size_t kStretch = 2048;
    std::size_t n = pixels.size(), head = std::min(n, kStretch);
    std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(head), p);
    // For 5000 pixels, 2048 are filled, then 2048 and finally 904 are copied. An empty picture has
    // head 0, but the loop ends before that step could matter.
    for (std::size_t i = head; i < n; i += head)
        std::memcpy(pixels.data() + i, pixels.data(), std::min(head, n - i) * sizeof(Pixel));
}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < out.height; ++j) {
        int sy = y + j;
        // Skipped pixels keep the transparent 0 that out was created with.
        if (sy < 0 || sy >= height) continue;
        for (int i = 0; i < out.width; ++i) {
            int sx = x + i;
            if (sx >= 0 && sx < width) out.at(i, j) = at(sx, sy);
        }
    }
    return out;
}

Image Image::resized(int w, int h) const {
    Image out(w, h);
    if (empty()) return out;
    for (int j = 0; j < out.height; ++j) {
        // The product is widened to 64 bits before dividing, and rounding down keeps sy below
        // height: 3 rows stretched to 5 take rows 0, 0, 1, 1, 2.
        int sy = static_cast<int>(static_cast<long long>(j) * height / out.height);
        for (int i = 0; i < out.width; ++i)
            out.at(i, j) = at(static_cast<int>(static_cast<long long>(i) * width / out.width), sy);
    }
    return out;
}

std::uint64_t image_hash(const Image& img) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            // Bytes are taken by shifting, lowest first, so the hash doesn't depend on the
            // machine's byte order.
            h ^= (v >> (8 * k)) & 255u;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(img.width));
    mix(static_cast<std::uint32_t>(img.height));
    for (Pixel p : img.pixels) mix(p);
    return h;
}

bool decode_png(const unsigned char* data, std::size_t size, Image& out) {
    if (!data || size == 0 || size > 0x7fffffff) return false;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds. The buffer belongs to stb_image and must
    // be freed on each path below.
    unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) return false;
    // Refuse absurd sizes rather than allocate gigabytes for a corrupt header.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1ll << 26)) {
        stbi_image_free(px);
        return false;
    }
    Image img(w, h);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const unsigned char* p = px + i * 4;
        img.pixels[i] = premultiply(rgb(p[0], p[1], p[2]), p[3]);
    }
    stbi_image_free(px);
    // Assigned only after everything has succeeded, so a failure leaves the caller's picture
    // alone.
    out = std::move(img);
    return true;
}

bool read_png(const std::string& path, Image& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
        if (bytes.size() > (1u << 28)) break;
    }
    std::fclose(f);
    // An empty file arrives here with size 0, which decode_png rejects.
    return decode_png(bytes.data(), bytes.size(), out);
}

namespace {
// The encoder's output callback: context is the byte vector write_png passes in, and appending
// keeps successive chunks in order.
void append_bytes(void* context, void* data, int size) {
    auto* v = static_cast<std::vector<unsigned char>*>(context);
    auto* d = static_cast<unsigned char*>(data);
    v->insert(v->end(), d, d + size);
}
}  // namespace

bool write_png(const Image& img, const std::string& path, bool opaque) {
    if (img.empty()) return false;
    std::vector<unsigned char> rgba(img.pixels.size() * 4);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        Pixel p = img.pixels[i];
        unsigned char* o = rgba.data() + i * 4;
        if (opaque) {
            // The premultiplied channels are kept as they are, which equals the picture laid over
            // black.
            o[0] = static_cast<unsigned char>(p >> 16);
            o[1] = static_cast<unsigned char>(p >> 8);
            o[2] = static_cast<unsigned char>(p);
            o[3] = 255;
        } else {
            Colour c = unpremultiply(p);
            o[0] = static_cast<unsigned char>(colour_red(c));
            o[1] = static_cast<unsigned char>(colour_green(c));
            o[2] = static_cast<unsigned char>(colour_blue(c));
            o[3] = static_cast<unsigned char>(p >> 24);
        }
    }
    std::vector<unsigned char> file;
    if (!stbi_write_png_to_func(append_bytes, &file, img.width, img.height, 4, rgba.data(),
                                img.width * 4))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Closing flushes buffered data and can fail too. It stands before && so that the file is
    // closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace rt
