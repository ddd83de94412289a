#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/weak_ref.h"
#include "game/entities/player/player.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// The whole game with one level loaded through level loading and the hero placed in it.
class LevelFixture : public GameFixture {
protected:
    // Loads the level of `key` and runs until the hero is placed and the fade-in is over.
    void load(const std::string& key) {
        engine::WeakRef<Player> old(ServiceLocator::player_instance());
        const std::string scene = SceneManager::instance()->scene_of(key).value_or("");
        SceneManager::instance()->load_level(key);
        ASSERT_TRUE(run_until(
            [&] {
                Player* placed = ServiceLocator::player_instance();
                return !old.get() && placed && placed->get_parent()->scene_file_path() == scene;
            },
            900))
            << key;
        run_frames(40);
    }
    // Runs frames until `done` holds (true) or `max_frames` have passed (false).
    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            run_frames(1);
        }
        return done();
    }
    // A walk that jumps wherever the hero stops: after 10 frames without sideways motion (or
    // when asked to leap) he presses jump and holds it for 30 frames, a full jump.
    struct JumpWhereStuck {
        float last_x = 0;
        int still = 0;    // frames without sideways motion
        int holding = 0;  // frames the jump has been held
    };
    // Takes one frame's decision of `walk` (call it once a frame, before or after running it).
    void jump_where_stuck(JumpWhereStuck& walk, bool leap = false) {
        const float x = hero()->global_position().x;
        walk.still = std::abs(x - walk.last_x) < 0.1f ? walk.still + 1 : 0;
        walk.last_x = x;
        if (walk.holding > 0 && ++walk.holding > 30) {
            input().action_release("jump");
            walk.holding = 0;
            walk.still = 0;
        } else if (walk.holding == 0 && (walk.still >= 10 || leap)) {
            input().action_press("jump");
            walk.holding = 1;
        }
    }
    Player* hero() const { return ServiceLocator::player_instance(); }
    BaseLevel* level() const { return hero() ? dynamic_cast<BaseLevel*>(hero()->get_parent()) : nullptr; }
    Room* room(const std::string& name) const {
        return level() ? level()->room_controller->get_node_or_null<Room>(name) : nullptr;
    }
};

}  // namespace game::testing
