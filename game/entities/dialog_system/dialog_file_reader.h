#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/entities/dialog_system/dialog_resource.h"

namespace game {

// Reads dialog data files (JSON, documented in docs/DIALOGS.md) into dialog records. Anything
// malformed is refused whole with an error that names the file and the field; nothing in a
// file can crash the game or make it hold more than the limits below.
class DialogFileReader {
public:
    // Where the dialog files are, as a resource path under the assets.
    static constexpr std::string_view FOLDER = "entities/npc/dialogs";
    static constexpr size_t MAX_FILE_BYTES = 256 * 1024;
    static constexpr size_t MAX_TEXT_BYTES = 4096;
    static constexpr size_t MAX_EVENTS = 512;
    static constexpr size_t MAX_CHOICES = 8;
    static constexpr int MAX_ICON_SIZE = 256;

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
