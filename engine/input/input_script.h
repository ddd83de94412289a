#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

// A scripted input feed: events by frame number, delivered through Input exactly as the
// platform's events are (tests, the bot and the trainer drive the game with it; Input can also
// record what it delivers into one). Frame 1 is the first frame the tree runs.
//
// Text form, one event a line, '#' starts a comment:
//   12 key Space Space down
//   20 action jump up 1
class InputScript {
public:
    using Entry = std::pair<uint64_t, InputEvent>;
    // Script files larger than this are not read (bytes): hours of recorded play.
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;

    // Adds an event to a frame, after the events already there.
    void add(uint64_t frame, InputEvent event);
    // The events of a frame in order (empty when none).
    std::vector<InputEvent> events_at(uint64_t frame) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // The last frame with an event (0 when empty).
    uint64_t last_frame() const;
    void clear() { entries_.clear(); }

    std::string to_text() const;
    // Malformed lines are skipped with a warning naming `origin` and the line number.
    static InputScript from_text(std::string_view text, std::string_view origin = "script");
    static std::optional<InputScript> load_file(const std::string& path);

    bool operator==(const InputScript&) const = default;

private:
    // Kept sorted by frame; events of one frame keep their order.
    std::vector<Entry> entries_;
};

}  // namespace engine
