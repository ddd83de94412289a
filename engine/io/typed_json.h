#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/variant.h"

namespace engine {

// A JSON form of Variant that keeps every type exactly: integers stay integers, reals keep all
// their bits (NaN and infinities included), dictionary keys keep their types and order, text
// that is not UTF-8 is kept byte for byte. Booleans, integers, finite reals, UTF-8 text, null
// and arrays are plain JSON; every other value is an object {"$": type name, "v": ...}.
class TypedJson {
public:
    static nlohmann::json encode(const Variant& value);
    // Rebuilds a value from its encoding; false (with `error` saying why) for anything that
    // encode could not have made. `out` is only written on success.
    static bool decode(const nlohmann::json& encoded, Variant& out, std::string* error = nullptr);
};

}  // namespace engine
