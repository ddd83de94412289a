/*
 * Decodes RIFF WAVE bytes into an AudioStream of float samples. decode_wav walks the chunks,
 * noting the format fields and where the sample data lies, and checks them together only after the
 * walk. The noted data pointer refers to the caller's bytes, so they must stay alive until
 * sample_at has converted each sample into the new vector. load_wav_file does the same for a file,
 * with its path as the origin in warnings.
 */
#include "engine/audio/wav_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/text_tokens.h"
#include "engine/io/durable_file.h"

namespace engine {

namespace {

// Builds the little-endian value byte by byte, so neither the host's byte order nor the alignment
// of `p` matters.
uint32_t read_u32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t read_u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

float sample_at(const unsigned char* p, int bits, bool is_float) {
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
        case 8: return (float(p[0]) - 128.0f) / 128.0f;
        case 16: return float(int16_t(read_u16(p))) / 32768.0f;
        case 24: {
            // The three bytes go in the top of the word so that the sign lands in bit 31 and the
            // shift back extends it: FF FF FF becomes -256, then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
            return float(v >> 8) / 8388608.0f;
        }
        case 32: {
            const uint32_t raw = read_u32(p);
            if (is_float) {
                float f;
                std::memcpy(&f, &raw, sizeof f);
                // NaN is the one value unequal to itself and becomes silence; the rest is clamped
                // to -1..1.
                return f == f ? (f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f)) : 0.0f;
            }
            return float(double(int32_t(raw)) / 2147483648.0);
        }
    }
    return 0.0f;
}

}  // namespace

std::shared_ptr<AudioStream> decode_wav(std::string_view bytes, std::string_view origin,
                                        bool loop) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        warning("wav {}: not a RIFF WAVE file", origin);
        return nullptr;
    }
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool is_float = false;
    const unsigned char* samples = nullptr;
    size_t sample_bytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint32_t chunk_size = read_u32(data + pos + 4);
        const unsigned char* body = data + pos + 8;
        const size_t available = size - (pos + 8);
        if (std::memcmp(data + pos, "fmt ", 4) == 0) {
            // A format chunk too short to read ends the walk; if none was read before it, channels
            // is still 0 and the check below refuses the file.
            if (chunk_size < 16 || available < 16) break;
            const uint16_t format = read_u16(body);
            channels = read_u16(body + 2);
            // A rate too large for int turns negative here and fails the range check below.
            rate = int(read_u32(body + 4));
            bits = read_u16(body + 14);
            // Extensible headers carry the real format in their sub-format field.
            const uint16_t real_format =
                format == 0xFFFE && chunk_size >= 26 && available >= 26 ? read_u16(body + 24)
                                                                        : format;
            if (real_format != 1 && real_format != 3) {
                warning("wav {}: format {} is not PCM or float", origin, real_format);
                return nullptr;
            }
            is_float = real_format == 3;
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            samples = body;
            // A truncated file keeps what it holds.
            sample_bytes = chunk_size <= available ? chunk_size : available;
        }
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        const size_t advance = 8 + size_t(chunk_size) + (chunk_size & 1u);
        // Compared with the bytes left, so `pos` never passes `size` and the subtractions above
        // cannot wrap. A truncated last chunk ends the walk here, after its data was noted.
        if (advance > size - pos) break;
        pos += advance;
    }
    const bool bits_ok = bits == 8 || bits == 16 || bits == 24 || (bits == 32);
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 384000 || !bits_ok ||
        (is_float && bits != 32) || !samples) {
        warning("wav {}: unsupported or missing format (channels {}, {} Hz, {} bits)", origin,
                channels, rate, bits);
        return nullptr;
    }
    const size_t frame_bytes = size_t(channels) * size_t(bits / 8);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames. The
    // checks above ensure the divisor is not 0.
    const size_t frames = sample_bytes / frame_bytes;
    std::vector<float> out(frames * size_t(channels));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = sample_at(samples + i * size_t(bits / 8), bits, is_float);
    }
    return std::make_shared<AudioStream>(rate, channels, std::move(out), loop);
}

std::shared_ptr<AudioStream> load_wav_file(const std::string& path, bool loop) {
    auto bytes = DurableFile::read_definition(path, MAX_WAV_FILE_BYTES, "wav");
    if (!bytes) return nullptr;
    return decode_wav(*bytes, path, loop);
}

}  // namespace engine
