// Map properties that size work or memory are clamped into what a level can use, with a warning
// naming the object; numbers no level uses on the other properties are refused the same way.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "demo/demo_classes.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/engine_classes.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/tiled_map.h"
#include "game/game_classes.h"

namespace game::testing {
namespace {

// Each test spells out a one-object map as JSON, has it parsed and built by the engine's map
// builder, then looks at the finished node, through ClassDB where a value is read back, and
// searches the captured log. So parsing, range handling and warning are checked together, with no
// range function called directly.
class MapPropertyRangesTest : public ::testing::Test {
protected:
    // gtest makes a new fixture object for each test, so these calls are repeated when the tests
    // share a process and have to tolerate that. They come before build(), which names the probe's
    // class only by its type string.
    MapPropertyRangesTest() {
        engine::register_engine_classes();
        engine::register_demo_classes();
        register_game_classes();
    }

    // A map with one object "Probe" of `type` whose rectangle is `width` px wide and which sets
    // `properties` (Tiled's JSON list); the built map's root.
    static std::unique_ptr<engine::Node2D> build(const std::string& type, const std::string& properties,
                                                 const std::string& width = "0") {
        // Arguments are pasted in unescaped, so `properties` has to be a JSON array and `width` a
        // JSON number; passing text lets a huge number reach the parser digit for digit. Id 7 and
        // the name Probe are what warned_about() searches for, and the layer name gives the node
        // path Objects/Probe.
        const std::string text = R"({"orientation":"orthogonal","width":4,"height":2,"tilewidth":8,"tileheight":8,
            "tilesets":[],"layers":[{"type":"objectgroup","name":"Objects","objects":[{"id":7,"name":"Probe","type":")" +
                                 type + R"(","x":40,"y":40,"width":)" + width + R"(,"height":8,"properties":)" + properties +
                                 "}]}]}";
        const auto map = engine::TiledMap::parse(text, "ranges.tmj");
        // A map that does not parse gives a null root, which the callers' ASSERT_TRUE(root) turns
        // into a failure.
        if (!map) return nullptr;
        return engine::MapBuilder::build(*map);
    }
};

// Both texts must stand in the same line: a warning about the probe and another one naming the
// property do not add up to a match. `property` is matched as a plain substring, so a phrase such
// as "left out" works too.
bool warned_about(const engine::ScopedLogCapture& log, const std::string& property) {
    for (const std::string& line : log.warnings()) {
        if (line.find("object 7 ('Probe'") != std::string::npos && line.find(property) != std::string::npos) return true;
    }
    return false;
}

TEST_F(MapPropertyRangesTest, SizedPropertiesAreClampedToWhatALevelCanUseWithAWarningNamingTheObject) {
    struct Case {
        const char* type;
        const char* property;
        const char* tiled_type;
        // JSON text rather than a number, so that values beyond int and forms such as 1e300 fit
        // one column.
        const char* value;
        // A double holds every 32-bit mask exactly, 4294967295 included.
        double expected;
        bool warns;
    };
    // Many groups pair the limit itself, which passes silently, with a value just above it, which
    // is clamped with a warning. Some large values catch narrowing before the clamp: 4294967297 is
    // 2^32 + 1 and cut to 32 bits would be 1, inside the range, yet 32 is expected; 2147483648 as
    // a signed 32-bit int would be negative and end at 0, not 32. The lower limit is not 0
    // throughout: a name_font_size of -16 becomes 8, and speed_attack goes down to -100000.
    const Case cases[] = {
        // The electric trap's column of parts: 100 000 000 ran out of memory.
        {"entities/enemy/electric_trap/electric_trap", "part_count", "int", "64", 64, false},
        {"entities/enemy/electric_trap/electric_trap", "part_count", "int", "65", 64, true},
        {"entities/enemy/electric_trap/electric_trap", "part_count", "int", "-1", 0, true},
        {"entities/enemy/electric_trap/electric_trap", "part_count", "int", "100000000", 64, true},
        {"entities/enemy/electric_trap/electric_trap", "part_count", "int", "9000000000000000000", 64, true},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", "bullet_count", "int", "32", 32, false},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", "bullet_count", "int", "33", 32, true},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", "bullet_count", "int", "-5", 0, true},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", "bullet_count", "int", "4294967297", 32, true},
        {"entities/destructible/streetlight/streetlight", "debris_count", "int", "32", 32, false},
        {"entities/destructible/streetlight/streetlight", "debris_count", "int", "33", 32, true},
        {"entities/destructible/streetlight/streetlight", "debris_count", "int", "-1", 0, true},
        {"entities/destructible/streetlight/streetlight", "debris_count", "int", "2147483648", 32, true},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", "debris_max", "int", "32", 32, false},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", "debris_max", "int", "1000", 32, true},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", "debris_min", "int", "-1000", 0, true},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", "debris_min", "float", "1e300", 32, true},
        {"entities/enemy/snarvel_wheel/wheel", "hit_sound_max_count", "int", "1024", 1024, false},
        {"entities/enemy/snarvel_wheel/wheel", "hit_sound_max_count", "int", "1025", 1024, true},
        {"entities/enemy/snarvel_wheel/wheel", "max_contacts_reported", "int", "64", 64, false},
        {"entities/enemy/snarvel_wheel/wheel", "max_contacts_reported", "int", "65", 64, true},
        {"entities/enemy/snarvel_wheel/wheel", "max_contacts_reported", "int", "-3", 0, true},
        {"entities/enemy/snarvel_wheel/wheel", "max_contacts_reported", "int", "123456789012", 64, true},
        {"entities/enemy/bat/bat", "max_slides", "int", "16", 16, false},
        {"entities/enemy/bat/bat", "max_slides", "int", "17", 16, true},
        {"entities/enemy/bat/bat", "max_slides", "int", "-1", 0, true},
        {"entities/enemy/bat/bat", "max_slides", "int", "1000000000", 16, true},
        {"entities/enemy/grobb_bomber/grenade", "explosion_radius", "float", "512", 512, false},
        {"entities/enemy/grobb_bomber/grenade", "explosion_radius", "float", "512.5", 512, true},
        {"entities/enemy/grobb_bomber/grenade", "explosion_radius", "float", "-10", 0, true},
        {"entities/enemy/grobb_bomber/grenade", "explosion_radius", "float", "1e300", 512, true},
        {"entities/world/levels/scenes/level_final_3", "title_font_size", "int", "128", 128, false},
        {"entities/world/levels/scenes/level_final_3", "title_font_size", "int", "129", 128, true},
        {"entities/world/levels/scenes/level_final_3", "name_font_size", "int", "-16", 8, true},
        {"entities/world/levels/scenes/level_final_3", "name_font_size", "int", "1000000", 128, true},
        // Layer masks use all 32 bits.
        {"entities/enemy/bat/bat", "collision_layer", "int", "4294967295", 4294967295.0, false},
        {"entities/enemy/electric_trap/electric_trap", "hit_area_mask", "int", "2147483648", 2147483648.0, false},
        {"entities/enemy/electric_trap/electric_trap", "hit_area_mask", "int", "-1", 0, true},
        // Times and speeds: negative waits, hour-long waits and speeds past a level in a step.
        {"entities/enemy/snarvel_gunner/snarvel_gunner", "shoot_time", "float", "3600", 3600, false},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", "shoot_time", "float", "-1", 0, true},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", "spawn_wait", "float", "1e12", 3600, true},
        {"entities/enemy/bat/bat", "speed_attack", "float", "1e30", 100000, true},
        {"entities/enemy/bat/bat", "speed_attack", "float", "-1e30", -100000, true},
    };
    engine::ClassDB& db = engine::ClassDB::instance();
    for (const Case& c : cases) {
        // The rows share the same assertion lines, so the trace tells which one failed. A failed
        // ASSERT ends the whole test and the remaining rows do not run, while a failed EXPECT lets
        // the loop go on.
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.property << " = " << c.value);
        // Made anew for each row and before build(), so it holds the warnings of this build and
        // none from an earlier row.
        engine::ScopedLogCapture log;
        // Doubled braces are literal ones to fmt: the first row gives
        // [{"name":"part_count","type":"int","value":64}].
        const std::string properties = fmt::format(R"([{{"name":"{}","type":"{}","value":{}}}])", c.property,
                                                   c.tiled_type, c.value);
        auto root = build(c.type, properties);
        ASSERT_TRUE(root);
        engine::Node* probe = root->get_node_or_null("Objects/Probe");
        ASSERT_NE(probe, nullptr) << ::testing::PrintToString(log.warnings());
        const std::optional<engine::Variant> value = db.get(*probe, c.property);
        ASSERT_TRUE(value);
        EXPECT_DOUBLE_EQ(value->as_real(), c.expected);
        // Compared with c.warns rather than just expected true, so a warning on a value within
        // range fails as well.
        EXPECT_EQ(warned_about(log, c.property), c.warns) << ::testing::PrintToString(log.warnings());
    }
}

TEST_F(MapPropertyRangesTest, ARectangleTooLargeForALevelSizesTheAreaAtTheLimit) {
    engine::ScopedLogCapture log;
    // No properties are set: the size under test comes from the object's rectangle alone,
    // 900000000 px wide.
    auto root = build("entities/enemy/thorns/thorns", "[]", "900000000");
    ASSERT_TRUE(root);
    engine::Node* probe = root->get_node_or_null("Objects/Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(engine::ClassDB::instance().get(*probe, "size")->as_vec2().x, 65536.0f);
    EXPECT_TRUE(warned_about(log, "size")) << ::testing::PrintToString(log.warnings());
}

TEST_F(MapPropertyRangesTest, AbsurdNumbersOnPropertiesWithoutARangeAreRefusedAndLeaveStrictObjectsOut) {
    {
        // A plain object keeps its own value.
        engine::ScopedLogCapture log;
        auto root = build("entities/enemy/bat/bat", R"([{"name":"rotation","type":"float","value":1e12}])");
        ASSERT_TRUE(root);
        engine::Node* probe = root->get_node_or_null("Objects/Probe");
        ASSERT_NE(probe, nullptr);
        // Refused, not clamped: rotation reads 0 instead of some nearest limit, unlike the ranged
        // properties above.
        EXPECT_FLOAT_EQ(static_cast<float>(engine::ClassDB::instance().get(*probe, "rotation")->as_real()), 0.0f);
        EXPECT_TRUE(warned_about(log, "rotation")) << ::testing::PrintToString(log.warnings());
    }
    {
        // A lift whose speed no level uses is left out of the map, as a wrongly typed one is.
        engine::ScopedLogCapture log;
        auto root = build("entities/world/enviroment/lift", R"([{"name":"speed","type":"float","value":1e300}])");
        ASSERT_TRUE(root);
        // The root is still built; leaving out the object shows only as a missing node.
        EXPECT_EQ(root->get_node_or_null("Objects/Probe"), nullptr);
        EXPECT_TRUE(warned_about(log, "left out")) << ::testing::PrintToString(log.warnings());
    }
}

}  // namespace
}  // namespace game::testing
