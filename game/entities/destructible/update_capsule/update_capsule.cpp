/*
 * Switches a breakable capsule between armed and spent when it comes on screen, and takes a broken
 * one from its opening animation to the drop of its part. destroy_step() starts the opening and
 * sets `_opening`; finish_opening() is reached both from the animation's end and from leaving the
 * screen, and the flag lets just the first of the two act. `_spawned` refers weakly to the dropped
 * part, so a later screen exit can free it if it still exists.
 */
#include "game/entities/destructible/update_capsule/update_capsule.h"

#include "engine/core/log.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/player/player_data.h"
#include "game/global/global.h"

namespace game {

UpdateCapsule::UpdateCapsule() : Destructible("UpdateCapsule") {
    set_scene_file_path(SCENE_PATH);
    build_body("capsule", {16, 22});
    animator = sprite;
    set_collision_layer(ARMED_LAYER);
    set_collision_mask(ARMED_MASK);
    health = 3;
    destruction_sound = "audio/sfx/capsule_open";
    take_damage_sound = "audio/sfx/object_hit";
    debris_spawn_on_destruction = true;
    debris_textures = {"debris_glass", "debris_metal"};
}

int UpdateCapsule::effective_update_type() const {
    if (update_type != NO_UPDATE_TYPE) return update_type;
    // Part kinds run in groups of PARTS_PER_UPDATE from FIRST_UPDATE_PART, so the integer division
    // gives the group: the first group yields BOMB, the second BOMB + 1.
    return static_cast<int>(Global::UpgradeType::BOMB) + (pickup_type - Pickable::FIRST_UPDATE_PART) / Pickable::PARTS_PER_UPDATE;
}

std::string UpdateCapsule::effective_update_to_spawn() const {
    if (!update_to_spawn.empty()) return update_to_spawn;
    return Pickable::scene_path(static_cast<Pickable::PickupType>(pickup_type));
}

bool UpdateCapsule::is_part_collected() const {
    const PlayerData* data = Global::get().player_data.get();
    if (!data) return false;
    auto upgrade = data->upgrades.find(effective_update_type());
    if (upgrade == data->upgrades.end()) return false;
    // Without a "parts" entry this is a plain false, get_if() gives null and the part counts as
    // not collected. The local must stay alive because `parts` points into it.
    const engine::Variant parts_entry = upgrade->second.get("parts", false);
    const auto* parts = parts_entry.get_if<engine::Dictionary>();
    return parts && parts->get(pickup_type, false).truthy();
}

void UpdateCapsule::_ready() {
    Destructible::_ready();
    visible_on_screen->screen_entered.connect(this, &UpdateCapsule::on_screen_entered);
    visible_on_screen->screen_exited.connect(this, &UpdateCapsule::on_screen_exited);
    if (!spawn_point.empty() && !get_node_or_null<engine::Node2D>(spawn_point)) {
        engine::warning("upgrade capsule '{}': spawn point '{}' not found; the part appears above the capsule", name(),
                        spawn_point);
    }
}

void UpdateCapsule::set_shader_intensity(float value) {
    if (animator) animator->set_flash(value);
}

void UpdateCapsule::on_screen_entered() {
    // A LASER capsule leaves before both branches, so coming on screen neither re-arms it nor
    // marks it spent.
    if (effective_update_type() == static_cast<int>(Global::UpgradeType::LASER)) return;
    if (is_part_collected()) {
        _spent = true;
        set_collision_layer(0);
        set_collision_mask(0);
        set_z_index(Z_INDEX_SPENT);
        animator->play("capsule_dead");
        return;
    }
    // Undoes the changes of the spent branch and of destroy_step(), so a capsule broken earlier
    // whose part was not collected can be broken again.
    _spent = false;
    set_collision_layer(ARMED_LAYER);
    set_collision_mask(ARMED_MASK);
    set_z_index(0);
    current_health = health;
    clear_destroyed();
    animator->play("capsule");
}

void UpdateCapsule::destroy_step() {
    animator->play("capsule_destroy");
    set_collision_layer(0);
    set_collision_mask(0);
    set_z_index(Z_INDEX_SPENT);
    _opening = true;
    animator->animation_finished.connect(this, [this] { finish_opening(); });
}

void UpdateCapsule::finish_opening() {
    if (!_opening) return;
    _opening = false;
    // Dropped here so that connections do not pile up when the capsule is re-armed and broken
    // again.
    animator->animation_finished.disconnect_owner(this);
    const std::string scene = effective_update_to_spawn();
    if (scene.empty() || !is_on_screen()) return;
    _spawned = ItemSpawn{100, scene}.drop(spawn_position(), name());
}

void UpdateCapsule::on_screen_exited() {
    if (engine::Node* part = _spawned.get()) part->queue_free();
    _spawned = nullptr;
    finish_opening();
}

engine::Vec2 UpdateCapsule::spawn_position() const {
    // A marker's position is taken as it is, while SPAWN_OFFSET is local to the capsule and has to
    // be converted.
    if (const auto* marker = spawn_point.empty() ? nullptr : get_node_or_null<engine::Node2D>(spawn_point)) {
        return marker->global_position();
    }
    return to_global(SPAWN_OFFSET);
}

}  // namespace game
