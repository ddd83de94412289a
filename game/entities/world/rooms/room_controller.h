#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"

namespace game {

class Player;
class Room;

// Owns a level's rooms (its Room children) and streams them around the hero: each physics
// step the room holding the hero becomes the anchor, and only the anchor, the rooms whose
// centres lie within `neighbor_distance` of it and the two rooms of the last camera hand-over
// stay streamed in. Rebuilds rooms on `on_room_need_reset`.
class RoomController : public engine::Node {
public:
    static constexpr const char* SCENE_PATH = "entities/world/rooms/room_controller";
    // The level root's child where the hero starts.
    static constexpr const char* LEVEL_START_POINT = "LevelStartPoint";

    explicit RoomController(std::string name = "RoomController");
    ~RoomController() override;

    bool streaming_enabled = true;
    // Pixels between stream centres within which rooms stay streamed in (inclusive).
    double neighbor_distance = 1400.0;

    const std::vector<Room*>& rooms() const { return rooms_; }
    const std::vector<Room*>& active_rooms() const { return active_rooms_; }
    Room* anchor() const { return anchor_.get(); }

    // The first room in child order that contains the point, or null.
    Room* find_room_at_position(engine::Vec2 world_position) const;
    // Makes `anchor_room` the anchor and streams the rooms around it.
    void set_active_anchor(Room* anchor_room);
    // Forgets a room the caller is about to free; `new_anchor` takes over where it was used.
    void unregister_room(Room* room, Room* new_anchor = nullptr);
    // Rebuilds every room but `except_room` (null: all).
    void on_room_need_reset(engine::Node* except_room);

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;

private:
    void listen_for_resets();
    void streaming_pass();
    void choose_first_anchor();
    void on_player_spawned(Player* player);
    bool is_own(const engine::Node* node) const;

    std::vector<Room*> rooms_;
    std::vector<Room*> active_rooms_;
    engine::WeakRef<Room> anchor_;
    bool following_ = false;
    bool listening_for_resets_ = false;
};

}  // namespace game
