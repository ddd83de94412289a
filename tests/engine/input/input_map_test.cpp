// Input maps read from files are bounded: a file of many actions or bindings loads in linear
// time, keeping the first ones with a warning.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_map.h"

namespace engine {
namespace {

TEST(InputMapTest, ActionsAndBindingsPastTheLimitsAreSkippedWithAWarning) {
    // 100 000 actions took 41 s at start: each was looked up among those before it.
    std::string text = R"({"actions":[{"name":"jump","bindings":[)";
    // 72 different keys, each a thousand times.
    const std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 72'000; ++i) {
        text += fmt::format(R"({}"{}:{}")", i ? "," : "", (i / 36) % 2 ? "key" : "pkey", keys[static_cast<size_t>(i % 36)]);
    }
    text += "]}";
    for (int i = 0; i < 100'000; ++i) text += fmt::format(R"(,{{"name":"a{}","bindings":["pkey:A"]}})", i);
    text += "]}";
    ScopedLogCapture log;
    const auto map = InputMap::from_json(text, "many.json");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->actions().size(), InputMap::MAX_ACTIONS);
    EXPECT_EQ(map->actions().front().name, "jump");
    EXPECT_EQ(map->actions().back().name, fmt::format("a{}", InputMap::MAX_ACTIONS - 2));
    EXPECT_EQ(map->bindings("jump").size(), InputMap::MAX_BINDINGS);
    EXPECT_TRUE(log.has_warning("input map many.json: actions past the first 1024 are skipped"));
    EXPECT_TRUE(log.has_warning("action 'jump': bindings past the first 64 are skipped"));
}

}  // namespace
}  // namespace engine
