/*
 * Supplies the throw for the timed attack: the clock runs only on screen with a hero known, the
 * range is tested apart from it, and release() makes the grenade and aims it at where the hero
 * stands at that moment. The grenade joins the level later, through a deferred call.
 */
#include "game/entities/enemy/grobb_bomber/grobb_bomber.h"

#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/thrown_object.h"
#include "game/entities/enemy/throw_to_target.h"
#include "game/entities/player/player.h"

namespace game {

GrobbBomber::GrobbBomber() : TimedAttacker("GrobbBomber") {
    build_parts({12, 16}, {14, 16}, SPRITE_SHEET, "audio/sfx/grobb_dead");
    throw_point = create_child<engine::Node2D>("ThrowPoint");
    throw_point->set_position({4, -9});
    throw_sound = engine::AudioLibrary::get().load("audio/sfx/grenade_throw");
}

bool GrobbBomber::counts_down() const { return is_on_screen() && player.get(); }

bool GrobbBomber::faces_hero() const { return player.get() && is_on_screen(); }

bool GrobbBomber::may_attack() const {
    const Player* hero = player.get();
    // Height plays no part: with the hero at x 300 and the bomber at 210 the gap is 90, within
    // 100, however far above he is.
    return hero && std::abs(hero->global_position().x - global_position().x) <= static_cast<float>(throw_distance);
}

void GrobbBomber::release() {
    play_clip(throw_sound);
    const Player* hero = player.get();
    if (!hero) return;
    std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(bomb_scene);
    auto* grenade = dynamic_cast<Grenade*>(made.get());
    if (!grenade) {
        engine::warning("Grobb bomber {}: bomb scene '{}' is no grenade", name(), bomb_scene);
        return;
    }
    // Ownership passes to the typed pointer only once the cast has succeeded; on the early return
    // `made` still frees the node.
    made.release();
    std::unique_ptr<Grenade> owned(grenade);
    const engine::Vec2 target = hero->global_position();
    const engine::Vec2 from = throw_point ? throw_point->global_position() : global_position();
    // Placed and aimed now, added to the level at the end of the frame.
    owned->set_position(from);
    throw_to_target(*owned, target);
    // The shared wrapper lets a copyable lambda carry a move-only owner; if the call never runs,
    // the grenade is freed with it.
    auto pending = std::make_shared<std::unique_ptr<Grenade>>(std::move(owned));
    call_deferred([pending, from] {
        if (*pending) add_thrown_object(std::move(*pending), from);
    });
}

}  // namespace game
