#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {
class Control;
class InputEvent;
class Label;
class TextureRect;
}  // namespace engine

namespace game {

// A menu's column of rows. Each row is a box (its area for the mouse) holding a centred label
// and a cursor shown only on the selected row, MENU_CURSOR_GAP px left of where the text
// begins. Rows are identified by their index at construction; `set_order` says which of them
// are shown, top to bottom, and the navigation follows that order.
class MenuList {
public:
    static constexpr int MENU_CURSOR_GAP = 13;

    struct Row {
        engine::Control* container = nullptr;
        engine::TextureRect* cursor = nullptr;
        engine::Label* label = nullptr;
        // A colour the label keeps whether selected or not.
        std::optional<engine::Color> fixed_color;
    };

    // Rows named `names` under `parent`, each `row_size`, stacked from `top_left`.
    MenuList(engine::Control* parent, const std::vector<std::string>& names, engine::Vec2 top_left,
             engine::Vec2 row_size);

    Row& row(int id) { return rows_.at(static_cast<size_t>(id)); }
    const Row& row(int id) const { return rows_.at(static_cast<size_t>(id)); }
    size_t size() const { return rows_.size(); }

    void set_order(std::vector<int> order);
    const std::vector<int>& order() const { return order_; }
    bool is_shown(int id) const;
    int selected() const { return selected_; }
    // Selects a shown row; false when it was selected already or is not shown.
    bool select(int id);
    // The shown row `step` places after the selected one, wrapping at both ends.
    int neighbour(int step) const;
    // The shown row whose box holds `point` (canvas pixels), tested in `hit_order` (ids), or -1.
    int row_at(engine::Vec2 point, const std::vector<int>& hit_order) const;

    // What a mouse event does to the list: the row under a motion (to select) or under a left
    // press (to choose), tested in `hit_order`; nothing for other events and off the rows.
    struct MouseHit {
        int row;
        bool choose;
    };
    std::optional<MouseHit> mouse_hit(const engine::InputEvent& event, const std::vector<int>& hit_order) const;

    // Positions the shown rows, hides the others, places the cursors and colours the labels
    // (selected gold, others mist, fixed colours kept). Run after a text or order change.
    void layout();

private:
    std::vector<Row> rows_;
    std::vector<int> order_;
    engine::Vec2 top_left_;
    engine::Vec2 row_size_;
    int selected_ = 0;
};

}  // namespace game
