/*
 * Holds an area's detection switches and answers queries from the overlap lists that the physics
 * world, a friend class, fills. A changed switch is reported through object_changed, while queries
 * read the lists as they stand and start no new search.
 */
#include "engine/physics/area_2d.h"

#include "engine/physics/physics_world_2d.h"

namespace engine {

Area2D::Area2D(std::string name) : CollisionObject2D(std::move(name), CollisionObjectKind::AREA) {}

void Area2D::set_monitoring(bool monitoring) {
    // Setting the same value again returns before the world is told; outside a world the flag is
    // just stored.
    if (monitoring_ == monitoring) return;
    monitoring_ = monitoring;
    if (world()) world()->object_changed(this);
}

void Area2D::set_monitorable(bool monitorable) {
    if (monitorable_ == monitorable) return;
    monitorable_ = monitorable;
    if (world()) world()->object_changed(this);
}

void Area2D::set_monitoring_and_monitorable(bool monitoring, bool monitorable) {
    if (monitoring_ == monitoring && monitorable_ == monitorable) return;
    monitoring_ = monitoring;
    monitorable_ = monitorable;
    if (world()) world()->object_changed(this);
}

std::vector<Node2D*> Area2D::get_overlapping_bodies() const {
    std::vector<Node2D*> out;
    out.reserve(bodies_.size());
    for (const Overlap& o : bodies_) out.push_back(o.object);
    return out;
}

std::vector<Area2D*> Area2D::get_overlapping_areas() const {
    std::vector<Area2D*> out;
    out.reserve(areas_.size());
    // The cast relies on areas_ holding nothing but Area2D objects.
    for (const Overlap& o : areas_) out.push_back(static_cast<Area2D*>(o.object));
    return out;
}

bool Area2D::overlaps_body(const Node* body) const {
    for (const Overlap& o : bodies_) {
        // Compares addresses only; `body` is not dereferenced.
        if (o.object == body) return true;
    }
    return false;
}

bool Area2D::overlaps_area(const Area2D* area) const {
    for (const Overlap& o : areas_) {
        if (o.object == area) return true;
    }
    return false;
}

}  // namespace engine
