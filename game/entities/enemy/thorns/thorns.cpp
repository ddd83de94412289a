/*
 * Builds a damaging strip and keeps track of the hero on it. The body signals enter him into
 * contact_ and take him out, and each frame _process ticks contact_ and deals a hit when one is
 * due, unless spares() lets him off. Leaving the strip or the tree clears his on-spikes mark
 * before contact_ lets go of him.
 */
#include "game/entities/enemy/thorns/thorns.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/object_tag.h"

namespace game {

Thorns::Thorns(std::string name) : engine::Area2D(std::move(name)) {
    set_collision_layer(HazardContact::LAYER);
    set_collision_mask(Enemy::HERO_LAYER);
}

void Thorns::_ready() {
    create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle(size));
    // Tufts along the strip's bottom edge, their points up.
    const int tufts = std::max(1, static_cast<int>(std::lround(size.x / TUFT_WIDTH)));
    const engine::Texture tuft = engine::Assets::texture(std::string(SPRITE_SHEET) + "#tuft");
    for (int i = 0; i < tufts; ++i) {
        auto* sprite = create_child<engine::Sprite2D>("Tuft");
        sprite->set_texture(tuft);
        sprite->set_position({-size.x / 2 + TUFT_WIDTH * (static_cast<float>(i) + 0.5f), size.y / 2 - TUFT_WIDTH / 2});
    }
    body_entered.connect(this, [this](engine::Node2D* body) {
        auto* hero = ObjectTag::get_as<engine::Node2D>(body, GameNames::TAG_PLAYER_ROOT);
        if (!hero || hero != body) return;
        contact_.enter(hero);
        set_hero_on_spikes(true);
    });
    body_exited.connect(this, [this](engine::Node2D* body) {
        if (!body || body != contact_.hero()) return;
        // This finds the hero through contact_, so it has to run before leave().
        set_hero_on_spikes(false);
        contact_.leave();
    });
}

void Thorns::_exit_tree() {
    set_hero_on_spikes(false);
    contact_.leave();
}

void Thorns::set_hero_on_spikes(bool on) {
    if (auto* hero = dynamic_cast<Player*>(contact_.hero())) hero->set_on_spikes(on);
}

bool Thorns::spares(const Player& hero) const {
    const Global* global = Global::instance();
    return steel_wheel_avoid && hero.current_form == Player::Form::MEKK && global &&
           global->is_upgrade_available(Global::UpgradeType::STEELWHEEL);
}

void Thorns::_process(double delta_sec) {
    contact_.tick(delta_sec);
    if (!contact_.hit_due()) return;
    // Returning before hit() leaves the hit due, so the check is made again next frame.
    if (const auto* hero = dynamic_cast<const Player*>(contact_.hero()); hero && spares(*hero)) return;
    contact_.hit(global_position(), damage, knockback, DAMAGE_SOURCE);
}

}  // namespace game
