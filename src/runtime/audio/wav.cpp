/*
 * Decodes a WAV file held in memory into 16-bit mono or stereo samples. It walks the chunks first,
 * noting the format and where the data lies, and judges them only afterwards, so the two chunks
 * may come in either order. Each sample then passes through a float between -1 and 1, whatever its
 * stored size.
 */
#include "runtime/audio/wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

std::uint32_t u32(const std::uint8_t* p) {
    // Bytes are joined lowest first, whatever the alignment. The top byte is widened to unsigned
    // because shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// One sample as a float in [-1, 1].
float read_sample(const std::uint8_t* p, int bits, bool is_float) {
    if (is_float) {
        float f;
        std::memcpy(&f, p, 4);
        // NaN and infinities become silence, as clamp would let a NaN through to the rounding.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
    // Eight-bit samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(u16(p)) / 32768.0f;
    case 24: {
        // The three bytes fill the top of the word so that their sign bit becomes its sign bit: 00
        // 00 40 makes 0x40000000, which scales to 0.5.
        std::int32_t v = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<std::uint32_t>(p[2]) << 24));
        return static_cast<float>(v / 2147483648.0);
    }
    default: return static_cast<float>(static_cast<std::int32_t>(u32(p)) / 2147483648.0);
    }
}

}  // namespace

bool read_wav(const std::vector<std::uint8_t>& bytes, SampleBuffer& out, std::string* error) {
    const std::size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail(error, "not a WAV file");

    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t data_len = 0;
    std::size_t pos = 12;
    while (pos + 8 <= n) {
        std::uint32_t len = u32(b + pos + 4);
        const std::uint8_t* body = b + pos + 8;
        std::size_t avail = n - pos - 8;
        if (std::memcmp(b + pos, "fmt ", 4) == 0) {
            if (len < 16 || avail < 16) return fail(error, "short format chunk");
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
            // The extensible tag keeps the real format in the first two bytes of its sub-format
            // field, at offset 24.
            if (format == 0xFFFE && len >= 26 && avail >= 26) format = u16(body + 24);
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            data = body;
            data_len = std::min<std::size_t>(len, avail);  // a cut-off file keeps what it has
        }
        if (len > avail) break;
        // Chunks are padded to an even length, so one of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<std::size_t>(len) + (len & 1);
    }
    bool is_float = format == 3;
    if (format != 1 && !is_float) return fail(error, "not PCM or float samples");
    // These sizes are the ones read_sample can decode; its default case takes whatever remains as
    // 32-bit integers.
    if (is_float ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail(error, "unsupported sample size");
    if (channels < 1 || channels > 16) return fail(error, "bad channel count");
    if (rate < 1000 || rate > 384000) return fail(error, "bad sample rate");
    if (!data) return fail(error, "no sample data");

    const std::size_t stride = static_cast<std::size_t>(bits / 8) * static_cast<std::size_t>(channels);
    // The checks above keep the stride at 1 or more. A partial last frame is dropped: 10 bytes of
    // 16-bit stereo give 2 frames.
    const std::size_t frames = data_len / stride;
    if (frames == 0) return fail(error, "no samples");
    const int kept = channels == 2 ? 2 : 1;
    SampleBuffer buf;
    buf.rate = static_cast<int>(rate);
    buf.channels = kept;
    buf.frames = frames;
    buf.data.resize(frames * static_cast<std::size_t>(kept));
    for (std::size_t f = 0; f < frames; ++f) {
        const std::uint8_t* p = data + f * stride;
        auto put = [&](std::size_t i, float v) {
            buf.data[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        };
        if (kept == 2) {
            put(2 * f, read_sample(p, bits, is_float));
            put(2 * f + 1, read_sample(p + bits / 8, bits, is_float));
        } else {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += read_sample(p + c * (bits / 8), bits, is_float);
            // Dividing by the channel count keeps the mix in range however many channels are
            // folded into one.
            put(f, sum / static_cast<float>(channels));
        }
    }
    // Assigned only after every check has passed, so a failed read leaves the caller's buffer as
    // it was.
    out = std::move(buf);
    return true;
}

}  // namespace rt
