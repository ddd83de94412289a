#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {

// A floor whose top is at FLOOR_Y across the screen, the hero and the kill reports; the
// Snarvels are made from their registered scenes.
class GroundSnarvelFixture : public PlayerFixture {
protected:
    static constexpr float FLOOR_Y = 180;

    void SetUp() override {
        PlayerFixture::SetUp();
        EventBus::instance()->on_enemy_killed.connect([this](std::string name) { kills.push_back(name); });
        add_block({{-200, FLOOR_Y}, {656, 16}});
    }
    // The hero standing at `x`, or hanging still at `at` (his own steps off) for tests that
    // need an exact distance.
    void place_hero(float x) {
        spawn({x, FLOOR_Y - 1});
        ServiceLocator::instance()->PlayerInstance = hero;
    }
    void hold_hero_at(engine::Vec2 at) {
        spawn(at);
        hero->set_physics_process(false);
        hero->set_process(false);
        ServiceLocator::instance()->PlayerInstance = hero;
    }
    // An enemy of `scene` standing on the floor at `x`, after its first frame.
    template <class Kind>
    Kind* place(const char* scene, float x) {
        auto made = engine::SceneRegistry::instance().instantiate(scene);
        auto* kind = dynamic_cast<Kind*>(made.get());
        kind->set_position({x, FLOOR_Y - height_of(*kind) / 2});
        tree->root()->add_child_node(std::move(made));
        run_frames(1);
        return kind;
    }
    // A wall whose left side is at `x`, `height` px tall, standing on the floor.
    void add_wall(float x, float height) { add_block({{x, FLOOR_Y - height}, {8, height}}); }
    static BaseState* state_of(const GroundSnarvel& snarvel) { return snarvel.state_machine->current_state; }
    // The height of the body's collision rectangle.
    static float height_of(Enemy& enemy) {
        return enemy.get_node<engine::CollisionShape2D>("CollisionShape2D")->shape().size().y;
    }

    std::vector<std::string> kills;
};

}  // namespace game::testing
