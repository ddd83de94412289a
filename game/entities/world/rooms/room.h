#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"

namespace engine {
class CollisionObject2D;
class CollisionShape2D;
class ColorRect;
class Label;
class StaticBody2D;
class TileMapCollision2D;
}  // namespace engine

namespace game {

class CameraZone;

// One part of a level with its own walls, its own camera (held by its CameraZone), optional
// music and two containers whose children are rebuilt from stored copies whenever the hero
// leaves: enemies and resettable objects. The room is centred on its node; `size` (pixels)
// is the rectangle that its zone covers and its walls surround. The RoomController streams
// rooms in and out: a streamed-out room is hidden, does not process and does not collide.
class Room : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/world/rooms/room";
    // The camera limit of a side whose limit is switched off.
    static constexpr engine::real_t CAMERA_LIMIT_INF = 10000000;
    // How thick the walls around the room are (pixels).
    static constexpr engine::real_t WALL_THICKNESS = 16;

    explicit Room(std::string name = "Room");
    ~Room() override;

    bool show_debug = false;
    std::string room_name = "Room";
    // Resource path of the music played while the camera shows this room; empty for none.
    std::string room_music;
    bool top_bound_enabled = true;
    bool bottom_bound_enabled = true;
    bool left_bound_enabled = true;
    bool right_bound_enabled = true;
    // Derive the camera limits from the zone rectangle (else from the limit markers).
    bool auto_camera_limits = true;
    bool top_camera_limit_enabled = true;
    bool bottom_camera_limit_enabled = true;
    bool left_camera_limit_enabled = true;
    bool right_camera_limit_enabled = true;
    // Node paths (from the room) of the markers used as limits when they are not derived.
    std::string top_camera_limit;
    std::string bottom_camera_limit;
    std::string left_camera_limit;
    std::string right_camera_limit;
    // Set by a boss fight held in this room: a hand-over then leaves its content alone until
    // the camera has arrived.
    bool boss_fight_active = false;

    // The zone rectangle's size; changing it resizes the zone and moves the walls.
    engine::Vec2 size() const { return size_; }
    void set_size(engine::Vec2 size);

    CameraZone* camera_zone = nullptr;
    engine::CollisionShape2D* top_bound = nullptr;
    engine::CollisionShape2D* bottom_bound = nullptr;
    engine::CollisionShape2D* left_bound = nullptr;
    engine::CollisionShape2D* right_bound = nullptr;
    engine::Node2D* enemies_container = nullptr;
    engine::Node2D* reset_items_container = nullptr;
    engine::ColorRect* debug_panel = nullptr;
    engine::Label* debug_room_text = nullptr;

    bool is_stream_active() const { return stream_active_; }
    // Streams the room in (first time: walls, camera limits, stored copies, collision objects
    // gathered) or out (hidden, disabled, collision layers and masks saved and zeroed). The
    // first call always applies, so rooms far from the start sleep from the start.
    void set_stream_active(bool active);
    // The centre used for streaming distances: the zone shape's global position.
    engine::Vec2 get_stream_center() const;
    // Whether a world point lies inside the zone rectangle (edges included).
    bool contains_world_point(engine::Vec2 world_position) const;
    // Switches each wall by its flag at the end of the frame.
    void set_bounds();
    // Switches both side walls on or off at the end of the frame (with `now`, also at once),
    // whatever their flags say (a fight that shuts the hero in).
    void set_side_walls(bool enabled, bool now = false);
    // Applies the camera limits to the zone camera (whole pixels).
    void set_camera_limits();
    void destroy_enemies();
    void destroy_items();
    // Frees the containers' children at the end of the frame and adds fresh copies one
    // frame later.
    void reset();
    void set_debug();

    // One container child as it stood when the room was first streamed in.
    struct StoredCopy {
        std::string scene;
        engine::Vec2 position;
        engine::real_t rotation = 0;
        engine::Vec2 scale{1, 1};
        std::string name;
        engine::Record properties;
    };
    const std::vector<StoredCopy>& stored_enemies() const { return stored_enemies_; }
    const std::vector<StoredCopy>& stored_items() const { return stored_items_; }

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void setup();
    void store_copies(engine::Node2D* container, std::vector<StoredCopy>& copies);
    void gather(engine::Node* node);
    void rebuild(engine::WeakRef<engine::Node2D> container, const std::vector<StoredCopy>* copies);
    void limit_from_marker(const std::string& path, bool enabled, bool vertical, engine::real_t& limit) const;

    engine::Vec2 size_{256, 224};
    engine::StaticBody2D* walls_ = nullptr;
    bool stream_active_ = false;
    bool stream_applied_ = false;
    bool gathered_ = false;
    bool setup_done_ = false;
    std::vector<StoredCopy> stored_enemies_;
    std::vector<StoredCopy> stored_items_;
    std::vector<engine::WeakRef<engine::CollisionObject2D>> collision_objects_;
    std::vector<engine::WeakRef<engine::TileMapCollision2D>> tile_layers_;
    struct SavedLayers {
        uint32_t layer;
        uint32_t mask;
    };
    std::map<uint64_t, SavedLayers> saved_layers_;
    std::map<uint64_t, bool> saved_tile_collision_;
};

}  // namespace game
