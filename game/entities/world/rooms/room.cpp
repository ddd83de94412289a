/*
 * Builds a room's walls, camera zone and containers, and switches the room between awake and
 * asleep. The first wake runs setup, which places the camera limits and copies the enemies and
 * items into lists; reset later frees the live children and rebuilds them from those lists. Going
 * to sleep saves collision settings by node id before clearing them, and waking puts them back.
 * Nodes that may be freed in the meantime are held by weak references and checked before use.
 */
#include "game/entities/world/rooms/room.h"

#include <cmath>

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/virtual_camera_2d.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/entities/camera/camera_zone.h"
#include "game/global/room_name.h"

namespace game {

std::string room_node_name(const Room* room) { return room ? room->name() : std::string(); }

namespace {
// Rounds halves away from zero: 100.5 gives 101 and -100.5 gives -101.
engine::real_t whole_pixel(engine::real_t value) { return std::round(value); }
}  // namespace

// The children must exist before the closing set_size call, because it writes to the zone, the
// four walls and the debug panel without null checks.
Room::Room(std::string name) : engine::Node2D(std::move(name)) {
    camera_zone = create_child<CameraZone>("CameraZone");
    camera_zone->room = this;
    walls_ = create_child<engine::StaticBody2D>("Bounds");
    walls_->set_collision_mask(0);
    top_bound = walls_->create_child<engine::CollisionShape2D>("TopBound");
    bottom_bound = walls_->create_child<engine::CollisionShape2D>("BottomBound");
    left_bound = walls_->create_child<engine::CollisionShape2D>("LeftBound");
    right_bound = walls_->create_child<engine::CollisionShape2D>("RightBound");
    enemies_container = create_child<engine::Node2D>("Enemies");
    reset_items_container = create_child<engine::Node2D>("ResetItems");
    debug_panel = create_child<engine::ColorRect>("DebugPanel");
    debug_panel->set_color(engine::Color(0, 0, 0, 0.6f));
    debug_panel->set_size({96, 12});
    debug_panel->set_visible(false);
    debug_room_text = debug_panel->create_child<engine::Label>("DebugRoomText");
    set_size(size_);
}

Room::~Room() = default;

// The walls lie outside the rectangle with their inner faces on its edges. At 256 x 224 and
// thickness 16, the top wall is 288 x 16 centred at y = -120 (from -128 to -112) and the left wall
// is 16 x 224 centred at x = -136. The extra 32 pixels of width close the corners. The camera
// limits are not recomputed here; that takes a call to set_camera_limits.
void Room::set_size(engine::Vec2 size) {
    size_ = size;
    camera_zone->set_size(size);
    const engine::Vec2 half = size * 0.5f;
    const engine::real_t t = WALL_THICKNESS;
    top_bound->set_shape(engine::Shape2D::rectangle({size.x + 2 * t, t}));
    top_bound->set_position({0, -half.y - t / 2});
    bottom_bound->set_shape(engine::Shape2D::rectangle({size.x + 2 * t, t}));
    bottom_bound->set_position({0, half.y + t / 2});
    left_bound->set_shape(engine::Shape2D::rectangle({t, size.y}));
    left_bound->set_position({-half.x - t / 2, 0});
    right_bound->set_shape(engine::Shape2D::rectangle({t, size.y}));
    right_bound->set_position({half.x + t / 2, 0});
    debug_panel->set_position(-half + engine::Vec2(2, 2));
}

void Room::_ready() { set_debug(); }

void Room::_exit_tree() {
    stored_enemies_.clear();
    stored_items_.clear();
}

// The label is written only while the panel is shown, so a later change to show_debug or room_name
// needs another call to become visible.
void Room::set_debug() {
    if (show_debug && debug_room_text) debug_room_text->set_text(room_name);
    debug_panel->set_visible(show_debug);
}

// Both directions work from the lists that gather fills, and a repeated call with the same state
// returns early, so callers may pass the state of each room on every pass.
void Room::set_stream_active(bool active) {
    // The first call always applies: a room the hero has not come near yet sleeps from the
    // start, rather than running until he first comes by.
    if (active == stream_active_ && stream_applied_) return;
    stream_applied_ = true;
    stream_active_ = active;
    if (active) {
        // Setup comes before the room is shown and processes again, so the stored copies are taken
        // before this wake lets the enemies move.
        if (!setup_done_) setup();
        set_visible(true);
        set_process_mode(engine::ProcessMode::INHERIT);
        for (auto& ref : collision_objects_) {
            engine::CollisionObject2D* object = ref.get();
            if (!object) continue;
            const auto saved = saved_layers_.find(object->instance_id());
            // An object without a saved entry was not put to sleep by this room, as when the very
            // first call is a wake, so it keeps the layers it has.
            if (saved == saved_layers_.end()) continue;
            object->set_collision_layer(saved->second.layer);
            object->set_collision_mask(saved->second.mask);
        }
        for (auto& ref : tile_layers_) {
            engine::TileMapCollision2D* layer = ref.get();
            if (!layer) continue;
            const auto saved = saved_tile_collision_.find(layer->instance_id());
            if (saved != saved_tile_collision_.end()) layer->set_collision_enabled(saved->second);
        }
        return;
    }
    set_visible(false);
    set_process_mode(engine::ProcessMode::DISABLED);
    // A room that sleeps first has not been through setup yet, so its collision objects are
    // collected here; setup then sees the flag and does not list them twice.
    if (!gathered_) gather(this);
    for (auto& ref : collision_objects_) {
        engine::CollisionObject2D* object = ref.get();
        if (!object) continue;
        // The values must be read before the zeroing below. An entry that already exists is kept,
        // so the layers restored on waking are those of the object's first sleep.
        saved_layers_.try_emplace(object->instance_id(), SavedLayers{object->collision_layer(), object->collision_mask()});
        object->set_collision_layer(0);
        object->set_collision_mask(0);
    }
    for (auto& ref : tile_layers_) {
        engine::TileMapCollision2D* layer = ref.get();
        if (!layer) continue;
        saved_tile_collision_.try_emplace(layer->instance_id(), layer->collision_enabled());
        layer->set_collision_enabled(false);
    }
}

// Runs once, on the first wake. The camera limits use global positions, so the room must stand in
// its final place by then.
void Room::setup() {
    setup_done_ = true;
    set_bounds();
    set_camera_limits();
    store_copies(enemies_container, stored_enemies_);
    store_copies(reset_items_container, stored_items_);
    if (!gathered_) gather(this);
}

// Walks the subtree depth first, starting with the room itself. A node goes into at most one list:
// tile layers are tested first because they are switched by an enabled flag, the other objects by
// layer and mask.
void Room::gather(engine::Node* node) {
    if (node == this) gathered_ = true;
    if (auto* tiles = dynamic_cast<engine::TileMapCollision2D*>(node)) {
        tile_layers_.emplace_back(tiles);
    } else if (auto* object = dynamic_cast<engine::CollisionObject2D*>(node)) {
        collision_objects_.emplace_back(object);
    }
    for (engine::Node* child : node->get_children()) gather(child);
}

// Fills the list from scratch. A child is stored only if it names a scene that the registry knows,
// because rebuild creates its nodes from that scene path.
void Room::store_copies(engine::Node2D* container, std::vector<StoredCopy>& copies) {
    copies.clear();
    if (!container) return;
    engine::ClassDB& db = engine::ClassDB::instance();
    for (engine::Node* child : container->get_children()) {
        const std::string& scene = child->scene_file_path();
        if (scene.empty()) {
            engine::warning("Room '{}': '{}' is not a scene instance, reset skipped.", room_name, child->name());
            continue;
        }
        if (!engine::SceneRegistry::instance().has(scene)) {
            engine::warning("Room '{}': failed to load scene '{}' for '{}'.", room_name, scene, child->name());
            continue;
        }
        StoredCopy copy;
        copy.scene = scene;
        copy.name = child->name();
        if (auto* child2d = dynamic_cast<engine::Node2D*>(child)) {
            copy.position = child2d->position();
            copy.rotation = child2d->rotation();
            copy.scale = child2d->scale();
        }
        copy.properties = db.to_record(*child);
        copies.push_back(std::move(copy));
    }
}

engine::Vec2 Room::get_stream_center() const { return camera_zone->zone_collision->global_position(); }

// The point is compared in the zone shape's own space. An unrotated, unscaled 256 x 224 zone
// centred at (1000, 500) covers x 872 to 1128 and y 388 to 612. Two rooms that share an edge both
// contain a point on it.
bool Room::contains_world_point(engine::Vec2 world_position) const {
    const engine::Vec2 local = camera_zone->zone_collision->to_local(world_position);
    const engine::Vec2 half = size_ * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

void Room::set_bounds() {
    // The flags are read when the deferred call runs, so a flag changed later in the same frame
    // still counts.
    call_deferred([this] {
        top_bound->set_disabled(!top_bound_enabled);
        bottom_bound->set_disabled(!bottom_bound_enabled);
        left_bound->set_disabled(!left_bound_enabled);
        right_bound->set_disabled(!right_bound_enabled);
    });
}

void Room::set_side_walls(bool enabled, bool now) {
    // `enabled` is captured by value because the deferred copy runs after this method has
    // returned. With `now` the same switch is applied twice, which gives the same result.
    auto apply = [this, enabled] {
        left_bound->set_disabled(!enabled);
        right_bound->set_disabled(!enabled);
    };
    if (now) apply();
    call_deferred(apply);
}

// Leaves `limit` as it was when the side is switched off, the path is empty or the marker is
// missing; only the last case warns.
void Room::limit_from_marker(const std::string& path, bool enabled, bool vertical, engine::real_t& limit) const {
    if (!enabled || path.empty()) return;
    const auto* marker = get_node_or_null<engine::Node2D>(path);
    if (!marker) {
        engine::warning("Room '{}': camera limit marker '{}' not found", room_name, path);
        return;
    }
    const engine::Vec2 at = marker->global_position();
    limit = whole_pixel(vertical ? at.y : at.x);
}

// Y grows downwards, so the top limit is the smaller one. A 256 x 224 zone centred at (1000.4,
// 500) gives left 872, right 1128, top 388 and bottom 612. In this mode a side that is switched
// off gets the huge limit, while the marker mode leaves its old value.
void Room::set_camera_limits() {
    engine::VirtualCamera2D* camera = camera_zone->zone_camera;
    if (auto_camera_limits) {
        const engine::Vec2 centre = camera_zone->zone_collision->global_position();
        const engine::Vec2 half = size_ * 0.5f;
        camera->limit_top = top_camera_limit_enabled ? whole_pixel(centre.y - half.y) : -CAMERA_LIMIT_INF;
        camera->limit_bottom = bottom_camera_limit_enabled ? whole_pixel(centre.y + half.y) : CAMERA_LIMIT_INF;
        camera->limit_left = left_camera_limit_enabled ? whole_pixel(centre.x - half.x) : -CAMERA_LIMIT_INF;
        camera->limit_right = right_camera_limit_enabled ? whole_pixel(centre.x + half.x) : CAMERA_LIMIT_INF;
        return;
    }
    limit_from_marker(top_camera_limit, top_camera_limit_enabled, true, camera->limit_top);
    limit_from_marker(bottom_camera_limit, bottom_camera_limit_enabled, true, camera->limit_bottom);
    limit_from_marker(left_camera_limit, left_camera_limit_enabled, false, camera->limit_left);
    limit_from_marker(right_camera_limit, right_camera_limit_enabled, false, camera->limit_right);
}

void Room::destroy_enemies() {
    for (engine::Node* child : enemies_container->get_children()) child->queue_free();
}

void Room::destroy_items() {
    for (engine::Node* child : reset_items_container->get_children()) child->queue_free();
}

void Room::reset() {
    call_deferred([this] {
        destroy_enemies();
        destroy_items();
        // The container is passed weakly because the rebuild outlives this call and the room may
        // be gone a frame later.
        rebuild(engine::WeakRef<engine::Node2D>(enemies_container), &stored_enemies_);
        rebuild(engine::WeakRef<engine::Node2D>(reset_items_container), &stored_items_);
    });
}

void Room::rebuild(engine::WeakRef<engine::Node2D> container, const std::vector<StoredCopy>* copies) {
    // The copies are taken now: a later setup may refill the list, and this rebuild adds what
    // the room held when it began.
    run_task([](engine::WeakRef<engine::Node2D> target, std::vector<StoredCopy> list) -> engine::Task {
        // The frame's wait lets the queued frees finish before nodes with the same names are
        // added. The container and the list come in as parameters, not captures: parameters live
        // in the coroutine's own frame, while a temporary lambda's captures would be gone after
        // the first suspension.
        co_await engine::next_frame();
        engine::ClassDB& db = engine::ClassDB::instance();
        for (const StoredCopy& copy : list) {
            engine::Node2D* parent = target.get();
            if (!parent) co_return;
            auto node = engine::SceneRegistry::instance().instantiate(copy.scene);
            if (!node) continue;
            // Properties go in first and the saved transform after them, so the transform has the
            // last word. Both are set before the node joins the tree, so its ready step sees the
            // final values.
            db.from_record(copy.properties, *node);
            if (auto* node2d = dynamic_cast<engine::Node2D*>(node.get())) {
                node2d->set_position(copy.position);
                node2d->set_rotation(copy.rotation);
                node2d->set_scale(copy.scale);
            }
            // Named before it enters the tree: its ready step may read its name (a safe's key).
            node->set_name(copy.name);
            parent->add_child_node(std::move(node));
        }
    }(std::move(container), *copies));
}

}  // namespace game
