#pragma once

#include <string>
#include <vector>

#include "engine/render/node2d.h"
#include "engine/render/texture.h"

namespace engine {
class Area2D;
class Sprite2D;
}  // namespace engine

namespace game {

// A tutorial sign: while the hero stands in its area it shows, above itself, the icons of the
// inputs bound to its actions for the device in use, joined by plus signs. Both rows (keyboard
// and gamepad) are rebuilt on every binding change and the one for the current device shows,
// so rebinding or picking up a gamepad changes the sign at once.
class Tutorial : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/tutorial/tutorial";
    static constexpr const char* SPRITE_SHEET = "sprites/ui/tutorial";
    static constexpr const char* PLUS_TEXTURE = "sprites/ui/tutorial#plus";
    static constexpr const char* KEYBOARD_DEVICE = "keyboard";
    // Where the rows sit above the sign's origin (its foot), px.
    static constexpr float ROW_HEIGHT = 40.0f;
    static constexpr engine::Vec2 DEFAULT_AREA_SIZE{64, 48};
    // Actions a sign shows at most: a row wider than the screen helps nobody, and each action
    // costs two sprites in each row at every rebuild.
    static constexpr size_t MAX_ACTIONS = 16;

    explicit Tutorial(std::string name = "Tutorial");

    // The actions whose inputs are shown, left to right.
    std::vector<std::string> actions;
    float icon_gap = 8.0f;  // px between neighbouring elements
    engine::Area2D* interact_area = nullptr;
    engine::Node2D* keyboard_icons_container = nullptr;
    engine::Node2D* gamepad_icons_container = nullptr;
    // Its width is the width of every slot of a row.
    engine::Texture plus_texture;

    // The actions as one text, separated by commas (how maps give them); past MAX_ACTIONS the
    // rest are dropped with a warning naming the sign.
    std::string actions_text() const;
    void set_actions_text(const std::string& text);
    // The size of the area the hero stands in (a map rectangle's size); its bottom is the
    // sign's foot.
    engine::Vec2 area_size() const { return _area_size; }
    void set_area_size(engine::Vec2 size);

    bool is_player_inside() const { return _player_inside; }
    // Builds both rows from the current bindings and updates which one shows.
    void rebuild();

protected:
    void _ready() override;

private:
    void build_row(engine::Node2D* container, bool gamepad);
    void update_visibility();

    engine::Vec2 _area_size = DEFAULT_AREA_SIZE;
    bool _player_inside = false;
};

}  // namespace game
