// Many level loads in a row (load, reload, main menu, another level) leave nothing behind:
// no growth in live nodes, hub connections, tweens or memory. MEKKANAUT_SOAK_LOADS sets the
// number of loads (a release build runs 10,000 in well under a minute).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class LevelSoakTest : public GameFixture {
protected:
    void wait_until_loaded() {
        for (int i = 0; i < 60 * 20 && SceneManager::instance()->is_loading; ++i) run_frames(1);
        run_frames(40);  // the level's fade-in and the frees at the frame's end
    }
    size_t hub_connections() const { return EventBus::instance()->connection_count(); }
};

TEST_F(LevelSoakTest, LoadsLeaveNothingBehind) {
    const char* env = std::getenv("MEKKANAUT_SOAK_LOADS");
    const int loads = env ? std::atoi(env) : 120;
    start();
    SceneManager* manager = SceneManager::instance();
    const char* keys[] = {"level1", "level1", "MENU", "level2boss", "test_level", "level3"};
    const auto step = [&](int i) {
        const std::string key = keys[i % std::size(keys)];
        if (key == "MENU") {
            manager->load_main_menu();
            run_frames(2);
        } else {
            manager->load_level(key);
            wait_until_loaded();
        }
    };
    // Warm up: every kind of load once, so caches and pools are full before measuring.
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) step(i);
    const size_t nodes = engine::Node::live_count();
    const size_t connections = hub_connections();
    const size_t tweens = tree->active_tween_count();
    const long memory = resident_kib();
    for (int i = 0; i < loads; ++i) step(i);
    std::printf("%d loads: live nodes %zu -> %zu, hub connections %zu -> %zu, tweens %zu -> %zu, resident %ld -> %ld KiB\n",
                loads, nodes, engine::Node::live_count(), connections, hub_connections(), tweens,
                tree->active_tween_count(), memory, resident_kib());
    EXPECT_EQ(engine::Node::live_count(), nodes);
    EXPECT_EQ(hub_connections(), connections);
    EXPECT_LE(tree->active_tween_count(), tweens);
#ifndef __SANITIZE_ADDRESS__
    // Allocators keep some slack; a leak of even a node per load would show far above this.
    // (The address sanitizer holds freed memory back on purpose, so it is not measured there.)
    EXPECT_LT(resident_kib() - memory, 4096);
#endif
}

}  // namespace
}  // namespace game::testing
