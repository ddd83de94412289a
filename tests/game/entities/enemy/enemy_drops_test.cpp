// Enemy drops: every kind leaves one item of its drop table when it dies, the table comes from
// the map's `items` property (checked, with a warning naming the object for a bad value), and an
// empty table or drops switched off leave nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/tiled_map.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/pickable/pickable.h"
#include "tests/game/entities/enemy/enemy_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Kills enemies, or builds them from small Tiled maps written as strings, and then checks the
// pickups lying in the tree or the drop table an enemy was given. One test sets `items` by hand on
// each listed kind, one only reads and writes the property, and the last takes the whole way from
// map text through a shot to the pickup. The map tests share map_with_bat(), and the tests that
// kill share pickups(). Tables that must drop use chance 100, so no result hangs on the random
// numbers.
constexpr const char* COIN = "entities/pickable/coin/coin";
constexpr const char* SMALL_PACK = "entities/pickable/small_health_pack/small_health_pack";

class EnemyDropsTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // A floor under the enemies, which the kinds test places at y 160, 20 px above its top.
        add_block({{0, 180}, {256, 16}});
    }
    // The pickups lying in the tree now.
    std::vector<Pickable*> pickups() const {
        // Walks the whole tree with a stack of its own, so a pickup is found whichever node it was
        // added to. The order of the result means nothing.
        std::vector<Pickable*> found;
        std::vector<engine::Node*> stack{tree->root()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            for (engine::Node* child : node->get_children()) stack.push_back(child);
            // A node queued for deletion can still hang in the tree, so it is left out here.
            // Otherwise a pickup already dealt with could count for the next enemy.
            if (auto* pickup = dynamic_cast<Pickable*>(node); pickup && !pickup->is_queued_for_deletion()) found.push_back(pickup);
        }
        return found;
    }
};

TEST_F(EnemyDropsTest, EveryKindDropsOneItemOfItsTableWhenItDiesAndNothingWithTheTableEmpty) {
    const char* kinds[] = {
        "entities/enemy/bat/bat",
        "entities/enemy/crow/crow",
        "entities/enemy/crudgeon_pistol/crudgeon_pistol",
        "entities/enemy/crudgeon_resine/crudgeon_resine",
        "entities/enemy/grobb_bomber/grobb_bomber",
        "entities/enemy/grobb_scooter/grobb_scooter",
        "entities/enemy/grobb_with_pistol/grobb_with_pistol",
        "entities/enemy/knife_duck/knife_duck",
        "entities/enemy/mouse_in_barrel/mouse_in_barrel",
        "entities/enemy/pirahna/pirahna",
        "entities/enemy/snarvel_bomber/snarvel_bomber",
        "entities/enemy/snarvel_driller/snarvel_driller",
        "entities/enemy/snarvel_gunner/snarvel_gunner",
        "entities/enemy/snarvel_heavy/snarvel_heavy",
        "entities/enemy/snarvel_jackhammer/snarvel_jack_hammer",
        "entities/enemy/snarvel_shield/snarvel_shield",
        "entities/enemy/snarvel_shooter/snarvel_shooter",
        "entities/enemy/snarvel_shovel/snarvel_with_shovel",
        "entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper",
        "entities/enemy/snarvel_wheel/snarvel_wheel",
        "entities/enemy/turtle/turtle",
    };
    for (const char* kind : kinds) {
        for (const bool with_table : {true, false}) {
            SCOPED_TRACE(std::string(kind) + (with_table ? " with a table" : " with an empty table"));
            auto* enemy = place<Enemy>(kind, {120, 160});
            ASSERT_NE(enemy, nullptr);
            // Checked before the test sets a table: a drop of the kind's own would spoil both the
            // count and the empty-table pass.
            EXPECT_TRUE(enemy->items.empty()) << "no kind has drops of its own";
            // Switched on in both passes, so in the second one it is the empty table, not the
            // switch, that keeps the item away.
            enemy->item_spawn_on_destruction = true;
            if (with_table) enemy->items = {{100, COIN}};
            // Dying twice must not drop twice: with a chance of 100 a second roll would leave two
            // coins and fail the count of 1.
            enemy->dead({0, -150});
            enemy->dead({0, -150});
            run_frames(2);
            const std::vector<Pickable*> dropped = pickups();
            ASSERT_EQ(dropped.size(), with_table ? 1u : 0u);
            // The coin and the enemy are cleared away and given a frame to go, so the next pass
            // starts with an empty floor.
            for (Pickable* pickup : dropped) {
                EXPECT_EQ(pickup->pickup_type, Pickable::PickupType::COIN);
                pickup->queue_free();
            }
            enemy->queue_free();
            run_frames(1);
        }
    }
}

// `properties` goes into the JSON as it stands, so it must be a complete array. The closing text
// then ends the object, the object list, the layer, the layer list and the map, in that order.
std::string map_with_bat(const std::string& properties) {
    return R"({"orientation":"orthogonal","width":4,"height":2,"tilewidth":8,"tileheight":8,"tilesets":[],
        "layers":[{"type":"objectgroup","name":"Enemies","objects":[{"id":1,"name":"Bat_1","type":"entities/enemy/bat/bat",
        "x":120,"y":100,"width":0,"height":0,"point":true,"properties":)" +
           properties + "}]}]}";
}

TEST_F(EnemyDropsTest, TheMapSetsTheDropTableAndABadTableIsRefusedNamingTheEnemy) {
    struct Case {
        const char* what;
        std::string value;
        std::vector<ItemSpawn> table;
        bool refused;
    };
    std::string seventeen;
    // No separator before the first entry, as that would make an empty entry. Each of the 17 is
    // valid by itself, so only their number can get the table refused.
    for (int i = 0; i < 17; ++i) seventeen += std::string(i ? ", " : "") + COIN + ":5";
    // The text puts the scene before the chance, ItemSpawn the chance before the scene. A refused
    // table is dropped whole: "an empty entry" starts with a valid coin at 50 and still expects no
    // entries. The chance limits are inclusive, with 0 and 100 accepted, -1 and 101 refused.
    const Case cases[] = {
        {"two entries", std::string(COIN) + ":50, " + SMALL_PACK + ":100", {{50, COIN}, {100, SMALL_PACK}}, false},
        {"spaces around the parts", std::string(" ") + COIN + " : 0 ", {{0, COIN}}, false},
        {"empty", "", {}, false},
        {"no chance", COIN, {}, true},
        {"chance over 100", std::string(COIN) + ":101", {}, true},
        {"negative chance", std::string(COIN) + ":-1", {}, true},
        {"chance not a whole number", std::string(COIN) + ":5x", {}, true},
        {"a scene nobody registered", "entities/pickable/ruby/ruby:50", {}, true},
        {"an empty entry", std::string(COIN) + ":50,,", {}, true},
        {"more entries than a table holds", seventeen, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string properties = R"([{"name":"item_spawn_on_destruction","type":"bool","value":true},)"
                                       R"({"name":"items","type":"string","value":")" + c.value + R"("}])";
        // A new capture for each case, opened before parsing, so it hears the warnings of both
        // parse and build and none of an earlier case.
        engine::ScopedLogCapture log;
        const auto map = engine::TiledMap::parse(map_with_bat(properties), "drops.tmj");
        ASSERT_TRUE(map);
        // The built nodes stay outside the scene tree and belong to `root`; `bat` below is valid
        // only as long as `root` lives.
        auto root = engine::MapBuilder::build(*map);
        ASSERT_TRUE(root);
        auto* bat = dynamic_cast<Enemy*>(root->find_child("Bat_1", true));
        ASSERT_NE(bat, nullptr) << "a bad table leaves the enemy in, without drops";
        // Stops the test on a wrong size, since the loop below indexes both tables by the expected
        // one.
        ASSERT_EQ(bat->items.size(), c.table.size());
        for (size_t i = 0; i < c.table.size(); ++i) {
            EXPECT_EQ(bat->items[i].chance, c.table[i].chance);
            EXPECT_EQ(bat->items[i].scene, c.table[i].scene);
        }
        bool named = false;
        // Looks for the object's name in any warning. The comparison works both ways: a good table
        // must not raise a warning that names the bat either.
        for (const std::string& line : log.warnings()) named = named || line.find("Bat_1") != std::string::npos;
        EXPECT_EQ(named, c.refused) << ::testing::PrintToString(log.warnings());
        if (!c.refused) {
            // Round trip: the value read from this bat as a Variant must be accepted by a newly
            // made one and give as many entries. A refused table has nothing to carry over, so it
            // skips this.
            const std::optional<engine::Variant> stored = engine::ClassDB::instance().get(*bat, "items");
            ASSERT_TRUE(stored);
            auto copy = engine::SceneRegistry::instance().instantiate("entities/enemy/bat/bat");
            auto* again = dynamic_cast<Enemy*>(copy.get());
            ASSERT_TRUE(engine::ClassDB::instance().set(*again, "items", *stored)) << "a stored copy reads back";
            EXPECT_EQ(again->items.size(), c.table.size());
        }
    }
}

TEST_F(EnemyDropsTest, ABatPlacedWithATableDropsFromItWhenShot) {
    const std::string properties = R"([{"name":"item_spawn_on_destruction","type":"bool","value":true},)"
                                   R"({"name":"items","type":"string","value":")" + std::string(SMALL_PACK) + R"(:100"}])";
    const auto map = engine::TiledMap::parse(map_with_bat(properties), "drops.tmj");
    ASSERT_TRUE(map);
    engine::Node* level = tree->root()->add_child(engine::MapBuilder::build(*map));
    ASSERT_NE(level, nullptr);
    // The bat needs a frame in the tree to be seen on screen, because an enemy off screen ignores
    // hits.
    run_frames(1);
    auto* bat = dynamic_cast<Enemy*>(level->find_child("Bat_1", true));
    ASSERT_NE(bat, nullptr);
    // Its full health as damage kills in one hit. Going through take_damage() rather than dead()
    // checks that a shot leads to the drop.
    bat->take_damage(bat->health, {1, 0});
    ASSERT_TRUE(bat->is_dead);
    run_frames(2);
    const std::vector<Pickable*> dropped = pickups();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]->pickup_type, Pickable::PickupType::SMALL_HEALTH_PACK);
}

}  // namespace
}  // namespace game::testing
