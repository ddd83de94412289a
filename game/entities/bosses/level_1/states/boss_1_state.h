#pragma once

#include <string>

#include "game/entities/state_machine/base_state.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

class BossLevel1;

// A state of the level-1 boss: it reaches the boss (its root) and the boss's four sprites, and
// writes its name into the boss's debug label on entry.
class Boss1State : public BaseState {
public:
    Boss1State(std::string name, std::string debug_text) : BaseState(std::move(name)), debug_text_(std::move(debug_text)) {}

    BossLevel1* boss() const;
    engine::AnimatedSprite2D* body() const;
    engine::AnimatedSprite2D* wheel() const;
    engine::AnimatedSprite2D* machinegun() const;
    engine::AnimatedSprite2D* flametower() const;

    void enter(const engine::Variant& params) override;

protected:
    // The state's own entry, after the debug label is written.
    virtual void on_enter(const engine::Variant& /*params*/) {}
    // Shows or hides the wheel sprite.
    void show_wheel(bool shown) const;
    // Plays `animation` on each sprite given (null sprites are skipped).
    static void play(engine::AnimatedSprite2D* sprite, const std::string& animation);
    static void stop(engine::AnimatedSprite2D* sprite);

private:
    std::string debug_text_;
};

}  // namespace game
