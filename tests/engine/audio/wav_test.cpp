/*
 * Builds small WAVE files in memory, byte by byte, and checks what decode_wav makes of them: exact
 * float samples for the supported formats, whole frames from cut-off data, and null with a warning
 * for the rest. The sample values are fractions a float holds exactly, so the results are compared
 * without tolerance.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// WAVE numbers are little-endian, so the lowest byte goes first whatever the host's order: 16
// becomes 10 00 00 00.
void put_u32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void put_u16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}

// A WAVE file with the given format and raw sample bytes; `declared` overrides the data size.
std::string wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& data, int64_t declared = -1) {
    std::string s = "RIFF";
    put_u32(s, uint32_t(36 + data.size()));
    s += "WAVEfmt ";
    // The length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put_u32(s, 16);
    put_u16(s, format);
    put_u16(s, channels);
    put_u32(s, rate);
    put_u32(s, rate * channels * bits / 8);
    put_u16(s, uint16_t(channels * bits / 8));
    put_u16(s, bits);
    s += "LIST";  // a chunk the reader skips
    // The size leaves out the pad byte, which the reader has to step over itself to find the data
    // chunk at an even offset.
    put_u32(s, 3);
    s += "abc";
    s.push_back('\0');  // pad byte of the odd-sized chunk
    s += "data";
    put_u32(s, declared >= 0 ? uint32_t(declared) : uint32_t(data.size()));
    return s + data;
}

TEST(WavFile, DecodesPcmAndFloatFormats) {
    std::string pcm16;
    // 0x4000 is 16384, and 16384 / 32768 = 0.5; 0xC000 read as signed is -16384.
    put_u16(pcm16, 0x4000);  // left 0.5
    put_u16(pcm16, 0xC000);  // right -0.5
    auto stereo = decode_wav(wav(1, 2, 44100, 16, pcm16), "t");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->sample_rate(), 44100);
    EXPECT_EQ(stereo->samples(), (std::vector<float>{0.5f, -0.5f}));

    // 8-bit samples are unsigned with silence at 0x80, so 0xC0 gives (192 - 128) / 128 = 0.5.
    auto mono8 = decode_wav(wav(1, 1, 22050, 8, std::string("\x80\xC0", 2)), "t");
    ASSERT_NE(mono8, nullptr);
    EXPECT_EQ(mono8->samples(), (std::vector<float>{0.0f, 0.5f}));

    // The explicit length keeps the leading zero bytes, which would otherwise end the string at
    // once. Lowest byte first, this is 0xC00000, or -4194304 / 8388608.
    std::string pcm24("\x00\x00\xC0", 3);  // -0.5
    auto mono24 = decode_wav(wav(1, 1, 48000, 24, pcm24), "t");
    ASSERT_NE(mono24, nullptr);
    EXPECT_EQ(mono24->samples(), (std::vector<float>{-0.5f}));

    std::string f32(4, '\0');
    const float quarter = 0.25f;
    std::memcpy(f32.data(), &quarter, 4);
    auto mono_float = decode_wav(wav(3, 1, 48000, 32, f32), "t");
    ASSERT_NE(mono_float, nullptr);
    EXPECT_EQ(mono_float->samples(), (std::vector<float>{0.25f}));
}

TEST(WavFile, TruncatedDataKeepsWholeFrames) {
    // The header declares 1000 bytes but 7 are present, so the reader must go by what is there: 7
    // / 2 gives 3 frames.
    std::string pcm16(7, '\0');  // three whole mono frames and a stray byte
    auto s = decode_wav(wav(1, 1, 48000, 16, pcm16, 1000), "t");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frames(), 3u);
}

TEST(WavFile, RefusesWhatItCannotPlay) {
    const std::string one_frame(4, '\0');
    // The wav() entries each change one thing in an otherwise playable mono 16-bit file. The cut
    // at 36 bytes falls right after the format chunk: 12 for the RIFF header, 8 for the chunk
    // header and 16 for its fields.
    const std::vector<std::string> bad = {
        "",
        "RIFF\x10\0\0\0WAVE",
        "not a wave file at all",
        wav(2, 1, 48000, 16, one_frame),        // ADPCM
        wav(1, 6, 48000, 16, one_frame),        // six channels
        wav(1, 1, 48000, 12, one_frame),        // odd sample size
        wav(3, 1, 48000, 16, one_frame),        // 16-bit float
        wav(1, 1, 0, 16, one_frame),            // no rate
        wav(1, 1, 48000, 16, one_frame).substr(0, 36),  // no data chunk
    };
    for (const auto& bytes : bad) {
        ScopedLogCapture log;
        EXPECT_EQ(decode_wav(bytes, "bad.wav"), nullptr);
        EXPECT_TRUE(log.has_warning("bad.wav"));
    }
}

}  // namespace
}  // namespace engine
