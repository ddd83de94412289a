#pragma once

#include <memory>
#include <string>

#include "engine/math/vec2.h"

namespace engine {
class Area2D;
class AudioStream;
class Node;
class Node2D;
}  // namespace engine

namespace game {

class Enemy;
class SnarvelHelmetArea;

// The helmet of the bomber and the driller. It takes one hit, but only once something has
// touched the area around it (the hero, or a shot at the head): from then on (the touch is
// never forgotten) the next hit anywhere on the wearer knocks it off instead of costing
// health, and it flies off sideways at ten times the hit's force.
class SnarvelHelmetGuard {
public:
    // The scene of the flying helmet.
    static constexpr const char* HELMET_SCENE = "entities/enemy/snarvel_bomber/snarvel_bomber_helmet";
    static constexpr float FLY_OFF_FACTOR = 10.0f;

    // Links and tunables, set by the wearer's scene.
    SnarvelHelmetArea* area = nullptr;
    engine::Node2D* spawn_point = nullptr;
    std::string helmet_scene = HELMET_SCENE;
    std::shared_ptr<const engine::AudioStream> hit_sound;

    bool is_helmet = true;
    bool is_hit_helmet = false;

    // Builds the area of `size` around the head, centred at `centre`, and the spawn point on
    // `wearer`.
    void build(Enemy& wearer, engine::Vec2 centre, engine::Vec2 size);
    // Takes the area out of all collision (the wearer died: a corpse stops no shots).
    void disarm();
    // The helmet's part of a hit that passed the wearer's guards: true when the hit knocked the
    // helmet off (it ends there), false when the hit goes on to health. The flying helmet is
    // added to `parent` (null: the level's spawn container) and the wearer shows
    // `bare_animation`. A hit it takes counts for the kill credit like any other.
    bool absorb(Enemy& wearer, engine::Vec2 damage_direction, double knockback_force, const char* bare_animation,
                engine::Node* parent);
};

}  // namespace game
