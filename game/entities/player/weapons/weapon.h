#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {
class AudioStream;
}

namespace game {

// The tuning of one weapon; the hero scene holds one per weapon type. Single-shot weapons fire
// one projectile per press, limited by `fire_rate`, `maximum_projectiles` and the energy cost;
// a stream weapon sprays projectiles while "fire" is held, faster as it charges.
class Weapon {
public:
    Weapon();
    ~Weapon();

    // The weapon's icon (the HUD shows it on each weapon change).
    engine::Texture sprite;
    // Damage given to each projectile.
    int base_damage = 1;
    // Passed to each projectile: defence blocks count only hits that carry it.
    bool can_break_defence_blocks = false;
    // Most projectiles of this weapon type alive at once; -1 for no limit (0 blocks the weapon).
    int maximum_projectiles = -1;
    // Seconds between two shots; 0 or less for no interval.
    double fire_rate = -1.0;
    double projectile_speed = 100.0;  // px/s
    // The projectile's scene path, pooled by that path.
    std::string projectile_scene;
    // Energy per shot as a fraction of the maximum energy; 0 or less costs nothing.
    double energy_cost_fraction = 0.0;

    // ---- Stream weapons ----
    bool is_stream = false;
    double stream_interval = 0.04;      // s between two projectiles
    double stream_charge_time = 0.5;    // s of holding until full speed
    double stream_min_speed = 90.0;     // px/s at no charge
    double stream_max_speed = 230.0;    // px/s at full charge
    double energy_cost_per_second = 25.0;
    // Looping sound while the stream fires, its full volume and its fades (s).
    std::shared_ptr<const engine::AudioStream> stream_sound;
    double stream_sound_volume_db = 0.0;
    double stream_sound_fade_in = 0.25;
    double stream_sound_fade_out = 0.3;
};

}  // namespace game
