#include "engine/physics/physics_world_2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/animatable_body_2d.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/tile_map_collision_2d.h"

namespace engine {

Vec2 PhysicsWorld2D::default_gravity{0, 980};

namespace {

// One-way platforms lift a body out only when it sank less than this into them (pixels), so
// a body that dropped through is not pulled back up.
constexpr real_t ONE_WAY_RECOVER_DEPTH = 0.25f;
// Rigid bodies slower than this (px/s) while touching something for SLEEP_TIME fall asleep.
constexpr real_t SLEEP_SPEED = 20;
constexpr double SLEEP_TIME = 0.5;
// Past this many changes between steps every area simply looks again.
constexpr size_t MAX_LISTED_CHANGES = 256;

// How far `body` must move along `direction` to leave `platform` on that side.
real_t axis_depth(const ConvexProxy& body, const ConvexProxy& platform, Vec2 direction) {
    real_t b_lo, b_hi, p_lo, p_hi;
    body.project(direction, b_lo, b_hi);
    platform.project(direction, p_lo, p_hi);
    return p_hi - b_lo;
}

// The point of `shape` furthest along `direction` (the middle of a flat side).
Vec2 support_point(const ConvexProxy& shape, Vec2 direction) {
    real_t best = -1e30f;
    for (int i = 0; i < shape.count; ++i) best = std::max(best, shape.points[static_cast<size_t>(i)].dot(direction));
    Vec2 sum;
    int n = 0;
    for (int i = 0; i < shape.count; ++i) {
        const Vec2 p = shape.points[static_cast<size_t>(i)];
        if (p.dot(direction) >= best - 0.01f) {
            sum += p;
            ++n;
        }
    }
    return sum / static_cast<real_t>(std::max(1, n)) + direction * shape.radius;
}

// Equal to the bit, so that -0 and +0 differ (moving by either rounds differently).
bool same_bits(Vec2 a, Vec2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

// A proxy's points in use, radius and blocked faces: the rest of its array is never read.
void copy_used_points(const ConvexProxy& from, ConvexProxy& to) {
    to.count = from.count;
    to.radius = from.radius;
    to.blocked = from.blocked;
    std::copy_n(from.points.begin(), from.count, to.points.begin());
}

template <class Overlap>
void sort_by_slot(std::vector<Overlap>& list) {
    std::sort(list.begin(), list.end(), [](const Overlap& a, const Overlap& b) {
        return a.slot < b.slot || (a.slot == b.slot && a.generation < b.generation);
    });
}

}  // namespace

PhysicsWorld2D* PhysicsWorld2D::of(SceneTree* tree) { return tree ? &tree->physics_world() : nullptr; }

PhysicsWorld2D& SceneTree::physics_world() {
    if (!physics_world_) {
        physics_world_ = {new PhysicsWorld2D, [](PhysicsWorld2D* world) { delete world; }};
        PhysicsWorld2D* world = physics_world_.get();
        add_physics_server([world](double delta_sec) { world->step(delta_sec); });
    }
    return *physics_world_;
}

PhysicsWorld2D::PhysicsWorld2D() = default;

PhysicsWorld2D::~PhysicsWorld2D() {
    for (Entry& e : entries_) {
        if (e.object) {
            e.object->world_ = nullptr;
            e.object->slot_ = -1;
        }
    }
}

// ---- Registration ----

void PhysicsWorld2D::add_object(CollisionObject2D* object) {
    if (!object || object->slot_ >= 0) return;
    int slot;
    if (!free_slots_.empty()) {
        // The lowest free slot keeps the order of a rebuilt scene the same run after run.
        auto it = std::min_element(free_slots_.begin(), free_slots_.end());
        slot = *it;
        free_slots_.erase(it);
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.push_back({});
    }
    entry(slot).object = object;
    object->slot_ = slot;
    object->world_ = this;
    object->synced_ = false;
    object->queued_dirty_ = false;
    object->parent_moved_ = false;
    object->seen_layers_ = 0;
    ++live_count_;
    insert_by_slot(live_slots_, slot);
    // Each list stays in slot order.
    switch (object->kind()) {
        case CollisionObjectKind::RIGID: insert_by_slot(rigid_, slot); break;
        case CollisionObjectKind::AREA:
            insert_by_slot(areas_, slot);
            // Whatever it watched was in another world's list.
            static_cast<Area2D*>(object)->watch_ = {};
            break;
        case CollisionObjectKind::CHARACTER: insert_by_slot(characters_, slot); break;
        case CollisionObjectKind::ANIMATABLE: {
            insert_by_slot(animatables_, slot);
            auto* a = static_cast<AnimatableBody2D*>(object);
            a->step_start_set_ = false;
            a->velocity_ = {};
            break;
        }
        case CollisionObjectKind::TILE_MAP: insert_by_slot(tile_maps_, slot); break;
        case CollisionObjectKind::STATIC: break;
    }
    mark_dirty(object);
}

void PhysicsWorld2D::insert_by_slot(std::vector<int>& list, int slot) {
    list.insert(std::upper_bound(list.begin(), list.end(), slot), slot);
}

void PhysicsWorld2D::remove_object(CollisionObject2D* object, bool notify) {
    if (!object || object->world_ != this || object->slot_ < 0) return;
    const int slot = object->slot_;
    MEKKANAUT_ASSERT(entry(slot).object == object, "an object's slot holds that object");
    body_grid_.remove(slot);
    area_grid_.remove(slot);
    live_slots_.erase(std::lower_bound(live_slots_.begin(), live_slots_.end(), slot));
    std::erase(rigid_, slot);
    std::erase(areas_, slot);
    std::erase(characters_, slot);
    std::erase(animatables_, slot);
    std::erase(tile_maps_, slot);
    Entry& e = entry(slot);
    e.object = nullptr;
    ++e.generation;
    free_slots_.push_back(slot);
    --live_count_;
    object->slot_ = -1;
    object->queued_dirty_ = false;
    object->parent_moved_ = false;
    // Another object may come to live at the same address.
    if (static_cast<size_t>(slot) < gatherings_.size()) gatherings_[static_cast<size_t>(slot)].body = nullptr;
    if (object->kind() == CollisionObjectKind::AREA) {
        auto* area = static_cast<Area2D*>(object);
        area->bodies_.clear();
        area->areas_.clear();
        area->tile_hits_.clear();
        area->retile_ = true;
        area->tile_free_version_ = 0;
        unwatch(*area);
    } else if (object->kind() == CollisionObjectKind::TILE_MAP) {
        tiles_changed();
    } else if (object->kind() == CollisionObjectKind::RIGID) {
        static_cast<RigidBody2D*>(object)->contacts_.clear();
    }
    // Nobody ever saw an object on no layer: nothing else needs to hear of its leaving.
    if (object->seen_layers_ == 0) return;
    // Its box as last synchronised, also when a change since (its shapes leaving first) is
    // still pending.
    log_change(object->world_aabb_, object->seen_layers_);
    if (object->synced_) wake_bodies_near(object->world_aabb_.grow(2));
    drop_from_overlaps(object, slot, notify);
}

void PhysicsWorld2D::disable_object(CollisionObject2D* object) {
    if (!object || object->world_ != this || object->slot_ < 0) return;
    // What it announced, kept before removal clears its lists.
    struct Touched {
        int slot;
        uint32_t generation;
        bool area;
    };
    std::vector<Touched> touched;
    auto keep = [&](const auto& list, bool area) {
        for (const auto& o : list) {
            if (o.announced) touched.push_back({o.slot, o.generation, area});
        }
    };
    if (object->kind() == CollisionObjectKind::AREA) {
        const auto* area = static_cast<const Area2D*>(object);
        keep(area->bodies_, false);
        keep(area->areas_, true);
    } else if (object->kind() == CollisionObjectKind::RIGID) {
        keep(static_cast<const RigidBody2D*>(object)->contacts_, false);
    }
    remove_object(object, true);
    // Handlers may free or disable anything: each one is looked up again before it is reported.
    const NodeLifeToken life = object->life_token();
    for (const Touched& t : touched) {
        if (!life->node || object->slot_ >= 0) return;
        if (!valid(t.slot, t.generation)) continue;
        CollisionObject2D* other = entries_[static_cast<size_t>(t.slot)].object;
        if (object->kind() == CollisionObjectKind::AREA) {
            auto* area = static_cast<Area2D*>(object);
            if (t.area) {
                area->area_exited.emit(static_cast<Area2D*>(other));
            } else {
                area->body_exited.emit(other);
            }
        } else {
            static_cast<RigidBody2D*>(object)->body_exited.emit(other);
        }
    }
}

void PhysicsWorld2D::drop_from_overlaps(CollisionObject2D* object, int slot, bool notify) {
    // Handlers may add or remove objects: walk a copy of the lists and recheck each entry.
    std::vector<int> areas = areas_;
    for (int a_slot : areas) {
        auto* area = kind_at<Area2D>(a_slot);
        if (!area) continue;
        auto& list = object->kind() == CollisionObjectKind::AREA ? area->areas_ : area->bodies_;
        auto it = std::find_if(list.begin(), list.end(), [&](const Area2D::Overlap& o) {
            return o.slot == slot && o.object == object;
        });
        if (it == list.end()) continue;
        const bool announced = it->announced;
        list.erase(it);
        if (!announced || !notify) continue;
        if (object->kind() == CollisionObjectKind::AREA) {
            area->area_exited.emit(static_cast<Area2D*>(object));
        } else {
            area->body_exited.emit(object);
        }
    }
    std::vector<int> rigid = rigid_;
    for (int r_slot : rigid) {
        auto* body = kind_at<RigidBody2D>(r_slot);
        if (!body) continue;
        auto it = std::find_if(body->contacts_.begin(), body->contacts_.end(),
                               [&](const RigidBody2D::Contact& c) { return c.slot == slot && c.object == object; });
        if (it == body->contacts_.end()) continue;
        const bool announced = it->announced;
        body->contacts_.erase(it);
        if (announced && notify) body->body_exited.emit(object);
    }
}

void PhysicsWorld2D::parent_moved(CollisionObject2D* object) {
    if (object->slot_ < 0 || object->parent_moved_) return;
    object->parent_moved_ = true;
    parent_moved_.push_back(object->slot_);
}

void PhysicsWorld2D::object_changed(CollisionObject2D* object) {
    if (!object || object->slot_ < 0) return;
    object->synced_ = false;
    mark_dirty(object);
    wake_bodies_near(object->world_aabb_.grow(2));
}

void PhysicsWorld2D::wake_bodies_near(const Rect2& box) {
    for (int slot : rigid_) {
        auto* body = kind_at<RigidBody2D>(slot);
        if (body && body->sleeping_ && body->world_aabb_.intersects(box, true)) {
            body->sleeping_ = false;
            body->still_time_ = 0;
            events_.push_back({EventType::SLEEP_CHANGED, slot,
                               entry(slot).generation, slot,
                               entry(slot).generation});
        }
    }
}

bool PhysicsWorld2D::valid(int slot, uint32_t generation) const {
    return slot >= 0 && static_cast<size_t>(slot) < entries_.size() &&
           entries_[static_cast<size_t>(slot)].object &&
           entries_[static_cast<size_t>(slot)].generation == generation;
}

// ---- Synchronisation ----

void PhysicsWorld2D::sync(int slot) {
    CollisionObject2D* o = entry(slot).object;
    if (!o) return;
    const Transform2D xform = o->global_transform();
    o->synced_version_ = o->global_transform_version();
    // sync_shapes rebuilds changed shapes and forgets the synchronised transform itself.
    const bool carries = o->kind() == CollisionObjectKind::ANIMATABLE && o->synced_ && !o->local_dirty_;
    const Vec2 old_origin = o->synced_xform_.origin;
    const Rect2 before = o->world_aabb_;
    o->seen_layers_ |= o->collision_layer_;
    if (o->sync_shapes(xform)) note_change(o, before);
    if (o->kind() == CollisionObjectKind::TILE_MAP) return;
    // An object enters a grid only on a layer, which it then has been seen on: one never seen
    // is in none (most often a projectile, which moves every step).
    if (o->seen_layers_ == 0 && !carries) return;
    // The grids answer queries and change boxes by layer: an object on no layer is never among
    // the answers, so it is left out of them. Changes near an area on no layer (a projectile)
    // must still make it look again (a still pickup must see the hero walk in): step_area keeps
    // a box around it in the list of watched boxes, which no query walks past.
    const bool is_area = o->kind() == CollisionObjectKind::AREA;
    BroadPhaseGrid& grid = is_area ? area_grid_ : body_grid_;
    if (o->world_shapes_.empty() || o->collision_layer_ == 0) {
        grid.remove(slot);
    } else {
        grid.update(slot, o->world_aabb_, o->collision_layer_);
    }
    if (carries && !(old_origin == xform.origin)) {
        carry_riders(o, xform.origin - old_origin);
    }
}

void PhysicsWorld2D::note_change(CollisionObject2D* object, const Rect2& before) {
    if (object->kind() == CollisionObjectKind::AREA) {
        auto* area = static_cast<Area2D*>(object);
        area->recheck_ = true;
        area->retile_ = true;
    } else if (object->kind() == CollisionObjectKind::TILE_MAP) {
        // Moved, resized or just added: boxes found free of its tiles may not be now.
        ++tile_version_;
    }
    // Only the object itself looks again when nobody can have seen it.
    if (object->seen_layers_ == 0) return;
    if (object->kind() != CollisionObjectKind::TILE_MAP) {
        // A body is never its own obstacle, and areas are never obstacles of a motion: the body's
        // own move (and its areas following it) leaves the obstacles kept for it current.
        const bool kept_current = (object == gathering_->body || object->kind() == CollisionObjectKind::AREA) &&
                                  gathering_->stamp == change_count_;
        log_change(before.merge(object->world_aabb_), object->seen_layers_);
        if (kept_current) gathering_->stamp = change_count_;
    }
    if (object->kind() == CollisionObjectKind::TILE_MAP) {
        tiles_changed();
        changes_.clear();
        return;
    }
    if (areas_stale_) return;
    if (changes_.size() >= MAX_LISTED_CHANGES) {
        areas_stale_ = true;
        changes_.clear();
        return;
    }
    changes_.push_back({before.merge(object->world_aabb_), object->seen_layers_});
}

void PhysicsWorld2D::log_change(const Rect2& box, uint32_t layers) {
    for (uint32_t bits = layers; bits != 0; bits &= bits - 1) {
        LayerLog& log = change_logs_[static_cast<size_t>(std::countr_zero(bits))];
        const size_t at = log.count++ % CHANGE_LOG_SIZE;
        log.boxes[at] = box;
        log.stamps[at] = change_count_;
    }
    logged_layers_ |= layers;
    ++change_count_;
}

bool PhysicsWorld2D::unchanged_since(uint64_t stamp, const Rect2& box, uint32_t mask) {
    flush_dirty();
    if (stamp < everywhere_change_) return false;
    for (uint32_t bits = mask & logged_layers_; bits != 0; bits &= bits - 1) {
        const LayerLog& log = change_logs_[static_cast<size_t>(std::countr_zero(bits))];
        // The oldest kept change is not older than the stamp: older ones since were dropped.
        if (log.count > CHANGE_LOG_SIZE && log.stamps[log.count % CHANGE_LOG_SIZE] >= stamp) return false;
        for (uint64_t i = log.count; i > 0; --i) {
            const size_t at = (i - 1) % CHANGE_LOG_SIZE;
            if (log.stamps[at] < stamp) break;
            if (log.boxes[at].intersects(box, true)) return false;
        }
    }
    return true;
}

void PhysicsWorld2D::flag_areas_to_recheck() {
    if (tiles_stale_) {
        for (int slot : areas_) kind_at<Area2D>(slot)->retile_ = true;
        tiles_stale_ = false;
    }
    if (areas_stale_) {
        for (int slot : areas_) {
            auto* area = kind_at<Area2D>(slot);
            area->recheck_ = true;
            area->watch_.valid = false;
        }
    } else {
        // An object that has never been on a layer in an area's mask was never in its lists and
        // is not now: its changes leave the area as it was.
        for (const Change& change : changes_) {
            area_grid_.visit_any_layers_unordered(change.box, [&](int slot) {
                auto* area = kind_at<Area2D>(slot);
                if (area->collision_mask_ & change.layers) area->recheck_ = true;
            });
        }
        const auto rewatch = [&](const Watcher& w) {
            auto* area = kind_at<Area2D>(w.slot);
            area->recheck_ = true;
            area->watch_.valid = false;
        };
        // Past this many box tests, every watching area looks again instead.
        constexpr size_t MAX_WATCH_TESTS = 8192;
        size_t tests = 0;
        for (const Change& change : changes_) {
            if ((change.layers & watched_layers_) == 0) continue;
            tests += watchers_.size();
            if (tests > MAX_WATCH_TESTS) {
                for (const Watcher& w : watchers_) rewatch(w);
                break;
            }
            for (const Watcher& w : watchers_) {
                if ((change.layers & w.mask) != 0 && change.box.intersects(w.box, true)) rewatch(w);
            }
        }
    }
    changes_.clear();
    areas_stale_ = false;
}

void PhysicsWorld2D::flush_dirty() {
    while (!dirty_.empty()) {
        const int slot = dirty_.back();
        dirty_.pop_back();
        CollisionObject2D* o = entry(slot).object;
        if (!o) continue;
        o->queued_dirty_ = false;
        sync(slot);
    }
}

void PhysicsWorld2D::sync_all() {
    // Catches moves of parents, which the objects do not hear about as moves of their own. Only
    // objects a parent's move reached can have a global transform other than the synchronised
    // one without being queued already (an object's own moves, shape and layer changes and its
    // arrival queue it), so these are all a walk over every live object would queue, queued in
    // the same order: by slot.
    std::sort(parent_moved_.begin(), parent_moved_.end());
    for (const int slot : parent_moved_) {
        CollisionObject2D* o = entry(slot).object;
        // Gone, or met already at an earlier copy of its slot.
        if (!o || !o->parent_moved_) continue;
        o->parent_moved_ = false;
        if (o->queued_dirty_) continue;
        if (!o->synced_ || o->local_dirty_) {
            mark_dirty(o);
            continue;
        }
        // An unchanged version means the global transform is still the one synchronised.
        if (o->global_transform_version() == o->synced_version_) continue;
        if (o->global_transform() == o->synced_xform_) {
            o->synced_version_ = o->global_transform_version();
        } else {
            mark_dirty(o);
        }
    }
    parent_moved_.clear();
    flush_dirty();
}

void PhysicsWorld2D::carry_riders(CollisionObject2D* platform, Vec2 delta) {
    const Rect2 reach = platform->world_aabb_.grow(4);
    // Carrying a rider can apply another platform's pending move, which carries its riders in
    // turn: only the outermost call uses the kept list.
    std::vector<int> nested;
    std::vector<int>& riders = carry_depth_ == 0 ? rider_scratch_ : nested;
    ++carry_depth_;
    riders = characters_;
    for (int slot : riders) {
        auto* c = kind_at<CharacterBody2D>(slot);
        if (c && c->on_floor_ && c->platform_.get() == platform) c->carry(delta);
    }
    riders = rigid_;
    const uint32_t platform_generation = entry(platform->slot_).generation;
    for (int slot : riders) {
        auto* r = kind_at<RigidBody2D>(slot);
        if (!r || r->freeze_ || r->support_slot_ != platform->slot_ ||
            r->support_generation_ != platform_generation) {
            continue;
        }
        KinematicCollision2D c;
        MotionParams params;
        params.exclude_object = platform;
        body_test_motion(*r, r->global_transform(), delta, params, c);
        if (c.travel.length_squared() > 0) r->set_global_position(r->global_position() + c.travel);
    }
    --carry_depth_;
    wake_bodies_near(reach);
}

// ---- Obstacles ----

bool PhysicsWorld2D::obstacle_ok(const CollisionObject2D& other, uint32_t mask,
                                 const CollisionObject2D* self,
                                 const std::vector<const CollisionObject2D*>* exclude,
                                 bool bodies, bool areas, const CollisionObject2D* also_excluded) const {
    if (&other == self || &other == also_excluded || (other.collision_layer_ & mask) == 0) return false;
    if (other.kind() == CollisionObjectKind::AREA) {
        if (!areas || !static_cast<const Area2D&>(other).monitorable_) return false;
    } else if (!bodies) {
        return false;
    }
    if (exclude && std::find(exclude->begin(), exclude->end(), &other) != exclude->end()) return false;
    return true;
}

template <class F>
void PhysicsWorld2D::for_each_obstacle(const Rect2& box, uint32_t mask, const CollisionObject2D* self,
                                       const std::vector<const CollisionObject2D*>* exclude,
                                       bool bodies, bool areas, F&& fn,
                                       const CollisionObject2D* also_excluded, bool skip_covered_tiles) {
    auto visit = [&](int slot) {
        CollisionObject2D* o = entry(slot).object;
        if (!o || !obstacle_ok(*o, mask, self, exclude, bodies, areas, also_excluded)) return;
        const auto& shapes = o->world_shapes_;
        for (size_t i = 0; i < shapes.size(); ++i) {
            const auto& ws = shapes[i];
            if (!ws.aabb.intersects(box, true)) continue;
            fn(Obstacle{&ws.proxy, ws.box, o, static_cast<int>(i), ws.one_way, ws.one_way_direction});
        }
    };
    if (bodies) body_grid_.query(box, mask, visit);
    if (areas) area_grid_.query(box, mask, visit);
    if (!bodies) return;
    for (int slot : tile_maps_) {
        auto* map = kind_at<TileMapCollision2D>(slot);
        if (!map || !obstacle_ok(*map, mask, self, exclude, true, false, also_excluded)) continue;
        map->for_each_tile(box, [&](const ConvexProxy& proxy, const ProxyBox& proxy_box, int cell, bool one_way) {
            fn(Obstacle{&proxy, proxy_box, map, cell, one_way, Vec2{0, -1}});
        }, skip_covered_tiles);
    }
}

void PhysicsWorld2D::gather_obstacles(const Rect2& box, uint32_t mask, const CollisionObject2D* self,
                                      const std::vector<const CollisionObject2D*>* exclude,
                                      const CollisionObject2D* also_excluded, bool skip_covered_tiles) {
    Gathering& g = *gathering_;
    g.count = 0;
    // A list left out of the filters cannot be compared later: such a gathering is never reused.
    g.body = exclude && !exclude->empty() ? nullptr : self;
    g.excluded = also_excluded;
    g.mask = mask;
    g.stamp = change_count_;
    g.box = box;
    g.without_covered = skip_covered_tiles;
    std::vector<GatheredObstacle>& list = g.obstacles;
    // A kept tile is visited as its kept copy; addresses move when the list grows.
    bool grew = false;
    for_each_obstacle(box, mask, self, exclude, true, false, [&](const Obstacle& ob) {
        if (g.count == list.size()) {
            grew = grew || list.size() == list.capacity();
            list.emplace_back();
        }
        GatheredObstacle& kept = list[g.count++];
        kept.obstacle = ob;
        kept.has_depths = false;
        if (ob.object->kind() == CollisionObjectKind::TILE_MAP) {
            kept.obstacle.proxy = &kept.tile;
            // The tile's points only: the rest of the proxy's array is never read.
            const ConvexProxy& tile = *ob.proxy;
            kept.tile.count = tile.count;
            kept.tile.radius = tile.radius;
            kept.tile.blocked = tile.blocked;
            std::copy_n(tile.points.begin(), tile.count, kept.tile.points.begin());
            const int width = static_cast<const TileMapCollision2D*>(ob.object)->width();
            kept.cell_x = ob.shape % width;
            kept.cell_y = ob.shape / width;
        }
    }, also_excluded, skip_covered_tiles);
    if (!grew) return;
    for (size_t i = 0; i < g.count; ++i) {
        GatheredObstacle& kept = list[i];
        if (kept.obstacle.object->kind() == CollisionObjectKind::TILE_MAP) kept.obstacle.proxy = &kept.tile;
    }
}

PhysicsWorld2D::Gathering& PhysicsWorld2D::gathering_for(const CollisionObject2D& body) {
    if (body.slot_ < 0) return *(gathering_ = &loose_gathering_);
    const auto at = static_cast<size_t>(body.slot_);
    // Growing moves the lists' storage whole, so kept tiles still point into their own lists.
    if (gatherings_.size() <= at) gatherings_.resize(at + 1);
    return *(gathering_ = &gatherings_[at]);
}

template <class F>
void PhysicsWorld2D::for_each_gathered(const Rect2& box, F&& fn) {
    // The cells a tile map would walk for `box`, looked up once for each map: its tiles lie
    // together in the list.
    const CollisionObject2D* run_map = nullptr;
    bool run_any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Gathering& gathered = *gathering_;
    for (size_t i = 0; i < gathered.count; ++i) {
        GatheredObstacle& g = gathered.obstacles[i];
        const CollisionObject2D* o = g.obstacle.object;
        if (o->kind() == CollisionObjectKind::TILE_MAP) {
            if (o != run_map) {
                run_any = static_cast<const TileMapCollision2D*>(o)->cell_range(box, x0, y0, x1, y1);
                run_map = o;
            }
            if (!run_any || g.cell_x < x0 || g.cell_x > x1 || g.cell_y < y0 || g.cell_y > y1) continue;
            fn(g.obstacle, g);
        } else {
            // The broad phase's test (the object's box), then the shape's.
            if (!o->world_aabb_.intersects(box, true) ||
                !o->world_shapes_[static_cast<size_t>(g.obstacle.shape)].aabb.intersects(box, true)) {
                continue;
            }
            fn(g.obstacle, g);
        }
    }
}

// ---- Body motion ----

namespace {

// How far (pixels) past what its motion needs a character's obstacles are gathered, so that
// the list serves its next steps over still ground.
constexpr real_t CHARACTER_GATHER_MARGIN = 2;

}  // namespace

bool PhysicsWorld2D::MotionQuestion::same_as(const MotionQuestion& o) const {
    return body == o.body && stamp == o.stamp && mask == o.mask && recover == o.recover && excluded == o.excluded &&
           from_synced == o.from_synced && same_bits(motion, o.motion) && count == o.count &&
           std::memcmp(&shapes_box, &o.shapes_box, sizeof(Rect2)) == 0;
}

bool PhysicsWorld2D::body_test_motion(const CollisionObject2D& body, const Transform2D& from,
                                      Vec2 motion, const MotionParams& params,
                                      KinematicCollision2D& result) {
    flush_dirty();
    result = {};
    // Nothing below re-enters the world (the flush above may), so the kept lists serve.
    std::vector<ConvexProxy>& shapes = motion_shapes_;
    std::vector<ConvexProxy>& moved = motion_moved_;
    std::vector<ProxyBox>& moved_box = motion_boxes_;
    const int count = static_cast<int>(std::min<size_t>(body.world_shapes_.size(), MAX_BODY_SHAPES));
    if (shapes.size() < static_cast<size_t>(count)) {
        shapes.resize(static_cast<size_t>(count));
        moved.resize(static_cast<size_t>(count));
        moved_box.resize(static_cast<size_t>(count));
    }
    // From where the world last synchronised the body, its world shapes are these shapes.
    const bool from_synced = body.synced_ && !body.local_dirty_ &&
                             std::memcmp(&from, &body.synced_xform_, sizeof(Transform2D)) == 0;
    for (int i = 0; i < count; ++i) {
        const auto& ws = body.world_shapes_[static_cast<size_t>(i)];
        shapes[static_cast<size_t>(i)] = from_synced ? ws.proxy : ws.local.transformed(from);
    }
    if (count == 0) {
        result.travel = motion;
        return false;
    }
    const uint32_t mask = body.collision_mask_;
    auto shape_box = [&](int i) {
        return from_synced ? body.world_shapes_[static_cast<size_t>(i)].aabb : shapes[static_cast<size_t>(i)].aabb();
    };
    Rect2 shapes_box = shape_box(0);
    for (int i = 1; i < count; ++i) shapes_box = shapes_box.merge(shape_box(i));
    // The same question as the last one, with nothing changed since (the stamp): the same answer.
    // A body that cannot move asks it again for each of its slides.
    MotionMemo& memo = motion_memo_;
    const MotionQuestion question{params.exclude.empty() ? &body : nullptr,
                                  change_count_,
                                  mask,
                                  params.recover,
                                  params.exclude_object,
                                  from_synced,
                                  motion,
                                  count,
                                  shapes_box};
    if (question.body && memo.question.same_as(question) &&
        std::equal(shapes.begin(), shapes.begin() + count, memo.shapes.begin(),
                   [](const ConvexProxy& a, const ConvexProxy& b) { return a.same_bits(b); })) {
        result = memo.result;
        // A surface may change its speed without moving.
        if (CollisionObject2D* collider = result.collider.get()) result.collider_velocity = collider->surface_velocity();
        return memo.hit;
    }
    auto answer = [&](bool hit) {
        // A body that moves on changes the world, so its question cannot come again unchanged:
        // only the answer of a body that stays where it is is kept.
        const Vec2 end = from.origin + result.travel;
        if (!same_bits(end, from.origin)) return hit;
        memo.question = question;
        memo.question.stamp = change_count_;
        std::copy(shapes.begin(), shapes.begin() + count, memo.shapes.begin());
        memo.hit = hit;
        memo.result = result;
        return hit;
    };
    auto bounds = [&](Vec2 offset) {
        Rect2 box = shapes_box;
        box.position += offset;
        return box;
    };
    // The shapes moved by an offset and their boxes, redone only when the offset changes.
    Vec2 moved_offset;
    bool moved_valid = false;
    auto move_shapes = [&](Vec2 offset) {
        if (moved_valid && same_bits(offset, moved_offset)) return;
        for (int i = 0; i < count; ++i) {
            shapes[static_cast<size_t>(i)].translated_into(offset, moved[static_cast<size_t>(i)]);
            moved_box[static_cast<size_t>(i)] = proxy_box(moved[static_cast<size_t>(i)]);
        }
        moved_offset = offset;
        moved_valid = true;
    };

    Vec2 offset;
    // Tiles inside solid ground never push a box out nor stop one (every way out is covered):
    // a body of boxes alone leaves them out, which makes long falls through ground cheap.
    move_shapes(offset);
    bool all_boxes = true;
    for (int i = 0; i < count; ++i) all_boxes = all_boxes && moved_box[static_cast<size_t>(i)].is_box;
    // Whether the kept list was gathered for this body and these filters: then while it is
    // current it holds the obstacles for_each_obstacle would visit in any box inside its box, in
    // the same order.
    Gathering& gathered = gathering_for(body);
    bool gathering_matches = gathered.body == &body && params.exclude.empty() &&
                             gathered.excluded == params.exclude_object && gathered.mask == mask &&
                             (all_boxes || !gathered.without_covered);
    auto gathering_serves = [&](const Rect2& box) {
        if (!gathering_matches || !gathered.box.encloses(box)) return false;
        if (gathered.stamp != change_count_) {
            // Nothing the body meets changed in the gathered box since: the list still holds.
            if (!unchanged_since(gathered.stamp, gathered.box, mask)) return false;
            gathered.stamp = change_count_;
        }
        return true;
    };
    // When recovery moves nothing, its first pass and the sweep share one gathered list.
    bool use_gathered = false;
    if (params.recover) {
        const Rect2 first = bounds(offset);
        const Rect2 sweep = first.merge(Rect2(first.position + motion, first.size)).grow(0.5f);
        const Rect2 needed = sweep.merge(first.grow(0.5f));
        if (gathering_serves(needed)) {
            // Depths kept by an earlier motion are those of another start.
            for (size_t i = 0; i < gathered.count; ++i) gathered.obstacles[i].has_depths = false;
        } else {
            // A pixel of margin covers any rounding in the boxes built inside it; for a character
            // a little more (as far as the motion, at most a tile) keeps the list for its next
            // slides and its floor snap from where this motion ends, and a few pixels more for
            // its next steps over the same ground.
            const bool character = body.kind() == CollisionObjectKind::CHARACTER;
            const real_t reach =
                1 + (character ? std::min(std::abs(motion.x) + std::abs(motion.y), real_t(8)) + CHARACTER_GATHER_MARGIN : 0);
            gather_obstacles(needed.grow(reach), mask, &body, &params.exclude, params.exclude_object, all_boxes);
            gathering_matches = gathered.body == &body;
        }
        use_gathered = true;
    }
    auto visit_obstacles = [&](const Rect2& box, auto&& fn) {
        if (gathering_serves(box)) {
            for_each_gathered(box, [&](const Obstacle& ob, GatheredObstacle&) { fn(ob); });
        } else {
            for_each_obstacle(box, mask, &body, &params.exclude, true, false, fn, params.exclude_object, all_boxes);
        }
    };
    if (params.recover) {
        for (int iteration = 0; iteration < 4; ++iteration) {
            bool moved_out = false;
            // `kept`: where the gathered obstacle keeps the depths for the sweep.
            auto recover = [&](const Obstacle& ob, GatheredObstacle* kept) {
                for (int i = 0; i < count; ++i) {
                    move_shapes(offset);
                    const ConvexProxy& s = moved[static_cast<size_t>(i)];
                    const Penetration p = proxy_overlap(s, moved_box[static_cast<size_t>(i)], *ob.proxy, ob.box);
                    if (kept) kept->depths[static_cast<size_t>(i)] = p.depth;
                    if (p.depth <= CONTACT_EPSILON) continue;
                    if (ob.one_way) {
                        const real_t d = axis_depth(s, *ob.proxy, ob.one_way_direction);
                        if (d > CONTACT_EPSILON && d <= ONE_WAY_RECOVER_DEPTH) {
                            offset += ob.one_way_direction * (d - CONTACT_EPSILON * 0.5f);
                            moved_out = true;
                        }
                        continue;
                    }
                    offset += p.normal * (p.depth - CONTACT_EPSILON * 0.5f);
                    moved_out = true;
                }
            };
            if (iteration == 0) {
                for_each_gathered(bounds(offset).grow(0.5f), [&](const Obstacle& ob, GatheredObstacle& g) {
                    recover(ob, &g);
                    g.has_depths = true;
                });
            } else {
                visit_obstacles(bounds(offset).grow(0.5f), [&](const Obstacle& ob) { recover(ob, nullptr); });
            }
            if (!moved_out) break;
            use_gathered = false;
        }
    }

    bool hit = false;
    CastFraction best{1, 1};
    int best_shape = 0;
    ConvexProxy& best_proxy = motion_best_;
    Obstacle best_obstacle{nullptr, {}, nullptr, -1, false, {}};
    const Rect2 start_box = bounds(offset);
    const Rect2 sweep_box = start_box.merge(Rect2(start_box.position + motion, start_box.size)).grow(0.5f);
    move_shapes(offset);
    // How far below a box bound a cast's answer may lie (its refinement and rounding).
    const real_t bound_slack = 0.01f / std::max(std::abs(motion.x) + std::abs(motion.y), real_t(1e-6)) + 1e-4f;
    // `depths`: the shapes' penetration depths at the start, when recovery worked them out.
    auto sweep = [&](const Obstacle& ob, const real_t* depths) {
        // Nothing stops the body before its start.
        if (hit && best.safe <= 0) return;
        for (int i = 0; i < count; ++i) {
            const ConvexProxy& s = moved[static_cast<size_t>(i)];
            if (ob.one_way) {
                if (motion.dot(ob.one_way_direction) >= 0) continue;
                if (axis_depth(s, *ob.proxy, ob.one_way_direction) > CONTACT_EPSILON) continue;
            }
            const ProxyBox& s_box = moved_box[static_cast<size_t>(i)];
            if (!s_box.is_box || !ob.box.is_box) {
                // Shapes inside boxes that never overlap never meet, and meet no earlier than
                // their boxes do: an obstacle that cannot come first is passed over.
                const real_t entry = box_entry(s_box.is_box ? s_box.box : s.aabb(), motion,
                                               ob.box.is_box ? ob.box.box : ob.proxy->aabb());
                if (entry > 1 || (hit && entry > best.safe + bound_slack)) continue;
            }
            const real_t depth = depths ? depths[i] : proxy_overlap(s, s_box, *ob.proxy, ob.box).depth;
            const auto r = cast_proxy_at_depth(s, s_box, motion, *ob.proxy, ob.box, depth);
            if (!r || (hit && r->safe >= best.safe)) continue;
            hit = true;
            best = *r;
            best_shape = i;
            best_proxy = *ob.proxy;
            best_obstacle = ob;
        }
    };
    if (use_gathered) {
        // Recovery moved nothing, so the depths it kept are those at the sweep's start.
        for_each_gathered(sweep_box, [&](const Obstacle& ob, const GatheredObstacle& g) {
            sweep(ob, g.has_depths ? g.depths.data() : nullptr);
        });
    } else {
        visit_obstacles(sweep_box, [&](const Obstacle& ob) { sweep(ob, nullptr); });
    }
    if (!hit) {
        result.travel = offset + motion;
        return answer(false);
    }
    result.travel = offset + motion * best.safe;
    result.remainder = motion * (1 - best.safe);
    ConvexProxy& at = motion_at_;
    shapes[static_cast<size_t>(best_shape)].translated_into(offset + motion * best.unsafe, at);
    // As proxy_penetration(at, best_proxy), with the obstacle's box record already known.
    const ProxyBox at_box = proxy_box(at);
    const Penetration p = proxy_penetration(at, at_box, best_proxy, at_box.is_box ? best_obstacle.box : ProxyBox{});
    result.normal = best_obstacle.one_way ? best_obstacle.one_way_direction : p.normal;
    result.depth = std::max(real_t(0), p.depth);
    shapes[static_cast<size_t>(best_shape)].translated_into(result.travel, at);
    result.position = support_point(at, -result.normal);
    result.collider = best_obstacle.object;
    result.collider_shape_index = best_obstacle.shape;
    result.collider_velocity = best_obstacle.object->surface_velocity();
    return answer(true);
}

// ---- Direct queries ----

class PhysicsWorld2D::RayCaster {
public:
    // The nearest hit's surface goes to `surface` (left as it was without a hit).
    RayCaster(const RayQuery& query, RayHitSurface& surface)
        : query_(query), motion_(query.to - query.from), surface_(surface) {
        point_.add(query.from);
        // A point is never a box: its box is worked out once, the obstacles' come with them.
        point_box_ = proxy_box(point_);
    }
    void meet(const Obstacle& ob) {
        if (ob.one_way) {
            if (motion_.dot(ob.one_way_direction) >= 0) return;
            if (axis_depth(point_, *ob.proxy, ob.one_way_direction) > CONTACT_EPSILON) return;
        }
        const auto r = cast_proxy(point_, point_box_, motion_, *ob.proxy, ob.box, 0.01f);
        if (!r) return;
        if (r->unsafe == 0 && !query_.hit_from_inside) return;
        if (r->unsafe >= best_t_) return;
        best_t_ = r->unsafe;
        RayHit hit;
        hit.collider = ob.object;
        hit.shape = ob.shape;
        hit.position = r->unsafe == 0 ? query_.from : query_.from + motion_ * r->safe;
        best_ = hit;
        copy_used_points(*ob.proxy, surface_.obstacle);
        surface_.box = ob.box;
        surface_.unsafe = r->unsafe;
        surface_.one_way = ob.one_way;
        surface_.one_way_direction = ob.one_way_direction;
    }
    const std::optional<RayHit>& best() const { return best_; }

private:
    const RayQuery& query_;
    ConvexProxy point_;
    ProxyBox point_box_;
    Vec2 motion_;
    RayHitSurface& surface_;
    std::optional<RayHit> best_;
    real_t best_t_ = 2;
};

Vec2 PhysicsWorld2D::ray_hit_normal(Vec2 from, Vec2 to, const RayHitSurface& surface) {
    // A ray starting inside has no way out to tell.
    if (surface.unsafe == 0) return {};
    if (surface.one_way) return surface.one_way_direction;
    ConvexProxy point;
    point.add(from);
    const Vec2 motion = to - from;
    return proxy_penetration(point.translated(motion * surface.unsafe), proxy_box(point), surface.obstacle, surface.box)
        .normal;
}

std::optional<PhysicsWorld2D::RayHit> PhysicsWorld2D::intersect_ray(const RayQuery& query) {
    flush_dirty();
    RayHitSurface surface;
    RayCaster caster(query, surface);
    for_each_obstacle(ray_box(query.from, query.to), query.collision_mask, query.exclude_object, &query.exclude,
                      query.collide_with_bodies, query.collide_with_areas,
                      [&](const Obstacle& ob) { caster.meet(ob); });
    std::optional<RayHit> hit = caster.best();
    if (hit) hit->normal = ray_hit_normal(query.from, query.to, surface);
    return hit;
}

void PhysicsWorld2D::ray_obstacles_in(const Rect2& box, const RayQuery& query, std::vector<RayObstacle>& out) {
    flush_dirty();
    out.clear();
    for_each_obstacle(box, query.collision_mask, query.exclude_object, &query.exclude, query.collide_with_bodies,
                      query.collide_with_areas, [&](const Obstacle& ob) {
        const bool tile = ob.object->kind() == CollisionObjectKind::TILE_MAP;
        const Rect2 tile_aabb = tile ? ob.proxy->aabb() : Rect2();
        if (tile && !tile_aabb.intersects(box, true)) return;
        RayObstacle& kept = out.emplace_back();
        kept.object = ob.object;
        kept.shape = ob.shape;
        kept.one_way = ob.one_way;
        kept.one_way_direction = ob.one_way_direction;
        if (!tile) return;
        kept.tile_aabb = tile_aabb;
        const int width = static_cast<const TileMapCollision2D*>(ob.object)->width();
        kept.cell_x = ob.shape % width;
        kept.cell_y = ob.shape / width;
        copy_used_points(*ob.proxy, kept.tile);
        kept.tile_box = ob.box;
    });
}

std::optional<PhysicsWorld2D::RayHit> PhysicsWorld2D::intersect_ray_among(const RayQuery& query,
                                                                        const std::vector<RayObstacle>& obstacles,
                                                                        RayHitSurface& surface) {
    RayCaster caster(query, surface);
    const Rect2 box = ray_box(query.from, query.to);
    // The tests for_each_obstacle makes for the ray's box: a tile map's cells (looked up once for
    // each map: its tiles lie together in the list), an object's box then its shape's.
    const CollisionObject2D* run_map = nullptr;
    bool run_any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const RayObstacle& kept : obstacles) {
        CollisionObject2D* o = kept.object;
        if (o->kind() == CollisionObjectKind::TILE_MAP) {
            if (o != run_map) {
                run_any = static_cast<const TileMapCollision2D*>(o)->cell_range(box, x0, y0, x1, y1);
                run_map = o;
            }
            if (!run_any || kept.cell_x < x0 || kept.cell_x > x1 || kept.cell_y < y0 || kept.cell_y > y1) continue;
            // Visited by intersect_ray, but passed by: the ray's path keeps half a pixel away
            // from a shape apart from its ray_box, on one of the axes every tile's shape has
            // among its sides' normals (x and y), so no cast could find it.
            if (!kept.tile_aabb.intersects(box, true)) continue;
            caster.meet(Obstacle{&kept.tile, kept.tile_box, o, kept.shape, kept.one_way, kept.one_way_direction});
            continue;
        }
        if (!o->world_aabb_.intersects(box, true)) continue;
        const auto& ws = o->world_shapes_[static_cast<size_t>(kept.shape)];
        if (!ws.aabb.intersects(box, true)) continue;
        caster.meet(Obstacle{&ws.proxy, ws.box, o, kept.shape, kept.one_way, kept.one_way_direction});
    }
    return caster.best();
}

std::vector<PhysicsWorld2D::ShapeHit> PhysicsWorld2D::intersect_shape(const ShapeQuery& query,
                                                                      int max_results) {
    flush_dirty();
    std::vector<ShapeHit> hits;
    const ConvexProxy shape = query.shape.proxy().transformed(query.transform);
    for_each_obstacle(shape.aabb(), query.collision_mask, nullptr, &query.exclude,
                      query.collide_with_bodies, query.collide_with_areas, [&](const Obstacle& ob) {
        if (static_cast<int>(hits.size()) >= max_results) return;
        if (proxy_penetration(shape, *ob.proxy).depth > 0) hits.push_back({ob.object, ob.shape});
    });
    return hits;
}

std::optional<CastFraction> PhysicsWorld2D::cast_motion(const ShapeQuery& query) {
    flush_dirty();
    const ConvexProxy shape = query.shape.proxy().transformed(query.transform);
    const Rect2 start = shape.aabb();
    const Rect2 box = start.merge(Rect2(start.position + query.motion, start.size)).grow(0.5f);
    std::optional<CastFraction> best;
    for_each_obstacle(box, query.collision_mask, nullptr, &query.exclude, query.collide_with_bodies,
                      query.collide_with_areas, [&](const Obstacle& ob) {
        const auto r = cast_proxy(shape, query.motion, *ob.proxy);
        if (r && (!best || r->safe < best->safe)) best = r;
    });
    return best;
}

// ---- Stepping ----

void PhysicsWorld2D::step(double delta_sec) {
    last_delta_ = delta_sec > 0 ? delta_sec : last_delta_;
    ++steps_;
    sync_all();

    for (int slot : rigid_) kind_at<RigidBody2D>(slot)->next_contacts_.clear();
    step_gravity_dir_ = gravity.normalized();
    step_gravity_length_ = gravity.length();
    scratch_ = rigid_;
    for (int slot : scratch_) {
        auto* body = kind_at<RigidBody2D>(slot);
        if (body) step_rigid(*body, delta_sec);
    }
    flush_dirty();
    monitorable_layers_ = 0;
    for (int slot : areas_) {
        const auto* area = kind_at<const Area2D>(slot);
        if (area->monitorable_) monitorable_layers_ |= area->collision_layer_;
    }
    flag_areas_to_recheck();
    scratch_ = areas_;
    for (int slot : scratch_) {
        auto* area = kind_at<Area2D>(slot);
        // Most areas have nothing near them that changed: they would find what they found before
        // and report nothing, so the call is skipped.
        if (area && !area_settled(*area)) step_area(*area);
    }
    scratch_ = rigid_;
    for (int slot : scratch_) {
        auto* body = kind_at<RigidBody2D>(slot);
        if (body) step_contacts(*body);
    }
    for (int slot : animatables_) {
        auto* a = kind_at<AnimatableBody2D>(slot);
        const Vec2 now = a->global_position();
        a->velocity_ = a->step_start_set_ && delta_sec > 0
                           ? (now - a->step_start_) / static_cast<real_t>(delta_sec)
                           : Vec2{};
        a->step_start_ = now;
        a->step_start_set_ = true;
    }
    emit_events();
}

void PhysicsWorld2D::step_rigid(RigidBody2D& body, double delta_sec) {
    if (body.freeze_ || body.sleeping_ || body.world_shapes_.empty()) return;
    const real_t dt = static_cast<real_t>(delta_sec);
    Vec2 v = body.linear_velocity_ + gravity * body.gravity_scale * dt;
    if (body.linear_damp > 0) v *= std::max(real_t(0), 1 - body.linear_damp * dt);
    const Vec2 gravity_dir = step_gravity_dir_;
    const real_t rest_speed = std::max(real_t(20), step_gravity_length_ * body.gravity_scale * dt * 2);
    Vec2 motion = v * dt;
    Vec2 total;
    bool touched = false;
    body.support_slot_ = -1;
    const Transform2D start = body.global_transform();
    const int self_slot = body.slot_;
    for (int iteration = 0; iteration < 4 && motion.length_squared() > 1e-10f; ++iteration) {
        KinematicCollision2D c;
        MotionParams params;
        params.recover = iteration == 0;
        const bool hit = body_test_motion(body, start.translated(total), motion, params, c);
        total += c.travel;
        if (!hit) break;
        touched = true;
        CollisionObject2D* other = c.collider.get();
        const Vec2 n = c.normal;
        if (other && other->slot_ >= 0) {
            const uint32_t generation = entry(other->slot_).generation;
            body.next_contacts_.push_back({other->slot_, generation, other, false});
            if (other->kind() == CollisionObjectKind::RIGID) {
                static_cast<RigidBody2D*>(other)->next_contacts_.push_back(
                    {self_slot, entry(self_slot).generation, &body, false});
            }
            if (gravity_dir.length_squared() > 0 && n.dot(-gravity_dir) > 0.7f) {
                body.support_slot_ = other->slot_;
                body.support_generation_ = generation;
            }
        }
        auto* other_rigid = other && other->kind() == CollisionObjectKind::RIGID
                                ? static_cast<RigidBody2D*>(other)
                                : nullptr;
        if (other_rigid && !other_rigid->freeze_) {
            const real_t relative = (v - other_rigid->linear_velocity_).dot(n);
            if (relative < 0) {
                const real_t e = relative < -rest_speed ? std::max(body.bounce, other_rigid->bounce) : 0;
                const real_t m1 = body.mass > 0 ? body.mass : 1;
                const real_t m2 = other_rigid->mass > 0 ? other_rigid->mass : 1;
                const real_t j = -(1 + e) * relative / (1 / m1 + 1 / m2);
                v += n * (j / m1);
                other_rigid->linear_velocity_ -= n * (j / m2);
                other_rigid->still_time_ = 0;
                if (other_rigid->sleeping_) {
                    other_rigid->sleeping_ = false;
                    events_.push_back({EventType::SLEEP_CHANGED, other->slot_,
                                       entry(other->slot_).generation,
                                       other->slot_,
                                       entry(other->slot_).generation});
                }
            }
        } else {
            const Vec2 surface = c.collider_velocity;
            const Vec2 relative_v = v - surface;
            const real_t vn = relative_v.dot(n);
            if (vn < 0) {
                Vec2 vt = relative_v - n * vn;
                real_t new_vn = -vn * body.bounce;
                if (new_vn < rest_speed) new_vn = 0;
                const real_t vt_length = vt.length();
                if (vt_length > 0) {
                    vt *= std::max(real_t(0), 1 - body.friction * (new_vn - vn) / vt_length);
                }
                v = surface + vt + n * new_vn;
            }
        }
        motion = c.remainder.slide(n);
    }
    body.linear_velocity_ = v;
    if (total.length_squared() > 0) body.set_global_position(body.global_position() + total);
    if (body.can_sleep && touched && v.length() < SLEEP_SPEED) {
        body.still_time_ += delta_sec;
        if (body.still_time_ >= SLEEP_TIME) {
            body.sleeping_ = true;
            body.linear_velocity_ = {};
            events_.push_back({EventType::SLEEP_CHANGED, self_slot,
                               entry(self_slot).generation, self_slot,
                               entry(self_slot).generation});
        }
    } else {
        body.still_time_ = 0;
    }
}

bool PhysicsWorld2D::area_settled(const Area2D& area) {
    auto all_announced = [](const std::vector<Area2D::Overlap>& list) {
        return std::all_of(list.begin(), list.end(), [](const Area2D::Overlap& o) { return o.announced; });
    };
    return !area.recheck_ && all_announced(area.bodies_) && all_announced(area.areas_);
}

void PhysicsWorld2D::watch(Area2D& area, const Rect2& box) {
    area.watch_.box = box;
    watched_layers_ |= area.collision_mask_;
    if (area.watch_.index < 0) {
        area.watch_.index = static_cast<int>(watchers_.size());
        watchers_.push_back({box, area.collision_mask_, area.slot_});
    } else {
        Watcher& w = watchers_[static_cast<size_t>(area.watch_.index)];
        w.box = box;
        w.mask = area.collision_mask_;
    }
}

void PhysicsWorld2D::unwatch(Area2D& area) {
    const int index = area.watch_.index;
    area.watch_ = {};
    if (index < 0) return;
    // The last entry takes its place.
    watchers_[static_cast<size_t>(index)] = watchers_.back();
    watchers_.pop_back();
    if (watchers_.empty()) watched_layers_ = 0;
    if (static_cast<size_t>(index) < watchers_.size()) {
        kind_at<Area2D>(watchers_[static_cast<size_t>(index)].slot)->watch_.index = index;
    }
}

namespace {
// How far an area that found tiles too near for a free box moves before it looks for one again
// (pixels).
constexpr real_t NEAR_TILES_MARGIN = 16;
}  // namespace

void PhysicsWorld2D::step_area(Area2D& area) {
    area.recheck_ = false;
    area.next_bodies_.clear();
    area.next_areas_.clear();
    if (area.monitoring_ && !area.world_shapes_.empty()) {
        const auto& mine = area.world_shapes_;
        auto touches = [&](const ConvexProxy& other, const ProxyBox& other_box) {
            for (const auto& ws : mine) {
                if (proxy_penetration(ws.proxy, ws.box, other, other_box).depth > 0) return true;
            }
            return false;
        };
        const uint32_t mask = area.collision_mask_;
        // Finds the bodies and monitorable areas touching the area among those whose boxes touch
        // `reach` (the area's box or a larger one); `clear` ends false when a shape of one of
        // them lies in `reach`.
        const auto find = [&](const Rect2& reach, bool& clear) {
            auto visit = [&](int slot) {
                CollisionObject2D* o = entry(slot).object;
                if (!o || o == &area || (o->collision_layer_ & mask) == 0) return;
                const bool is_area = o->kind() == CollisionObjectKind::AREA;
                if (is_area && !static_cast<Area2D*>(o)->monitorable_) return;
                bool found = false;
                for (const auto& ws : o->world_shapes_) {
                    if (!ws.aabb.intersects(reach, true)) continue;
                    clear = false;
                    if (ws.aabb.intersects(area.world_aabb_, true) && touches(ws.proxy, ws.box)) {
                        found = true;
                        break;
                    }
                }
                if (!found) return;
                const Area2D::Overlap overlap{slot, entry(slot).generation, o, false};
                (is_area ? area.next_areas_ : area.next_bodies_).push_back(overlap);
            };
            body_grid_.query(reach, mask, visit);
            if (mask & monitorable_layers_) area_grid_.query(reach, mask, visit);
        };
        Area2D::Watch& watch = area.watch_;
        bool clear = true;
        if (area.collision_layer_ != 0) {
            // The area grid finds it for the changes near it: it watches no box of its own.
            if (watch.index >= 0) unwatch(area);
            find(area.world_aabb_, clear);
        } else if (!watch.valid || watch.mask != mask || !watch.box.encloses(area.world_aabb_)) {
            // It looks a little further around itself and watches that box from now on. Objects
            // in the larger box but not near the area's own have no shape touching it, so they
            // are found exactly as before.
            const Rect2 reach = area.world_aabb_.grow(WATCH_MARGIN);
            find(reach, clear);
            watch.valid = true;
            watch.clear = clear;
            watch.mask = mask;
            this->watch(area, reach);
        } else if (!watch.clear) {
            find(area.world_aabb_, clear);
        }
        // Inside a box free of tiles it still touches none (and its list of tiles is empty).
        if (area.retile_ && !(area.tile_free_version_ == tile_version_ &&
                              area.tile_free_box_.encloses(area.world_aabb_))) {
            area.tile_hits_.clear();
            // With no free box, tile_free_box_ holds the box around it where it last found tiles
            // too near for one (an enemy walking on the ground): while it stays in there it only
            // tests the tiles it covers.
            const bool near_tiles = area.tile_free_version_ == 0 && area.tile_free_box_.encloses(area.world_aabb_);
            // Any map's tiles count, on the area's layers or not, so that the free box stays
            // true whatever layers change.
            bool free_of_tiles = !near_tiles && !tile_maps_.empty();
            Rect2 free_box;
            for (size_t i = 0; i < tile_maps_.size(); ++i) {
                const int slot = tile_maps_[i];
                auto* map = kind_at<TileMapCollision2D>(slot);
                Rect2 map_free;
                if (!near_tiles && map->tile_free_box(area.world_aabb_, map_free)) {
                    // It visits no tile of this map.
                    free_box = i == 0 ? map_free : free_box.intersection(map_free);
                    continue;
                }
                free_of_tiles = false;
                if ((map->collision_layer_ & mask) == 0) continue;
                bool found = false;
                map->for_each_tile(area.world_aabb_, [&](const ConvexProxy& proxy, const ProxyBox& box, int, bool) {
                    if (!found && touches(proxy, box)) found = true;
                });
                if (found) area.tile_hits_.push_back({slot, entry(slot).generation, map, false});
            }
            if (free_of_tiles && free_box.encloses(area.world_aabb_)) {
                area.tile_free_box_ = free_box;
                area.tile_free_version_ = tile_version_;
            } else {
                if (!near_tiles) area.tile_free_box_ = area.world_aabb_.grow(NEAR_TILES_MARGIN);
                area.tile_free_version_ = 0;
            }
        }
        area.retile_ = false;
        if (!area.tile_hits_.empty()) {
            area.next_bodies_.insert(area.next_bodies_.end(), area.tile_hits_.begin(), area.tile_hits_.end());
            sort_by_slot(area.next_bodies_);
        }
    } else if (area.watch_.index >= 0) {
        // It finds nothing until it looks again (a pooled projectile parked), which a change of
        // its own starts: nothing near it needs to tell it.
        unwatch(area);
    }
    const int self = area.slot_;
    const uint32_t self_generation = entry(self).generation;
    auto diff = [&](std::vector<Area2D::Overlap>& old_list, std::vector<Area2D::Overlap>& new_list,
                    EventType exited, EventType entered) {
        // Both lists are sorted by slot: exits first, then entries, each in slot order.
        size_t i = 0, j = 0;
        while (i < old_list.size() || j < new_list.size()) {
            const bool take_old = j >= new_list.size() ||
                                  (i < old_list.size() && (old_list[i].slot < new_list[j].slot ||
                                                           (old_list[i].slot == new_list[j].slot &&
                                                            old_list[i].generation != new_list[j].generation)));
            if (take_old) {
                if (old_list[i].announced) {
                    events_.push_back({exited, self, self_generation, old_list[i].slot, old_list[i].generation});
                }
                ++i;
            } else if (i < old_list.size() && old_list[i].slot == new_list[j].slot) {
                new_list[j].announced = old_list[i].announced;
                ++i;
                ++j;
            } else {
                ++j;
            }
        }
        for (const auto& o : new_list) {
            if (!o.announced) events_.push_back({entered, self, self_generation, o.slot, o.generation});
        }
        old_list.swap(new_list);
    };
    // Nothing before and nothing now (a projectile in the air) reports nothing.
    if (!area.bodies_.empty() || !area.next_bodies_.empty()) {
        diff(area.bodies_, area.next_bodies_, EventType::BODY_EXITED, EventType::BODY_ENTERED);
    }
    if (!area.areas_.empty() || !area.next_areas_.empty()) {
        diff(area.areas_, area.next_areas_, EventType::AREA_EXITED, EventType::AREA_ENTERED);
    }
}

void PhysicsWorld2D::step_contacts(RigidBody2D& body) {
    if (!body.contact_monitor || body.max_contacts_reported <= 0) {
        body.contacts_.clear();
        return;
    }
    // A sleeping body keeps touching what it rested on.
    if (body.sleeping_ || body.freeze_) return;
    auto& next = body.next_contacts_;
    sort_by_slot(next);
    next.erase(std::unique(next.begin(), next.end(),
                           [](const RigidBody2D::Contact& a, const RigidBody2D::Contact& b) {
                               return a.slot == b.slot && a.generation == b.generation;
                           }),
               next.end());
    if (static_cast<int>(next.size()) > body.max_contacts_reported) {
        next.resize(static_cast<size_t>(body.max_contacts_reported));
    }
    const int self = body.slot_;
    const uint32_t self_generation = entry(self).generation;
    auto& old_list = body.contacts_;
    for (const auto& c : old_list) {
        const bool kept = std::any_of(next.begin(), next.end(), [&](const RigidBody2D::Contact& n) {
            return n.slot == c.slot && n.generation == c.generation;
        });
        if (!kept && c.announced) events_.push_back({EventType::CONTACT_EXITED, self, self_generation, c.slot, c.generation});
    }
    for (auto& n : next) {
        auto it = std::find_if(old_list.begin(), old_list.end(), [&](const RigidBody2D::Contact& c) {
            return n.slot == c.slot && n.generation == c.generation;
        });
        if (it != old_list.end()) {
            n.announced = it->announced;
        } else {
            events_.push_back({EventType::CONTACT_ENTERED, self, self_generation, n.slot, n.generation});
        }
    }
    old_list.swap(next);
}

void PhysicsWorld2D::emit_events() {
    if (emitting_) return;
    emitting_ = true;
    // Handlers may queue more events (a body woken up): the index walk sees them too.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        if (!valid(e.receiver, e.receiver_generation) || !valid(e.other, e.other_generation)) continue;
        CollisionObject2D* receiver = entry(e.receiver).object;
        CollisionObject2D* other = entry(e.other).object;
        auto announce = [&](auto& list) {
            for (auto& o : list) {
                if (o.slot == e.other && o.generation == e.other_generation) {
                    const bool first = !o.announced;
                    o.announced = true;
                    return first;
                }
            }
            return false;
        };
        switch (e.type) {
            case EventType::BODY_ENTERED: {
                auto* area = static_cast<Area2D*>(receiver);
                if (announce(area->bodies_)) area->body_entered.emit(other);
                break;
            }
            case EventType::BODY_EXITED: static_cast<Area2D*>(receiver)->body_exited.emit(other); break;
            case EventType::AREA_ENTERED: {
                auto* area = static_cast<Area2D*>(receiver);
                if (announce(area->areas_)) area->area_entered.emit(static_cast<Area2D*>(other));
                break;
            }
            case EventType::AREA_EXITED:
                static_cast<Area2D*>(receiver)->area_exited.emit(static_cast<Area2D*>(other));
                break;
            case EventType::CONTACT_ENTERED: {
                auto* body = static_cast<RigidBody2D*>(receiver);
                if (announce(body->contacts_)) body->body_entered.emit(other);
                break;
            }
            case EventType::CONTACT_EXITED: static_cast<RigidBody2D*>(receiver)->body_exited.emit(other); break;
            case EventType::SLEEP_CHANGED: static_cast<RigidBody2D*>(receiver)->sleeping_state_changed.emit(); break;
        }
    }
    events_.clear();
    emitting_ = false;
}

}  // namespace engine
