#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/easing.h"
#include "engine/math/rect2.h"
#include "engine/render/node2d.h"
#include "game/global/enemy_damage_target.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStreamPlayer;
class Line2D;
class Sprite2D;
}  // namespace engine

namespace game {

// The help that comes once to a badly hurt hero during the level-3 truck chase. A small,
// distant helicopter first crosses the top of the view from right to left; then it flies in
// from the left, climbs to hover near the top right and lets a medkit down on a hook. Any hit
// on the medkit (the water cannon's too) drops it as a health pickup that heals the hero
// fully, and the helicopter flies off to the right. Dismissed (the truck died) it still
// arrives and lowers the medkit, then leaves at once with it. Every placement is taken from
// the camera's view at the moment it is made. The rescue frees itself after `finished`.
class HelicopterRescue : public engine::Node2D, public EnemyDamageTarget {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_3/helicopter_rescue";
    static constexpr const char* SHEET = "sprites/bosses/boss_3_helicopter";
    static constexpr const char* ENGINE_SOUND = "audio/sfx/helicopter_engine";
    // The exit runs this far past the view's right edge beyond the helicopter's half width.
    static constexpr float EXIT_CLEARANCE = 32.0f;

    // Where the visit stands; `hovering` covers LOWERING and OFFERING.
    enum class Stage { WAITING, FLYOVER, APPROACH, LOWERING, OFFERING, LEAVING, DONE };

    HelicopterRescue();
    ~HelicopterRescue() override;

    // ---- Settings ----
    float engine_volume_db = -2.0f;
    float engine_start_db = -20.0f;
    float engine_exit_db = -28.0f;
    float engine_fade_speed = 26.0f;
    // The pickup dropped when the medkit is shot; empty drops nothing.
    std::string medkit_pickable_scene;
    float medkit_drop_velocity = 24.0f;
    // 0 heals the hero's maximum health.
    int medkit_heal_amount = 0;
    bool flyover_enabled = true;
    float flyover_scale = 0.4f;
    double flyover_duration = 3.5;
    float flyover_top_offset = 24.0f;
    float flyover_volume_db = -32.0f;
    float helicopter_half_width = 112.0f;
    float helicopter_half_height = 64.0f;
    float approach_distance = 200.0f;
    double enter_duration = 3.2;
    double rise_duration = 1.2;
    double exit_duration = 1.6;
    float enter_drop_offset = 26.0f;
    float hover_margin_right = 6.0f;
    float hover_margin_top = 6.0f;
    engine::Vec2 hook_anchor_offset{0, 28};
    float lower_distance = 78.0f;
    double lower_duration = 1.1;
    float medkit_gap = 9.0f;
    // 0 offers the medkit until it is shot or the visit is dismissed.
    double max_hover_time = 0;
    float body_bob_pixels = 0;
    double body_bob_speed = 3.0;

    // ---- Parts (built by the constructor; all but the helicopter may be removed) ----
    engine::AnimatedSprite2D* helicopter = nullptr;
    engine::Sprite2D* hook = nullptr;
    engine::Node2D* medkit = nullptr;
    engine::Area2D* medkit_hurt_box = nullptr;
    engine::AudioStreamPlayer* engine_audio = nullptr;
    // The cable from the winch to the hook.
    engine::Line2D* cable = nullptr;

    // Once, when the visit is over, just before the rescue frees itself.
    engine::Signal<> finished;

    // Starts the whole visit; does nothing while one runs.
    void activate();
    // Stops the offer: the visit leaves as soon as the medkit has been let down.
    void dismiss();
    // Any hit on the offered medkit releases it; the arguments are ignored.
    void take_damage(int amount, engine::Vec2 direction = {}, double knockback = 0.0) override;

    Stage stage() const { return stage_; }
    bool is_active() const { return active_; }
    bool is_hovering() const { return stage_ == Stage::LOWERING || stage_ == Stage::OFFERING; }
    bool is_medkit_released() const { return released_; }
    bool is_dismissed() const { return dismissed_; }
    double clock() const { return clock_; }
    float lowering() const { return lowering_; }
    engine::Vec2 hover_position() const { return hover_position_; }
    // The world rectangle the active camera shows now (the canvas at the origin without one).
    engine::Rect2 current_view() const;
    // The volume the engine is moving toward this frame.
    float engine_target_db() const;

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    engine::Task run_visit();
    engine::Task fly_over();
    // Moves the helicopter from where it is to `to` over `seconds` on the given curve.
    engine::Task glide(engine::Vec2 to, double seconds, engine::TransitionType trans, engine::EaseType ease);
    engine::Task lower_hook();
    engine::Task next_running_frame();
    void set_helicopter_at(engine::Vec2 global_at);
    void place_hook_and_medkit();
    void show_hook_and_medkit(bool shown);
    void set_hurt_box(bool on);
    void drop_medkit();
    void update_engine_volume(double delta_sec);
    bool engine_playing() const;

    Stage stage_ = Stage::WAITING;
    bool active_ = false;
    bool released_ = false;
    bool dismissed_ = false;
    double clock_ = 0;
    float lowering_ = 0;
    engine::Vec2 hover_position_;
};

}  // namespace game
