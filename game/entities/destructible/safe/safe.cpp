#include "game/entities/destructible/safe/safe.h"

#include <fmt/format.h>

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/pickable/pickable.h"
#include "game/global/achievement_manager.h"
#include "game/global/spawn_helper.h"
#include "game/global/storage.h"

namespace game {

namespace {
// The bag of `entry` at `at`, carrying the safe's key.
void drop_keyed_bag(const ItemSpawn& entry, engine::Vec2 at, const std::string& key, const std::string& dropper) {
    entry.drop(at, dropper, [&key](engine::Node& node) {
        if (auto* pickup = dynamic_cast<Pickable*>(&node)) pickup->safe_achievement_key = key;
    });
}

// Whether the bag carrying `key` still lies among the level's spawned objects (a safe rebuilt
// with its room finds the bag its first instance dropped there).
bool bag_lies_in_level(const std::string& key) {
    const engine::Node* container = SpawnHelper::get_container();
    if (!container) return false;
    for (const engine::Node* child : container->get_children()) {
        const auto* pickup = dynamic_cast<const Pickable*>(child);
        if (pickup && !pickup->is_queued_for_deletion() && pickup->safe_achievement_key == key) return true;
    }
    return false;
}
}  // namespace

Safe::Safe() : Destructible("Safe") {
    set_scene_file_path(SCENE_PATH);
    build_body("safe", {16, 16});
    animator = sprite;
    health = 3;
    is_need_save = true;
    item_spawn_on_destruction = true;
    item_spawn = ItemSpawn{100, Pickable::scene_path(Pickable::PickupType::COIN_BAG)};
    destruction_sound = "audio/sfx/metal_break";
    take_damage_sound = "audio/sfx/object_hit";
}

std::string Safe::safe_key() const {
    const engine::Vec2 at = global_position();
    return fmt::format("{}({}, {})", name(), at.x, at.y);
}

void Safe::_ready() {
    Destructible::_ready();
    const std::string key = safe_key();
    if (!Storage::get().load(Storage::SaveSection::PICKABLES, key, false).truthy()) return;
    // Opened in this save: the bag comes back until it is collected, the safe does not. The
    // bag is added at the end of the frame, once the level it belongs to is in place, unless
    // it still lies there.
    mark_destroyed();
    if (!AchievementManager::get().has_safe_bag_collected(key)) {
        get_tree()->call_deferred(
            [bag = item_spawn, key, at = global_position(), dropper = name()] {
                if (!bag_lies_in_level(key)) drop_keyed_bag(bag, at, key, dropper);
            });
    }
    queue_free();
}

void Safe::drop_bag() { drop_keyed_bag(item_spawn, global_position(), safe_key(), name()); }

void Safe::destroy_step() {
    if (is_need_save) Storage::get().save(Storage::SaveSection::PICKABLES, safe_key(), true);
    set_z_index(Z_INDEX_FLYING);
    hide_and_disable();
    animator->show();
    animator->play("safe_destroy");
    fly_off();
}

void Safe::drop_step() {
    if (!item_spawn_on_destruction || item_spawn.scene.empty() || !is_on_screen() || !get_tree()) return;
    if (item_spawn.roll(get_tree()->rng())) drop_bag();
}

}  // namespace game
