#pragma once

#include <functional>
#include <memory>

#include "engine/math/rect2.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/global.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// The services without the root scene, a hero placed on demand and solid blocks to stand on.
class PlayerFixture : public GameFixture {
protected:
    void SetUp() override { start(false); }

    // A hero at `position`; `before_ready` runs before he enters the tree (scene setup).
    Player* spawn(engine::Vec2 position = {100, 100}, const std::function<void(Player&)>& before_ready = {}) {
        auto made = std::make_unique<Player>();
        made->set_position(position);
        if (before_ready) before_ready(*made);
        hero = tree->root()->add_child(std::move(made));
        return hero;
    }
    // Puts a `State` in place of the scene's state node `name` (before the hero is ready).
    template <class State>
    static State* replace_state(Player& hero, const char* name) {
        if (engine::Node* old = hero.state_machine->get_node_or_null(name)) hero.state_machine->remove_child(old);
        return hero.state_machine->template create_child<State>(name);
    }
    // A solid box on layer 1 covering `rect`.
    engine::StaticBody2D* add_block(engine::Rect2 rect) {
        auto* body = tree->root()->create_child<engine::StaticBody2D>("Block");
        body->set_position(rect.position + rect.size * 0.5f);
        body->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(rect.size));
        return body;
    }
    PlayerData& record() { return *Global::instance()->player_data; }

    Player* hero = nullptr;
};

}  // namespace game::testing
