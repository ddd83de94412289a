#pragma once

#include <string>

#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/noise_1d.h"
#include "engine/physics/area_2d.h"

namespace engine {
class CollisionShape2D;
class VirtualCamera2D;
}  // namespace engine

namespace game {

class Player;
class Room;

// A room's overlap area with the room's follow camera. When the hero's camera-change area
// enters it, the zone takes the view: it works out the side he came from, pushes him into
// the room and locks input for the glide where the hand-over is vertical or the old room's
// camera stops at that side, empties the old room as the view starts to move and rebuilds it
// when the view arrives. The active zone also shakes the view on request.
class CameraZone : public engine::Area2D {
public:
    // Within this much (in units of the rectangle's half-size) of a diagonal, the hero's
    // position does not decide the side.
    static constexpr engine::real_t CORNER_TOLERANCE = 0.12f;
    // The extra push (pixels) into a room below while the hero hangs on a rope.
    static constexpr engine::real_t ROPE_EXTRA_PUSH = 10;
    // The physics layer of zones and level exits. Nothing detects them (they are not
    // monitorable); the physics world only rechecks an area for things moving near it while
    // the area is on some layer.
    static constexpr uint32_t DETECTOR_LAYER = 1u << 30;

    explicit CameraZone(std::string name = "CameraZone");

    // Let a camera locked vertically follow on both axes during the glide into this zone.
    bool transition_unlock_y = false;
    // Seconds of a hand-over into this zone.
    double tween_duration = 1.0;
    // Pixels the hero is moved into the new room.
    double player_push_amount = 15.0;
    // Shake strength (pixels) at the start and end of a shake, and its length in seconds.
    double shake_from = 2.0;
    double shake_to = 1.0;
    double shake_duration = 0.2;

    Room* room = nullptr;
    engine::VirtualCamera2D* zone_camera = nullptr;
    engine::CollisionShape2D* zone_collision = nullptr;
    // The direction of this zone's last entry: (1,0) right, (-1,0) left, (0,-1) up, (0,1) down.
    engine::Vec2 push_vector;

    // Sizes the zone rectangle and places the camera at its centre.
    void set_size(engine::Vec2 size);
    // The direction the hero travelled into this zone, from his position; (0, 0) for none.
    engine::Vec2 get_entry_direction() const;
    // At the end of the frame, takes the view from the hero's current overlap.
    void try_activate_from_overlap();
    // Sets the active camera's shake offset to a noise sample of this strength.
    void shake_camera(double intensity);

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    Player* hero();
    void on_area_entered(engine::Area2D* area);
    void take_view();
    void on_tween_started();
    void on_tween_completed();
    void on_shake_start();
    engine::Task shake_run();

    engine::WeakRef<Player> player_;
    engine::Noise1D noise_;
};

}  // namespace game
