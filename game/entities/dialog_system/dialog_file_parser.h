#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/entities/dialog_system/dialog_callback.h"
#include "game/entities/dialog_system/dialog_resource.h"

namespace game {

// Parses dialog documents (JSON, documented in docs/DIALOGS.md) into dialog records. Anything
// malformed is refused whole with an error naming the field; nothing in a document can crash
// the game or make it hold more than the limits below.
class DialogFileParser {
public:
    static constexpr size_t MAX_FILE_BYTES = 256 * 1024;
    static constexpr size_t MAX_TEXT_BYTES = 4096;
    static constexpr size_t MAX_EVENTS = 512;
    static constexpr size_t MAX_CHOICES = 8;
    static constexpr int MAX_ICON_SIZE = 256;

    // What an answer of a document does when confirmed: jump to an event, or end the dialog.
    struct AnswerHooks {
        std::function<DialogCallback(int index)> go_to;
        std::function<DialogCallback()> end;
    };

    // The record of a document; nothing when it is malformed, with the reason in `error`
    // ("events[2].choices: ...").
    static std::optional<DialogResource> parse(std::string_view text, const AnswerHooks& hooks,
                                               std::string* error = nullptr);
};

}  // namespace game
