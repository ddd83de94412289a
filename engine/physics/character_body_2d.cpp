/*
 * Moves a character through the world's motion tests and sorts what it hits into floor, wall and
 * ceiling. move_and_slide flushes the world, takes a snapshot of its inputs, then either replays
 * the result of an earlier call that moved nothing or runs the full slide. The full run clears the
 * contact state, slides in a loop, snaps to the floor, applies the velocity of a platform it left,
 * and finally records itself if it qualifies as rest. The contact getters therefore describe the
 * latest move_and_slide, apart from floor state that a separate apply_floor_snap call sets.
 */
#include "engine/physics/character_body_2d.h"

#include <cmath>
#include <cstring>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {

namespace {

// Tolerance (cosine) when sorting contacts into floor, wall and ceiling.
constexpr real_t ANGLE_TOLERANCE = 0.01f;
// The steepest floor followed when the character moves along it.
constexpr real_t MAX_FOLLOWED_SLOPE = static_cast<real_t>(PI / 3);

}  // namespace

CharacterBody2D::CharacterBody2D(std::string name)
    : CollisionObject2D(std::move(name), CollisionObjectKind::CHARACTER) {
    // Change stamps belong to one world.
    tree_exiting.connect(nullptr, [this] { rest_valid_ = false; });
}

// Moves up to the first hit and reports the way covered in `collision.travel`. Without a world
// nothing can block, so the whole motion is applied and false returned.
bool CharacterBody2D::move(Vec2 motion, KinematicCollision2D& collision, bool recover) {
    PhysicsWorld2D* w = world();
    if (!w) {
        set_global_position(global_position() + motion);
        collision = {};
        collision.travel = motion;
        return false;
    }
    PhysicsWorld2D::MotionParams params;
    params.recover = recover;
    const bool hit = w->body_test_motion(*this, global_transform(), motion, params, collision);
    // With no travel the transform is not written, which matters to remember_rest: it compares the
    // transform bit for bit.
    if (collision.travel.length_squared() > 0) {
        set_global_position(global_position() + collision.travel);
    }
    return hit;
}

bool CharacterBody2D::is_floor(Vec2 normal) const {
    // Expects unit vectors. With the default 45 degrees the limit is 0.707 - 0.01 = 0.697, so
    // slopes up to about 45.8 degrees still count as floor.
    return normal.dot(up_direction) >= std::cos(floor_max_angle) - ANGLE_TOLERANCE;
}

// Uses the floor's angle limit mirrored about up; whatever passes neither test is treated as a
// wall.
bool CharacterBody2D::is_ceiling(Vec2 normal) const {
    return normal.dot(-up_direction) >= std::cos(floor_max_angle) - ANGLE_TOLERANCE;
}

// Each floor contact overwrites the one before, so the last floor touched in a call is the
// platform.
void CharacterBody2D::set_floor(const KinematicCollision2D& collision) {
    on_floor_ = true;
    floor_normal_ = collision.normal;
    platform_ = collision.collider;
    platform_velocity_ = collision.collider_velocity;
}

real_t CharacterBody2D::get_floor_angle() const {
    if (!on_floor_) return 0;
    // Rounding can push the dot product just past 1, where acos would give NaN.
    return std::acos(std::clamp(floor_normal_.dot(up_direction), real_t(-1), real_t(1)));
}

CharacterBody2D::SlideInputs CharacterBody2D::slide_inputs(real_t delta) const {
    SlideInputs in;
    // Zeroed padding, so that the whole record compares bit for bit.
    std::memset(static_cast<void*>(&in), 0, sizeof in);
    in.xform = global_transform();
    in.velocity = velocity;
    in.up_direction = up_direction;
    in.floor_normal = floor_normal_;
    in.platform_velocity = platform_velocity_;
    in.platform = platform_.get();
    in.floor_max_angle = floor_max_angle;
    in.floor_snap_length = floor_snap_length;
    in.delta = delta;
    in.max_slides = max_slides;
    in.platform_on_leave = platform_on_leave;
    in.collision_mask = collision_mask();
    in.floor_stop_on_slope = floor_stop_on_slope;
    in.on_floor = on_floor_;
    return in;
}

bool CharacterBody2D::move_and_slide() {
    SceneTree* tree = get_tree();
    // The step includes the time scale, so slow motion shortens the move; without a tree a 60 Hz
    // step is assumed.
    const real_t dt = static_cast<real_t>(tree ? tree->physics_step_sec() * tree->time_scale() : 1.0 / 60.0);
    // A platform moved since the last step carries this body before it moves itself.
    if (world()) world()->flush();
    // Taken after the flush, so that the snapshot holds the position the body was carried to.
    const SlideInputs inputs = slide_inputs(dt);
    // Its own changes are logged under its own layers, which its motions never meet: its shapes
    // are compared instead.
    if (rest_valid_ && std::memcmp(&inputs, &rest_inputs_, sizeof inputs) == 0 && world() &&
        same_shapes_as_at_rest() && world()->unchanged_since(rest_stamp_, rest_region(inputs), inputs.collision_mask)) {
        // Replays the recorded result. collisions_ needs no restoring: it still holds the contacts
        // of the recorded call, since any full run drops the record before clearing them.
        velocity = rest_outputs_.velocity;
        floor_normal_ = rest_outputs_.floor_normal;
        wall_normal_ = rest_outputs_.wall_normal;
        platform_velocity_ = rest_outputs_.platform_velocity;
        platform_ = rest_outputs_.platform;
        last_motion_ = rest_outputs_.last_motion;
        on_floor_ = rest_outputs_.on_floor;
        on_wall_ = rest_outputs_.on_wall;
        on_ceiling_ = rest_outputs_.on_ceiling;
        position_delta_ = {};
        real_velocity_ = {};
        return !collisions_.empty();
    }
    // From here the record is void until remember_rest accepts this run.
    rest_valid_ = false;
    const Vec2 start = global_position();
    const Vec2 up = up_direction;
    // The previous contact state is saved before the reset below, because slope following,
    // snapping and leaving a platform all depend on it.
    const bool was_on_floor = on_floor_;
    const Vec2 previous_floor_normal = floor_normal_;
    const Vec2 previous_platform_velocity = platform_velocity_;
    const bool had_moving_platform = was_on_floor && platform_ && platform_->kind() != CollisionObjectKind::STATIC &&
                                     platform_->kind() != CollisionObjectKind::TILE_MAP;
    on_floor_ = on_wall_ = on_ceiling_ = false;
    floor_normal_ = wall_normal_ = platform_velocity_ = {};
    platform_.reset();
    collisions_.clear();
    last_motion_ = {};

    Vec2 motion = velocity * dt;
    const bool facing_up = velocity.dot(up) > 0;
    real_t followed_drop = 0;
    if (was_on_floor && !facing_up) {
        // Walk along the floor stood on: the horizontal part of the motion follows its slope, so
        // the body neither leaves a slope going down nor climbs into it going up.
        const Vec2 vertical = up * motion.dot(up);
        const Vec2 horizontal = motion - vertical;
        const real_t up_dot_n = up.dot(previous_floor_normal);
        motion = horizontal;
        // Tilts the horizontal motion into the floor plane. Going down a 30 degree slope, 10 px of
        // horizontal motion has a dot product of 5 with the normal; 5 / 0.866 gives 5.77 px of
        // descent, which is 10 x tan(30). The 0.1 limit keeps a nearly vertical surface from
        // blowing up the division.
        if (up_dot_n > 0.1f) motion -= up * (horizontal.dot(previous_floor_normal) / up_dot_n);
        // Putting the vertical part back lets gravity push into the slope, and the remainder then
        // slides downhill.
        if (!floor_stop_on_slope) motion += vertical;
        // The deepest the floor can fall away over this motion: 10 px at the default 45 degrees
        // gives 10 px. The cap keeps the tangent bounded when floor_max_angle nears 90 degrees.
        followed_drop = horizontal.length() * std::tan(std::min(floor_max_angle, MAX_FOLLOWED_SLOPE));
    }

    // Each pass spends one hit; motion shorter than 0.00001 px counts as finished.
    for (int i = 0; i < max_slides && motion.length_squared() > 1e-10f; ++i) {
        KinematicCollision2D c;
        const bool hit = move(motion, c);
        last_motion_ = c.travel;
        if (!hit) break;
        collisions_.push_back(c);
        const Vec2 n = c.normal;
        if (is_floor(n)) {
            set_floor(c);
            // Landing removes the falling speed, so gravity does not build up while the body
            // stands.
            if (velocity.dot(up) < 0) velocity -= up * velocity.dot(up);
            const Vec2 horizontal_velocity = velocity - up * velocity.dot(up);
            // Below 0.01 px/s of horizontal speed the remainder is dropped, since sliding it along
            // the normal would creep down the slope.
            if (floor_stop_on_slope && horizontal_velocity.length_squared() < 1e-4f) break;
        } else if (is_ceiling(n)) {
            on_ceiling_ = true;
            // Velocity already pointing away from the surface is kept; only motion into it is
            // turned along it.
            if (velocity.dot(n) < 0) velocity = velocity.slide(n);
        } else {
            on_wall_ = true;
            wall_normal_ = n;
            if (velocity.dot(n) < 0) velocity = velocity.slide(n);
        }
        // The next pass uses what was left of the motion, without its part into the surface: a
        // remainder of (4, 6) against the normal (-1, 0) becomes (0, 6).
        motion = c.remainder.slide(n);
    }

    // Upward velocity skips the snap, otherwise a jump would be pulled straight back to the floor.
    if (!on_floor_ && was_on_floor && velocity.dot(up) <= 0) {
        const real_t saved = floor_snap_length;
        // apply_floor_snap reads the public setting, so it is lengthened for this one call and
        // then restored. A snap length of 1 with a followed drop of 10 reaches 11 px down; 0 stays
        // off.
        if (floor_snap_length > 0) floor_snap_length += followed_drop;
        apply_floor_snap();
        floor_snap_length = saved;
    }
    if (on_floor_ && velocity.dot(up) < 0) velocity -= up * velocity.dot(up);

    // Comes after the snap, which may have put the body back on a floor. The saved velocity is
    // used because platform_velocity_ was cleared or belongs to a new contact.
    if (!on_floor_ && had_moving_platform) {
        switch (platform_on_leave) {
            case PlatformOnLeave::ADD_VELOCITY: velocity += previous_platform_velocity; break;
            case PlatformOnLeave::ADD_UPWARD_VELOCITY:
                if (previous_platform_velocity.dot(up) > 0) {
                    velocity += up * previous_platform_velocity.dot(up);
                }
                break;
            case PlatformOnLeave::DO_NOTHING: break;
        }
    }
    position_delta_ = global_position() - start;
    real_velocity_ = dt > 0 ? position_delta_ / dt : Vec2{};
    remember_rest(inputs);
    return !collisions_.empty();
}

Rect2 CharacterBody2D::rest_region(const SlideInputs& inputs) const {
    // Everything the slides and the floor snap could have touched, with a margin.
    const real_t reach = inputs.velocity.length() * inputs.delta + std::abs(inputs.floor_snap_length) + 4;
    return world_aabb().grow(reach);
}

// Records a finished call as rest if it ended on exactly the transform it began with and touched
// nothing but static bodies and tile maps. Other kinds can move or change velocity by themselves,
// so a replay could miss that.
void CharacterBody2D::remember_rest(const SlideInputs& inputs) {
    if (!world() || !is_in_world()) return;
    const Transform2D now = global_transform();
    if (std::memcmp(&now, &inputs.xform, sizeof now) != 0) return;
    auto fixed = [](const CollisionObject2D* o) {
        return o && (o->kind() == CollisionObjectKind::STATIC || o->kind() == CollisionObjectKind::TILE_MAP);
    };
    for (const KinematicCollision2D& c : collisions_) {
        if (!fixed(c.collider.get())) return;
    }
    // Checked apart from the contacts, because a floor found by snapping is never added to
    // collisions_.
    if (platform_ && !fixed(platform_.get())) return;
    // Flushed before the stamp is read, so that work still pending now is not taken for a later
    // change.
    world()->flush();
    rest_valid_ = true;
    rest_inputs_ = inputs;
    rest_shapes_.clear();
    for (const WorldShape& ws : world_shapes()) rest_shapes_.push_back(ws.proxy);
    rest_outputs_ = {velocity, floor_normal_, wall_normal_, platform_velocity_, platform_, last_motion_,
                     on_floor_, on_wall_, on_ceiling_};
    rest_stamp_ = world()->change_stamp();
}

// Compares in order, so the same shapes listed differently count as changed; that costs only a
// full run.
bool CharacterBody2D::same_shapes_as_at_rest() const {
    const std::vector<WorldShape>& shapes = world_shapes();
    if (shapes.size() != rest_shapes_.size()) return false;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!shapes[i].proxy.same_bits(rest_shapes_[i])) return false;
    }
    return true;
}

// Tests straight down and moves only if the first thing hit is floor; a wall or no hit leaves
// position and state alone. The contact is not listed, so move_and_slide can return false with the
// body on the floor.
void CharacterBody2D::apply_floor_snap() {
    if (floor_snap_length <= 0 || !world()) return;
    KinematicCollision2D c;
    PhysicsWorld2D::MotionParams params;
    if (!world()->body_test_motion(*this, global_transform(), -up_direction * floor_snap_length,
                                   params, c)) {
        return;
    }
    if (!is_floor(c.normal)) return;
    set_global_position(global_position() + c.travel);
    set_floor(c);
}

// An empty result means no hit, yet without `test_only` the body has still moved the full motion.
std::optional<KinematicCollision2D> CharacterBody2D::move_and_collide(Vec2 motion, bool test_only) {
    KinematicCollision2D c;
    bool hit = false;
    if (test_only) {
        if (!world()) return std::nullopt;
        PhysicsWorld2D::MotionParams params;
        hit = world()->body_test_motion(*this, global_transform(), motion, params, c);
    } else {
        hit = move(motion, c);
    }
    if (!hit) return std::nullopt;
    return c;
}

bool CharacterBody2D::test_move(const Transform2D& from, Vec2 motion) {
    if (!world()) return false;
    KinematicCollision2D c;
    PhysicsWorld2D::MotionParams params;
    return world()->body_test_motion(*this, from, motion, params, c);
}

void CharacterBody2D::carry(Vec2 delta) {
    PhysicsWorld2D* w = world();
    CollisionObject2D* platform = platform_.get();
    if (!w || !platform) return;
    KinematicCollision2D c;
    PhysicsWorld2D::MotionParams params;
    // The body rests against its platform, which could otherwise block the very move that carries
    // it. Other obstacles still stop it, so it may travel less than `delta`.
    params.exclude_object = platform;
    w->body_test_motion(*this, global_transform(), delta, params, c);
    if (c.travel.length_squared() > 0) set_global_position(global_position() + c.travel);
}

// The pointer goes into collisions_ and holds until the next full move_and_slide clears that list;
// an index out of range gives null.
const KinematicCollision2D* CharacterBody2D::get_slide_collision(int index) const {
    if (index < 0 || index >= static_cast<int>(collisions_.size())) return nullptr;
    return &collisions_[static_cast<size_t>(index)];
}

const KinematicCollision2D* CharacterBody2D::get_last_slide_collision() const {
    return collisions_.empty() ? nullptr : &collisions_.back();
}

}  // namespace engine
