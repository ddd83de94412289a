// libFuzzer target for the JSON reader used on files and answers from outside (queues,
// trainer files, web replies). A document that parses must convert to a Variant and dump to
// text that parses again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/io/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto doc = engine::Json::parse(text, &error);
    if (!doc) {
        if (error.empty()) std::abort();
        return 0;
    }
    const engine::Variant value = engine::Json::to_variant(*doc);
    const auto again = engine::Json::parse(engine::Json::dump(engine::Json::from_variant(value)));
    if (!again) std::abort();
    return 0;
}
