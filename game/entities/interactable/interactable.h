#pragma once

#include <string>

#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"
#include "engine/render/texture.h"

namespace engine {
class Area2D;
class InputEvent;
class Sprite2D;
}  // namespace engine

namespace game {

class Player;

// A level object the hero uses with "interact" while he stands on the floor inside its
// `interact_area`. While he is inside, `interact_icon` shows the input that performs "interact"
// on the current device (the up arrow on touch play, where pushing the stick up interacts),
// chosen again on every device or binding change. Kinds fill in try_interact().
class Interactable : public engine::Node2D {
public:
    static constexpr const char* ACTION = "interact";
    static constexpr const char* TOUCH_ICON = "sprites/ui/icons/keyboard/keyboard_arrow_up";
    // The hero's body is on layer 2.
    static constexpr uint32_t HERO_LAYER = 1u << 1;

    explicit Interactable(std::string name = "Interactable");
    ~Interactable() override;

    engine::Area2D* interact_area = nullptr;
    engine::Sprite2D* interact_icon = nullptr;
    // Icons used when the input service has none for the binding (resource paths).
    std::string keyboard_icon = "sprites/ui/icons/keyboard/keyboard_e";
    std::string gamepad_icon = "sprites/ui/icons/gamepad/xbox_button_color_x";

    // The hook: called when the hero uses the object. Does nothing here.
    virtual void try_interact() {}

    bool is_player_inside() const { return _player_inside; }
    // The hero last spawned (or the registered one), or null.
    Player* player() const;
    // Picks the icon's image for the current device and bindings.
    void choose_icon();

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;
    void _unhandled_input(const engine::InputEvent& event) override;

    // Builds the area (a rectangle of `size` with its bottom at the origin) and the icon above it.
    void build_area(engine::Vec2 size);

private:
    static bool is_hero(const engine::Node2D* body);

    engine::WeakRef<Player> _player;
    bool _player_inside = false;
};

}  // namespace game
