#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/oscillator.h"

namespace engine {

// A piece of music in the engine's note language (`.music` files, see docs/AUDIO.md): a tempo,
// channels with a waveform and a volume envelope, and the notes of each channel in an intro
// part (played once) and a loop part (repeated).
class MusicScore {
public:
    struct Channel {
        std::string name;
        Waveform wave = Waveform::SQUARE;
        float duty = 0.5f;
        float volume = 0.5f;
        // -1 (left) .. 1 (right).
        float pan = 0.0f;
        // Envelope: attack and decay times (s), sustain level (0..1), release time (s).
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.7f;
        float release = 0.05f;
    };
    struct Note {
        // Beats (quarter notes) from the start of the part.
        double start = 0.0;
        // How long the note holds before its release begins, beats.
        double hold = 0.0;
        // Time until the next event of the channel, beats.
        double length = 0.0;
        double frequency = 0.0;
        // 0..1 (the `v` command over 15).
        float volume = 1.0f;
    };
    struct Part {
        // Notes per channel, in the channels' order.
        std::vector<std::vector<Note>> notes;
        // The length of the longest channel, beats.
        double length = 0.0;
        bool defined = false;
    };

    // Quarter notes per minute.
    double tempo = 120.0;
    std::vector<Channel> channels;
    Part intro;
    Part loop;

    double beat_sec() const { return 60.0 / tempo; }

    // Reads a score; null (with a warning naming `origin` and the line) when it has errors.
    static std::optional<MusicScore> parse(std::string_view text, std::string_view origin);
};

}  // namespace engine
