/*
 * Provides the typing, waiting and fading that picture-and-text scenes await as coroutines.
 * type_replica() reveals a text page by page, and wait_for_continue() holds until the player
 * confirms. Both are driven by _input(), which turns a confirm press into the end of the typing
 * or, when nothing is being typed, into the signal to go on. The flag typing_skipped_ carries a
 * skip over to the waits that follow, which then shorten or drop their delay. _ready() fills in
 * the fade panel and the continue icon if the scene has not set them.
 */
#include "game/entities/gui/cut_scenes/cut_scenes.h"

#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input_device_service.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/text_pager/text_pager.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {

constexpr engine::real_t SCREEN_W = 256;
constexpr engine::real_t SCREEN_H = 224;

bool touch_input() {
    const TouchControls* touch = TouchControls::instance();
    return touch && touch->is_touch_input();
}

// Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are passed over, so a two-byte
// "é" counts once and does not slow the typing.
size_t character_count(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

CutScenes::CutScenes(std::string name) : engine::Control(std::move(name)) {
    set_rect({{0, 0}, {SCREEN_W, SCREEN_H}});
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process_input(true);
}

CutScenes::~CutScenes() = default;

void CutScenes::_ready() {
    if (!fade_panel) {
        fade_panel = create_child<engine::ColorRect>("FadePanel");
        fade_panel->set_rect({{0, 0}, size()});
        fade_panel->set_color(engine::Color(0, 0, 0, 1));
        fade_panel->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    fade_panel->show();
    // Undoes any earlier fade, so the scene starts covered until start_fade_in().
    fade_panel->set_modulate(engine::Color::WHITE);
    if (!next_button_sprite) {
        next_button_sprite = create_child<engine::TextureRect>("NextButton");
        next_button_sprite->set_rect({{SCREEN_W - 18, SCREEN_H - 18}, {12, 12}});
    }
    next_button_sprite->hide();
    if (auto* bus = EventBus::instance()) bus->input_on_device_changed.connect(this, &CutScenes::apply_icons);
    // A rebinding of the continue action changes its icon at once.
    engine::InputDeviceService& devices = get_tree()->input_devices();
    devices.keyboard_binding_changed.connect(this, [this](const std::string&, const engine::InputBinding&) { refresh_icons(); });
    devices.gamepad_binding_changed.connect(this, [this](const std::string&, const engine::InputBinding&) { refresh_icons(); });
    devices.bindings_reloaded.connect(this, [this] { refresh_icons(); });
    refresh_icons();
    if (runs_on_its_own()) stand_in_for_game_root();
}

void CutScenes::_exit_tree() {
    // The bus and the device service can outlive this node, so the connections made in _ready()
    // are dropped here; otherwise they would call into a freed scene.
    if (auto* bus = EventBus::instance()) bus->input_on_device_changed.disconnect_owner(this);
    engine::InputDeviceService& devices = get_tree()->input_devices();
    devices.keyboard_binding_changed.disconnect_owner(this);
    devices.gamepad_binding_changed.disconnect_owner(this);
    devices.bindings_reloaded.disconnect_owner(this);
}

// True when the scene sits directly under the window root with no game instance registered, that
// is, when it was started by itself.
bool CutScenes::runs_on_its_own() const {
    return is_inside_tree() && !ServiceLocator::game_instance() && get_parent() == get_tree()->root();
}

void CutScenes::stand_in_for_game_root() {
    // The game root owns the music player; without it the scenes' music would wait for ever.
    AudioManager* audio = AudioManager::instance();
    // A music player that is already registered is kept.
    if (!audio || audio->has_music_player()) return;
    auto* music = create_child<engine::AudioStreamPlayer>("MusicPlayer");
    music->set_bus("Music");
    audio->set_music_player(music);
}

void CutScenes::refresh_icons() {
    const InputManager* input = ServiceLocator::input_manager_instance();
    apply_icons(input && input->is_gamepad);
}

void CutScenes::apply_icons(bool is_gamepad) {
    if (next_button_sprite) {
        engine::Texture icon;
        if (InputManager* input = ServiceLocator::input_manager_instance()) {
            icon = is_gamepad ? input->get_gamepad_icon_for_action(NEXT_ACTION)
                              : input->get_keyboard_icon_for_action(NEXT_ACTION);
        }
        // Covers both a missing input manager and an action for which it has no icon.
        if (!icon) icon = engine::Assets::texture(is_gamepad ? gamepad_next_icon : keyboard_next_icon);
        next_button_sprite->set_texture(icon);
        // The icon sits in the bottom right corner whatever its width.
        const engine::Vec2 icon_size(icon.size());
        // A 12 x 12 icon lands at 256 - 6 - 12 = 238 across and 224 - 6 - 12 = 206 down; a wider
        // one grows to the left.
        next_button_sprite->set_rect({{SCREEN_W - 6 - icon_size.x, SCREEN_H - 6 - icon_size.y}, icon_size});
    }
    if (skip_button_sprite) {
        skip_button_sprite->set_texture(engine::Assets::texture(is_gamepad ? gamepad_skip_icon : keyboard_skip_icon));
        skip_button_sprite->set_visible(!touch_input());
    }
}

void CutScenes::_input(const engine::InputEvent& event) {
    if (is_finished || !DialogSystem::is_confirm_pressed(event)) return;
    if (is_typing_) {
        // The flags are set before typing_done_ is emitted, because the coroutine waiting on it
        // reads them once it resumes.
        typing_skipped_ = true;
        is_typing_ = false;
        // Stops the reveal, which would otherwise go on setting the ratio after the whole page is
        // shown.
        if (typing_tween_) typing_tween_->kill();
        typing_tween_.reset();
        if (current_text_label) current_text_label->set_visible_ratio(1.0);
        typing_done_.emit();
        // The press that completes a page does not also turn it; that takes a second press.
        return;
    }
    on_next_replica_key_pressed.emit();
}

// The text is taken by value because the coroutine outlives the call that started it. The label is
// held by pointer and has to stay alive until the typing ends.
engine::Task CutScenes::type_replica(engine::RichTextLabel* label, std::string text) {
    typed_seconds_ = 0.0;
    if (!label) co_return;
    current_text_label = label;
    const std::vector<std::string> pages = TextPager::split(text, label);
    double total = 0.0;
    for (size_t i = 0; i < pages.size(); ++i) {
        label->set_text(pages[i]);
        label->set_visible_ratio(0.0);
        const double seconds = get_typing_speed(pages[i]);
        total += seconds;
        // Holds the planned typing time of the pages so far, not the time really spent: a skipped
        // page still counts in full.
        typed_seconds_ = total;
        show_next_hint(false);
        // Cleared for each page, so a skip affects only the waits before the next page is typed.
        typing_skipped_ = false;
        is_typing_ = true;
        typing_tween_ = create_tween();
        typing_tween_->tween_method<double>([label](const double& ratio) { label->set_visible_ratio(ratio); }, 0.0,
                                            1.0, seconds);
        typing_tween_->finished.connect(this, [this] {
            is_typing_ = false;
            typing_done_.emit();
        });
        // Resumes either when the tween finishes or when _input() cuts the page short.
        co_await engine::wait(typing_done_);
        is_typing_ = false;
        typing_tween_.reset();
        // No wait follows the last page; that one is left to the caller.
        if (i + 1 < pages.size()) co_await wait_for_continue(PAGE_COOLDOWN);
    }
    typed_seconds_ = total;
}

engine::Task CutScenes::wait_for_continue(double cooldown) {
    show_next_hint(false);
    // A player who skipped the typing is already pressing, so the pause before the hint is
    // dropped.
    if (typing_skipped_) cooldown = 0.0;
    // A press during this pause does not count here, since the signal is awaited only afterwards.
    if (cooldown > 0.0) co_await engine::wait_seconds(cooldown, false);
    // The scene may have finished during the pause; waiting then would never end, as _input()
    // ignores presses once is_finished is set.
    if (is_finished) co_return;
    show_next_hint(true);
    co_await engine::wait(on_next_replica_key_pressed);
    show_next_hint(false);
}

void CutScenes::show_next_hint(bool is_visible) {
    if (next_button_sprite) next_button_sprite->set_visible(is_visible && !touch_input());
}

// Waits out whatever is left of the minimum talking time, so that a short text does not cut the
// animation off. At 4 frames and 8 fps one loop lasts 0.5 s, and the minimum is TALK_MIN_LOOPS
// times that; `already_played` is taken off it.
engine::Task CutScenes::wait_min_talk_loops(engine::AnimatedSprite2D* animator, std::string talk_anim,
                                            double already_played) {
    if (typing_skipped_ || !animator || !animator->sprite_frames()) co_return;
    const engine::SpriteAnimation* animation = animator->sprite_frames()->get_animation(talk_anim);
    // An animation with no frames or no speed has no loop length, and a zero fps would divide by
    // zero below.
    if (!animation || animation->frames.empty() || animation->fps <= 0.0) co_return;
    const double minimum = TALK_MIN_LOOPS * static_cast<double>(animation->frames.size()) / animation->fps;
    if (already_played < minimum) co_await engine::wait_seconds(minimum - already_played, false);
}

engine::Task CutScenes::fade_panel_to(float alpha) {
    if (!fade_panel) co_return;
    fade_panel->show();
    auto tween = create_tween();
    gui_style::fade(*tween, fade_panel, alpha, FADE_SECONDS);
    co_await engine::wait(tween->finished);
}

// Fading in clears the panel off the picture; fading out covers it again.
engine::Task CutScenes::start_fade_in() { co_await fade_panel_to(0.0f); }

engine::Task CutScenes::start_fade_out() { co_await fade_panel_to(1.0f); }

// Returns a duration in seconds, not a speed: 45 characters at 30 a second give 1.5. A rate of
// zero or less gives 0, which also avoids the division.
double CutScenes::get_typing_speed(const std::string& text, double chars_per_second) {
    if (chars_per_second <= 0.0) return 0.0;
    return static_cast<double>(character_count(text)) / chars_per_second;
}

}  // namespace game
