/*
 * Turns the text of a sound effect into an SfxDefinition, one line at a time, starting from the
 * struct's defaults. The wave, loop and seed names have their own branches; other names are looked
 * up in a table that pairs each with a member pointer and a range. A line that cannot be used logs
 * a warning with its 1-based number and leaves the definition as it was, so parsing always reaches
 * the end of the text.
 */
#include "engine/audio/sfx_definition.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/input/text_tokens.h"

namespace engine {

namespace {

struct FloatField {
    std::string_view name;
    float SfxDefinition::*member;
    float min;
    float max;
};

// Bound for the slides and sweeps, which may be negative as well as positive.
constexpr float BIG = 1.0e6f;

// The count is part of the type, so a new row needs it raised too. A count above the number of
// rows would leave an entry with an empty name and a null member pointer, which a line such as "=
// 5" would match.
const std::array<FloatField, 21> FLOAT_FIELDS = {{
    {"volume", &SfxDefinition::volume, 0.0f, 1.0f},
    {"attack", &SfxDefinition::attack, 0.0f, 10.0f},
    {"sustain", &SfxDefinition::sustain, 0.0f, 10.0f},
    {"punch", &SfxDefinition::punch, 0.0f, 1.0f},
    {"decay", &SfxDefinition::decay, 0.0f, 10.0f},
    {"frequency", &SfxDefinition::frequency, 1.0f, 20000.0f},
    {"frequency_min", &SfxDefinition::frequency_min, 0.0f, 20000.0f},
    {"slide", &SfxDefinition::slide, -BIG, BIG},
    {"slide_accel", &SfxDefinition::slide_accel, -BIG, BIG},
    {"vibrato_depth", &SfxDefinition::vibrato_depth, 0.0f, 1.0f},
    {"vibrato_rate", &SfxDefinition::vibrato_rate, 0.0f, 1000.0f},
    {"arpeggio", &SfxDefinition::arpeggio, -48.0f, 48.0f},
    {"arpeggio_delay", &SfxDefinition::arpeggio_delay, 0.0f, 10.0f},
    {"duty", &SfxDefinition::duty, 0.0f, 1.0f},
    {"duty_sweep", &SfxDefinition::duty_sweep, -BIG, BIG},
    {"repeat", &SfxDefinition::repeat, 0.0f, 10.0f},
    {"lowpass", &SfxDefinition::lowpass, 0.0f, 20000.0f},
    {"lowpass_sweep", &SfxDefinition::lowpass_sweep, -BIG, BIG},
    {"resonance", &SfxDefinition::resonance, 0.0f, 1.0f},
    {"highpass", &SfxDefinition::highpass, 0.0f, 20000.0f},
    {"highpass_sweep", &SfxDefinition::highpass_sweep, -BIG, BIG},
}};

}  // namespace

SfxDefinition SfxDefinition::parse(std::string_view text, std::string_view origin) {
    SfxDefinition def;
    // The file's name and its words are outside text.
    const std::string where = escape_control(origin);
    const auto lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trim(strip_comment(lines[i]));
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            warning("sound effect {}:{}: expected 'name = value'", where, i + 1);
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        // The three special names end in `continue` even after a bad value, so they are not
        // reported again below as unknown parameters.
        if (name == "wave") {
            if (auto wave = waveform_from_name(value)) {
                def.wave = *wave;
            } else {
                warning("sound effect {}:{}: unknown wave '{}'", where, i + 1, escape_control(value));
            }
            continue;
        }
        if (name == "loop") {
            if (value == "true" || value == "1") {
                def.loop = true;
            } else if (value == "false" || value == "0") {
                def.loop = false;
            } else {
                warning("sound effect {}:{}: loop must be true or false", where, i + 1);
            }
            continue;
        }
        if (name == "seed") {
            auto seed = parse_integer(value);
            // A negative number is refused rather than converted: -1 would wrap to
            // 18446744073709551615.
            if (seed && *seed >= 0) {
                def.seed = uint64_t(*seed);
            } else {
                warning("sound effect {}:{}: seed must be a whole number", where, i + 1);
            }
            continue;
        }
        auto field = std::find_if(FLOAT_FIELDS.begin(), FLOAT_FIELDS.end(),
                                  [name](const FloatField& f) { return f.name == name; });
        if (field == FLOAT_FIELDS.end()) {
            warning("sound effect {}:{}: unknown parameter '{}'", where, i + 1, escape_control(name));
            continue;
        }
        auto number = parse_double(value);
        if (!number) {
            warning("sound effect {}:{}: '{}' is not a number", where, i + 1, escape_control(value));
            continue;
        }
        // Out-of-range numbers are clamped without a warning: "volume = 3" stores 1 and "frequency
        // = 0" stores 1. A name given twice keeps its last usable value.
        def.*(field->member) = std::clamp(float(*number), field->min, field->max);
    }
    return def;
}

}  // namespace engine
