/*
 * Plays the submarine animation and moves the whole node up and down with a repeating tween built
 * around the height it had when ready. The hero's death event and leaving the tree end in the same
 * stop, which drops the tween and leaves the node at the height it had reached.
 */
#include "game/entities/world/environment/submarine/submarine.h"

#include "engine/core/tween.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/world/environment/water/water_sheet.h"
#include "game/global/event_bus.h"

namespace game {

Submarine::Submarine() : engine::Node2D("Submarine") {
    set_scene_file_path(SCENE_PATH);
    _sprite = create_child<engine::AnimatedSprite2D>("Sprite");
}

void Submarine::_ready() {
    _sprite->set_sprite_frames(engine::Assets::sprite_frames(WATER_SHEET));
    _sprite->play(SUBMARINE_ANIMATION);
    const float start_y = position().y;
    _bob = create_tween();
    _bob->set_loops(0);
    const auto get_y = [this] { return position().y; };
    // x is read afresh on each call, so the tween changes only the height.
    const auto set_y = [this](const float& y) { set_position({position().x, y}); };
    // From y 100 it goes to 101, then to 99, then to 101 again, so after the first stretch each
    // one spans 2 px.
    _bob->tween_property<float>(this, get_y, set_y, start_y + BOB_HEIGHT, BOB_HALF_SEC)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::OUT);
    _bob->tween_property<float>(this, get_y, set_y, start_y - BOB_HEIGHT, BOB_HALF_SEC)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::OUT);
    if (auto* bus = EventBus::instance()) bus->on_player_destroed.connect(this, &Submarine::stop_bob);
}

void Submarine::_exit_tree() {
    stop_bob();
    if (auto* bus = EventBus::instance()) bus->on_player_destroed.disconnect_owner(this);
}

bool Submarine::is_bobbing() const { return _bob && _bob->is_valid(); }

void Submarine::stop_bob() {
    if (_bob) _bob->kill();
    _bob.reset();
}

}  // namespace game
