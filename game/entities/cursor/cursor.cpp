/*
 * Replaces the system pointer with a sprite that follows the mouse. View and state changes both
 * end in play(), so the latest call decides what is shown, and in the hand view _process() itself
 * switches states with the fire button.
 */
#include "game/entities/cursor/cursor.h"

#include <cstring>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/platform/window_service.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"

namespace game {

Cursor::Cursor(std::string name) : engine::Area2D(std::move(name)) {
    animation_player = create_child<engine::AnimatedSprite2D>("AnimationPlayer");
    animation_player->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    play("cursor");
}

void Cursor::play(const char* animation) {
    // The arrow and the hand point with their top-left pixel; the target is aimed by its centre.
    animation_player->set_centered(std::strcmp(animation, "target") == 0);
    animation_player->play(animation);
}

// Leaves current_cursor_state as it was: after choosing HAND the idle hand shows, but the state
// changes only with the next set_cursor_state().
void Cursor::set_cursor_view(cursorView view) {
    current_cursor_view = view;
    switch (view) {
        case cursorView::CURSOR: play("cursor"); break;
        case cursorView::TARGET: play("target"); break;
        case cursorView::HAND: play("hand_idle"); break;
    }
}

void Cursor::set_cursor_state(cursorState state) {
    current_cursor_state = state;
    switch (state) {
        case cursorState::CURSOR: play("cursor"); break;
        case cursorState::IDLE: play("hand_idle"); break;
        case cursorState::CLICK: play("hand_click"); break;
        case cursorState::GRAB: play("hand_grab"); break;
    }
}

void Cursor::_process(double) {
    auto& window = engine::WindowService::instance();
    // Tested every frame, so a system pointer that is shown again later gets hidden too.
    if (window.mouse_visible()) window.set_mouse_visible(false);
    const engine::Input* input = &get_tree()->input();
    set_position(input->get_mouse_position());
    if (current_cursor_view != cursorView::HAND) return;
    if (input->is_action_just_pressed("fire")) set_cursor_state(cursorState::CLICK);
    // Comes after the press test, so a press and release within one frame end on the idle hand.
    if (input->is_action_just_released("fire")) set_cursor_state(cursorState::IDLE);
}

}  // namespace game
