/*
 * Steers a small flyer straight at the hero each physics step until a touch or lost health ends
 * it. Both ends meet in explode(), which raises exploded_ before doing anything else, so later
 * steps, contacts and hits return at once while the explosion plays. The constructor builds the
 * sprite and the two areas; _ready() has to follow before contact works, because it connects the
 * contact signals and tags the hurt box.
 */
#include "game/entities/bosses/level_5/grimshank/tavrok.h"

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "game/entities/bosses/boss_zone.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_sound.h"
#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
constexpr engine::Vec2 HURT_BOX_SIZE{14, 12};
// Two units smaller than the hurt box on each side (10 against 14, 8 against 12), so a shot
// connects slightly further out than a touch.
constexpr engine::Vec2 CONTACT_SIZE{10, 8};

// A zone of the robot, switched on: it looks for `mask` when that is not 0.
engine::Area2D* make_area(engine::Node* parent, const char* name, uint32_t layer, uint32_t mask, engine::Vec2 size) {
    engine::Area2D* area = make_boss_zone(parent, name, engine::Shape2D::rectangle(size), {}, layer, mask);
    area->set_monitoring_and_monitorable(mask != 0, true);
    return area;
}
}  // namespace

Tavrok::Tavrok() : engine::Node2D("Tavrok") {
    set_scene_file_path(SCENE_PATH);
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    // Seen by the hero's shots on the enemies' layer; it looks for nothing itself.
    hurt_box = make_area(this, "HurtBox", ENEMY_LAYER, 0, HURT_BOX_SIZE);
    contact_area = make_area(this, "ContactArea", 0, HERO_LAYER, CONTACT_SIZE);
}

Tavrok::~Tavrok() = default;

void Tavrok::_ready() {
    // Read here and not at construction, so a max_hp changed before the robot enters the tree
    // still counts.
    current_hp_ = max_hp;
    player_ = engine::WeakRef<engine::Node2D>(ServiceLocator::player_instance());
    Player::apply_projectile_z_index(this);
    // The tag leads from the area back to the robot. A DeadZone that notices the hurt box finds
    // this owner, sees that it is no Enemy and leaves it alone instead of freeing the area.
    if (hurt_box) ObjectTag::set(hurt_box, GameNames::TAG_ENEMY_ROOT, this);
    if (contact_area) {
        contact_area->body_entered.connect(this, [this](engine::Node2D* body) { on_contact(body); });
        contact_area->area_entered.connect(this, [this](engine::Area2D* area) {
            on_contact(ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT));
        });
    }
    if (animator) animator->play("fly");
}

void Tavrok::_physics_process(double delta_sec) {
    if (exploded_) return;
    engine::Node2D* hero = player_.get();
    if (!hero) {
        player_ = engine::WeakRef<engine::Node2D>(ServiceLocator::player_instance());
        return;
    }
    const engine::Vec2 to_hero = hero->global_position() - global_position();
    const float distance = to_hero.length();
    if (distance <= 0.0f) return;
    const auto step = static_cast<float>(speed * delta_sec);
    // The last step is cut to the remaining distance so the robot can't overshoot and jitter. At
    // speed 64 and 1/60 s a step is about 1.07: from 32 away it moves 1.07, from 0.5 away just
    // 0.5.
    translate(distance <= step ? to_hero : to_hero * (step / distance));
    if (animator && to_hero.x != 0.0f) animator->set_flip_h(to_hero.x < 0.0f);
}

void Tavrok::on_contact(engine::Node* node) {
    if (exploded_ || !node || !node->is_in_group(GameNames::GROUP_PLAYER)) return;
    auto* hero = dynamic_cast<PlayerDamageTarget*>(node);
    if (!hero) return;
    const auto* at = dynamic_cast<engine::Node2D*>(node);
    const engine::Vec2 direction = at ? global_position().direction_to(at->global_position()) : engine::Vec2();
    hero->take_damage(contact_damage, direction, knockback, SOURCE);
    explode();
}

void Tavrok::take_damage(int amount, engine::Vec2 /*damage_direction*/, double /*knockback_force*/) {
    if (exploded_) return;
    // Health may drop below 0: from 4, two hits of 3 leave 1 and then -2, which explodes it.
    current_hp_ -= amount;
    if (amount > 0) play_grimshank_sound(hurt_sound);
    blink();
    if (current_hp_ <= 0) explode();
}

void Tavrok::blink() {
    if (!animator) return;
    animator->set_flash(1.0f);
    auto tween = create_tween();
    tween->tween_method<float>([this](const float& value) { animator->set_flash(value); }, 1.0f, 0.0f, BLINK_SEC,
                               animator);
}

void Tavrok::explode() {
    if (exploded_) return;
    exploded_ = true;
    set_physics_process(false);
    // Deferred because explode() can run inside the contact area's own entered signal, by way of
    // on_contact().
    call_deferred([this] {
        if (hurt_box) hurt_box->set_monitoring_and_monitorable(false, false);
        if (contact_area) contact_area->set_monitoring_and_monitorable(false, false);
    });
    play_grimshank_sound(explosion_sound);
    died.emit(this);
    run_task(run_explosion());
}

engine::Task Tavrok::run_explosion() {
    const auto* frames = animator ? animator->sprite_frames().get() : nullptr;
    // With no sprite, sheet or animation nothing is awaited, and the robot is queued for freeing
    // directly.
    const auto* explosion = frames ? frames->get_animation("explosion") : nullptr;
    // A looping explosion would never end: the robot then goes at once.
    if (explosion && !explosion->loop) {
        animator->set_flash(0.0f);
        animator->play("explosion");
        co_await engine::wait(animator->animation_finished);
    }
    queue_free();
}

}  // namespace game
