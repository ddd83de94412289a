// World objects placed from maps with bad data are left out with a warning naming them; the
// rest of the map is built.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/tiled_map.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Builds a small map written in the test and checks by name which of its objects became nodes and
// which were only reported in the log. Good and bad objects share one layer, so a bad one that
// stopped the build would also show in the missing good ones.
class WorldObjectsMapTest : public GameFixture {
protected:
    void SetUp() override { start(false); }
};

// Doubled braces are fmt's escape for single ones. `properties` is inserted as it stands and so
// has to be a JSON array; the default is an empty one.
std::string object(int id, const char* name, const char* type, const std::string& properties = "[]") {
    return fmt::format(R"({{"id":{},"name":"{}","type":"{}","x":40,"y":40,"width":0,"height":0,"point":true,"properties":{}}})",
                       id, name, type, properties);
}

TEST_F(WorldObjectsMapTest, ObjectsWithWrongPropertiesOrMissingMarkersAreLeftOutWithAWarning) {
    // Each bad object has a single wrong property: text for a number, a marker id that no object
    // has, values out of range (99, and 101 for a chance), or a number for the area. Capsule_Good
    // refers to id 9, which comes later in the list, so a marker need not precede its user.
    const std::string objects = "[" +
        object(1, "Safe_Good", "entities/destructible/safe/safe") + "," +
        object(2, "Safe_Bad", "entities/destructible/safe/safe", R"([{"name":"health","type":"string","value":"lots"}])") + "," +
        object(3, "Capsule_Bad", "entities/destructible/update_capsule/update_capsule",
               R"([{"name":"spawn_point","type":"object","value":999}])") + "," +
        object(4, "Coin_Bad", "entities/pickable/coin/coin", R"([{"name":"pickup_type","type":"int","value":99}])") + "," +
        object(5, "Chance_Bad", "entities/destructible/crate/crate", R"([{"name":"item_spawn_chance","type":"int","value":101}])") + "," +
        object(6, "Zone_Bad", "entities/dead_zone/dead_zone", R"([{"name":"area","type":"int","value":3}])") + "," +
        object(7, "Phone_Good", "entities/interactable/save_phone") + "," +
        object(8, "Capsule_Good", "entities/destructible/update_capsule/update_capsule",
               R"([{"name":"pickup_type","type":"int","value":7},{"name":"spawn_point","type":"object","value":9}])") + "," +
        object(9, "PartPoint", "") + "]";
    const std::string map_text =
        R"({"orientation":"orthogonal","width":4,"height":2,"tilewidth":8,"tileheight":8,"tilesets":[],
            "layers":[{"type":"objectgroup","name":"Objects","objects":)" + objects + "}]}";
    // Has to exist before the map is parsed and built, or the warnings would not be captured.
    engine::ScopedLogCapture log;
    const auto map = engine::TiledMap::parse(map_text, "bad_objects.tmj");
    ASSERT_TRUE(map);
    auto root = engine::MapBuilder::build(*map);
    ASSERT_TRUE(root);
    engine::Node* layer = root->get_node_or_null("Objects");
    ASSERT_NE(layer, nullptr);
    // PartPoint has an empty type and still becomes a node.
    for (const char* kept : {"Safe_Good", "Phone_Good", "Capsule_Good", "PartPoint"}) {
        EXPECT_NE(layer->get_node_or_null(kept), nullptr) << kept;
    }
    for (const char* left_out : {"Safe_Bad", "Capsule_Bad", "Coin_Bad", "Chance_Bad", "Zone_Bad"}) {
        SCOPED_TRACE(left_out);
        EXPECT_EQ(layer->get_node_or_null(left_out), nullptr);
        bool named = false;
        for (const std::string& line : log.warnings()) {
            // Name and "left out" must stand in the same line, so a warning about another object
            // does not count for this one.
            named = named || (line.find(left_out) != std::string::npos && line.find("left out") != std::string::npos);
        }
        EXPECT_TRUE(named) << ::testing::PrintToString(log.warnings());
    }
}

}  // namespace
}  // namespace game::testing
