/*
 * Finds dialog files among the assets, reads them and hands their text to the parser with hooks
 * that emit on the event bus. load() resolves a name to a path and passes it to read_file(), which
 * calls parse(). Failures in load() and read_file() end in one warning and an empty result, while
 * parse() just fills in `error`.
 */
#include "game/entities/dialog_system/dialog_file_reader.h"


#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/durable_file.h"
#include "engine/render/assets.h"
#include "game/entities/dialog_system/dialog_file_parser.h"
#include "game/global/event_bus.h"

namespace game {

namespace {

// Answers of dialog files steer the running dialog through the event hub.
const DialogFileParser::AnswerHooks& event_hub_hooks() {
    // Built once and kept for the program's life, so the reference returned here stays valid while
    // a parser holds it.
    static const DialogFileParser::AnswerHooks hooks{
        [](int index) {
            // Bound to no node, so the callback stays valid whoever loaded the file. It reaches
            // the dialog that is listening when it runs.
            return DialogCallback([index] {
                EventBus::get().dialog_go_to_index.emit(index);
            });
        },
        [] {
            return DialogCallback([] {
                EventBus::get().dialog_end_dialog.emit();
            });
        },
    };
    return hooks;
}

}  // namespace

std::optional<DialogResource> DialogFileReader::parse(std::string_view text, std::string* error) {
    return DialogFileParser::parse(text, event_hub_hooks(), error);
}

std::optional<DialogResource> DialogFileReader::read_file(const std::string& path) {
    std::string text;
    const engine::FileError read_error = engine::DurableFile::read_data_file(path, text, DialogFileParser::MAX_FILE_BYTES);
    std::string error;
    std::optional<DialogResource> dialog;
    // Reported in the same words that the parser uses for oversized text.
    if (read_error == engine::FileError::TOO_LARGE) {
        error = fmt::format("larger than {} bytes", DialogFileParser::MAX_FILE_BYTES);
    } else if (read_error != engine::FileError::OK) {
        engine::warning("dialog file '{}': cannot be read; the game goes on without this dialog", engine::escape_control(path));
        // Leaves here because the warning is already written; going on would log a second one with
        // an empty reason.
        return std::nullopt;
    } else {
        dialog = parse(text, &error);
    }
    if (!dialog) {
        engine::warning("dialog file '{}': {}; the game goes on without this dialog", engine::escape_control(path), error);
    }
    return dialog;
}

std::optional<DialogResource> DialogFileReader::load(std::string_view name) {
    const std::string resource = fmt::format("{}/{}.json", FOLDER, name);
    const std::optional<std::string> path = engine::Assets::resolve(resource);
    if (!path) {
        engine::warning("dialog file '{}' not found; the game goes on without this dialog", engine::escape_control(resource));
        return std::nullopt;
    }
    return read_file(*path);
}

}  // namespace game
