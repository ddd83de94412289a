#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/weak_ref.h"

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_1_boss.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"

namespace game::testing {

// The whole game with the level-1 boss level loaded the way the story loads it, and a simple
// fighter: the hero holds fire and turns to face the machine.
class BossArenaFixture : public BossFightFixture {
protected:
    Level1Boss* arena() const { return hero() ? dynamic_cast<Level1Boss*>(hero()->get_parent()) : nullptr; }
    BossLevel1* boss() const { return arena() ? arena()->level_boss() : nullptr; }

    // Loads the arena and runs until the fight has started (the intro is over).
    void load_arena() {
        engine::WeakRef<Level1Boss> old(arena());
        SceneManager::instance()->load_level("level1boss");
        wait_for_battle(old);
    }
    // Runs until the fight of the arena being loaded (not `old`) has started.
    void wait_for_battle(engine::WeakRef<Level1Boss> previous = {}) {
        // The boss's one line pages on with a confirm.
        bool started = false;
        for (int i = 0; i < 1800 && !started; i += 10) {
            input().action_press("jump");
            run_frames(1);
            input().action_release("jump");
            run_frames(9);
            started = arena() && arena() != previous.get() && arena()->battle_running();
        }
        ASSERT_TRUE(started) << "the intro ends; boss " << (boss() ? static_cast<int>(boss()->current_stage) : -1)
                             << " hero " << (hero() ? hero()->global_position().x : -1.0f);
    }
    // One frame of the fighter: fire held, and a tap toward the boss when it is behind him.
    void fight_frame() {
        Player* player = hero();
        BossLevel1* machine = boss();
        if (!player || !machine) {
            run_frames(1);
            return;
        }
        input().action_press("fire");
        const float to_boss = machine->global_position().x - player->global_position().x;
        const char* toward = to_boss < 0 ? "left" : "right";
        const bool wrong_way = (to_boss < 0) != (player->facing() < 0);
        if (wrong_way) input().action_press(toward);
        run_frames(1);
        input().action_release("left");
        input().action_release("right");
    }
    // Fights until `done` holds or `max_frames` have run.
    bool fight_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            fight_frame();
        }
        return done();
    }
};

}  // namespace game::testing
