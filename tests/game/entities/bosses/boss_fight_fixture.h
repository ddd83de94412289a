#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// What every boss fight test needs: the hero of the boss level, a hero who can take a long
// fight, and pictures of the fight on demand.
class BossFightFixture : public GameFixture {
protected:
    Player* hero() const { return ServiceLocator::player_instance(); }
    // The arena fills the hero's health up to this at the spawn.
    void make_hero_sturdy(int health = 100000) {
        PlayerData& data = *Global::instance()->player_data;
        data.max_health = health;
        data.current_health = health;
    }
    // With MEKKANAUT_BOSS_SHOTS set to a folder, keeps the picture of the moment as NAME.png.
    void save_shot(const std::string& name) {
        const char* folder = std::getenv("MEKKANAUT_BOSS_SHOTS");
        if (!folder) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png((std::filesystem::path(folder) / (name + ".png")).string());
    }
    // Pages on through the outro with confirms until the level `key` has loaded and its hero
    // stands on the floor; false when it does not come.
    bool confirm_into_level(const std::string& key) {
        bool arrived = false;
        for (int i = 0; i < 60 * 120 && !arrived; i += 10) {
            input().action_press("jump");
            run_frames(1);
            input().action_release("jump");
            run_frames(9);
            arrived = SceneManager::instance()->current_level == key;
        }
        return arrived &&
               run_until([&] { return !SceneManager::instance()->is_loading && hero() && hero()->is_on_floor(); }, 900);
    }
};

}  // namespace game::testing
