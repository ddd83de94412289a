/*
 * Registers the pickup class with its map properties and, for each kind, a scene path whose
 * factory calls Pickable::make(), so a path alone yields a finished pickup.
 */
#include "engine/core/class_db.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/pickable/pickable.h"
#include "game/game_classes.h"

namespace game {

void register_pickable_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<Pickable, engine::RigidBody2D>("Pickable")
        .strict()
        .checked_property<int>(
            "pickup_type", [](const Pickable& p) { return static_cast<int>(p.pickup_type); },
            [](Pickable& p, const int& value) {
                // Integers outside 0 to 27 are refused, because scene_path() and make() index
                // eight-entry tables with the result: 28 would be part 24, and 24 / 3 = 8 is one
                // past the end.
                if (value < 0 || value >= Pickable::PICKUP_TYPE_COUNT) return false;
                p.pickup_type = static_cast<Pickable::PickupType>(value);
                return true;
            })
        .property("pickup_amount", &Pickable::pickup_amount).range(engine::map_range::AMOUNT)
        .property("pickup_audio_clip", &Pickable::pickup_audio_clip)
        .property("is_need_quiet_music", &Pickable::is_need_quiet_music)
        .property("is_need_save", &Pickable::is_need_save)
        .property("save_string", &Pickable::save_string)
        .property("safe_achievement_key", &Pickable::safe_achievement_key);
    for (int type = 0; type < Pickable::PICKUP_TYPE_COUNT; ++type) {
        const auto kind = static_cast<Pickable::PickupType>(type);
        // The kind is captured by value, since the factory can run after the loop has ended.
        scenes.register_scene(Pickable::scene_path(kind), [kind]() -> std::unique_ptr<engine::Node> { return Pickable::make(kind); });
    }
}

}  // namespace game
