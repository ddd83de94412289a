/*
 * Turns JSON text into documents, and documents into Variant values and back, with failures
 * returned or logged. Text runs through a SAX handler that feeds nlohmann's DOM builder and stops
 * at the first error or at too deep a nesting. File reading puts DurableFile in front of that
 * parse, and writing hands it the finished text. The two Variant conversions are separate
 * recursive walks and do not undo each other, since vectors, colours and records lose their type.
 */
#include "engine/io/json.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {

using nlohmann::json;

// Builds the document through nlohmann's own DOM builder while counting the nesting depth and
// keeping the parse error's text instead of throwing it.
class DepthLimitedSax {
public:
    // The `false` turns off the builder's own exceptions, so errors end in a return value. The
    // builder fills `result` through a reference, so `result` must outlive this object.
    explicit DepthLimitedSax(json& result) : dom_(result, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) {
        return dom_.number_float(v, s);
    }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    // enter() runs first, so a container past the limit never reaches the builder, and the false
    // return makes sax_parse stop.
    bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
    bool key(std::string& k) { return dom_.key(k); }
    bool end_object() {
        // Leaving a container frees its level, so only open ones count: [[],[]] peaks at 2, not 3.
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) {
        error_ = fmt::format("at byte {}: {}", position, ex.what());
        return false;
    }

    const std::string& error() const { return error_; }

private:
    // Counts the container being opened: the 200th nested one passes, the 201st is refused. The
    // message is set here because a false from a start callback ends the parse without a call to
    // parse_error.
    bool enter() {
        if (++depth_ > Json::MAX_DEPTH) {
            error_ = fmt::format("nested deeper than {} levels", Json::MAX_DEPTH);
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
    std::string error_;
};

// The root is at depth 0, so a document that parse() accepted is never cut: its innermost
// container is at 199 at most and that one's elements at 200. Deeper documents can only be built
// in code.
Variant to_variant_at(const json& value, int depth) {
    if (depth > Json::MAX_DEPTH) return {};
    switch (value.type()) {
        case json::value_t::boolean:
            return value.get<bool>();
        case json::value_t::number_integer:
            return value.get<int64_t>();
        case json::value_t::number_unsigned: {
            const auto u = value.get<uint64_t>();
            // Variant's INT is signed, so 9223372036854775808 and above become REAL and may lose
            // their last digits, while 5 stays INT.
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                return static_cast<double>(u);
            }
            return static_cast<int64_t>(u);
        }
        case json::value_t::number_float:
            return value.get<double>();
        case json::value_t::string:
            return value.get_ref<const std::string&>();
        case json::value_t::array: {
            Array out;
            out.reserve(value.size());
            for (const auto& e : value) out.push_back(to_variant_at(e, depth + 1));
            return out;
        }
        case json::value_t::object: {
            Dictionary out;
            for (const auto& [k, v] : value.items()) out.set(k, to_variant_at(v, depth + 1));
            return out;
        }
        default:
            return {};
    }
}

// JSON has no text for NaN or infinity, so null is stored in the document itself, not just at
// dump.
json real_json(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

// Calls Json::from_variant for each value, which comes back here for nested dictionaries. Two keys
// with the same text share one member, and the later entry wins.
json from_dictionary(const Dictionary& dict) {
    json out = json::object();
    for (const auto& e : dict) {
        const std::string key = e.key.is(Variant::Type::STRING) ? *e.key.get_if<std::string>()
                                                               : e.key.to_string();
        out[key] = Json::from_variant(e.value);
    }
    return out;
}

}  // namespace

std::optional<json> Json::parse(std::string_view text, std::string* error) {
    json result;
    DepthLimitedSax sax(result);
    if (!json::sax_parse(text, &sax)) {
        if (error) *error = sax.error().empty() ? std::string("malformed JSON") : sax.error();
        return std::nullopt;
    }
    return result;
}

std::string Json::dump(const json& value, int indent) {
    // The `false` leaves non-ASCII characters as UTF-8 instead of escaping them; the error handler
    // is what keeps dump() from throwing on invalid UTF-8.
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

std::optional<json> Json::read_file(const std::string& path, bool quiet_if_missing) {
    std::string text;
    const FileError err = DurableFile::read_all(path, text);
    if (err != FileError::OK) {
        // Only a missing file can be quiet; one that exists but cannot be read warns whatever the
        // flag says.
        if (err != FileError::NOT_FOUND || !quiet_if_missing) {
            warning("cannot read JSON file '{}': {}", escape_control(path), file_error_name(err));
        }
        return std::nullopt;
    }
    std::string parse_error;
    auto doc = parse(text, &parse_error);
    // The parser's message quotes the bytes it stopped at.
    if (!doc) warning("malformed JSON in '{}' {}", escape_control(path), escape_control(parse_error));
    return doc;
}

FileError Json::write_file(const std::string& path, const json& value, int indent) {
    const FileError err = DurableFile::write_atomic(path, dump(value, indent));
    if (err != FileError::OK) warning("cannot write JSON file '{}': {}", path, file_error_name(err));
    return err;
}

Variant Json::to_variant(const json& value) { return to_variant_at(value, 0); }

json Json::from_variant(const Variant& value) {
    switch (value.type()) {
        case Variant::Type::NIL:
            return nullptr;
        case Variant::Type::BOOL:
            return *value.get_if<bool>();
        case Variant::Type::INT:
            return *value.get_if<int64_t>();
        case Variant::Type::REAL:
            return real_json(*value.get_if<double>());
        case Variant::Type::STRING:
            return *value.get_if<std::string>();
        case Variant::Type::VEC2: {
            const Vec2 v = *value.get_if<Vec2>();
            return json::array({real_json(v.x), real_json(v.y)});
        }
        case Variant::Type::VEC2I: {
            const Vec2i v = *value.get_if<Vec2i>();
            return json::array({v.x, v.y});
        }
        case Variant::Type::RECT2: {
            const Rect2 r = *value.get_if<Rect2>();
            return json::array({real_json(r.position.x), real_json(r.position.y),
                                real_json(r.size.x), real_json(r.size.y)});
        }
        case Variant::Type::COLOR: {
            std::string html(1, '#');
            html.append(value.get_if<Color>()->to_html());
            return html;
        }
        case Variant::Type::ARRAY: {
            json out = json::array();
            for (const auto& e : *value.get_if<Array>()) out.push_back(from_variant(e));
            return out;
        }
        case Variant::Type::DICTIONARY:
            return from_dictionary(*value.get_if<Dictionary>());
        // Only the fields are kept; class_name is dropped, so the result cannot be turned back
        // into a record.
        case Variant::Type::RECORD:
            return from_dictionary(value.get_if<Record>()->fields);
    }
    return nullptr;
}

bool Json::is_valid_utf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t code = 0;
        // C0 and C1 could only begin overlong two-byte forms, so starting at C2 spares that size a
        // check below. A stray continuation byte (80 to BF) matches no branch and is refused.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last continuation byte. A text of just E2 82 gives 0 + 2
        // >= 2, a cut-off character.
        if (i + extra >= n) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
            code = (code << 6) | (cc & 0x3F);
        }
        // Refuses what the lead byte alone lets through: E0 80 80 gives 0 (overlong), ED A0 80
        // gives 0xD800 (a surrogate) and F4 90 80 80 gives 0x110000 (too large).
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace engine
