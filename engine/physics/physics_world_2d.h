#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/node_life.h"
#include "engine/physics/broad_phase_grid.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/collision_solver.h"
#include "engine/physics/kinematic_collision_2d.h"
#include "engine/physics/shape2d.h"

namespace engine {

class SceneTree;
class Area2D;
class RigidBody2D;
class CharacterBody2D;
class TileMapCollision2D;

// The 2D physics of one scene tree: every collision object in the tree, a broad phase, direct
// queries (rays, shape overlaps, shape casts) and the fixed step, which the tree runs after
// the nodes' `_physics_process`: rigid bodies move, then areas and contact-reporting bodies
// find what they touch and emit their enter and exit signals, areas in the order they joined
// the world, exits before entries. Character bodies move themselves when they call
// move_and_slide. Positions in pixels, velocities in px/s, gravity in px/s^2.
class PhysicsWorld2D {
public:
    // The gravity new worlds start with; the game sets it from its project settings.
    static Vec2 default_gravity;

    // The world of `tree` (SceneTree::physics_world(), made on first use); null without a tree.
    static PhysicsWorld2D* of(SceneTree* tree);

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    Vec2 gravity = default_gravity;

    // ---- Direct queries ----

    struct RayQuery {
        Vec2 from;
        Vec2 to;
        uint32_t collision_mask = 0xFFFFFFFFu;
        std::vector<const CollisionObject2D*> exclude;
        // One more object left out, without building a list (a ray's own parent).
        const CollisionObject2D* exclude_object = nullptr;
        bool collide_with_bodies = true;
        bool collide_with_areas = false;
        // A ray starting inside a shape hits it at its start (normal zero) instead of passing.
        bool hit_from_inside = false;
    };
    struct RayHit {
        Vec2 position;
        Vec2 normal;
        CollisionObject2D* collider = nullptr;
        int shape = -1;
    };
    // The nearest hit along the ray, or nullopt. One-way shapes are hit only from their side.
    std::optional<RayHit> intersect_ray(const RayQuery& query);
    // The box within which intersect_ray looks for what a ray from `from` to `to` meets.
    static Rect2 ray_box(Vec2 from, Vec2 to) { return Rect2(from, {0, 0}).expand(to).grow(0.5f); }
    // Something a ray could meet, kept by a ray that casts again and again near one place (an
    // enemy's wall and pit rays as it walks): a shape of a body or area, read from the object
    // when cast against, or a copy of a tile's shape.
    struct RayObstacle {
        CollisionObject2D* object = nullptr;
        // The object's shape, or the tile's cell index.
        int shape = -1;
        bool one_way = false;
        Vec2 one_way_direction;
        // Tiles only: the cell and its shape with its bounding box.
        int cell_x = 0;
        int cell_y = 0;
        ConvexProxy tile;
        ProxyBox tile_box;
        Rect2 tile_aabb;
    };
    // Replaces `out` with what a ray with the filters of `query` (its from and to aside) could
    // meet within `box`, in the order intersect_ray visits it. Tiles whose shape lies apart from
    // `box` are left out: a ray inside it passes them by at least the half pixel of its ray_box.
    void ray_obstacles_in(const Rect2& box, const RayQuery& query, std::vector<RayObstacle>& out);
    // What a ray hit, kept to work out the hit's normal when it is asked for (seldom: most rays
    // only tell whether they hit).
    struct RayHitSurface {
        ConvexProxy obstacle;
        ProxyBox box;
        // Where along the ray it first overlaps (0: from the start).
        real_t unsafe = 0;
        bool one_way = false;
        Vec2 one_way_direction;
    };
    // The normal intersect_ray gives for a hit on `surface` by the ray from `from` to `to`.
    static Vec2 ray_hit_normal(Vec2 from, Vec2 to, const RayHitSurface& surface);
    // intersect_ray against `obstacles` alone: the same answer, bit for bit, when ray_obstacles_in
    // found them with the same filters for a box holding the ray's ray_box and nothing there
    // changed since (unchanged_since with the query's mask). Pending moves are not applied. The
    // hit's normal is left unset: `surface` gets what ray_hit_normal needs (only on a hit).
    std::optional<RayHit> intersect_ray_among(const RayQuery& query, const std::vector<RayObstacle>& obstacles,
                                              RayHitSurface& surface);

    struct ShapeQuery {
        Shape2D shape;
        Transform2D transform;
        // For cast_motion: how far the shape moves.
        Vec2 motion;
        uint32_t collision_mask = 0xFFFFFFFFu;
        std::vector<const CollisionObject2D*> exclude;
        bool collide_with_bodies = true;
        bool collide_with_areas = false;
    };
    struct ShapeHit {
        CollisionObject2D* collider = nullptr;
        int shape = -1;
    };
    // Objects whose shapes overlap the query shape, in world order, at most `max_results`
    // (one entry per object and shape; tile maps report each tile's cell index).
    std::vector<ShapeHit> intersect_shape(const ShapeQuery& query, int max_results = 32);
    // How far along `query.motion` the shape can move (safe) and where it first overlaps
    // (unsafe); nullopt when the whole motion is free.
    std::optional<CastFraction> cast_motion(const ShapeQuery& query);

    // ---- Body motion (character and rigid bodies) ----

    struct MotionParams {
        // Push the body out of overlaps before moving.
        bool recover = true;
        std::vector<const CollisionObject2D*> exclude;
        // One more object left out, without building a list (a platform carrying the body).
        const CollisionObject2D* exclude_object = nullptr;
    };
    // Moves `body`'s shapes from `from` by `motion` against the solids in its mask and reports
    // the first collision; false when the whole motion is free. `result` gets the travel
    // (recovery included) in both cases.
    bool body_test_motion(const CollisionObject2D& body, const Transform2D& from, Vec2 motion,
                          const MotionParams& params, KinematicCollision2D& result);

    // Applies the moves of objects since the last query: shapes follow their nodes and riders
    // of moved platforms are carried. Queries do this themselves.
    void flush() { flush_dirty(); }

    // ---- Stepping ----

    // One fixed step of `delta_sec`: rigid bodies, then area and contact signals.
    void step(double delta_sec);
    double last_step_delta() const { return last_delta_; }
    uint64_t step_count() const { return steps_; }
    size_t object_count() const { return live_count_; }

    // ---- Called by collision objects ----

    void add_object(CollisionObject2D* object);
    // Takes the object out; areas and bodies that touched it report it as exited unless
    // `notify` is false (an object being destroyed can no longer be handed to handlers).
    void remove_object(CollisionObject2D* object, bool notify = true);
    // Takes out an object that was disabled: as remove_object, and an area or contact-reporting
    // body also reports as exited what it touched (it lives on and will report entries again
    // when it comes back with add_object).
    void disable_object(CollisionObject2D* object);
    // The object moved: its shapes are resynchronised before the next query. Inline: every move
    // of a collision object calls it.
    void mark_dirty(CollisionObject2D* object) {
        if (!object || object->slot_ < 0 || object->queued_dirty_) return;
        object->queued_dirty_ = true;
        dirty_.push_back(object->slot_);
    }
    // A parent's move made the object's global transform stale: the next step looks at it (queries
    // before then still see it where it was synchronised).
    void parent_moved(CollisionObject2D* object);
    // Layers, masks or shapes changed.
    void object_changed(CollisionObject2D* object);
    // Wakes sleeping rigid bodies whose box touches `box`.
    void wake_bodies_near(const Rect2& box);
    // A tile map's cells changed: every area looks again at the next step.
    void tiles_changed() {
        areas_stale_ = true;
        tiles_stale_ = true;
        ++tile_version_;
        everywhere_change_ = ++change_count_;
    }

    // ---- Change log (lets callers skip a query whose answer cannot have changed) ----

    // Grows with every change of what the world holds: an object moved, came, left, or changed
    // its shapes or layers, or tiles changed. Moves not yet applied count once applied.
    uint64_t change_stamp() const { return change_count_; }
    // True when nothing touching `box` has changed since `stamp` was read; false when it
    // cannot tell (too many changes since, or changes everywhere). Applies pending moves first.
    // Only changes of objects that have been on a layer of `mask` count: a caller that meets
    // nothing else (a ray, a body's motion) passes its mask and is not put off by the others.
    bool unchanged_since(uint64_t stamp, const Rect2& box, uint32_t mask = 0xFFFFFFFFu);

private:
    // Shapes of one body used when it moves (more are ignored).
    static constexpr int MAX_BODY_SHAPES = 8;
    // The boxes of the most recent changes kept for unchanged_since(), for each layer.
    static constexpr size_t CHANGE_LOG_SIZE = 64;
    // How far around itself an area on no layer watches (pixels): a few steps of a fast
    // projectile, so that its box in the grid moves only now and then.
    static constexpr real_t WATCH_MARGIN = 16;
    struct Entry {
        CollisionObject2D* object = nullptr;
        uint32_t generation = 0;
    };
    // The entry of a slot this world handed out (debug builds check the range).
    Entry& entry(int slot) {
        MEKKANAUT_ASSERT(slot >= 0 && static_cast<size_t>(slot) < entries_.size(), "a physics slot in range");
        return entries_[static_cast<size_t>(slot)];
    }
    const Entry& entry(int slot) const { return const_cast<PhysicsWorld2D*>(this)->entry(slot); }
    // The object in a slot of one of the kind lists (areas_, rigid_, ...) as that kind, or
    // null for a freed slot (debug builds check the kind).
    template <class T>
    T* kind_at(int slot) const {
        CollisionObject2D* object = entry(slot).object;
        MEKKANAUT_ASSERT(!object || dynamic_cast<T*>(object), "a kind list holds only its kind");
        return static_cast<T*>(object);
    }
    struct Obstacle {
        const ConvexProxy* proxy;
        ProxyBox box;
        CollisionObject2D* object;
        int shape;
        bool one_way;
        Vec2 one_way_direction;
    };
    // One ray's cast, met with obstacles one at a time in intersect_ray's order: the nearest hit.
    class RayCaster;
    enum class EventType {
        BODY_ENTERED,
        BODY_EXITED,
        AREA_ENTERED,
        AREA_EXITED,
        CONTACT_ENTERED,
        CONTACT_EXITED,
        SLEEP_CHANGED,
    };
    struct Event {
        EventType type;
        int receiver;
        uint32_t receiver_generation;
        int other;
        uint32_t other_generation;
    };

    void sync(int slot);
    void flush_dirty();
    void sync_all();
    void carry_riders(CollisionObject2D* platform, Vec2 delta);
    bool obstacle_ok(const CollisionObject2D& other, uint32_t mask, const CollisionObject2D* self,
                     const std::vector<const CollisionObject2D*>* exclude, bool bodies,
                     bool areas, const CollisionObject2D* also_excluded = nullptr) const;
    template <class F>
    void for_each_obstacle(const Rect2& box, uint32_t mask, const CollisionObject2D* self,
                           const std::vector<const CollisionObject2D*>* exclude, bool bodies,
                           bool areas, F&& fn, const CollisionObject2D* also_excluded = nullptr,
                           bool skip_covered_tiles = false);
    // Keeps the obstacles for_each_obstacle finds in `box`, to visit those inside smaller
    // boxes in the same order without querying again. `skip_covered_tiles` leaves out the tiles
    // inside solid ground, which no box-shaped body ever meets.
    void gather_obstacles(const Rect2& box, uint32_t mask, const CollisionObject2D* self,
                          const std::vector<const CollisionObject2D*>* exclude,
                          const CollisionObject2D* also_excluded, bool skip_covered_tiles);
    // Visits the kept obstacles as for_each_obstacle would visit them for `box` (bodies only),
    // which must lie inside the box they were gathered for.
    template <class F>
    void for_each_gathered(const Rect2& box, F&& fn);
    struct Gathering;
    // The gathering kept for `body`, which becomes the current one (gathering_).
    Gathering& gathering_for(const CollisionObject2D& body);
    void step_rigid(RigidBody2D& body, double delta);
    void note_change(CollisionObject2D* object, const Rect2& before);
    void flag_areas_to_recheck();
    // True when nothing near `area` changed and it has nothing left to announce: a step would
    // find what it found before and report nothing.
    static bool area_settled(const Area2D& area);
    // Puts `box` in the watched boxes as `area`'s, or takes its box out.
    void watch(Area2D& area, const Rect2& box);
    void unwatch(Area2D& area);
    void step_area(Area2D& area);
    void step_contacts(RigidBody2D& body);
    void emit_events();
    bool valid(int slot, uint32_t generation) const;
    void drop_from_overlaps(CollisionObject2D* object, int slot, bool notify);
    void insert_by_slot(std::vector<int>& list, int slot);
    // A change at `box` of an object that has been on `layers`.
    void log_change(const Rect2& box, uint32_t layers);

    std::vector<Entry> entries_;
    std::vector<int> free_slots_;
    // The slots in use, in order.
    std::vector<int> live_slots_;
    size_t live_count_ = 0;
    // Bodies and areas apart: most queries want only one of them.
    BroadPhaseGrid body_grid_;
    BroadPhaseGrid area_grid_;
    // The boxes areas on no layer watch (see Area2D::watch_): changes touching one make its area
    // look again. A plain list: moving a box is one write, and few changes are tested each step.
    struct Watcher {
        Rect2 box;
        // The area's mask.
        uint32_t mask;
        int slot;
    };
    std::vector<Watcher> watchers_;
    // Every layer in the mask of a watcher since the list was last empty.
    uint32_t watched_layers_ = 0;
    std::vector<int> dirty_;
    // Slots of the objects parent_moved() heard of since the last step (a slot may repeat when
    // its object left and another came).
    std::vector<int> parent_moved_;
    std::vector<int> rigid_;
    std::vector<int> areas_;
    std::vector<int> characters_;
    std::vector<int> animatables_;
    std::vector<int> tile_maps_;
    std::vector<Event> events_;
    // Where objects moved or changed since the areas last looked (boxes before and after) and
    // the layers the object has been on: only areas touching one of them with one of those
    // layers in their mask can find anything new.
    struct Change {
        Rect2 box;
        uint32_t layers;
    };
    std::vector<Change> changes_;
    // Every area must look again (a tile map changed, or too many changes to list).
    bool areas_stale_ = true;
    // Every area must look at the tiles again (a tile map changed, came or left).
    bool tiles_stale_ = true;
    // Counts the changes of tile maps' cells, places and sizes and of the set of tile maps.
    uint64_t tile_version_ = 1;
    // Where the last CHANGE_LOG_SIZE changes of the objects on one layer happened (boxes before
    // and after) and their stamps; entry `count - 1` is the newest.
    struct LayerLog {
        std::array<Rect2, CHANGE_LOG_SIZE> boxes{};
        std::array<uint64_t, CHANGE_LOG_SIZE> stamps{};
        uint64_t count = 0;
    };
    std::array<LayerLog, 32> change_logs_{};
    // The layers with a change in their log.
    uint32_t logged_layers_ = 0;
    uint64_t change_count_ = 0;
    // The stamp of the last change that may have touched any place (tiles).
    uint64_t everywhere_change_ = 0;
    // Layers of every monitorable area, gathered at each step.
    uint32_t monitorable_layers_ = 0;
    std::vector<int> scratch_;
    std::vector<int> rider_scratch_;
    // A moving body's shapes at its start and moved out of overlaps, with their boxes.
    std::vector<ConvexProxy> motion_shapes_;
    std::vector<ConvexProxy> motion_moved_;
    std::vector<ProxyBox> motion_boxes_;
    // The obstacle shape of the nearest hit so far, and the moving shape where it meets it.
    ConvexProxy motion_best_;
    ConvexProxy motion_at_;
    // What a motion test depends on besides its shapes: the body (null when it left out a list
    // of objects, which is not remembered), the filters and the change stamp.
    struct MotionQuestion {
        const CollisionObject2D* body = nullptr;
        uint64_t stamp = 0;
        uint32_t mask = 0;
        bool recover = false;
        const CollisionObject2D* excluded = nullptr;
        bool from_synced = false;
        Vec2 motion;
        int count = 0;
        Rect2 shapes_box;
        // Field by field, vectors bit for bit.
        bool same_as(const MotionQuestion& o) const;
    };
    // The last motion asked (its question and moved shapes) and its answer.
    struct MotionMemo {
        MotionQuestion question;
        std::array<ConvexProxy, MAX_BODY_SHAPES> shapes{};
        bool hit = false;
        KinematicCollision2D result;
    };
    MotionMemo motion_memo_;
    struct GatheredObstacle {
        Obstacle obstacle;
        // Tiles: their shape (the obstacle points here when visited) and cell.
        ConvexProxy tile;
        int cell_x = 0;
        int cell_y = 0;
        // Recovery's penetration depth for each of the moving body's shapes, when it looked.
        bool has_depths = false;
        std::array<real_t, MAX_BODY_SHAPES> depths{};
    };
    // Obstacles kept for one body's motions. A later motion of the same body with the same
    // filters reuses them for any box inside `box` while nothing changed there since `stamp` on
    // the layers the body meets (its own moves and those of areas aside, which are never its
    // obstacles): a rigid body's further slides in one step, a character's slides and floor snap,
    // and a body's next steps over still ground. Covered tiles were left out only for a body
    // whose shapes are all boxes, so a motion with other shapes gathers anew.
    struct Gathering {
        std::vector<GatheredObstacle> obstacles;
        size_t count = 0;
        // Null when the gathering left out a list of objects, which cannot be compared later.
        const CollisionObject2D* body = nullptr;
        const CollisionObject2D* excluded = nullptr;
        uint32_t mask = 0;
        uint64_t stamp = 0;
        Rect2 box;
        bool without_covered = false;
    };
    // The bodies' gatherings by their slots (one apart for a body in no slot), and the one of the
    // body that moved last (its own moves leave it current).
    std::vector<Gathering> gatherings_;
    Gathering loose_gathering_;
    Gathering* gathering_ = &loose_gathering_;
    // The gravity's direction and strength for the rigid bodies of this step.
    Vec2 step_gravity_dir_;
    real_t step_gravity_length_ = 0;
    int carry_depth_ = 0;
    double last_delta_ = 1.0 / 60.0;
    uint64_t steps_ = 0;
    bool emitting_ = false;
};

}  // namespace engine
