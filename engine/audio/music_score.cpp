/*
 * Turns the text of a score into channels and timed notes, line by line. parse() handles tempo,
 * channel and part lines itself and passes the text after a channel's colon to an MmlReader, which
 * appends notes to that channel's list and moves its clock on. The channel's state outlives the
 * reader, so several lines for one channel join up; a part heading resets it. Errors go into one
 * string per line, which ends nested reads and makes parse() return null.
 */
#include "engine/audio/music_score.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/text_tokens.h"

namespace engine {

namespace {

// Guards against scores whose repeats blow up.
constexpr size_t MAX_NOTES_PER_PART = 200000;
// The line itself is depth 0, so eight nested brackets are accepted and a ninth is refused. This
// also bounds the recursion between read() and read_repeat().
constexpr int MAX_REPEAT_DEPTH = 8;

// What a channel carries from one command to the next. Times are in beats, a quarter note being 1.
// The gate counts eighths of a note's length: at 7, a one-beat note holds for 0.875 beats.
struct ChannelState {
    int octave = 4;
    double default_length = 1.0;
    int gate = 7;
    float volume = 1.0f;
    double time = 0.0;
};

// Reads the note commands of one channel. It keeps only references, so the state, the note list
// and the error string must outlive it, and the string must start empty or read() does nothing.
class MmlReader {
public:
    MmlReader(ChannelState& state, std::vector<MusicScore::Note>& notes, std::string& error)
        : state_(state), notes_(notes), error_(error) {}

    bool read(std::string_view text, int depth) {
        size_t i = 0;
        while (i < text.size() && error_.empty()) {
            const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
            ++i;
            if (c == ' ' || c == '\t' || c == '|' || c == '\r') continue;
            switch (c) {
                case '[': read_repeat(text, i, depth); break;
                case ']': error_ = "']' without '['"; break;
                case 'o': {
                    auto n = read_number(text, i);
                    if (!n || *n > 8) error_ = "octave must be 0 to 8";
                    else state_.octave = int(*n);
                    break;
                }
                case '>': ++state_.octave; break;
                case '<': --state_.octave; break;
                case 'l': {
                    // A bare `l` is an error: falling back to the default would leave it
                    // unchanged.
                    auto length = read_length(text, i, false);
                    if (length) state_.default_length = *length;
                    break;
                }
                case 'v': {
                    auto n = read_number(text, i);
                    if (!n || *n > 15) error_ = "volume must be 0 to 15";
                    else state_.volume = float(*n) / 15.0f;
                    break;
                }
                case 'q': {
                    auto n = read_number(text, i);
                    if (!n || *n < 1 || *n > 8) error_ = "gate must be 1 to 8";
                    else state_.gate = int(*n);
                    break;
                }
                case 'r': {
                    auto length = read_length(text, i, true);
                    if (length) state_.time += *length;
                    break;
                }
                case '^': {
                    auto length = read_length(text, i, true);
                    if (!length) break;
                    // A tie lengthens the last note only if that note ends right now; after a rest
                    // it just adds more silence. The tolerance absorbs rounding in summed lengths
                    // such as thirds of a beat. The hold is recomputed over the whole note with
                    // the current gate: `c4^8` at gate 7 has length 1.5 and hold 1.3125.
                    if (!notes_.empty() &&
                        std::fabs(notes_.back().start + notes_.back().length - state_.time) < 1e-9) {
                        MusicScore::Note& last = notes_.back();
                        last.length += *length;
                        last.hold = last.length * state_.gate / 8.0;
                    }
                    state_.time += *length;
                    break;
                }
                default:
                    if (c >= 'a' && c <= 'g') {
                        read_note(c, text, i);
                    } else {
                        error_ = fmt::format("unexpected '{}'", text[i - 1]);
                    }
            }
            // Checked after each command, so read_note() sees only octaves 0 to 8. At octave 8,
            // `><` fails on the `>` although the `<` would bring it back.
            if (state_.octave < 0 || state_.octave > 8) error_ = "octave out of range 0 to 8";
        }
        return error_.empty();
    }

private:
    static std::optional<long> read_number(std::string_view text, size_t& i) {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // Six digits at most keep stol far from overflow. The index has moved past the digits even
        // when the result is null.
        if (i == start || i - start > 6) return std::nullopt;
        return std::stol(std::string(text.substr(start, i - start)));
    }

    // A note length: "4" a quarter, "8." a dotted eighth; without a number the default.
    std::optional<double> read_length(std::string_view text, size_t& i, bool default_ok) {
        double beats = state_.default_length;
        const size_t before = i;
        auto n = read_number(text, i);
        if (n) {
            if (*n < 1 || *n > 64) {
                error_ = "note length must be 1 to 64";
                return std::nullopt;
            }
            // In beats: 8 gives 0.5, and 3 gives 4/3.
            beats = 4.0 / double(*n);
        } else if (!default_ok || i != before) {
            error_ = "a note length is missing";
            return std::nullopt;
        }
        // Each dot adds half of what the previous one added: `4.` is 1.5 beats and `4..` is 1.75.
        // Dots also apply to a default length.
        double add = beats / 2.0;
        while (i < text.size() && text[i] == '.') {
            beats += add;
            add /= 2.0;
            ++i;
        }
        return beats;
    }

    void read_note(char letter, std::string_view text, size_t& i) {
        static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        int semitone = SEMITONES[letter - 'a'];
        // Signs add up and may cross the octave: `c-` in octave 4 is one semitone below its C,
        // number 59.
        while (i < text.size() && (text[i] == '+' || text[i] == '#' || text[i] == '-')) {
            semitone += text[i] == '-' ? -1 : 1;
            ++i;
        }
        auto length = read_length(text, i, true);
        if (!length) return;
        if (notes_.size() >= MAX_NOTES_PER_PART) {
            error_ = "too many notes";
            return;
        }
        // MIDI numbering: octave 4 puts c at 60 and a at 69, which the formula below maps to
        // exactly 440 Hz.
        const int midi = 12 * (state_.octave + 1) + semitone;
        MusicScore::Note note;
        note.start = state_.time;
        note.length = *length;
        note.hold = *length * state_.gate / 8.0;
        note.frequency = 440.0 * std::exp2((midi - 69) / 12.0);
        note.volume = state_.volume;
        notes_.push_back(note);
        state_.time += *length;
    }

    void read_repeat(std::string_view text, size_t& i, int depth) {
        if (depth >= MAX_REPEAT_DEPTH) {
            error_ = "repeats nested too deep";
            return;
        }
        int level = 1;
        size_t j = i;
        // Finds the matching bracket by counting levels, and stops one past it. For `[c[d]3]2` the
        // inner text is `c[d]3` and the count that follows is 2. The search sees only this line,
        // so a repeat cannot span lines.
        for (; j < text.size() && level > 0; ++j) {
            if (text[j] == '[') ++level;
            if (text[j] == ']') --level;
        }
        if (level != 0) {
            error_ = "'[' without ']'";
            return;
        }
        const std::string_view inner = text.substr(i, j - 1 - i);
        i = j;
        long count = 2;
        if (auto n = read_number(text, i)) count = *n;
        if (count < 1 || count > 999) {
            error_ = "repeat count must be 1 to 999";
            return;
        }
        // The text is read afresh on each pass with the state left by the one before, so `[c>]3`
        // climbs an octave per pass. An error inside ends the loop.
        for (long k = 0; k < count && error_.empty(); ++k) read(inner, depth + 1);
    }

    ChannelState& state_;
    std::vector<MusicScore::Note>& notes_;
    std::string& error_;
};

// Applies one `name=number` option. Numbers out of range are clamped silently; only a malformed
// option or an unknown name is an error.
bool read_channel_option(MusicScore::Channel& channel, std::string_view option,
                         std::string& error) {
    const size_t eq = option.find('=');
    const std::string_view key = option.substr(0, eq);
    auto value = eq == std::string_view::npos ? std::nullopt : parse_double(option.substr(eq + 1));
    if (!value) {
        error = fmt::format("channel option '{}' is not name=number", option);
        return false;
    }
    const float v = float(*value);
    // Kept off 0 and 1, where a square wave would never change sign and so make no tone.
    if (key == "duty") channel.duty = std::clamp(v, 0.02f, 0.98f);
    else if (key == "volume") channel.volume = std::clamp(v, 0.0f, 1.0f);
    else if (key == "pan") channel.pan = std::clamp(v, -1.0f, 1.0f);
    else if (key == "attack") channel.attack = std::clamp(v, 0.0f, 10.0f);
    else if (key == "decay") channel.decay = std::clamp(v, 0.0f, 10.0f);
    else if (key == "sustain") channel.sustain = std::clamp(v, 0.0f, 1.0f);
    else if (key == "release") channel.release = std::clamp(v, 0.0f, 10.0f);
    else {
        error = fmt::format("unknown channel option '{}'", key);
        return false;
    }
    return true;
}

}  // namespace

// Any error discards the whole score. Tempo and channel lines count only before the first part
// heading, so the channel list is fixed by the time notes refer to it.
std::optional<MusicScore> MusicScore::parse(std::string_view text, std::string_view origin) {
    MusicScore score;
    Part* part = nullptr;
    std::vector<ChannelState> states;
    const auto lines = split_lines(text);
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::string_view line = trim(strip_comment(lines[li]));
        if (line.empty()) continue;
        std::string error;
        const auto words = split_words(line);
        if (line == "[intro]" || line == "[loop]") {
            part = line == "[intro]" ? &score.intro : &score.loop;
            if (part->defined) error = fmt::format("part {} appears twice", line);
            part->defined = true;
            // One note list and one state per channel, matched by index. Octave, length, gate and
            // volume start from their defaults here, so nothing set in the intro carries into the
            // loop.
            part->notes.assign(score.channels.size(), {});
            states.assign(score.channels.size(), ChannelState{});
        } else if (words[0] == "tempo" && !part) {
            auto tempo = words.size() == 2 ? parse_double(words[1]) : std::nullopt;
            if (!tempo || *tempo < 10.0 || *tempo > 1000.0) error = "tempo must be 10 to 1000";
            else score.tempo = *tempo;
        } else if (words[0] == "channel" && !part) {
            Channel channel;
            auto wave = words.size() >= 3 ? waveform_from_name(words[2]) : std::nullopt;
            if (!wave) {
                error = "expected 'channel <name> <wave> [option=value ...]'";
            } else {
                channel.name = std::string(words[1]);
                channel.wave = *wave;
                for (size_t w = 3; w < words.size() && error.empty(); ++w) {
                    read_channel_option(channel, words[w], error);
                }
                // Compared before the new channel is added, or it would match itself.
                for (const auto& other : score.channels) {
                    if (other.name == channel.name) error = "a channel of that name exists";
                }
                score.channels.push_back(channel);
            }
        } else if (part && line.find(':') != std::string_view::npos) {
            const size_t colon = line.find(':');
            const std::string_view name = trim(line.substr(0, colon));
            auto it = std::find_if(score.channels.begin(), score.channels.end(),
                                   [name](const Channel& c) { return c.name == name; });
            if (it == score.channels.end()) {
                error = fmt::format("no channel '{}'", name);
            } else {
                const size_t index = size_t(it - score.channels.begin());
                MmlReader reader(states[index], part->notes[index], error);
                reader.read(line.substr(colon + 1), 0);
                // Taken from the clock and not from the last note, so trailing rests count towards
                // the part's length.
                part->length = std::max(part->length, states[index].time);
            }
        } else {
            error = part ? "expected '<channel>: <notes>'"
                         : "expected 'tempo', 'channel', '[intro]' or '[loop]'";
        }
        if (!error.empty()) {
            // The message can quote text from the score, so it is escaped like the origin.
            warning("music {}:{}: {}", escape_control(origin), li + 1, escape_control(error));
            return std::nullopt;
        }
    }
    // A part heading is enough to pass; a part without notes is accepted.
    if (!score.intro.defined && !score.loop.defined) {
        warning("music {}: neither an [intro] nor a [loop] part", escape_control(origin));
        return std::nullopt;
    }
    return score;
}

}  // namespace engine
