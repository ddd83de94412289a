/*
 * Turns a JSON dialog document into a record by walking it from the root to its events and their
 * answers, checking fields before they are used. The Reader's methods return false, or nothing, at
 * the first fault, and their callers pass that straight up, so a half-read dialog is dropped.
 * Field readers leave their output alone when an optional field is absent, which keeps the
 * defaults of the event types. Answers get their behaviour from the hooks the caller supplies, so
 * nothing here depends on a running dialog.
 */
#include "game/entities/dialog_system/dialog_file_parser.h"

#include <initializer_list>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Walks one document, remembering the first error with the path of the field it is about.
class Reader {
public:
    explicit Reader(const DialogFileParser::AnswerHooks& hooks) : hooks(hooks) {}

    // Held by reference: the hooks have to outlive the Reader, which parse() ensures by keeping
    // the Reader local.
    const DialogFileParser::AnswerHooks& hooks;
    std::string error;

    // Returns false so that a check can report and leave in one statement. A later call keeps the
    // earlier message, and an empty `where` stands for the document itself and adds no prefix.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where.empty() ? what : fmt::format("{}: {}", where, what);
        return false;
    }

    // Refuses a misspelled optional field, which would otherwise be ignored and silently leave its
    // default in place.
    bool only_fields(const Json& object, const std::string& where, std::initializer_list<std::string_view> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (std::string_view name : known) found = found || it.key() == name;
            if (!found) return fail(where, fmt::format("unknown field \"{}\"", engine::escape_control(it.key())));
        }
        return true;
    }

    // `out` is written last, after all checks have passed. An absent optional field succeeds and
    // leaves it as it was.
    bool text(const Json& object, const std::string& where, const char* field, bool required, std::string& out) {
        const auto it = object.find(field);
        if (it == object.end()) return required ? fail(where, fmt::format("missing \"{}\"", field)) : true;
        if (!it->is_string()) return fail(field_path(where, field), "expected a string");
        const std::string& value = it->get_ref<const std::string&>();
        // The limit counts bytes, not characters, so text outside ASCII reaches it with fewer
        // characters.
        if (value.size() > DialogFileParser::MAX_TEXT_BYTES) {
            return fail(field_path(where, field),
                        fmt::format("longer than {} bytes", DialogFileParser::MAX_TEXT_BYTES));
        }
        if (!engine::Json::is_valid_utf8(value)) return fail(field_path(where, field), "not valid UTF-8");
        out = value;
        return true;
    }

    bool flag(const Json& object, const std::string& where, const char* field, bool& out) {
        const auto it = object.find(field);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return fail(field_path(where, field), "expected true or false");
        out = it->get<bool>();
        return true;
    }

    // Takes whole numbers as well as fractions, and applies no range of its own.
    bool number(const Json& object, const std::string& where, const char* field, double& out) {
        const auto it = object.find(field);
        if (it == object.end()) return true;
        if (!it->is_number()) return fail(field_path(where, field), "expected a number");
        out = it->get<double>();
        return true;
    }

    // Reads an integer within `low` and `high`, both included. `out` stays empty when the field is
    // absent, so a caller can tell that from a given 0.
    bool whole(const Json& object, const std::string& where, const char* field, int64_t low, int64_t high,
               std::optional<int64_t>& out) {
        const auto it = object.find(field);
        if (it == object.end()) return true;
        // The JSON library stores 2.0 as a floating-point number, so it is refused here although
        // its value is whole.
        if (!it->is_number_integer()) return fail(field_path(where, field), "expected a whole number");
        // An unsigned value above INT64_MAX would turn negative when read as int64_t. It is capped
        // instead: 9223372036854775808 becomes INT64_MAX and then fails an upper limit such as
        // 256.
        const int64_t value = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)
                                  ? INT64_MAX
                                  : it->get<int64_t>();
        if (value < low || value > high) {
            return fail(field_path(where, field), fmt::format("must be between {} and {}", low, high));
        }
        out = value;
        return true;
    }

    std::optional<DialogResource> dialog(const Json& root) {
        // The comma runs fail() for its message, drops its false and returns nullopt, as this
        // method returns an optional rather than a bool.
        if (!root.is_object()) return fail("", "expected an object with \"events\""), std::nullopt;
        if (!only_fields(root, "", {"show_on_top", "events"})) return std::nullopt;
        DialogResource dialog;
        if (!flag(root, "", "show_on_top", dialog.show_on_top)) return std::nullopt;
        const auto events = root.find("events");
        if (events == root.end()) return fail("", "missing \"events\""), std::nullopt;
        if (!events->is_array()) return fail("events", "expected a list"), std::nullopt;
        // Checked before the loop, so an oversized list is refused without building any of its
        // events.
        if (events->size() > DialogFileParser::MAX_EVENTS) {
            return fail("events", fmt::format("more than {} events", DialogFileParser::MAX_EVENTS)), std::nullopt;
        }
        // The full count is handed down so that an answer can jump forward to an event that has
        // not been read yet.
        const int64_t count = static_cast<int64_t>(events->size());
        for (size_t i = 0; i < events->size(); ++i) {
            if (!event((*events)[i], fmt::format("events[{}]", i), count, dialog)) return std::nullopt;
        }
        return dialog;
    }

private:
    static std::string field_path(const std::string& where, const char* field) {
        return where.empty() ? field : fmt::format("{}.{}", where, field);
    }

    // Reads "type" first, because it decides which other fields are allowed.
    bool event(const Json& object, const std::string& where, int64_t count, DialogResource& dialog) {
        if (!object.is_object()) return fail(where, "expected an object");
        std::string type;
        if (!text(object, where, "type", true, type)) return false;
        if (type == "text") return text_event(object, where, dialog);
        if (type == "choice") return choice_event(object, where, count, dialog);
        return fail(where + ".type",
                    fmt::format("unknown event type \"{}\" (\"text\" or \"choice\")", engine::escape_control(type)));
    }

    bool text_event(const Json& object, const std::string& where, DialogResource& dialog) {
        if (!only_fields(object, where,
                         {"type", "text", "character", "is_end_of_dialog", "type_speed", "icon_texture", "icon_size"})) {
            return false;
        }
        DialogTextEvent event;
        std::optional<int64_t> icon_size;
        if (!text(object, where, "text", true, event.text) || !text(object, where, "character", false, event.character) ||
            !flag(object, where, "is_end_of_dialog", event.is_end_of_dialog) ||
            !number(object, where, "type_speed", event.type_speed) ||
            !text(object, where, "icon_texture", false, event.icon_texture) ||
            !whole(object, where, "icon_size", 1, DialogFileParser::MAX_ICON_SIZE, icon_size)) {
            return false;
        }
        // Without the field the event keeps its own default size.
        if (icon_size) event.icon_size = static_cast<int>(*icon_size);
        // One event is added per list entry and in order, so the index given by add() equals the
        // position in the document that "go_to" refers to.
        dialog.add(std::move(event));
        return true;
    }

    bool choice_event(const Json& object, const std::string& where, int64_t count, DialogResource& dialog) {
        // Icons belong to text events, so "icon_texture" or "icon_size" is an unknown field here.
        if (!only_fields(object, where, {"type", "text", "character", "is_end_of_dialog", "type_speed", "choices"})) {
            return false;
        }
        DialogChoiceEvent event;
        if (!text(object, where, "text", true, event.text) || !text(object, where, "character", false, event.character) ||
            !flag(object, where, "is_end_of_dialog", event.is_end_of_dialog) ||
            !number(object, where, "type_speed", event.type_speed)) {
            return false;
        }
        const auto choices = object.find("choices");
        const std::string list = where + ".choices";
        if (choices == object.end()) return fail(where, "missing \"choices\"");
        if (!choices->is_array()) return fail(list, "expected a list");
        if (choices->empty()) return fail(list, "a choice needs at least one answer");
        if (choices->size() > DialogFileParser::MAX_CHOICES) {
            return fail(list, fmt::format("more than {} answers", DialogFileParser::MAX_CHOICES));
        }
        for (size_t i = 0; i < choices->size(); ++i) {
            const std::string at = fmt::format("{}[{}]", list, i);
            const Json& answer = (*choices)[i];
            if (!answer.is_object()) return fail(at, "expected an object");
            if (!only_fields(answer, at, {"text", "go_to", "end"})) return false;
            DialogChoice choice;
            std::optional<int64_t> go_to;
            bool end = false;
            // A target must exist in this document: with 3 events "go_to" may be 0 to 2. Pointing
            // at the question's own index is accepted.
            if (!text(answer, at, "text", true, choice.text) || !whole(answer, at, "go_to", 0, count - 1, go_to) ||
                !flag(answer, at, "end", end)) {
                return false;
            }
            // Exactly one of the two must be in force. With neither, false == false fails; with
            // both, true == true fails. "go_to": 2 beside "end": false passes, while "end": false
            // alone does not.
            if (go_to.has_value() == end) return fail(at, "an answer needs either \"go_to\" or \"end\": true");
            // The hook is called now, while parsing, to make the callback; the callback itself
            // runs when the player confirms the answer.
            choice.callback = go_to ? hooks.go_to(static_cast<int>(*go_to)) : hooks.end();
            event.choices.push_back(std::move(choice));
        }
        dialog.add(std::move(event));
        return true;
    }
};

}  // namespace

std::optional<DialogResource> DialogFileParser::parse(std::string_view text, const AnswerHooks& hooks,
                                                      std::string* error) {
    Reader reader(hooks);
    std::optional<DialogResource> dialog;
    // The size is tested before the JSON parser sees the text, so an oversized document costs no
    // parsing.
    if (text.size() > MAX_FILE_BYTES) {
        reader.fail("", fmt::format("larger than {} bytes", MAX_FILE_BYTES));
    } else if (std::string parse_error; auto root = engine::Json::parse(text, &parse_error)) {
        dialog = reader.dialog(*root);
    } else {
        // `parse_error` is declared in the condition above and is still in scope in this branch.
        reader.fail("", "not valid JSON " + parse_error);
    }
    // `error` may be null, and it is left untouched on success.
    if (!dialog && error) *error = reader.error;
    return dialog;
}

}  // namespace game
