#pragma once

#include <string>

#include "engine/core/weak_ref.h"
#include "engine/render/node2d.h"

namespace engine {
class Area2D;
}

namespace game {

class ArcwrightBoss;
class ArcwrightRoomController;
class PowerWire;
class Room;
class Transformator;
class WireSpark;

// Arcwright's power yard as a level places it: one map object whose references name the yard's
// markers (the two poles, the road, the floor landings, the walk targets, the transformers'
// feet and the two entrances). When it becomes ready it builds the yard around them: the boss,
// the two transformers with a cable each up to its pole, two wires between the poles, four
// running sparks, the live zone along the wires, the entrance triggers and the room controller,
// all linked together, in the room that holds it.
class ArcwrightRoom : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/arcwright_room";
    // The lower wire hangs this far under the upper one, on which the boss walks.
    static constexpr float LOWER_WIRE_DROP = 10;
    // The live zone reaches this far above the upper wire and below the lower one.
    static constexpr float ZONE_MARGIN = 6;
    // A transformer's cable leaves it from this height above its feet.
    static constexpr float CABLE_FOOT_HEIGHT = 14;
    static constexpr float TRANSFORMER_HALF_HEIGHT = 9;

    ArcwrightRoom();
    ~ArcwrightRoom() override;

    // ---- Markers (node paths from this object; map object references) ----
    std::string left_point;
    std::string right_point;
    std::string road_point;
    std::string floor_point;
    std::string floor_point_right;
    std::string player_target_left;
    std::string player_target_right;
    std::string transformer_left;
    std::string transformer_right;
    std::string trigger_left;
    std::string trigger_right;
    // Each entrance trigger's size, centred on its marker.
    engine::Vec2 trigger_size{16, 48};
    double cable_sag = 6.0;
    double wire_sag = 2.0;

    ArcwrightRoomController* controller() const { return controller_; }
    // Null once freed (a room whose fight is won frees it at once).
    ArcwrightBoss* boss() const { return boss_.get(); }
    Transformator* transformator(bool left) const { return left ? transformator_left_ : transformator_right_; }
    WireSpark* spark(int index) const { return sparks_[index]; }
    // The room of the level whose rectangle holds this object, or null.
    Room* find_room() const;

protected:
    void _ready() override;

private:
    engine::Node2D* marker(const std::string& path) const;
    engine::Node2D* point_at(engine::Node& parent, const std::string& point_name, engine::Vec2 global_at);
    PowerWire* add_wire(const std::string& wire_name, engine::Vec2 from, engine::Vec2 to, double sag);
    // A spark running along `wire`'s cable.
    WireSpark* add_spark(const std::string& spark_name, const PowerWire& wire);
    // A transformer standing on `feet`; null without the marker.
    Transformator* add_transformator(const std::string& transformer_name, engine::Node2D* feet);
    // A trigger watching for the hero's body, centred on `at`; null without the marker.
    engine::Area2D* add_trigger(const std::string& trigger_name, engine::Node2D* at);
    void build();

    ArcwrightRoomController* controller_ = nullptr;
    engine::WeakRef<ArcwrightBoss> boss_;
    Transformator* transformator_left_ = nullptr;
    Transformator* transformator_right_ = nullptr;
    WireSpark* sparks_[4] = {};
};

}  // namespace game
