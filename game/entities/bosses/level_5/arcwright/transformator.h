#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/node2d.h"
#include "game/global/projectile_catcher.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class Tween;
}  // namespace engine

namespace game {

// A transformer of Arcwright's power yard. Water-cannon shots charge it (25 hits with the
// defaults) until it overloads and bursts; any other shot only shakes it. Every shot it takes is
// spent on it, and a bar above it shows the charge for a moment after each hit. It takes no hit
// until the room's power is on, so the fight cannot be won before it starts.
class Transformator : public engine::Node2D, public ProjectileCatcher {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/transformator";
    static constexpr const char* SHEET = "sprites/bosses/transformer";
    // Hit targets such as breakables lie here: the hero's shots detect this layer.
    static constexpr uint32_t TARGET_LAYER = 1u << 5;
    static constexpr float DEFAULT_FILL_WIDTH = 27;
    static constexpr double WAVE_GAP_SEC = 0.12;
    static constexpr int WAVE_SHAKES = 4;

    Transformator();

    double max_charge = 100.0;
    double charge_per_water_hit = 4.0;
    double shake_amount = 1.0;
    double shake_step = 0.04;
    int shake_count = 4;
    double indicator_hide_delay = 1.5;
    std::string explosion_sound = "audio/sfx/explosion";

    engine::AnimatedSprite2D* sprite = nullptr;
    engine::Area2D* hit_area = nullptr;
    engine::Node2D* indicator = nullptr;
    engine::AnimatedSprite2D* indicator_fill = nullptr;

    engine::Signal<Transformator*> destroyed;

    // Hits count only while this holds (the room switches it on with the battle).
    void set_powered(bool powered) { powered_ = powered; }
    bool is_powered() const { return powered_; }
    // The burst look at once, with no sound, shake or signal (a room whose fight is won).
    void set_destroyed_silently();
    bool is_destroyed() const { return destroyed_; }
    double charge() const { return charge_; }
    // The fill's shown share of its width (0 when hidden).
    double fill_ratio() const;

    bool catch_projectile(Projectile& projectile) override;

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void add_charge(double amount);
    void draw_fill();
    void shake();
    void stop_shake();
    void explode();
    engine::Task explosion_wave();

    double charge_ = 0.0;
    bool destroyed_ = false;
    bool powered_ = false;
    float rest_x_ = 0;
    double indicator_timer_ = 0.0;
    std::shared_ptr<engine::Tween> shake_tween_;
};

}  // namespace game
