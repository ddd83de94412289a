#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/math/random_number_generator.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/mouse_in_barrel/barrel.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {

// Seeds `tree`'s random numbers so that the next barrel release lets a mouse out (the small
// health pack comes one time in ten).
inline void seed_for_a_mouse(engine::SceneTree& tree) {
    uint64_t seed = 1;
    while (engine::RandomNumberGenerator(seed).randf() < Barrel::HEAL_CHANCE) ++seed;
    tree.rng().set_seed(seed);
}

// Whether a player of the sound ring is playing `clip` now.
inline bool clip_playing(const std::shared_ptr<const engine::AudioStream>& clip) {
    if (!clip) return false;
    for (const engine::AudioStreamPlayer* player : AudioManager::get().audio_players()) {
        if (player->is_playing() && player->stream() == clip) return true;
    }
    return false;
}

// A hero on demand (PlayerFixture), enemies made from their registered scenes, the kill
// reports heard.
class EnemyFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        EventBus::instance()->on_enemy_killed.connect([this](std::string name) { kills.push_back(name); });
    }
    // An instance of `scene` at `at` in the tree's root, after its first frame.
    template <class T>
    T* place(const char* scene, engine::Vec2 at) {
        auto made = engine::SceneRegistry::instance().instantiate(scene);
        auto* placed = dynamic_cast<T*>(made.get());
        EXPECT_NE(placed, nullptr) << scene;
        if (!placed) return nullptr;
        placed->set_position(at);
        tree->root()->add_child_node(std::move(made));
        run_frames(1);
        return placed;
    }
    std::vector<std::string> kills;
};

}  // namespace game::testing
