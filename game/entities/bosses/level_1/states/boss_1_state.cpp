/*
 * Gives the boss's states null-tolerant access to the boss and its sprites, plus a common entry
 * step. Entry writes the debug label and then hands over to the state's own hook, so states
 * override on_enter() rather than enter().
 */
#include "game/entities/bosses/level_1/states/boss_1_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "engine/ui/label.h"
#include "game/entities/bosses/level_1/boss_level_1.h"

namespace game {

// Yields null when the root is absent or of another type, and the sprite getters below pass that
// null on; callers must check or use play() and stop().
BossLevel1* Boss1State::boss() const { return dynamic_cast<BossLevel1*>(root); }
engine::AnimatedSprite2D* Boss1State::body() const { return boss() ? boss()->body_animator : nullptr; }
engine::AnimatedSprite2D* Boss1State::wheel() const { return boss() ? boss()->wheel_animator : nullptr; }
engine::AnimatedSprite2D* Boss1State::machinegun() const { return boss() ? boss()->machinegun_animator : nullptr; }
engine::AnimatedSprite2D* Boss1State::flametower() const { return boss() ? boss()->flametower_animator : nullptr; }

void Boss1State::enter(const engine::Variant& params) {
    // An empty text leaves the previous state's label standing, as happens with the death state.
    if (BossLevel1* owner = boss(); owner && owner->state_text && !debug_text_.empty()) owner->state_text->set_text(debug_text_);
    on_enter(params);
}

void Boss1State::show_wheel(bool shown) const {
    if (engine::AnimatedSprite2D* sprite = wheel()) sprite->set_visible(shown);
}

void Boss1State::play(engine::AnimatedSprite2D* sprite, const std::string& animation) {
    if (sprite) sprite->play(animation);
}

void Boss1State::stop(engine::AnimatedSprite2D* sprite) {
    if (sprite) sprite->stop();
}

}  // namespace game
