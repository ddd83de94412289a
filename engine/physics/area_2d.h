#pragma once

#include <vector>

#include "engine/core/signal.h"
#include "engine/physics/collision_object_2d.h"

namespace engine {

// A region that reports the bodies and areas overlapping it. A monitoring area detects
// bodies whose layer is in its mask and monitorable areas whose layer is in its mask; the
// world updates the lists and emits the signals at each physics step, exits before entries.
// A body or area that leaves the tree is reported as exited at once.
class Area2D : public CollisionObject2D {
public:
    explicit Area2D(std::string name = "Area2D");

    bool monitoring() const { return monitoring_; }
    void set_monitoring(bool monitoring);
    bool monitorable() const { return monitorable_; }
    void set_monitorable(bool monitorable);
    // Both at once, telling the world of the change once (pools switch both on every use).
    void set_monitoring_and_monitorable(bool monitoring, bool monitorable);

    // What overlapped this area at the last step, in the world's order.
    std::vector<Node2D*> get_overlapping_bodies() const;
    std::vector<Area2D*> get_overlapping_areas() const;
    bool has_overlapping_bodies() const { return !bodies_.empty(); }
    bool has_overlapping_areas() const { return !areas_.empty(); }
    bool overlaps_body(const Node* body) const;
    bool overlaps_area(const Area2D* area) const;

    Signal<Node2D*> body_entered;
    Signal<Node2D*> body_exited;
    Signal<Area2D*> area_entered;
    Signal<Area2D*> area_exited;

private:
    friend class PhysicsWorld2D;

    struct Overlap {
        int slot;
        uint32_t generation;
        CollisionObject2D* object;
        // The enter signal has been emitted (so leaving emits the exit signal).
        bool announced;
    };

    bool monitoring_ = true;
    bool monitorable_ = true;
    std::vector<Overlap> bodies_;
    std::vector<Overlap> areas_;
    std::vector<Overlap> next_bodies_;
    std::vector<Overlap> next_areas_;
    // Something that may touch the area changed since it last looked (it did itself, or an
    // object near it moved or changed): the next step looks again instead of keeping its lists.
    bool recheck_ = true;
    // For an area on no layer, which no query can find: a box around it that the world's list of
    // watched boxes holds (at `index`), so that changes touching the box make it look again, and
    // whether, when it last looked there, no shape of a body or monitorable area in its mask
    // (`mask`) lay in the box (a projectile in open air). While it stays inside and nothing
    // touches the box, it finds no body and no area without looking; a change touching the box
    // makes the record invalid.
    struct Watch {
        bool valid = false;
        bool clear = false;
        uint32_t mask = 0;
        Rect2 box;
        int index = -1;
    };
    Watch watch_;
    // The tile maps it touches, kept until it or the tiles change (tiles never move alone).
    std::vector<Overlap> tile_hits_;
    bool retile_ = true;
    // A box around it holding no tile of any tile map, as the tiles were at the world's tile
    // version `tile_free_version` (0: none): while its box stays inside, it touches no tile.
    Rect2 tile_free_box_;
    uint64_t tile_free_version_ = 0;
};

}  // namespace engine
