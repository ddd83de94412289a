// The game's registration: every scene builds an object of a registered class, a Tiled object's
// custom properties reach the fields its class exports (a wrong type or an unknown name only
// warns), and the object's stored copy rebuilds it from plain values.
#include <gtest/gtest.h>

#include <typeindex>

#include "demo/demo_classes.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/engine_classes.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/tiled_map.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/game_classes.h"

namespace game::testing {
namespace {

using engine::ClassDB;
using engine::Variant;

class GameClassesTest : public ::testing::Test {
protected:
    GameClassesTest() {
        engine::register_engine_classes();
        engine::register_demo_classes();
        register_game_classes();
    }

    // The fixture map: a bullet "Turret" with good properties, a bullet "Misfit" with a
    // wrong-typed and an unknown one.
    std::unique_ptr<engine::Node2D> build_map() {
        const auto map = engine::TiledMap::load(MEKKANAUT_SOURCE_DIR "/tests/game/fixtures/property_map.tmj");
        if (!map) return nullptr;
        return engine::MapBuilder::build(*map);
    }
};

TEST_F(GameClassesTest, EveryGameSceneBuildsAnObjectOfARegisteredClass) {
    int scenes = 0;
    for (const std::string& path : engine::SceneRegistry::instance().paths()) {
        if (path.starts_with("engine/")) continue;
        SCOPED_TRACE(path);
        auto node = engine::SceneRegistry::instance().instantiate(path);
        ASSERT_NE(node, nullptr);
        const engine::Node& object = *node;
        EXPECT_NE(ClassDB::instance().find(std::type_index(typeid(object))), nullptr)
            << "register the scene's class next to its factory";
        ++scenes;
    }
    EXPECT_GT(scenes, 5);
}

TEST_F(GameClassesTest, MapPropertiesReachExportedFieldsAndWrongTypesOnlyWarn) {
    engine::ScopedLogCapture log;
    auto root = build_map();
    ASSERT_NE(root, nullptr);
    auto* turret = root->get_node_or_null<EnemyBullet>("Objects/Turret");
    auto* misfit = root->get_node_or_null<EnemyBullet>("Objects/Misfit");
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(misfit, nullptr);

    EXPECT_FLOAT_EQ(turret->speed, 42.5f);
    EXPECT_EQ(turret->damage, 5);
    EXPECT_EQ(turret->source_name, "map_turret");
    EXPECT_EQ(turret->z_index(), 12) << "a field of an engine base class";
    EXPECT_EQ(turret->position(), engine::Vec2(40, 32));

    // The wrong-typed value is refused and the field keeps its default; the rest still apply.
    EXPECT_EQ(misfit->knockback_force, EnemyBullet().knockback_force);
    EXPECT_FLOAT_EQ(misfit->speed, 7.0f) << "a whole number fills a real field";
    EXPECT_TRUE(log.has_warning("knockback_force"));
    EXPECT_TRUE(log.has_warning("no_such_field"));
    EXPECT_EQ(log.warnings().size(), 4u) << "each bad property: what is wrong, and that it was skipped";
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(GameClassesTest, AStoredCopyKeepsPlainValuesAndRebuildsTheObject) {
    auto root = build_map();
    ASSERT_NE(root, nullptr);
    auto* turret = root->get_node_or_null<EnemyBullet>("Objects/Turret");
    ASSERT_NE(turret, nullptr);
    const engine::Record stored = ClassDB::instance().to_record(*turret);
    EXPECT_EQ(stored.class_name, "EnemyBullet");
    EXPECT_EQ(stored.fields.get("speed", {}), Variant(42.5));
    EXPECT_EQ(stored.fields.get("source_name", {}), Variant("map_turret"));
    EXPECT_EQ(stored.fields.get("z_index", {}), Variant(12));

    auto rebuilt = engine::SceneRegistry::instance().instantiate(EnemyBullet::SCENE_PATH);
    auto* copy = dynamic_cast<EnemyBullet*>(rebuilt.get());
    ASSERT_NE(copy, nullptr);
    engine::ScopedLogCapture log;
    EXPECT_TRUE(ClassDB::instance().from_record(stored, *copy));
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    EXPECT_EQ(ClassDB::instance().get_all(*copy), stored.fields);
    EXPECT_EQ(copy->damage, 5);
    EXPECT_EQ(copy->position(), engine::Vec2(40, 32));
}

}  // namespace
}  // namespace game::testing
