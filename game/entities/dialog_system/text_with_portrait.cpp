/*
 * Lays out the dialog window in code and keeps its confirm icon and answer rows in place. The
 * constructor builds the node tree with a hidden, empty answer box; _ready then ties the icon to
 * changes of device and key binding. For a question, the rows are added first and
 * fit_choice_container is called after them, since adding a row does not place it. Marking and
 * hit-testing both count answer rows in child order, so an index from choice_at fits mark_choice.
 */
#include "game/entities/dialog_system/text_with_portrait.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/input_device_service.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/choice_button.h"
#include "game/entities/gui/gui_style.h"
#include "game/global/event_bus.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {
constexpr float SCREEN_WIDTH = 256.0f;
constexpr float SCREEN_HEIGHT = 224.0f;
constexpr float PORTRAIT_SIZE = 32.0f;
// The portrait box spans x 1 to 35, border included, so text starting at 36 keeps one pixel clear
// of it.
constexpr float TEXT_LEFT = PORTRAIT_SIZE + 4.0f;
// The confirm icon's slot in the bottom-right corner, inside the frame: wide enough for the
// widest hint icon (numpad Enter, 28 px) and tall enough for the gamepad sticks (17 px).
constexpr float ICON_SLOT_WIDTH = 30.0f;
constexpr float ICON_SLOT_HEIGHT = 19.0f;
constexpr float FRAME_BORDER = 1.0f;
constexpr float CHOICE_PADDING = 3.0f;
constexpr int LINE_SPACING = 2;
// Used both to look up the icon and to filter binding changes, so the two must stay on the same
// action.
constexpr const char* CONFIRM_ACTION = "jump";

// Sizes a panel made by gui_style::add_panel, keeping its one-pixel border.
void set_panel_rect(engine::Control* panel, const engine::Rect2& rect) {
    panel->set_rect(rect);
    if (auto* fill = panel->get_node_or_null<engine::Control>("Fill")) {
        // The fill is sized by hand, one pixel in on each side: a 66x26 panel gets a 64x24 fill.
        fill->set_rect({{1, 1}, rect.size - engine::Vec2(2, 2)});
    }
}
}  // namespace

DialogSystemTextWithPortrait::DialogSystemTextWithPortrait() : engine::Control("TextWithPortrait") {
    // On the 224-pixel screen this gives y 186 to 221 and a width of 248, so three pixels stay
    // free below the window.
    set_rect({{MARGIN_X, SCREEN_HEIGHT - BOTTOM_OFFSET}, {SCREEN_WIDTH - 2 * MARGIN_X, HEIGHT}});
    const engine::Vec2 window = size();
    gui_style::add_panel(this, {{0, 0}, window}, gui_style::INK);

    auto* portrait_box = gui_style::add_panel(this, {{1, 1}, {PORTRAIT_SIZE + 2, PORTRAIT_SIZE + 2}}, gui_style::NIGHT);
    portrait_sprite = portrait_box->create_child<engine::AnimatedSprite2D>("Portrait");
    portrait_sprite->set_sprite_frames(engine::Assets::sprite_frames(PORTRAIT_SHEET));
    portrait_sprite->set_position({1 + PORTRAIT_SIZE / 2, 1 + PORTRAIT_SIZE / 2});

    text_label = create_child<engine::RichTextLabel>("Text");
    gui_style::style_label(*text_label, gui_style::SNOW);
    text_label->set_font(gui_style::text_font());
    // Small glyphs get a pixel between lines: three lines in the box instead of four cramped.
    if (text_label->font() && text_label->font()->height() < 16) text_label->set_line_spacing(LINE_SPACING);
    // In the 248-pixel window the text gets 182 pixels: 248 less 36 on the portrait side and 30
    // for the icon.
    text_label->set_rect({{TEXT_LEFT, 1}, {window.x - TEXT_LEFT - ICON_SLOT_WIDTH, window.y - 2}});
    // The label does not wrap, so line breaks have to be in the text already.
    text_label->set_autowrap_mode(engine::AutowrapMode::OFF);

    button_sprite = create_child<engine::Sprite2D>("ButtonSprite");
    button_sprite->set_centered(false);

    // A provisional rect at the window's right edge; fit_choice_container sets the real place and
    // size once the rows exist.
    choice_container = gui_style::add_panel(this, {{window.x, -CHOICE_PADDING}, {0, 0}}, gui_style::INK);
    choice_container->set_name("ChoiceContainer");
    choice_container->hide();

    keyboard_icon = engine::Assets::texture(KEYBOARD_ICON);
    gamepad_icon = engine::Assets::texture(GAMEPAD_ICON);
}

void DialogSystemTextWithPortrait::preload_pictures() {
    engine::Assets::sprite_frames(PORTRAIT_SHEET);
    engine::Assets::sprite_frames(KEYBOARD_ICON);
    engine::Assets::sprite_frames(GAMEPAD_ICON);
}

void DialogSystemTextWithPortrait::_ready() {
    EventBus::get().input_on_device_changed.connect(this, [this](bool) { apply_icon(); });
    engine::InputDeviceService& devices = get_tree()->input_devices();
    const auto on_binding = [this](const std::string& action, const engine::InputBinding&) {
        if (action == CONFIRM_ACTION) apply_icon();
    };
    devices.keyboard_binding_changed.connect(this, on_binding);
    devices.gamepad_binding_changed.connect(this, on_binding);
    // The signals report changes only, so the first icon has to be set by hand.
    apply_icon();
}

void DialogSystemTextWithPortrait::apply_icon() {
    // Touch input hides the icon, but its texture and place are still updated below, so they are
    // current when it shows again.
    button_sprite->set_visible(!TouchControls::get().is_touch_input());
    // Outside the tree there is no device service to ask, and the keyboard is assumed.
    const bool gamepad = is_inside_tree() && get_tree()->input_devices().is_gamepad();
    engine::Texture icon;
    if (InputManager* input = ServiceLocator::input_manager_instance()) {
        icon = gamepad ? input->get_gamepad_icon_for_action(CONFIRM_ACTION)
                       : input->get_keyboard_icon_for_action(CONFIRM_ACTION);
    }
    // The icon is still invalid here if there is no input manager or if it had no picture for the
    // action.
    if (!icon.is_valid()) icon = gamepad ? gamepad_icon : keyboard_icon;
    button_sprite->set_texture(icon);
    place_icon();
}

engine::Rect2 DialogSystemTextWithPortrait::icon_slot() const {
    // For the 248x35 window the corner is (247, 34) and the slot starts at (217, 15).
    const engine::Vec2 corner = size() - engine::Vec2(FRAME_BORDER, FRAME_BORDER);
    return {corner - engine::Vec2(ICON_SLOT_WIDTH, ICON_SLOT_HEIGHT), {ICON_SLOT_WIDTH, ICON_SLOT_HEIGHT}};
}

void DialogSystemTextWithPortrait::place_icon() {
    const engine::Texture& icon = button_sprite->texture();
    if (!icon.is_valid()) return;
    // Centred in its slot on whole pixels; an icon larger than the slot is shrunk to fit it.
    const engine::Rect2 slot = icon_slot();
    // The 1.0 caps the scale, so small icons are not enlarged. A 60x19 icon gets min(1, 0.5, 1) =
    // 0.5, is drawn 30x9.5 and lands at (217, 19), its y floored from 19.75.
    const float fit = std::min({1.0f, slot.size.x / float(icon.width()), slot.size.y / float(icon.height())});
    const engine::Vec2 drawn(float(icon.width()) * fit, float(icon.height()) * fit);
    button_sprite->set_scale({fit, fit});
    button_sprite->set_position({std::floor(slot.position.x + (slot.size.x - drawn.x) / 2),
                                 std::floor(slot.position.y + (slot.size.y - drawn.y) / 2)});
}

void DialogSystemTextWithPortrait::place_on_top() {
    // The height comes out as 38 - 3 = 35, the same as at the bottom, and the width is kept.
    set_rect({{MARGIN_X, TOP_OFFSET}, {size().x, BOTTOM_OFFSET - TOP_OFFSET}});
    place_icon();
    // The answers then open below the window instead of above it.
    choice_container->set_position({choice_container->position().x, BOTTOM_OFFSET - TOP_OFFSET + CHOICE_PADDING});
}

ChoiceButton* DialogSystemTextWithPortrait::add_choice(const std::string& text) {
    // Counted before the row goes in; afterwards the new row would count itself and none would
    // start out marked.
    const bool first = choice_count() == 0;
    auto* row = choice_container->add_child(std::make_unique<ChoiceButton>());
    row->set_text(text);
    row->set_selected(first);
    return row;
}

int DialogSystemTextWithPortrait::choice_count() const {
    int count = 0;
    // The panel can hold other children, such as its Fill, so rows are picked out by type.
    for (engine::Node* child : choice_container->get_children()) count += dynamic_cast<ChoiceButton*>(child) ? 1 : 0;
    return count;
}

void DialogSystemTextWithPortrait::mark_choice(int index) {
    int i = 0;
    for (engine::Node* child : choice_container->get_children()) {
        // The counter advances on rows only. An index that matches no row, such as -1, clears
        // every mark.
        if (auto* row = dynamic_cast<ChoiceButton*>(child)) row->set_selected(i++ == index);
    }
}

// Stacks the rows downwards and derives the box from them. Rows of 40x10 and 60x10 sit at y 3 and
// 13, y ends at 23 and the box becomes 66x26.
void DialogSystemTextWithPortrait::fit_choice_container() {
    float width = 0;
    float y = CHOICE_PADDING;
    for (engine::Node* child : choice_container->get_children()) {
        auto* row = dynamic_cast<ChoiceButton*>(child);
        if (!row) continue;
        row->set_position({CHOICE_PADDING, y});
        y += row->size().y;
        width = std::max(width, row->size().x);
    }
    const engine::Vec2 box(width + 2 * CHOICE_PADDING, y + CHOICE_PADDING);
    const float right = size().x;
    // The side follows from the window's own position: y 186 is past the middle at 112, so a box
    // 26 high goes above at -26 - 3 = -29, while y 3 puts it below at 35 + 3 = 38.
    const bool below = position().y < SCREEN_HEIGHT / 2;
    const float top = below ? size().y + CHOICE_PADDING : -box.y - CHOICE_PADDING;
    set_panel_rect(choice_container, {{right - std::max(box.x, choice_container->custom_minimum_size().x), top}, box});
}

int DialogSystemTextWithPortrait::choice_at(engine::Vec2 screen_point) const {
    int i = 0;
    for (engine::Node* child : choice_container->get_children()) {
        auto* row = dynamic_cast<ChoiceButton*>(child);
        if (!row) continue;
        // Both sides are in screen coordinates, so the point needs no conversion; if rows
        // overlapped, the first would win.
        if (row->get_screen_rect().has_point(screen_point)) return i;
        ++i;
    }
    return -1;
}

}  // namespace game
