/*
 * Chooses the anchor room and wakes or puts to sleep the other rooms around it. The anchor is
 * first picked from the level's start point, then changed by the hero's position, by his spawning
 * and by camera events; these paths meet in set_active_anchor, which runs streaming_pass only when
 * the anchor really changes. The room lists hold plain pointers, so a room must go through
 * unregister_room before it is freed.
 */
#include "game/entities/world/rooms/room_controller.h"

#include <algorithm>
#include <limits>

#include "engine/scene/virtual_camera_2d.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/player/player.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"

namespace game {

RoomController::RoomController(std::string name) : engine::Node(std::move(name)) { listen_for_resets(); }

// Called from the constructor and again from _ready, in case the event bus did not exist yet the
// first time. The flag keeps a second call from connecting twice.
void RoomController::listen_for_resets() {
    if (listening_for_resets_) return;
    if (EventBus* bus = EventBus::instance()) {
        bus->on_room_need_reset.connect(this, &RoomController::on_room_need_reset);
        listening_for_resets_ = true;
    }
}

RoomController::~RoomController() = default;

// With streaming off or a single room, all rooms are woken at once and no follow events are
// connected. A single room with streaming on still gets the physics step, so that it becomes the
// anchor once the hero is inside.
void RoomController::_ready() {
    listen_for_resets();
    rooms_.clear();
    for (engine::Node* child : get_children()) {
        if (auto* room = dynamic_cast<Room*>(child)) rooms_.push_back(room);
    }
    set_physics_process(false);
    if (rooms_.empty()) return;
    if (!streaming_enabled || rooms_.size() == 1) {
        for (Room* room : rooms_) room->set_stream_active(true);
        if (rooms_.size() == 1 && streaming_enabled) set_physics_process(true);
        return;
    }
    following_ = true;
    set_physics_process(true);
    if (EventBus* bus = EventBus::instance()) {
        bus->on_player_spawned.connect(this, &RoomController::on_player_spawned);
        bus->room_on_active_room_changed.connect(this, [this](Room* room) {
            if (room) set_active_anchor(room);
        });
        bus->camera_on_camera_end_tween.connect(this, [this](engine::Vec2) {
            CameraManager* cameras = CameraManager::instance();
            auto* room = cameras ? dynamic_cast<Room*>(cameras->current_room.get()) : nullptr;
            if (room && is_own(room)) set_active_anchor(room);
        });
        bus->level_on_level_exit.connect(this, [this] {
            anchor_ = nullptr;
            active_rooms_.clear();
        });
    }
    // Deferred because the choice reads the parent level and its start point, which may not be
    // ready while this child is.
    call_deferred([this] { choose_first_anchor(); });
}

// Drops the connections made by the following branch of _ready. Clearing the flag makes a second
// call harmless.
void RoomController::_exit_tree() {
    if (!following_) return;
    following_ = false;
    if (EventBus* bus = EventBus::instance()) {
        bus->on_player_spawned.disconnect_owner(this);
        bus->room_on_active_room_changed.disconnect_owner(this);
        bus->camera_on_camera_end_tween.disconnect_owner(this);
        bus->level_on_level_exit.disconnect_owner(this);
    }
}

bool RoomController::is_own(const engine::Node* node) const { return node && node->get_parent() == this; }

// The test start point wins if the level asks for it, then the level's start node. If no room
// contains the spot, the nearest centre is taken: with centres 300 and 200 pixels away, 40000
// beats 90000. On a tie the earlier child stays, since the comparison is strict.
void RoomController::choose_first_anchor() {
    engine::Vec2 spawn;
    auto* level = dynamic_cast<BaseLevel*>(get_parent());
    if (level && level->need_use_test_start_position && level->test_start_point) {
        spawn = level->test_start_point->global_position();
    } else if (auto* start = get_parent() ? get_parent()->get_node_or_null<engine::Node2D>(LEVEL_START_POINT) : nullptr) {
        spawn = start->global_position();
    }
    Room* room = find_room_at_position(spawn);
    if (!room) {
        float best = std::numeric_limits<float>::max();
        for (Room* candidate : rooms_) {
            const float d = candidate->get_stream_center().distance_squared_to(spawn);
            if (d < best) {
                best = d;
                room = candidate;
            }
        }
    }
    set_active_anchor(room);
}

Room* RoomController::find_room_at_position(engine::Vec2 world_position) const {
    for (Room* room : rooms_) {
        if (room->contains_world_point(world_position)) return room;
    }
    return nullptr;
}

void RoomController::set_active_anchor(Room* anchor_room) {
    if (!streaming_enabled || !anchor_room || anchor_room == anchor_.get()) return;
    anchor_ = anchor_room;
    streaming_pass();
}

// Squared distances avoid a square root. With the default 1400 the bound is 1960000: a centre
// offset by (1000, 900) gives 1810000 and stays, while (1000, 1000) gives 2000000 and sleeps.
void RoomController::streaming_pass() {
    Room* anchor_room = anchor_.get();
    if (!anchor_room) return;
    std::vector<Room*> keep{anchor_room};
    const engine::Vec2 centre = anchor_room->get_stream_center();
    for (Room* room : rooms_) {
        if (room == anchor_room) continue;
        const engine::Vec2 other = room->get_stream_center();
        const double dx = static_cast<double>(other.x) - centre.x;
        const double dy = static_cast<double>(other.y) - centre.y;
        if (dx * dx + dy * dy <= neighbor_distance * neighbor_distance) keep.push_back(room);
    }
    if (CameraManager* cameras = CameraManager::instance()) {
        // Both rooms of a hand-over stay awake so that neither vanishes while the camera moves
        // between them. Rooms of another parent are ignored, and the search keeps the list free of
        // duplicates.
        for (engine::Node* node : {cameras->previous_room.get(), cameras->current_room.get()}) {
            auto* room = dynamic_cast<Room*>(node);
            if (room && is_own(room) && std::find(keep.begin(), keep.end(), room) == keep.end()) keep.push_back(room);
        }
    }
    for (Room* room : rooms_) room->set_stream_active(std::find(keep.begin(), keep.end(), room) != keep.end());
    active_rooms_ = keep;
    Player* hero = ServiceLocator::player_instance();
    CameraManager* cameras = CameraManager::instance();
    // This must follow the waking above, which restores the anchor's collision. The hero may
    // already stand inside the zone while the camera still belongs to another room, so the zone is
    // asked to take over from that overlap.
    if (hero && anchor_room->camera_zone && anchor_room->contains_world_point(hero->global_position()) &&
        (!cameras || cameras->current_camera.get() != anchor_room->camera_zone->zone_camera)) {
        anchor_room->camera_zone->try_activate_from_overlap();
    }
}

void RoomController::_physics_process(double) {
    if (!streaming_enabled) return;
    if (auto* global = Global::instance(); global && global->input_locked()) return;
    Player* hero = ServiceLocator::player_instance();
    if (!hero) return;
    // While the hero stays in the anchor nothing changes; only when he has left it are the rooms
    // searched, so the step costs the same however many rooms the level has.
    const engine::Vec2 at = hero->global_position();
    if (Room* anchor_room = anchor_.get(); anchor_room && anchor_room->contains_world_point(at)) return;
    Room* room = find_room_at_position(at);
    // In a gap between rooms the search finds nothing and the old anchor stays, so the hero's
    // surroundings remain awake.
    if (room && room != anchor_.get()) set_active_anchor(room);
}

// Moves the anchor at once, without waiting for the physics step, which does nothing while the
// input is locked.
void RoomController::on_player_spawned(Player* player) {
    if (!streaming_enabled || !player) return;
    if (Room* room = find_room_at_position(player->global_position())) set_active_anchor(room);
}

// Removes the room from both lists and from the camera manager before the caller frees it. If it
// was the anchor, `new_anchor` follows only if it is one of this controller's rooms; otherwise the
// first remaining room does, or none.
void RoomController::unregister_room(Room* room, Room* new_anchor) {
    if (!room) return;
    std::erase(rooms_, room);
    std::erase(active_rooms_, room);
    if (CameraManager* cameras = CameraManager::instance()) {
        if (cameras->current_room.get() == room) cameras->current_room = engine::WeakRef<engine::Node>(new_anchor);
        if (cameras->previous_room.get() == room) cameras->previous_room = nullptr;
    }
    if (anchor_.get() != room) return;
    const bool listed = new_anchor && std::find(rooms_.begin(), rooms_.end(), new_anchor) != rooms_.end();
    Room* next = listed ? new_anchor : (rooms_.empty() ? nullptr : rooms_.front());
    // Set directly, since the room being removed must be replaced even when there is no successor;
    // set_active_anchor ignores null.
    anchor_ = next;
    if (next) streaming_pass();
}

void RoomController::on_room_need_reset(engine::Node* except_room) {
    for (Room* room : rooms_) {
        if (room != except_room) room->reset();
    }
}

}  // namespace game
