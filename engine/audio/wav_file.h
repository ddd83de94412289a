#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_stream.h"

namespace engine {

// Decodes a RIFF WAVE file held in memory: integer PCM of 8, 16, 24 or 32 bits or 32-bit
// float, mono or stereo. Null (with a warning naming `origin`) for anything else or a
// truncated file.
std::shared_ptr<AudioStream> decode_wav(std::string_view bytes, std::string_view origin,
                                        bool loop = false);
// Recorded sounds larger than this are not read (bytes).
inline constexpr size_t MAX_WAV_FILE_BYTES = 32u << 20;
std::shared_ptr<AudioStream> load_wav_file(const std::string& path, bool loop = false);

}  // namespace engine
