#pragma once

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
    Player* hero() const { return ServiceLocator::player_instance(); }
    BaseLevel* level() const { return hero() ? dynamic_cast<BaseLevel*>(hero()->get_parent()) : nullptr; }
    Room* room(const std::string& name) const {
        return level() ? level()->room_controller->get_node_or_null<Room>(name) : nullptr;
    }
};

}  // namespace game::testing
