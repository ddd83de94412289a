#pragma once

#include "engine/physics/area_2d.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

// A drawn mouse pointer that a screen places in place of the system pointer: an area that
// follows the mouse (so it can overlap what it points at) and shows an arrow, a target or a
// hand. In the hand view a held "fire" shows the hand clicking.
class Cursor : public engine::Area2D {
public:
    enum class cursorView { TARGET, CURSOR, HAND };
    enum class cursorState { CURSOR, IDLE, CLICK, GRAB };

    static constexpr const char* SPRITE_SHEET = "sprites/cursor/cursor";

    explicit Cursor(std::string name = "Cursor");

    // Plays "cursor", "target" or "hand_idle".
    void set_cursor_view(cursorView view);
    // Plays "cursor", "hand_idle", "hand_click" or "hand_grab".
    void set_cursor_state(cursorState state);

    cursorView current_cursor_view = cursorView::CURSOR;
    cursorState current_cursor_state = cursorState::CURSOR;
    // The sprite whose animations show the views and states.
    engine::AnimatedSprite2D* animation_player = nullptr;

protected:
    void _process(double delta_sec) override;

private:
    void play(const char* animation);
};

}  // namespace game
