#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/entities/dialog_system/dialog_resource.h"

namespace game {

// Reads the game's dialog data files into dialog records (the format and its limits are
// DialogFileParser's); the answers of a file steer the running dialog through the event hub.
// A malformed file is refused whole with a warning naming the file and the field.
class DialogFileReader {
public:
    // Where the dialog files are, as a resource path under the assets.
    static constexpr std::string_view FOLDER = "entities/npc/dialogs";

    // Reads the dialog file `name` (without ".json") of FOLDER; nothing, with a warning, when it
    // is missing or malformed: the caller goes on without that dialog.
    static std::optional<DialogResource> load(std::string_view name);
    // Reads a dialog file from a path on disk, as load() does.
    static std::optional<DialogResource> read_file(const std::string& path);
    // Parses a dialog document; nothing when it is malformed, with the reason in `error`
    // ("events[2].choices: ...").
    static std::optional<DialogResource> parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace game
