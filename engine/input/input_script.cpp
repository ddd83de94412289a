/*
 * Holds input events keyed by frame number, hands out those of a given frame, and reads and writes
 * them as lines of "frame event". The entries stay sorted by frame because add() inserts in place;
 * events_at() and last_frame() rely on that order.
 */
#include "engine/input/input_script.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/text_tokens.h"
#include "engine/io/durable_file.h"

namespace engine {

void InputScript::add(uint64_t frame, InputEvent event) {
    // upper_bound lands after entries of an equal frame, so events of one frame keep the order
    // they were added. With frames 3, 5, 5, 9, a new 5 goes in before the 9.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), frame,
                                [](uint64_t f, const Entry& e) { return f < e.first; });
    entries_.insert(pos, Entry{frame, std::move(event)});
}

std::vector<InputEvent> InputScript::events_at(uint64_t frame) const {
    std::vector<InputEvent> events;
    auto pos = std::lower_bound(entries_.begin(), entries_.end(), frame,
                                [](const Entry& e, uint64_t f) { return e.first < f; });
    for (; pos != entries_.end() && pos->first == frame; ++pos) events.push_back(pos->second);
    return events;
}

// 0 stands both for an empty script and for one whose events are all at frame 0.
uint64_t InputScript::last_frame() const { return entries_.empty() ? 0 : entries_.back().first; }

std::string InputScript::to_text() const {
    std::string text;
    for (const auto& [frame, event] : entries_) {
        text += fmt::format("{} {}\n", frame, event.to_text());
    }
    return text;
}

InputScript InputScript::from_text(std::string_view text, std::string_view origin) {
    InputScript script;
    const auto lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Blank and comment lines count too, so the number in a warning matches the text.
        const size_t line_number = i + 1;
        const std::string_view line = trim(strip_comment(lines[i]));
        if (line.empty()) continue;
        const size_t space = line.find_first_of(" \t");
        auto frame = parse_integer(line.substr(0, space));
        // A line with a frame but no event has no space to split at and is treated as malformed.
        auto event = space == std::string_view::npos ? std::nullopt
                                                     : InputEvent::from_text(line.substr(space));
        if (!frame || *frame < 0 || !event) {
            warning("input script {}:{}: malformed line skipped: {}", escape_control(origin), line_number,
                    escape_control(line));
            continue;
        }
        // Going through add() lets the lines come in any frame order.
        script.add(static_cast<uint64_t>(*frame), std::move(*event));
    }
    return script;
}

std::optional<InputScript> InputScript::load_file(const std::string& path) {
    auto text = DurableFile::read_definition(path, MAX_FILE_BYTES, "input script");
    if (!text) return std::nullopt;
    return from_text(*text, path);
}

}  // namespace engine
