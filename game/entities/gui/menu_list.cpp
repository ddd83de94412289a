/*
 * Builds a column of rows and keeps which are shown, in what order, and which is selected. The
 * constructor leaves the rows hidden; set_order then names the shown ones, and layout puts them on
 * screen. select runs layout itself, but set_order does not, so its caller must. The mouse and
 * neighbour queries change nothing: they return a result for the caller to act on.
 */
#include "game/entities/gui/menu_list.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/assets.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/gui_style.h"

namespace game {

MenuList::MenuList(engine::Control* parent, const std::vector<std::string>& names, engine::Vec2 top_left,
                   engine::Vec2 row_size)
    : top_left_(top_left), row_size_(row_size) {
    for (const std::string& name : names) {
        Row row;
        row.container = parent->create_child<engine::Control>(name);
        row.container->set_size(row_size);
        row.label = row.container->create_child<engine::Label>("Label");
        row.label->set_rect({{0, 0}, row_size});
        row.label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
        gui_style::style_label(*row.label, gui_style::MIST);
        row.cursor = row.container->create_child<engine::TextureRect>("Cursor");
        row.cursor->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#cursor"));
        row.cursor->set_size(engine::Vec2(row.cursor->texture().size()));
        row.cursor->hide();
        row.container->hide();
        rows_.push_back(row);
    }
}

void MenuList::set_order(std::vector<int> order) {
    order_ = std::move(order);
    // The selection survives if its row is still shown, else it moves to the first one; an empty
    // order leaves it as it was.
    if (!order_.empty() && !is_shown(selected_)) selected_ = order_.front();
}

bool MenuList::is_shown(int id) const { return std::find(order_.begin(), order_.end(), id) != order_.end(); }

bool MenuList::select(int id) {
    if (id == selected_ || !is_shown(id)) return false;
    selected_ = id;
    layout();
    return true;
}

int MenuList::neighbour(int step) const {
    if (order_.empty()) return selected_;
    const auto at = std::find(order_.begin(), order_.end(), selected_);
    const int count = static_cast<int>(order_.size());
    // A selected row that is not in the order counts as standing at place 0.
    const int from = at == order_.end() ? 0 : static_cast<int>(at - order_.begin());
    // C++ remainders keep the sign, so count is added before the second one: with 3 rows, from 0
    // and step -1, -1 + 3 gives 2, the last row.
    return order_[static_cast<size_t>(((from + step) % count + count) % count)];
}

// Where boxes overlap, the id that comes earlier in `hit_order` wins.
int MenuList::row_at(engine::Vec2 point, const std::vector<int>& hit_order) const {
    for (int id : hit_order) {
        // Looked up before is_shown is asked, so an id outside the rows throws from at().
        const engine::Control* box = row(id).container;
        if (is_shown(id) && box->is_visible_in_tree() && box->get_global_rect().has_point(point)) return id;
    }
    return -1;
}

std::optional<MenuList::MouseHit> MenuList::mouse_hit(const engine::InputEvent& event,
                                                      const std::vector<int>& hit_order) const {
    const bool is_button = event.type == engine::InputEventType::MOUSE_BUTTON;
    if (!is_button && event.type != engine::InputEventType::MOUSE_MOTION) return std::nullopt;
    if (is_button && (!event.pressed || event.mouse_button != engine::MouseButton::LEFT)) return std::nullopt;
    const int hit = row_at(event.position, hit_order);
    if (hit < 0) return std::nullopt;
    return MouseHit{hit, is_button};
}

void MenuList::layout() {
    // Hiding the whole set first is what removes rows dropped from the order.
    for (Row& each : rows_) each.container->hide();
    for (size_t i = 0; i < order_.size(); ++i) {
        Row& each = row(order_[i]);
        const bool selected = order_[i] == selected_;
        each.container->set_position(
            {std::floor(top_left_.x), std::floor(top_left_.y + engine::real_t(i) * row_size_.y)});
        each.container->show();
        each.label->set_font_color(each.fixed_color.value_or(selected ? gui_style::GOLD : gui_style::MIST));
        const engine::real_t text_w = engine::real_t(each.label->measure_string(each.label->text()));
        // A 41 px text in a 100 px label begins at 29.5, rounded to 30, and the cursor goes to 30
        // - 13 = 17.
        const engine::real_t text_x = std::round((each.label->size().x - text_w) / 2);
        each.cursor->set_position({text_x - MENU_CURSOR_GAP, std::floor((row_size_.y - each.cursor->size().y) / 2)});
        each.cursor->set_visible(selected);
    }
}

}  // namespace game
