// The test level's enemies, one of each kind: made from the map, killed, and made again fresh,
// thousands of times without leaving anything behind.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_starter.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/tiled_map.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

class EnemyGalleryTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        map = engine::TiledMap::load(engine::default_assets_dir() + "/levels/test_level_enemies.tmj");
        ASSERT_TRUE(map.has_value());
        spawn({32, 200});
        ServiceLocator::instance()->PlayerInstance = hero;
    }
    // Frees the enemies of the last build and builds them again from the map.
    void rebuild() {
        if (gallery) gallery->queue_free();
        auto built = engine::MapBuilder::build(*map);
        gallery = built.get();
        tree->root()->add_child_node(std::move(built));
    }
    std::vector<Enemy*> enemies() const {
        std::vector<Enemy*> found;
        std::vector<engine::Node*> stack{gallery};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            for (engine::Node* child : node->get_children()) stack.push_back(child);
            if (auto* enemy = dynamic_cast<Enemy*>(node)) found.push_back(enemy);
        }
        return found;
    }
    std::optional<engine::TiledMap> map;
    engine::Node* gallery = nullptr;
};

TEST_F(EnemyGalleryTest, OneOfEachKindComesBackFreshAfterEveryoneWasKilled) {
    rebuild();
    run_frames(1);
    std::vector<std::string> kinds;
    for (Enemy* enemy : enemies()) kinds.push_back(enemy->telemetry_name());
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "bat",
                         "snarvel_gunner",
                         "snarvel_jack_hammer",
                         "snarvel_shield",
                         "snarvel_walker_jumper",
                     }));
    for (Enemy* enemy : enemies()) enemy->dead({0, -200});
    for (Enemy* enemy : enemies()) EXPECT_TRUE(enemy->is_dead) << enemy->telemetry_name();
    rebuild();
    run_frames(1);
    ASSERT_EQ(enemies().size(), kinds.size());
    for (Enemy* enemy : enemies()) {
        SCOPED_TRACE(enemy->telemetry_name());
        EXPECT_FALSE(enemy->is_dead);
        EXPECT_EQ(enemy->current_health, enemy->health);
        EXPECT_EQ(enemy->state_machine->current_state, enemy->initial_state);
    }
}

TEST_F(EnemyGalleryTest, FiveThousandRebuildsLeaveNoNodesBehind) {
    rebuild();
    run_frames(2);
    const size_t live_before = engine::Node::live_count();
    for (int i = 0; i < 5000; ++i) {
        if (i % 2 == 0) {
            for (Enemy* enemy : enemies()) enemy->dead({0, -200});
        }
        rebuild();
        run_frames(1);
    }
    run_frames(2);
    EXPECT_EQ(engine::Node::live_count(), live_before);
}

}  // namespace
}  // namespace game::testing
