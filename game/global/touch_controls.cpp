#include "game/global/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "engine/render/assets.h"
#include "engine/render/canvas.h"
#include "engine/render/node2d.h"
#include "engine/render/sprite_2d.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/touch/touch_button.h"
#include "game/entities/gui/touch/touch_joystick.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/hero_switches.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace game {

namespace {

const engine::Color BAR_COLOR = engine::Color::from_rgba8(0x14, 0x12, 0x1c);

struct ButtonDesign {
    const char* name;
    const char* action;
    const char* glyph;
    engine::Color color;
    bool circle;
    // Circle: centre relative to the right edge and the anchor edge, and radius. Pill: rectangle
    // relative to the right edge and the anchor edge.
    engine::Rect2 place;
    bool from_top;
};

// Designed for a right panel of 100 pixels or more; narrower panels get the compact column.
const std::array<ButtonDesign, TouchControls::BUTTON_COUNT> BUTTONS = {{
    {"Fire", "fire", "✹", engine::Color::from_rgba8(0xff, 0x70, 0x60), true, {-28, -30, 17, 0}, false},
    {"Jump", "jump", "▲", engine::Color::from_rgba8(0x80, 0xe8, 0x90), true, {-70, -22, 17, 0}, false},
    {"Fly", "fly", "✈", engine::Color::from_rgba8(0x80, 0xd8, 0xff), true, {-76, -62, 13, 0}, false},
    {"Form", "form_toggle", "⟳", engine::Color::from_rgba8(0xff, 0xd8, 0x60), true, {-36, -72, 13, 0}, false},
    {"WeaponPrev", "weapon_prev", "◀", engine::Color::WHITE, false, {-88, 6, 24, 16}, true},
    {"WeaponNext", "weapon_next", "▶", engine::Color::WHITE, false, {-60, 6, 24, 16}, true},
    {"Menu", "updates_menu", "≡", engine::Color::WHITE, false, {-60, 26, 24, 16}, true},
    {"Pause", "pause", "Ⅱ", engine::Color::WHITE, false, {-30, 6, 24, 16}, true},
}};

// The joystick zone is designed this tall, standing on the bottom edge.
constexpr float JOYSTICK_ZONE_HEIGHT = 128.0f;

}  // namespace

TouchControls::TouchControls() : engine::CanvasLayer("TouchControls") {
    screen_size_ = {static_cast<float>(engine::Canvas::WIDTH), static_cast<float>(engine::Canvas::HEIGHT)};
    set_layer(LAYER);
}

TouchControls::~TouchControls() = default;

bool TouchControls::is_active_layer() { return get().active; }

void TouchControls::build() {
    left_bar_ = create_child<engine::ColorRect>("LeftBar");
    right_bar_ = create_child<engine::ColorRect>("RightBar");
    for (auto* bar : {left_bar_, right_bar_}) {
        bar->set_color(BAR_COLOR);
        bar->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    game_preview_ = create_child<engine::Control>("GamePreview");
    controls_ = create_child<engine::Control>("Controls");
    controls_->set_mouse_filter(engine::MouseFilter::IGNORE);
    joystick_ = controls_->create_child<TouchJoystick>("Joystick");
    joystick_design_height_ = JOYSTICK_ZONE_HEIGHT;
    for (int id = 0; id < BUTTON_COUNT; ++id) {
        const ButtonDesign& d = BUTTONS[id];
        TouchButton* b = controls_->create_child<TouchButton>(d.name);
        b->action = d.action;
        b->set_glyph(d.glyph);
        b->set_color(d.color);
        if (d.circle) {
            const float r = d.place.size.x;
            b->set_radius(r);
            design_[id] = {{d.place.position - engine::Vec2{r, r}, {2 * r, 2 * r}}, d.from_top};
        } else {
            b->set_shape(TouchButton::Shape::PILL);
            design_[id] = {d.place, d.from_top};
        }
        buttons_[id] = b;
        place_design(static_cast<ButtonId>(id));
    }
}

bool TouchControls::is_touch_device() {
    if (engine::OS::has_feature("mobile") || engine::OS::has_coarse_pointer()) return true;
    if (engine::OS::get_environment(ENVIRONMENT_SWITCH) == "1") return true;
    if (!engine::UserDataDir::is_initialized()) return false;
    const auto flag = engine::UserDataDir::path(TEST_FLAG_PATH);
    std::error_code ec;
    return flag && std::filesystem::exists(*flag, ec);
}

bool TouchControls::is_touch_input() const { return active && engaged_ && !gamepad_connected_; }

std::vector<engine::CanvasLayer*> TouchControls::inset_layers() const {
    std::vector<engine::CanvasLayer*> out;
    for (const auto& layer : followed_layers_) {
        if (layer) out.push_back(layer.get());
    }
    return out;
}

void TouchControls::_ready() {
    // Pausing hides the controls, so the layer keeps running while the game is paused.
    set_process_mode(engine::ProcessMode::ALWAYS);
    if (is_touch_device()) {
        switch_on();
        return;
    }
    // Switched off: none of the layer's parts are made. A browser may learn that it runs on a
    // touch device only from the first touch, which then switches the layer on; elsewhere it
    // stays off for the whole run.
    hide();
    set_process(false);
    set_process_input(engine::OS::has_feature("web"));
}

void TouchControls::switch_on() {
    active = true;
    show();
    set_process(true);
    build();
    game_preview_->hide();
    set_process_input(true);
    // In a browser fingers come as touches and the mouse stays a mouse.
    const bool web = engine::OS::has_feature("web");
    mouse_as_touch_ = !engine::OS::has_feature("mobile") && !web;
    design_joystick_radius_ = joystick_->base_radius;
    controls_->hide();
    set_gameplay_visible(false);
    left_bar_->hide();
    right_bar_->hide();
    engine::SceneTree* tree = get_tree();
    engine::Input& input = tree->input();
    gamepad_connected_ = !input.get_connected_joypads().empty();
    input.joy_connection_changed.connect(this, [this, &input](int, bool) {
        gamepad_connected_ = !input.get_connected_joypads().empty();
    });
    tree->root()->child_entered_tree.connect(this, [this](engine::Node* child) {
        if (child != this) on_interface_child(child);
    });
    // The services before this one in the list (the fade, the CRT filter) are there already.
    for (engine::Node* child : tree->root()->get_children()) {
        if (child != this) on_interface_child(child);
    }
    tree->node_added.connect(this, &TouchControls::on_node_added);
    EventBus::get().on_register_game_component.connect(this, &TouchControls::on_register_game_component);
    engine::InputDeviceService& devices = tree->input_devices();
    devices.keyboard_binding_changed.connect(this, [this](std::string, engine::InputBinding) {
        call_deferred([this] { strip_mouse_bindings(); });
    });
    // A reset to the default map or a restore brings the mouse bindings back with the rest.
    devices.bindings_reloaded.connect(this, [this] { call_deferred([this] { strip_mouse_bindings(); }); });
    // A browser engages at once too: its page is the window, whatever touched it first.
    if (mouse_as_touch_ || web) engage();
}

void TouchControls::_exit_tree() {
    if (!engaged_) return;
    auto& window = engine::WindowService::instance();
    window.set_canvas_widened(false);
    window.set_game_view_root(nullptr);
}

void TouchControls::engage() {
    if (engaged_) return;
    engaged_ = true;
    // The logical screen keeps its height and widens to the window: the game view sits in it
    // and the controls get the side bars.
    auto& window = engine::WindowService::instance();
    window.set_canvas_widened(true);
    follow_window_screen();
    wrap_level();
    layout();
}

void TouchControls::follow_window_screen() {
    const engine::Vec2i size = engine::WindowService::instance().canvas_size();
    const engine::Vec2 screen(static_cast<float>(size.x), static_cast<float>(size.y));
    if (screen == window_screen_) return;
    window_screen_ = screen;
    screen_size_ = screen;
}

void TouchControls::wrap_level() {
    if (wrapped_) return;
    Game* game = ServiceLocator::game_instance();
    if (!game || !game->level_container || !is_inside_tree()) return;
    // A level started on its own sits directly under the window root; it must be one that the
    // level loader knows, so that later loads bring it back the normal way.
    engine::Node* lone_level = nullptr;
    for (engine::Node* node : get_tree()->root()->get_children()) {
        if (node == game || !dynamic_cast<engine::Node2D*>(node) || node->scene_file_path().empty()) continue;
        const SceneManager* loader = &SceneManager::get();
        const bool known = std::any_of(loader->levels.begin(), loader->levels.end(),
                                                 [&](const SceneManager::LevelEntry& entry) {
                                                     return entry.scene == node->scene_file_path();
                                                 });
        if (!known) {
            engine::warning("TouchControls: сцена {} не из списка уровней SceneManager, вид TouchWorld не создан",
                            node->scene_file_path());
            return;
        }
        lone_level = node;
    }
    // The level's subtree, its own canvas layers included, draws into the game view: the lone
    // level while it lasts, then the level container that later loads fill.
    engine::WindowService::instance().set_game_view_root(lone_level ? lone_level : game->level_container);
    wrapped_ = true;
}

void TouchControls::place_design(ButtonId id) {
    const DesignPlace& d = design_[id];
    const engine::Vec2 screen = screen_size_;
    const engine::Vec2 origin{screen.x, d.from_top ? 0.0f : screen.y};
    TouchButton* b = buttons_[id];
    if (b->shape() == TouchButton::Shape::CIRCLE) {
        b->set_circle(origin + d.rect.position + d.rect.size / 2.0f);
    } else {
        b->set_pill({origin + d.rect.position, d.rect.size});
    }
}

void TouchControls::layout() {
    if (!engaged_) return;
    const engine::Vec2 screen = screen_size_;
    laid_out_size_ = screen;
    bar_width = std::floor(std::max(screen.x - GAME_WIDTH, 0.0f) / 2.0f);
    use_bars_ = bar_width >= MIN_BAR_WIDTH;
    if (!use_bars_) bar_width = 0.0f;
    panel_width_ = use_bars_ ? bar_width : std::min(OVERLAY_PANEL_WIDTH, 0.3f * screen.x);

    // The game view lies between the bars, or at the left edge without them.
    engine::WindowService::instance().set_game_view_x(static_cast<int>(bar_width));
    left_bar_->set_visible(use_bars_);
    right_bar_->set_visible(use_bars_);
    left_bar_->set_rect({0, 0, bar_width, screen.y});
    right_bar_->set_rect({screen.x - bar_width, 0, bar_width, screen.y});

    controls_->set_rect({{0, 0}, screen});
    joystick_->set_rect({0, screen.y - joystick_design_height_, panel_width_, joystick_design_height_});
    joystick_->base_radius = std::min(design_joystick_radius_, panel_width_ / 2.0f - 4.0f);

    for (int id = 0; id < BUTTON_COUNT; ++id) place_design(static_cast<ButtonId>(id));
    if (panel_width_ < WIDE_PANEL_WIDTH) {
        // The compact column: Fire, Jump, Fly and Form stacked upward from the bottom right.
        const float center_x = std::floor(screen.x - panel_width_ / 2.0f);
        float bottom = screen.y - 6.0f;
        for (ButtonId id : {FIRE, JUMP, FLY, FORM}) {
            const float r = buttons_[id]->radius();
            buttons_[id]->set_circle({center_x, bottom - r});
            bottom -= 2.0f * r + COLUMN_GAP;
        }
        TouchButton* menu = buttons_[MENU];
        const engine::Rect2 next = buttons_[WEAPON_NEXT]->get_rect();
        const engine::Vec2 menu_size = menu->size();
        menu->set_pill({{screen.x - 4.0f - menu_size.x, next.position.y + next.size.y + 4.0f}, menu_size});
    }
    for (const auto& layer : followed_layers_) {
        if (layer) narrow(*layer.get());
    }
}

void TouchControls::on_register_game_component(Game* game) {
    Global::get().apply_mouse_controls(true);
    call_deferred([this] { strip_mouse_bindings(); });
    if (mouse_as_touch_) {
        auto& window = engine::WindowService::instance();
        window.set_window_mode(engine::WindowMode::WINDOWED);
        window.set_window_size({TEST_WINDOW_WIDTH, TEST_WINDOW_HEIGHT});
    }
    if (game && game->gui_container) follow_layer(game->gui_container);
    if (engaged_) {
        wrap_level();
        layout();
    }
}

void TouchControls::follow_layer(engine::CanvasLayer* layer) {
    for (const auto& followed : followed_layers_) {
        if (followed.get() == layer) return;
    }
    std::erase_if(followed_layers_, [](const auto& followed) { return !followed; });
    followed_layers_.emplace_back(layer);
    layer->child_entered_tree.connect(this, &TouchControls::on_interface_child);
    for (engine::Node* child : layer->get_children()) on_interface_child(child);
    narrow(*layer);
}

void TouchControls::on_interface_child(engine::Node* child) {
    if (auto* layer = dynamic_cast<engine::CanvasLayer*>(child)) follow_layer(layer);
}

void TouchControls::narrow(engine::CanvasLayer& layer) const {
    // Interface screens are designed on the game's 256x224 screen: the whole layer moves onto
    // the strip over the game view, so whatever its screens place, animate or draw (controls,
    // sprites, tweened logos) lands where the game view is.
    layer.set_offset({engaged_ ? bar_width : 0.0f, layer.offset().y});
}

void TouchControls::on_node_added(engine::Node* node) {
    if (!is_touch_input()) return;
    const engine::Texture* texture = nullptr;
    if (auto* sprite = dynamic_cast<engine::Sprite2D*>(node)) texture = &sprite->texture();
    else if (auto* rect = dynamic_cast<engine::TextureRect*>(node)) texture = &rect->texture();
    if (!texture || !texture->is_valid()) return;
    // The save phone's own prompt icon stays; it is recognised here once interactables exist.
    const auto path = engine::Assets::image_path(texture->image());
    if (!path) return;
    for (const char* folder : ICON_FOLDERS) {
        if (path->starts_with(folder)) {
            static_cast<engine::CanvasItem*>(node)->hide();
            return;
        }
    }
}

void TouchControls::strip_mouse_bindings() {
    if (!is_inside_tree()) return;
    engine::InputMap& map = get_tree()->input().input_map();
    for (const char* action : {"fire", "dialog_action"}) {
        if (!map.has_action(action)) continue;
        std::vector<engine::InputBinding> kept;
        for (const engine::InputBinding& binding : map.bindings(action)) {
            if (binding.kind != engine::BindingKind::MOUSE_BUTTON) kept.push_back(binding);
        }
        map.set_bindings(action, std::move(kept));
    }
}

void TouchControls::set_gameplay_visible(bool visible) {
    joystick_->set_visible(visible);
    for (ButtonId id : {FIRE, JUMP, FLY, FORM, WEAPON_PREV, WEAPON_NEXT, PAUSE}) buttons_[id]->set_visible(visible);
    if (!visible) release_everything();
}

void TouchControls::_process(double) {
    if (engaged_) {
        follow_window_screen();
        if (screen_size_ != laid_out_size_) layout();
    }
    // The lone level the game view showed is gone: the levels loaded next go to the container.
    if (wrapped_ && !engine::WindowService::instance().game_view_root()) {
        if (Game* game = ServiceLocator::game_instance()) {
            engine::WindowService::instance().set_game_view_root(game->level_container);
        }
    }
    const bool base = engaged_ && !gamepad_connected_;
    const bool gameplay = base && ServiceLocator::player_instance() != nullptr && !get_tree()->paused() &&
                          !SceneManager::get().is_loading;
    const GUI* hud = ServiceLocator::gui_instance();
    const bool menu = gameplay || (base && hud && hud->updates_menu_container &&
                                   hud->updates_menu_container->is_visible_in_tree());
    if (gameplay != controls_shown_) {
        controls_shown_ = gameplay;
        set_gameplay_visible(gameplay);
    }
    if (gameplay) {
        const auto* hero = dynamic_cast<const HeroSwitches*>(get_tree()->get_first_node_in_group(GameNames::GROUP_PLAYER));
        buttons_[FLY]->set_visible(Global::get().is_upgrade_available(Global::UpgradeType::FLY) ||
                                   (hero && hero->debug_fly_available()));
    }
    if (!menu && buttons_[MENU]->visible()) {
        // Hidden while held (a gamepad came, the panel closed): let go of it and its finger.
        buttons_[MENU]->release();
        std::erase_if(owners_, [this](const auto& entry) { return entry.second.button == buttons_[MENU]; });
    }
    buttons_[MENU]->set_visible(menu);
    controls_->set_visible(gameplay || menu);
}

bool TouchControls::game_area_contains(engine::Vec2 point) const {
    if (use_bars_) return point.x >= bar_width && point.x <= screen_size_.x - bar_width;
    return !joystick_->zone().has_point(point);
}

TouchButton* TouchControls::button_at(engine::Vec2 point) const {
    for (TouchButton* b : buttons_) {
        if (b->contains_point(point)) return b;
    }
    return nullptr;
}

void TouchControls::press_game_area(bool pressed) const {
    for (const char* action : {"dialog_action", "dialog_skip"}) TouchButton::send_action(*this, action, pressed);
}

void TouchControls::finger_down(int index, engine::Vec2 point) {
    if (owners_.count(index)) finger_up(index);
    if (controls_->is_visible_in_tree()) {
        if (TouchButton* b = button_at(point)) {
            b->press();
            owners_[index] = {b, false, false};
            get_tree()->set_input_as_handled();
            return;
        }
        if (joystick_->is_visible_in_tree() && !joystick_->is_active() && joystick_->zone().has_point(point)) {
            joystick_->begin(index, point);
            owners_[index] = {nullptr, true, false};
            get_tree()->set_input_as_handled();
            return;
        }
    }
    if (game_area_contains(point)) {
        owners_[index] = {nullptr, false, true};
        press_game_area(true);
    }
}

void TouchControls::finger_move(int index, engine::Vec2 point) {
    const auto it = owners_.find(index);
    if (it == owners_.end()) return;
    Owner& owner = it->second;
    if (owner.joystick) {
        joystick_->drag(point);
        get_tree()->set_input_as_handled();
    } else if (owner.button) {
        if (!owner.button->contains_point(point)) {
            owner.button->release();
            if (TouchButton* next = button_at(point)) {
                next->press();
                owner.button = next;
            } else {
                owners_.erase(it);
            }
        }
        get_tree()->set_input_as_handled();
    }
}

void TouchControls::finger_up(int index) {
    const auto it = owners_.find(index);
    if (it == owners_.end()) return;
    const Owner owner = it->second;
    owners_.erase(it);
    if (owner.joystick) {
        joystick_->end();
        get_tree()->set_input_as_handled();
    } else if (owner.button) {
        owner.button->release();
        get_tree()->set_input_as_handled();
    } else {
        press_game_area(false);
    }
}

void TouchControls::release_everything() {
    for (TouchButton* b : buttons_) b->release();
    if (joystick_->is_active()) joystick_->end();
    for (const auto& [index, owner] : owners_) {
        if (owner.game_area) press_game_area(false);
    }
    owners_.clear();
}

void TouchControls::_input(const engine::InputEvent& event) {
    using engine::InputEventType;
    if (!active) {
        if (event.type != InputEventType::TOUCH || !event.pressed) return;
        switch_on();
        // The game root registered long ago: catch up with what its registration does.
        if (Game* game = ServiceLocator::game_instance()) on_register_game_component(game);
    }
    switch (event.type) {
        case InputEventType::TOUCH:
            if (event.pressed) {
                engage();
                finger_down(event.index, event.position);
            } else {
                finger_up(event.index);
            }
            break;
        case InputEventType::TOUCH_DRAG: finger_move(event.index, event.position); break;
        case InputEventType::MOUSE_BUTTON:
            if (!mouse_as_touch_ || event.mouse_button != engine::MouseButton::LEFT) break;
            mouse_down_ = event.pressed;
            if (event.pressed) {
                finger_down(0, event.position);
            } else {
                finger_up(0);
            }
            break;
        case InputEventType::MOUSE_MOTION:
            if (mouse_as_touch_ && mouse_down_) finger_move(0, event.position);
            break;
        default: break;
    }
}

}  // namespace game
