#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/variant.h"
#include "engine/io/durable_file.h"

namespace engine {

// JSON reading and writing over nlohmann-json that reports errors instead of throwing them.
// Documents nested deeper than MAX_DEPTH are refused, so outside data cannot exhaust the stack.
// Read fields of outside documents through to_variant() and Variant's typed reads with
// fallbacks: nlohmann's own get<T>() and value() throw when a field has an unexpected type.
class Json {
public:
    static constexpr int MAX_DEPTH = 200;

    // Parses a whole document; nullopt on malformed text, with `error` (when given) telling
    // where and why ("at byte 12: ...").
    static std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr);
    // Compact text (indent < 0) or indented text. Invalid UTF-8 in strings is replaced with
    // U+FFFD rather than failing.
    static std::string dump(const nlohmann::json& value, int indent = -1);

    // Reads and parses a file; nullopt with a warning naming the file when it is missing,
    // unreadable or malformed (a missing file gives no warning when `quiet_if_missing`).
    static std::optional<nlohmann::json> read_file(const std::string& path,
                                                   bool quiet_if_missing = false);
    // Writes a document crash-safely (DurableFile::write_atomic); a failure is also warned.
    static FileError write_file(const std::string& path, const nlohmann::json& value,
                                int indent = -1);

    // Plain conversions for data exchanged with other programs: objects become dictionaries
    // with text keys, whole numbers INT, other numbers REAL. Deeper than MAX_DEPTH gives nil.
    static Variant to_variant(const nlohmann::json& value);
    // Dictionary keys become their text; vectors and rectangles become arrays of numbers,
    // colours "#rrggbbaa" text, records objects of their fields; non-finite reals become null.
    static nlohmann::json from_variant(const Variant& value);

    // True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above
    // U+10FFFF).
    static bool is_valid_utf8(std::string_view text);
};

}  // namespace engine
