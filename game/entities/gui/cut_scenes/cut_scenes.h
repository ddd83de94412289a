#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"

namespace engine {
class AnimatedSprite2D;
class ColorRect;
class InputEvent;
class RichTextLabel;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class SkipIntro;

// The base of the full-screen picture-and-text scenes (the new-game intro, the outros): typed
// replicas paged to their label, the wait for the player's confirm behind a continue icon, a
// minimum talking time for a speaking character and one-second fades through a black panel.
// A scene starts black; a subclass plays itself from its own `start()` and emits `on_finished`
// when it is over. Once `is_finished` is set, confirms are ignored and every wait for the player
// returns after its cool-down.
class CutScenes : public engine::Control {
public:
    // Loops of a talking animation a speaker plays at least while its line is typed.
    static constexpr int TALK_MIN_LOOPS = 3;
    // Seconds before the continue icon shows after a replica; between pages of one replica.
    static constexpr double NEXT_COOLDOWN = 0.5;
    static constexpr double PAGE_COOLDOWN = 0.2;
    static constexpr double CHARACTERS_PER_SEC = 40.0;
    static constexpr double FADE_SECONDS = 1.0;
    // Input action whose icon the continue icon shows.
    static constexpr const char* NEXT_ACTION = "jump";

    explicit CutScenes(std::string name = "CutScenes");
    ~CutScenes() override;

    // The scene is over (normal end or skip).
    engine::Signal<> on_finished;
    // The player confirmed while no text was typing.
    engine::Signal<> on_next_replica_key_pressed;

    // Black panel over the whole scene, opaque when the scene becomes ready.
    engine::ColorRect* fade_panel = nullptr;
    // The hold-to-skip widget, for scenes that offer skipping; none by default.
    SkipIntro* skip_button_container = nullptr;
    engine::TextureRect* next_button_sprite = nullptr;
    engine::TextureRect* skip_button_sprite = nullptr;
    // Icons used when the input manager gives none for the continue action, and the skip icons.
    std::string keyboard_next_icon = "sprites/ui/icons/keyboard/keyboard_space";
    std::string gamepad_next_icon = "sprites/ui/icons/gamepad/xbox_button_color_a";
    std::string keyboard_skip_icon = "sprites/ui/icons/keyboard/keyboard_escape";
    std::string gamepad_skip_icon = "sprites/ui/icons/gamepad/xbox_button_start";

    // Set by a subclass when its scene is over or skipped.
    bool is_finished = false;
    // The label being typed.
    engine::RichTextLabel* current_text_label = nullptr;
    bool is_typing() const { return is_typing_; }
    // Whether the player skipped the typing of the page last shown.
    bool typing_skipped() const { return typing_skipped_; }
    // The nominal typing time in seconds of the replica last typed by type_replica.
    double typed_seconds() const { return typed_seconds_; }

    // Types `text` into `label` page by page (pages by TextPager), waiting 0.2 s and a confirm
    // between pages; the total of the page times is kept in typed_seconds(). The wait after
    // the last page is the caller's.
    engine::Task type_replica(engine::RichTextLabel* label, std::string text);
    // Returns once the player has confirmed: the icon shows after `cooldown` seconds (at once
    // when the typing of the page just shown was skipped); after the scene ended, returns after
    // the cool-down without showing it.
    engine::Task wait_for_continue(double cooldown = NEXT_COOLDOWN);
    // Shows or hides the continue icon; never shown on the touch layer.
    void show_next_hint(bool is_visible);
    // Waits until the talking animation `talk_anim` of `animator` has had three loops' time
    // since typing began (`already_played` seconds ago); nothing when the typing was skipped or
    // the animation is missing or has no frames or speed.
    engine::Task wait_min_talk_loops(engine::AnimatedSprite2D* animator, std::string talk_anim,
                                     double already_played);
    // One-second fades of the black panel to clear and to opaque.
    engine::Task start_fade_in();
    engine::Task start_fade_out();
    // Typing time in seconds of `text`: its length in characters, markup included, divided by
    // `chars_per_second`.
    static double get_typing_speed(const std::string& text, double chars_per_second = CHARACTERS_PER_SEC);

protected:
    void _ready() override;
    void _exit_tree() override;
    void _input(const engine::InputEvent& event) override;
    // Applies the continue and skip icons for the keyboard or a gamepad.
    void apply_icons(bool is_gamepad);
    // The icons for the device in use, with the bindings as they stand.
    void refresh_icons();
    // A developer's run of the scene alone (`--scene=`): under the window root, no game root.
    bool runs_on_its_own() const;

private:
    engine::Task fade_panel_to(float alpha);
    // Run on its own, the scene gives the audio service the music player the game root would.
    void stand_in_for_game_root();

    bool is_typing_ = false;
    bool typing_skipped_ = false;
    double typed_seconds_ = 0.0;
    std::shared_ptr<engine::Tween> typing_tween_;
    engine::Signal<> typing_done_;
};

}  // namespace game
