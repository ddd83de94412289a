/*
 * Runs the turn on the sprite's end-of-animation signal instead of a physics step; one handler
 * serves both halves and tells them apart by _flipped.
 */
#include "game/entities/enemy/pirahna/states/pirahna_turn_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/pirahna/pirahna.h"
#include "game/entities/enemy/pirahna/states/pirahna_swimming_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

void PirahnaTurnState::enter(const engine::Variant&) {
    Pirahna& fish = owner();
    fish.velocity = {};
    _flipped = false;
    fish.sprite->play("turn");
    _finished_connection = fish.sprite->animation_finished.connect(this, [this] { _on_animation_finished(); });
}

void PirahnaTurnState::exit() {
    // Without this the handler would also answer the end of animations that later states play.
    owner().sprite->animation_finished.disconnect(_finished_connection);
    _finished_connection = 0;
}

void PirahnaTurnState::_on_animation_finished() {
    Pirahna& fish = owner();
    if (_flipped) {
        state_machine->change_state(fish.swimming_state);
        return;
    }
    // Set before the backward play, whose end must lead to swimming; flip_dir goes from 1 to -1 or
    // back.
    _flipped = true;
    fish.flip_dir = -fish.flip_dir;
    fish.flip(static_cast<float>(fish.flip_dir));
    fish.sprite->play_backwards("turn");
}

}  // namespace game
