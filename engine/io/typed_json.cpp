#include "engine/io/typed_json.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/io/crypto.h"
#include "engine/io/json.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr const char* TAG = "$";

json real_component(double v) {
    if (std::isfinite(v)) return v;
    if (std::isnan(v)) return "nan";
    return v > 0 ? "inf" : "-inf";
}

json tagged(const char* type, json value) { return json{{TAG, type}, {"v", std::move(value)}}; }

json encode_entries(const Dictionary& dict) {
    json out = json::array();
    for (const auto& e : dict) {
        out.push_back(json::array({TypedJson::encode(e.key), TypedJson::encode(e.value)}));
    }
    return out;
}

class Decoder {
public:
    explicit Decoder(std::string* error) : error_(error) {}

    bool value(const json& in, Variant& out, int depth) {
        if (depth > Json::MAX_DEPTH) return fail("nested too deeply");
        switch (in.type()) {
            case json::value_t::null:
                out = Variant();
                return true;
            case json::value_t::boolean:
                out = in.get<bool>();
                return true;
            case json::value_t::number_integer:
                out = in.get<int64_t>();
                return true;
            case json::value_t::number_unsigned: {
                const auto u = in.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                    return fail("integer out of range");
                }
                out = static_cast<int64_t>(u);
                return true;
            }
            case json::value_t::number_float:
                out = in.get<double>();
                return true;
            case json::value_t::string:
                out = in.get_ref<const std::string&>();
                return true;
            case json::value_t::array: {
                Array items;
                items.reserve(in.size());
                for (const auto& e : in) {
                    Variant item;
                    if (!value(e, item, depth + 1)) return false;
                    items.push_back(std::move(item));
                }
                out = std::move(items);
                return true;
            }
            case json::value_t::object:
                return object(in, out, depth);
            default:
                return fail("unexpected JSON value");
        }
    }

private:
    bool fail(const char* why) {
        if (error_) *error_ = why;
        return false;
    }

    bool object(const json& in, Variant& out, int depth) {
        const auto tag = in.find(TAG);
        const auto v = in.find("v");
        if (tag == in.end() || !tag->is_string() || v == in.end()) return fail("untyped object");
        const std::string& type = tag->get_ref<const std::string&>();
        const size_t expected_keys = type == "record" ? 3 : 2;
        if (in.size() != expected_keys) return fail("unexpected fields in a typed value");
        if (type == "real") {
            double d = 0;
            if (!v->is_string() || !real(*v, d, false)) return fail("bad real");
            out = d;
            return true;
        }
        if (type == "bytes") {
            std::string bytes;
            if (!v->is_string() || !unhex(v->get_ref<const std::string&>(), bytes)) {
                return fail("bad bytes");
            }
            out = std::move(bytes);
            return true;
        }
        if (type == "vec2" || type == "rect2" || type == "color") {
            float c[4] = {};
            const size_t n = type == "vec2" ? 2 : 4;
            if (!floats(*v, c, n)) return fail("bad vector components");
            if (type == "vec2") out = Vec2(c[0], c[1]);
            if (type == "rect2") out = Rect2(c[0], c[1], c[2], c[3]);
            if (type == "color") out = Color(c[0], c[1], c[2], c[3]);
            return true;
        }
        if (type == "vec2i") {
            if (!v->is_array() || v->size() != 2) return fail("bad vec2i");
            int32_t c[2] = {};
            for (size_t i = 0; i < 2; ++i) {
                const json& e = (*v)[i];
                if (!e.is_number_integer()) return fail("bad vec2i");
                if (e.is_number_unsigned() ? e.get<uint64_t>() > INT32_MAX
                                           : (e.get<int64_t>() < INT32_MIN ||
                                              e.get<int64_t>() > INT32_MAX)) {
                    return fail("vec2i component out of range");
                }
                c[i] = static_cast<int32_t>(e.get<int64_t>());
            }
            out = Vec2i(c[0], c[1]);
            return true;
        }
        if (type == "dict") {
            Dictionary dict;
            if (!entries(*v, dict, depth)) return false;
            out = std::move(dict);
            return true;
        }
        if (type == "record") {
            const auto name = in.find("class");
            Variant class_name;
            if (name == in.end() || !value(*name, class_name, depth + 1) ||
                !class_name.is(Variant::Type::STRING)) {
                return fail("record without class");
            }
            Record record;
            record.class_name = *class_name.get_if<std::string>();
            if (!entries(*v, record.fields, depth)) return false;
            out = std::move(record);
            return true;
        }
        return fail("unknown value type");
    }

    bool entries(const json& in, Dictionary& dict, int depth) {
        if (!in.is_array()) return fail("dictionary entries are not a list");
        for (const auto& pair : in) {
            if (!pair.is_array() || pair.size() != 2) return fail("bad dictionary entry");
            Variant key;
            Variant item;
            if (!value(pair[0], key, depth + 1) || !value(pair[1], item, depth + 1)) return false;
            if (dict.has(key)) return fail("duplicate dictionary key");
            dict.set(key, std::move(item));
        }
        return true;
    }

    // A finite number, or one of "nan", "inf", "-inf".
    static bool real(const json& in, double& out, bool allow_number) {
        if (in.is_number()) {
            if (!allow_number) return false;
            out = in.get<double>();
            return true;
        }
        if (!in.is_string()) return false;
        const std::string& s = in.get_ref<const std::string&>();
        if (s == "nan") out = std::numeric_limits<double>::quiet_NaN();
        else if (s == "inf") out = std::numeric_limits<double>::infinity();
        else if (s == "-inf") out = -std::numeric_limits<double>::infinity();
        else return false;
        return true;
    }

    static bool floats(const json& in, float* out, size_t n) {
        if (!in.is_array() || in.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            double d = 0;
            if (!real(in[i], d, true)) return false;
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return false;
            out[i] = static_cast<float>(d);
        }
        return true;
    }

    static bool unhex(const std::string& hex, std::string& out) {
        if (hex.size() % 2 != 0) return false;
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        out.clear();
        out.reserve(hex.size() / 2);
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = digit(hex[i]);
            const int lo = digit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
        }
        return true;
    }

    std::string* error_;
};

}  // namespace

json TypedJson::encode(const Variant& value) {
    switch (value.type()) {
        case Variant::Type::NIL:
            return nullptr;
        case Variant::Type::BOOL:
            return *value.get_if<bool>();
        case Variant::Type::INT:
            return *value.get_if<int64_t>();
        case Variant::Type::REAL: {
            const double d = *value.get_if<double>();
            if (std::isfinite(d)) return d;
            return tagged("real", real_component(d));
        }
        case Variant::Type::STRING: {
            const std::string& s = *value.get_if<std::string>();
            if (Json::is_valid_utf8(s)) return s;
            return tagged("bytes", Crypto::to_hex(s));
        }
        case Variant::Type::VEC2: {
            const Vec2 v = *value.get_if<Vec2>();
            return tagged("vec2", json::array({real_component(v.x), real_component(v.y)}));
        }
        case Variant::Type::VEC2I: {
            const Vec2i v = *value.get_if<Vec2i>();
            return tagged("vec2i", json::array({v.x, v.y}));
        }
        case Variant::Type::RECT2: {
            const Rect2 r = *value.get_if<Rect2>();
            return tagged("rect2", json::array({real_component(r.position.x),
                                                real_component(r.position.y),
                                                real_component(r.size.x),
                                                real_component(r.size.y)}));
        }
        case Variant::Type::COLOR: {
            const Color c = *value.get_if<Color>();
            return tagged("color", json::array({real_component(c.r), real_component(c.g),
                                                real_component(c.b), real_component(c.a)}));
        }
        case Variant::Type::ARRAY: {
            json out = json::array();
            for (const auto& e : *value.get_if<Array>()) out.push_back(encode(e));
            return out;
        }
        case Variant::Type::DICTIONARY:
            return tagged("dict", encode_entries(*value.get_if<Dictionary>()));
        case Variant::Type::RECORD: {
            const Record& r = *value.get_if<Record>();
            json out = tagged("record", encode_entries(r.fields));
            out["class"] = encode(Variant(r.class_name));
            return out;
        }
    }
    return nullptr;
}

bool TypedJson::decode(const json& encoded, Variant& out, std::string* error) {
    Variant result;
    if (!Decoder(error).value(encoded, result, 0)) return false;
    out = std::move(result);
    return true;
}

}  // namespace engine
