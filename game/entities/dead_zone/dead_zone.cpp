#include "game/entities/dead_zone/dead_zone.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/kill_zone_target.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
// The owner named by `tag` on `node` or on the nearest of its ancestors that carries the tag:
// a hero's or enemy's untagged part still belongs to its owner and is never freed on its own.
engine::Node* tagged_owner(engine::Node* node, const char* tag) {
    for (engine::Node* n = node; n; n = n->get_parent()) {
        if (engine::Node* owner = ObjectTag::get(n, tag)) return owner;
    }
    return nullptr;
}
}  // namespace

DeadZone::DeadZone() : engine::Area2D("DeadZone") {
    set_scene_file_path(SCENE_PATH);
    // Found by the hero's projectiles, which sit on no layer and look for it themselves.
    set_collision_layer(KillZoneTarget::KILL_ZONE_LAYER);
    set_collision_mask(DEFAULT_MASK);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(_size));
}

void DeadZone::set_size(engine::Vec2 size) {
    _size = size;
    if (auto* shape = get_node_or_null<engine::CollisionShape2D>("CollisionShape2D")) {
        shape->set_shape(engine::Shape2D::rectangle(size));
    }
}

engine::Area2D* DeadZone::watched() const {
    if (area.empty()) return const_cast<DeadZone*>(this);
    return get_node_or_null<engine::Area2D>(area);
}

DeadZone* DeadZone::watching(engine::Area2D* area) {
    if (!area || !(area->collision_layer() & KillZoneTarget::KILL_ZONE_LAYER)) return nullptr;
    if (auto* zone = dynamic_cast<DeadZone*>(area); zone && zone->watched() == zone) return zone;
    if (!area->is_inside_tree()) return nullptr;
    for (engine::Node* node : area->get_tree()->get_nodes_in_group(GROUP)) {
        auto* zone = dynamic_cast<DeadZone*>(node);
        if (zone && zone->watched() == area) return zone;
    }
    return nullptr;
}

void DeadZone::_ready() {
    engine::Area2D* target = watched();
    if (!target) {
        engine::warning("kill zone '{}': area '{}' not found; it watches itself", name(), area);
        area.clear();
        target = this;
    }
    add_to_group(GROUP);
    if (target != this) {
        // The watched area is the region that kills: projectiles look for it, not for this one.
        target->set_collision_layer(target->collision_layer() | KillZoneTarget::KILL_ZONE_LAYER);
        set_collision_layer(collision_layer() & ~KillZoneTarget::KILL_ZONE_LAYER);
    }
    target->area_entered.connect(this, [this](engine::Area2D* entered) { handle_entry(entered); });
    target->body_entered.connect(this, [this](engine::Node2D* entered) { handle_entry(entered); });
}

void DeadZone::_exit_tree() {
    if (engine::Area2D* target = watched()) {
        target->area_entered.disconnect_owner(this);
        target->body_entered.disconnect_owner(this);
    }
}

void DeadZone::handle_entry(engine::Node2D* node) {
    if (!node) return;
    if (auto* hero = dynamic_cast<Player*>(tagged_owner(node, GameNames::TAG_PLAYER_ROOT))) {
        if (hero->is_dead) return;
        const PlayerData* data = Global::get().player_data.get();
        EventBus::get().on_player_take_damage.emit(data ? data->current_health : 0, DAMAGE_SOURCE);
        hero->kill_player({0, -1}, HERO_KNOCKBACK);
        return;
    }
    engine::Node* enemy_owner = tagged_owner(node, GameNames::TAG_ENEMY_ROOT);
    // An enemy's body carries no tag of its own: the body is the enemy.
    if (!enemy_owner && dynamic_cast<Enemy*>(node)) enemy_owner = node;
    if (enemy_owner) {
        if (auto* enemy = dynamic_cast<Enemy*>(enemy_owner); enemy && !enemy->is_dead) {
            enemy->counts_as_player_kill = enemy->was_recently_damaged_by_player();
            enemy->dead({0, -200});
        }
        return;
    }
    if (auto* pooled = dynamic_cast<KillZoneTarget*>(node)) {
        pooled->destroy();
        return;
    }
    node->queue_free();
}

}  // namespace game
