#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/ray_cast_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// The whole game with test_level loaded and the hero standing in it, and the moves the state
// tests of both forms make there.
class HeroLevelFixture : public GameFixture {
protected:
    // Starts the game, records every state entered (with the hero's vertical speed then),
    // keeps a picture of every `every`th frame, named `prefix` and the frame, in the folder the
    // environment variable `pictures_env` names (when set), loads test_level and waits until
    // the hero stands.
    void load_test_level(const char* pictures_env, int every, const std::string& prefix) {
        start();
        EventBus::instance()->on_player_state_changed.connect([this](PlayerBaseState*, PlayerBaseState* to) {
            if (!to) return;
            states.push_back(to->name());
            entry_vy.push_back(hero() ? hero()->velocity.y : 0.0f);
        });
        if (const char* folder = std::getenv(pictures_env)) {
            tree->process_frame.connect([this, every, path = std::string(folder) + "/" + prefix] {
                if (++picture_frame_ % every != 0) return;
                engine::Canvas canvas;
                engine::Renderer().render(*tree, canvas);
                char frame[16];
                std::snprintf(frame, sizeof frame, "_%05d.png", picture_frame_);
                canvas.save_png(path + frame);
            });
        }
        SceneManager::instance()->load_level("test_level");
        ASSERT_TRUE(run_until([] { return ServiceLocator::player_instance() != nullptr; }, 600));
        ASSERT_TRUE(run_until([this] { return state() == "TolvinIdle" && hero()->is_on_floor(); }, 240));
    }

    Player* hero() const { return ServiceLocator::player_instance(); }
    PlayerStateMachine& machine() const { return *hero()->state_machine; }
    std::string state() const {
        const PlayerBaseState* s = hero() ? hero()->state_machine->current_state : nullptr;
        return s ? s->name() : "none";
    }
    bool saw(const std::string& name) const { return std::find(states.begin(), states.end(), name) != states.end(); }
    void forget_states() {
        states.clear();
        entry_vy.clear();
    }
    // The hero's vertical speed as he entered `name` the last time.
    float vy_on_entry(const std::string& name) const {
        for (size_t i = states.size(); i-- > 0;) {
            if (states[i] == name) return entry_vy[i];
        }
        return 0.0f;
    }
    // Puts the hero at `at`, still. A teleport is no walk into the next room: with no camera in
    // the register, the zone he lands in takes the view at once, without a push or an input
    // lock. His rays look from the new place at once, as they would after a step of his own.
    void teleport(engine::Vec2 at) {
        CameraManager::instance()->current_camera = nullptr;
        hero()->set_global_position(at);
        hero()->velocity = {};
        const std::function<void(engine::Node&)> refresh = [&](engine::Node& node) {
            if (auto* ray = dynamic_cast<engine::RayCast2D*>(&node)) ray->force_raycast_update();
            for (engine::Node* child : node.get_children()) refresh(*child);
        };
        refresh(*hero());
    }
    void release(std::initializer_list<const char*> actions) {
        for (const char* action : actions) input().action_release(action);
        run_frames(1);
    }
    // Goes right off the plateau's ledge from `from` (placed there by `place`), waits
    // `after_sec` in the fall state `fall` and presses "jump": whether `jump` follows at once.
    // Leaves the hero on the ground below.
    bool jumps_after_leaving_ledge(const std::function<void()>& place, double after_sec, const char* fall,
                                   const char* jump) {
        place();
        input().action_press("right");
        EXPECT_TRUE(run_until([&] { return state() == fall; }, 120));
        input().action_release("right");
        run_seconds(after_sec);
        input().action_press("jump");
        run_frames(1);
        const bool jumped = state() == jump;
        release({"jump"});
        EXPECT_TRUE(run_until([&] { return hero()->is_on_floor(); }, 180));
        return jumped;
    }

    std::vector<std::string> states;
    std::vector<float> entry_vy;

private:
    int picture_frame_ = 0;
};

}  // namespace game::testing
