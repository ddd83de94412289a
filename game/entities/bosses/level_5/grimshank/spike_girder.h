#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"
#include "game/global/global.h"
#include "game/global/projectile_catcher.h"

namespace engine {
class Area2D;
class AudioStreamPlayer;
class CollisionShape2D;
class Sprite2D;
class Tween;
}  // namespace engine

namespace game {

// The spiked girder over Grimshank's arena. It hangs harmless until the battle; armed, its
// spikes hurt (`spike_damage`), and once the boss's lever starts it (`start`) it shakes, comes
// down slowly to `max_descent` px and its spikes kill at a touch. The hero's shots stop on it
// from the beginning; while it is started every shot but water costs it health (at least 1),
// and at 0 it bursts into falling debris, frees the way and reports `destroyed` once. The girder
// node stays in the level; nothing resets it.
class SpikeGirder : public engine::Node2D, public ProjectileCatcher {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/grimshank/spike_girder";
    static constexpr const char* SHEET = "sprites/bosses/spike_girder";
    static constexpr const char* SOURCE = "grimshank_girder";
    static constexpr int WATER = static_cast<int>(Global::WeaponType::WATERCANNON);
    // Projectiles see hit targets on this layer; the hero's body is on HERO_LAYER.
    static constexpr uint32_t TARGET_LAYER = 1u << 5;
    // The hero stands on this layer (the one-way platforms' layer) and the shots pass it: so
    // even a shot fired from inside the girder meets its hit area, never a wall.
    static constexpr uint32_t SOLID_LAYER = 1u << 4;
    static constexpr uint32_t HERO_LAYER = 1u << 1;
    static constexpr float DEFAULT_FILL_WIDTH = 27.0f;
    static constexpr int DEFAULT_FILL_HEIGHT = 2;
    static constexpr int LETHAL_DAMAGE = 9999;
    static constexpr int SHAKE_STEPS = 6;
    static constexpr double FLASH_SEC = 0.1;
    static constexpr double DEBRIS_SPIN = 6.0;
    static constexpr float DEBRIS_JITTER_Y = 8.0f;

    SpikeGirder();
    ~SpikeGirder() override;

    // ---- Health ----
    double max_hp = 30.0;
    bool show_health_bar = false;
    // ---- Descent ----
    double descend_speed = 14.0;
    double max_descent = 120.0;
    double shake_duration = 0.6;
    double shake_amount = 1.5;
    // ---- Spikes ----
    double spike_knockback = 220.0;
    int spike_damage = 2;
    // ---- Debris ----
    std::string debris_scene;
    int debris_count = 14;
    std::vector<std::string> debris_textures;
    double debris_spread_x = 120.0;
    double debris_up_min = 60.0;
    double debris_up_max = 160.0;
    std::string chain_debris_1;
    int chain_debris_1_count = 2;
    std::string chain_debris_2;
    int chain_debris_2_count = 5;
    // ---- Sound ----
    std::string hit_sound;
    std::string destroy_sound;
    engine::AudioStreamPlayer* descend_sound_player = nullptr;
    double descend_sound_start_delay = 0.3;
    // ---- Links ----
    engine::Sprite2D* body = nullptr;
    engine::Area2D* hit_area = nullptr;
    engine::Area2D* kill_area = nullptr;
    engine::CollisionShape2D* solid_collision = nullptr;
    engine::Node2D* indicator = nullptr;
    engine::Sprite2D* indicator_fill = nullptr;

    // Emitted once, at the end of the burst.
    engine::Signal<> destroyed;

    // Arms the spikes: a touch hurts, or with `lethal` kills.
    void arm_spikes(bool lethal = true);
    // The lever's start: lethal spikes, the shake, the descent and its sound. Nothing when it is
    // already started or burst.
    void start();
    // The hero died: the descent, its sound and the per-frame work stop.
    void pause();

    double current_hp() const { return current_hp_; }
    bool is_active() const { return active_; }
    bool is_destroyed() const { return destroyed_; }
    bool spikes_armed() const { return spikes_armed_; }
    bool spikes_lethal() const { return spikes_lethal_; }
    double descended() const { return descended_; }
    // The share of the bar's fill now shown (0 to 1).
    double dealt_share() const;

    bool catch_projectile(Projectile& projectile) override;

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void build_scene();
    engine::Task run_start();
    void shake();
    void descend(double delta_sec);
    void spike_hit();
    void catch_overlapping_projectiles();
    void take_shot(Projectile& projectile);
    void draw_fill();
    void flash();
    void burst();
    void throw_debris();
    void throw_pieces(int count, const std::string& texture, bool spin);
    engine::Vec2 debris_centre() const;
    void stop_descend_sound();

    double current_hp_ = 30.0;
    bool active_ = false;
    bool destroyed_ = false;
    bool spikes_armed_ = false;
    bool spikes_lethal_ = true;
    double descended_ = 0.0;
    float fill_width_ = DEFAULT_FILL_WIDTH;
    int fill_height_ = DEFAULT_FILL_HEIGHT;
    engine::WeakRef<engine::Node2D> hero_inside_;
    std::shared_ptr<engine::Tween> shake_tween_;
    std::shared_ptr<engine::Tween> flash_tween_;
};

}  // namespace game
