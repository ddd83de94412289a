#pragma once

#include <string>
#include <vector>

#include "engine/render/node2d.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

// A spark that runs along a chain of markers now and then while its part of the grid has power:
// a random pause of `min_interval` to `max_interval`, then one run over the whole path in
// `travel_time`. It hurts nobody; the wires' own zone does that.
class WireSpark : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/wire_spark";
    static constexpr const char* SHEET = "sprites/enemy/electric_trap";
    static constexpr double MIN_TRAVEL_SEC = 0.001;

    WireSpark();

    engine::AnimatedSprite2D* sprite = nullptr;
    engine::Node2D* start_point = nullptr;
    engine::Node2D* end_point = nullptr;
    // Its marker children, in order, are the path (else the two end markers).
    engine::Node* points_root = nullptr;
    double travel_time = 0.6;
    double min_interval = 2.5;
    double max_interval = 5.0;
    std::string spark_sound = "audio/player/mekk_energy";

    void set_active(bool active);
    bool is_active() const { return active_; }
    bool is_running() const { return running_; }
    double pause_left() const { return pause_left_; }
    double progress() const { return progress_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    void begin_pause();
    void begin_run();
    void place_at(double progress);

    std::vector<engine::Node2D*> path_;
    std::vector<float> lengths_;
    float total_length_ = 0;
    bool active_ = false;
    bool running_ = false;
    double progress_ = 0.0;
    double pause_left_ = 0.0;
};

}  // namespace game
