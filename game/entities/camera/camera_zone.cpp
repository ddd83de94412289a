/*
 * Hands the view from one room's camera to the next as the hero crosses, and shakes the view while
 * its own camera is current. Area entries and the deferred overlap check both lead to take_view(),
 * which pushes the hero, sets the glide time, swaps camera priorities and records the old and new
 * room in CameraManager. The camera's tween signals then work on that recorded previous room and
 * reuse push_vector. An input lock taken in take_view() is released in on_tween_completed(), so a
 * lock relies on a glide that finishes.
 */
#include "game/entities/camera/camera_zone.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/platform/os/os.h"
#include "engine/scene/virtual_camera_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
void set_input_locked(bool locked) {
    if (auto* global = Global::instance()) global->set_input_locked(locked);
}

EventBus* bus() { return EventBus::instance(); }
}  // namespace

CameraZone::CameraZone(std::string name) : engine::Area2D(std::move(name)) {
    set_collision_layer(DETECTOR_LAYER);
    set_collision_mask(Player::BODY_LAYER);
    set_monitorable(false);
    zone_collision = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle({256, 224}));
    zone_camera = create_child<engine::VirtualCamera2D>("ZoneCamera");
}

void CameraZone::set_size(engine::Vec2 size) {
    zone_collision->set_shape(engine::Shape2D::rectangle(size));
}

void CameraZone::_ready() {
    if (Player* registered = ServiceLocator::player_instance()) player_ = registered;
    if (engine::SceneTree* tree = get_tree()) noise_ = engine::Noise1D(tree->rng());
    area_entered.connect(this, &CameraZone::on_area_entered);
    zone_camera->tween_started.connect(this, &CameraZone::on_tween_started);
    zone_camera->tween_completed.connect(this, &CameraZone::on_tween_completed);
    if (EventBus* events = bus()) {
        events->on_player_spawned.connect(this, [this](Player* player) { player_ = player; });
        events->camera_on_shake_start.connect(this, &CameraZone::on_shake_start);
    }
    // Without a glide time of its own the view cuts; take_view() sets one for the hand-overs that
    // should glide.
    zone_camera->tween_duration = 0;
}

void CameraZone::_exit_tree() {
    // The bus handlers belong to this zone and use its members, so they are dropped as it leaves
    // the tree.
    if (EventBus* events = bus()) {
        events->on_player_spawned.disconnect_owner(this);
        events->camera_on_shake_start.disconnect_owner(this);
    }
}

// Looks the hero up again when the weak reference is empty. The result can still be null, so
// callers check it.
Player* CameraZone::hero() {
    if (!player_.get()) {
        if (Player* registered = ServiceLocator::player_instance()) player_ = registered;
    }
    return player_.get();
}

// Scales the hero's offset from the centre by the half-size, so the rectangle's diagonals separate
// the sides whatever its proportions. The larger scaled part names the side he came through, and
// the result points the opposite way, into the zone. In a 256 by 224 zone an offset of (-120, 20)
// scales to about (-0.94, 0.18): he came in at the left, so the result is (1, 0).
engine::Vec2 CameraZone::get_entry_direction() const {
    const Player* player = player_.get() ? player_.get() : ServiceLocator::player_instance();
    if (!player || zone_collision->shape().type() != engine::ShapeType::RECTANGLE) return {};
    const engine::Vec2 half = zone_collision->shape().size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return {};
    const engine::Vec2 local = zone_collision->to_local(player->global_position());
    const engine::real_t nx = local.x / half.x;
    const engine::real_t ny = local.y / half.y;
    const engine::real_t ax = std::abs(nx);
    const engine::real_t ay = std::abs(ny);
    // Near a diagonal the position is ambiguous, so his movement decides. In the same zone (-120,
    // -100) scales to about (-0.94, -0.89), a difference of 0.05 and within the tolerance. On a
    // rope the held key is used instead of velocity.
    if (std::abs(ax - ay) <= CORNER_TOLERANCE) {
        if (player->is_on_rope) {
            const engine::Input* input = is_inside_tree() ? &get_tree()->input() : nullptr;
            if (input && input->is_action_pressed("up")) return {0, -1};
            if (input && input->is_action_pressed("crouch")) return {0, 1};
            return {};
        }
        const engine::Vec2 v = player->velocity;
        // Below a speed of 1 the velocity says too little, so the movement input is asked. With no
        // input either, the result is (0, 0) and take_view() neither pushes nor locks.
        if (v.length_squared() < 1) {
            const int axis = player->get_movement_input();
            if (axis < 0) return {-1, 0};
            if (axis > 0) return {1, 0};
            return {};
        }
        if (std::abs(v.x) > std::abs(v.y)) return {v.x > 0 ? 1.0f : -1.0f, 0};
        return {0, v.y > 0 ? 1.0f : -1.0f};
    }
    if (ax > ay) return {nx > 0 ? -1.0f : 1.0f, 0};
    return {0, ny > 0 ? -1.0f : 1.0f};
}

void CameraZone::on_area_entered(engine::Area2D* area) {
    if (area && area->is_in_group(GameNames::GROUP_CAMERA_CHANGE)) take_view();
}

void CameraZone::take_view() {
    Player* player = hero();
    CameraManager* cameras = CameraManager::instance();
    // Back into the zone that has the view (the hero left its rectangle without touching
    // another zone): nothing is handed over, so no glide would ever end a lock (or the hero's
    // water hold) taken here.
    if (cameras && cameras->current_camera.get() == zone_camera) {
        // The target is still set again, in case hero() now returns a different player.
        zone_camera->set_follow_target(player ? player->camera : nullptr);
        return;
    }
    if (player && player->is_in_water) player->is_camera_change_in_water = true;
    if (!cameras) return;
    if (engine::VirtualCamera2D* leaving = cameras->current_camera.get()) {
        // Must come before any push, because the direction is worked out from the hero's position.
        push_vector = get_entry_direction();
        // Clears a time left by an earlier glide; the branches below set it again where this
        // hand-over needs one.
        leaving->tween_duration = 0;
        const auto* old_room = dynamic_cast<Room*>(cameras->current_room.get());
        const auto push = [&](engine::real_t amount) {
            if (player) player->set_global_position(player->global_position() + push_vector * amount);
        };
        const auto set_durations = [&] {
            leaving->tween_duration = tween_duration;
            zone_camera->tween_duration = tween_duration;
        };
        const auto amount = static_cast<engine::real_t>(player_push_amount);
        // A sideways crossing gets the lock, push and glide only if the old room's camera limit is
        // enabled on the side he leaves by. Going right, that is the old room's right limit.
        const bool sideways_limit = old_room && ((push_vector.x > 0 && old_room->right_camera_limit_enabled) ||
                                                 (push_vector.x < 0 && old_room->left_camera_limit_enabled));
        if (push_vector.y < 0) {
            set_input_locked(true);
            if (EventBus* events = bus()) events->camera_on_camera_start_tween.emit(push_vector);
            push(amount);
            set_durations();
            if (EventBus* events = bus()) events->on_items_need_reset.emit();
        } else if (push_vector.y > 0) {
            // Downwards the default push is 15, or 25 while he hangs on a rope.
            push(player && player->is_on_rope ? amount + ROPE_EXTRA_PUSH : amount);
            set_input_locked(true);
            if (EventBus* events = bus()) events->camera_on_camera_start_tween.emit(push_vector);
            set_durations();
            if (EventBus* events = bus()) events->on_items_need_reset.emit();
        } else if (sideways_limit) {
            set_input_locked(true);
            push(amount);
            set_durations();
            if (EventBus* events = bus()) events->on_items_need_reset.emit();
        }
        zone_camera->priority = 1;
        leaving->priority = 0;
        // The previous fields are copied before the current ones are overwritten below; the tween
        // handlers read previous_room to know which room to empty and reset.
        cameras->previous_camera = cameras->current_camera;
        cameras->previous_room = cameras->current_room;
        cameras->previous_room_center = cameras->current_room_center;
        leaving->set_follow_target(nullptr);
    }
    cameras->current_camera = zone_camera;
    cameras->current_room = engine::WeakRef<engine::Node>(room);
    cameras->current_room_center = zone_collision->global_position();
    zone_camera->priority = 1;
    zone_camera->set_follow_target(player ? player->camera : nullptr);
    // Sent last, so listeners already find the new camera, room and centre in CameraManager.
    if (EventBus* events = bus()) events->room_on_active_room_changed.emit(room);
}

void CameraZone::try_activate_from_overlap() {
    call_deferred([this] {
        // Checked inside the deferred call, as monitoring and the current camera may have changed
        // since it was requested.
        if (!monitoring()) return;
        CameraManager* cameras = CameraManager::instance();
        engine::VirtualCamera2D* current = cameras ? cameras->current_camera.get() : nullptr;
        if (current == zone_camera) return;
        // A hero standing on the border with the zone that has the view keeps it there: his
        // area entered this zone first and the other one since, so the view is already his.
        const auto* holder = current ? dynamic_cast<const CameraZone*>(current->get_parent()) : nullptr;
        // The first camera-change area found settles the matter, whether or not the view is taken.
        // When no zone holds the view, it is taken outright.
        for (engine::Area2D* area : get_overlapping_areas()) {
            if (!area->is_in_group(GameNames::GROUP_CAMERA_CHANGE)) continue;
            if (!holder || !holder->overlaps_area(area)) take_view();
            return;
        }
    });
}

void CameraZone::on_tween_started() {
    if (transition_unlock_y) zone_camera->follow_axis_lock = engine::FollowAxisLock::NONE;
    if (EventBus* events = bus()) events->camera_on_camera_start_tween.emit(push_vector);
    CameraManager* cameras = CameraManager::instance();
    auto* previous = cameras ? dynamic_cast<Room*>(cameras->previous_room.get()) : nullptr;
    // A running boss fight keeps its enemies and items at this point; on_tween_completed() resets
    // the previous room either way.
    if (previous && !previous->boss_fight_active) {
        previous->destroy_enemies();
        previous->destroy_items();
    }
}

void CameraZone::on_tween_completed() {
    // Sets the vertical lock whatever the axis lock was before, so transition_unlock_y suits only
    // cameras that are normally locked vertically.
    if (transition_unlock_y) zone_camera->follow_axis_lock = engine::FollowAxisLock::VERTICAL;
    if (EventBus* events = bus()) events->camera_on_camera_end_tween.emit(push_vector);
    CameraManager* cameras = CameraManager::instance();
    if (auto* previous = cameras ? dynamic_cast<Room*>(cameras->previous_room.get()) : nullptr) previous->reset();
    if (Player* player = hero()) player->is_camera_change_in_water = false;
    // Runs for unlocked glides too, where it changes nothing this zone had set.
    set_input_locked(false);
}

void CameraZone::on_shake_start() {
    if (!is_inside_tree()) return;
    CameraManager* cameras = CameraManager::instance();
    // Each zone in the tree hears the shake event, so this test leaves it to the one whose camera
    // has the view.
    if (!cameras || !cameras->can_camera_shake() || cameras->current_camera.get() != zone_camera) return;
    auto tween = create_tween();
    tween->tween_method<double>([this](const double& strength) { shake_camera(strength); }, shake_from, shake_to,
                                shake_duration);
    // Without this the view would stay shifted by the last noise sample.
    tween->tween_callback([this] { zone_camera->view_offset = {}; });
}

void CameraZone::shake_camera(double intensity) {
    // The clock in milliseconds moves the sample point along the noise, and one value serves both
    // axes, so the view shakes along a diagonal. A sample of 0.5 at strength 2 gives (1, 1).
    const auto value = static_cast<engine::real_t>(
        noise_.get_noise_1d(static_cast<double>(engine::OS::ticks_msec())) * intensity);
    zone_camera->view_offset = {value, value};
}

}  // namespace game
