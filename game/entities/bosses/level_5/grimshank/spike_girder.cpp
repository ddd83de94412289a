/*
 * Runs the spiked girder from hanging to bursting. The constructor builds the child nodes, _ready
 * wires the spike zone and turns on per-frame work, and start arms the spikes and begins the shake
 * and the descent. Each frame first repeats the spike hit on a hero still inside, then collects
 * overlapping shots, then moves the girder down. Shots arrive by catch_projectile or by that
 * per-frame search, and both end in take_shot, which lowers the health and at 0 calls burst. The
 * flags active_ and destroyed_ steer all of this, and destroyed_ is never cleared.
 */
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_polygon_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/boss_zone.h"
#include "game/entities/bosses/level_5/grimshank/girder_debris.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_sound.h"
#include "game/entities/enemy/thrown_object.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {
// The beam spans y -8 to 0 under the node's origin's line, its spikes 0 to 6 below it.
constexpr engine::Vec2 HIT_SIZE{100, 16};
// With HIT_SIZE this covers y -9 to 7, one pixel beyond the drawn beam and spikes at top and
// bottom.
constexpr engine::Vec2 HIT_CENTRE{0, -1};
constexpr engine::Vec2 SPIKE_SIZE{94, 7};
// Covers y -0.5 to 6.5 and x -47 to 47, so the spikes reach a little less far sideways than the
// hit area.
constexpr engine::Vec2 SPIKE_CENTRE{0, 3};
// Inside the hit area: what stops the hero.
constexpr engine::Vec2 SOLID_SIZE{90, 6};
// Covers y -7 to -1. The bottom stays above the top of the spike zone at -0.5, so a hero coming
// from below meets the spikes before the solid part.
constexpr engine::Vec2 SOLID_CENTRE{0, -4};
constexpr engine::Vec2 INDICATOR_AT{0, -16};
constexpr engine::Color HIT_TINT{1.0f, 0.4f, 0.4f, 1.0f};
// The two chains it hangs from rise off the top of the screen from the beam's top, at these x.
constexpr float CHAIN_X = 36;
constexpr int CHAIN_WIDTH = 5;
// Measured from the body sprite, which sits at y -1: -7 there is -8 from the node, the top of the
// beam.
constexpr float BEAM_TOP_IN_BODY = -7;

// A zone of the girder, switched on: it looks for `mask` when that is not 0.
engine::Area2D* make_area(engine::Node* parent, const char* name, uint32_t layer, uint32_t mask, engine::Vec2 size,
                          engine::Vec2 centre) {
    engine::Area2D* area = make_boss_zone(parent, name, engine::Shape2D::rectangle(size), centre, layer, mask);
    // A zone with mask 0 is only there to be found by others, so it does no looking of its own.
    area->set_monitoring_and_monitorable(mask != 0, true);
    return area;
}

engine::Sprite2D* make_sprite(engine::Node* parent, const char* name, const char* frame) {
    auto* sprite = parent->create_child<engine::Sprite2D>(name);
    sprite->set_texture(engine::Assets::texture(std::string(SpikeGirder::SHEET) + "#" + frame));
    return sprite;
}

// The first collision shape or polygon under `area`, or null.
const engine::Node2D* first_shape_of(const engine::Area2D* area) {
    for (engine::Node* child : area->get_children()) {
        if (dynamic_cast<engine::CollisionShape2D*>(child) || dynamic_cast<engine::CollisionPolygon2D*>(child)) {
            return static_cast<const engine::Node2D*>(child);
        }
    }
    return nullptr;
}
}  // namespace

SpikeGirder::SpikeGirder() : engine::Node2D("SpikeGirder") {
    set_scene_file_path(SCENE_PATH);
    build_scene();
}

SpikeGirder::~SpikeGirder() = default;

// Runs in the constructor, so the values set at its end replace the header's defaults, and
// properties assigned after construction replace them in turn.
void SpikeGirder::build_scene() {
    body = make_sprite(this, "Body", "girder");
    body->set_position({0, -1});
    for (const float side : {-1.0f, 1.0f}) {
        engine::Sprite2D* chain = make_sprite(body, side < 0 ? "ChainLeft" : "ChainRight", "chain");
        chain->set_centered(false);
        // CHAIN_WIDTH / 2 is an integer division and gives 2, which keeps the chain on whole
        // pixels: the right one starts at 36 - 2 = 34, the left one at -36 - 2 = -38. Subtracting
        // the texture's height puts the chain's lower end on the beam's top.
        chain->set_position({side * CHAIN_X - CHAIN_WIDTH / 2, BEAM_TOP_IN_BODY - static_cast<float>(chain->texture().height())});
        chain->set_show_behind_parent(true);
    }
    // The two zones work in opposite ways: the hit area has a layer and no mask, so shots find it,
    // while the kill area has a mask and no layer, so it finds the hero.
    hit_area = make_area(this, "HitArea", TARGET_LAYER, 0, HIT_SIZE, HIT_CENTRE);
    kill_area = make_area(this, "KillArea", 0, HERO_LAYER, SPIKE_SIZE, SPIKE_CENTRE);
    auto* solid = create_child<engine::StaticBody2D>("Solid");
    solid->set_collision_layer(SOLID_LAYER);
    solid->set_collision_mask(0);
    solid_collision = solid->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::rectangle(SOLID_SIZE));
    solid_collision->set_position(SOLID_CENTRE);
    indicator = create_child<engine::Node2D>("HealthBar");
    indicator->set_position(INDICATOR_AT);
    make_sprite(indicator, "Frame", "bar_frame");
    indicator_fill = make_sprite(indicator, "Fill", "bar_fill");
    // Drawn from its left edge, so that a narrower region shortens it toward the left.
    indicator_fill->set_centered(false);
    indicator_fill->set_region_enabled(true);
    // Half the width to the left, so a full fill of 27 px runs from -13.5 to 13.5 and is centred
    // on the bar.
    indicator_fill->set_position({-DEFAULT_FILL_WIDTH / 2, -1});
    descend_sound_player = create_child<engine::AudioStreamPlayer>("DescendSound");
    descend_sound_player->set_stream(engine::AudioLibrary::get().load("audio/sfx/girder_descend"));
    descend_sound_player->set_bus("SFX");
    debris_scene = GirderDebris::SCENE_PATH;
    debris_textures = {std::string(SHEET) + "#piece_beam", std::string(SHEET) + "#piece_spikes",
                       std::string(SHEET) + "#piece_plate"};
    chain_debris_1 = std::string(SHEET) + "#piece_hook";
    chain_debris_2 = std::string(SHEET) + "#piece_link";
    // The girder of the arena shows how much of it is shot away.
    show_health_bar = true;
    hit_sound = "audio/sfx/girder_hit";
    destroy_sound = "audio/sfx/girder_burst";
}

void SpikeGirder::_ready() {
    // Taken here and not in the constructor, so that a max_hp assigned in between counts.
    current_hp_ = max_hp;
    // Without a texture the default size of 27 by 2 stays in force.
    if (indicator_fill && indicator_fill->texture()) {
        fill_width_ = static_cast<float>(indicator_fill->texture().width());
        fill_height_ = indicator_fill->texture().height();
    }
    if (hit_area) ObjectTag::set(hit_area, GameNames::TAG_PROJECTILE_CATCHER, this);
    if (kill_area) {
        kill_area->body_entered.connect(this, [this](engine::Node2D* entered) {
            if (!entered || !entered->is_in_group(GameNames::GROUP_PLAYER)) return;
            // body_entered reports the entry once, so the hero is remembered: _process can then
            // hit again while he stays inside, also when the spikes are armed only after he came
            // in. The reference is weak and has to be checked for null at each use.
            hero_inside_ = engine::WeakRef<engine::Node2D>(entered);
            spike_hit();
        });
        kill_area->body_exited.connect(this, [this](engine::Node2D* left) {
            // Another body leaving the zone must not clear the hero.
            if (left == hero_inside_.get()) hero_inside_.reset();
        });
    }
    if (indicator) indicator->set_visible(false);
    draw_fill();
    // On before the battle too, since shots have to be stopped and spikes armed by arm_spikes have
    // to work on a girder that has not been started.
    set_process(true);
}

// The last call decides whether the spikes kill, and start always makes them lethal. Nothing
// disarms them again; after the burst destroyed_ blocks the hits instead.
void SpikeGirder::arm_spikes(bool lethal) {
    spikes_armed_ = true;
    spikes_lethal_ = lethal;
}

void SpikeGirder::start() {
    if (active_ || destroyed_) return;
    run_task(run_start());
}

engine::Task SpikeGirder::run_start() {
    // Set before the first wait, so that a second start during the shake is turned away. From here
    // on shots cost health, and if per-frame work is on, as _ready leaves it, the descent already
    // runs during the shake.
    active_ = true;
    arm_spikes(true);
    if (indicator) indicator->set_visible(show_health_bar);
    shake();
    co_await engine::wait_seconds(shake_duration, false);
    // Burst or paused (the hero died) during the shake: the per-frame work stays as it is.
    if (destroyed_ || !active_) co_return;
    // Needed after a pause, which switched the per-frame work off; on a first start it is still
    // on.
    set_process(true);
    if (!descend_sound_player) co_return;
    co_await engine::wait_seconds(descend_sound_start_delay, false);
    // Checked again because the girder may have burst or been paused during the second wait. With
    // the defaults the sound comes 0.6 + 0.3 = 0.9 seconds after the start.
    if (active_ && !destroyed_ && descend_sound_player) descend_sound_player->play();
}

// Health, depth and arming are kept, so a later start carries on from the height reached.
void SpikeGirder::pause() {
    active_ = false;
    set_process(false);
    stop_descend_sound();
}

void SpikeGirder::_process(double delta_sec) {
    if (destroyed_) return;
    if (spikes_armed_ && hero_inside_.get()) spike_hit();
    catch_overlapping_projectiles();
    // Read after the shots are handled: one that bursts the girder has cleared active_, and the
    // girder no longer moves in that frame.
    if (active_) descend(delta_sec);
}

void SpikeGirder::descend(double delta_sec) {
    // The last step is cut to what is left, so the depth never passes max_descent. At 14 px a
    // second a frame of 0.1 s gives 1.4 px, but with 119 of 120 px done only 1 px. The full way
    // takes about 8.6 seconds.
    const double step = std::min(descend_speed * delta_sec, max_descent - descended_);
    if (step <= 0.0) {
        stop_descend_sound();
        return;
    }
    translate({0, static_cast<float>(step)});
    descended_ += step;
}

void SpikeGirder::shake() {
    const float rest_x = position().x;
    if (shake_tween_) shake_tween_->kill();
    shake_tween_ = create_tween();
    // Six swings and one return share the duration equally: 0.6 / 7 is about 0.086 seconds each.
    // The swings go to +1.5, -1.5 and so on around the resting x, and the return ends exactly on
    // it.
    const double step = shake_duration / (SHAKE_STEPS + 1);
    // Only x is set and y is read afresh at each step, so the shake does not undo a descent
    // running at the same time.
    const auto move_x = [this](const float& x) { set_position({x, position().y}); };
    float from = rest_x;
    for (int i = 0; i < SHAKE_STEPS; ++i) {
        const float to = rest_x + static_cast<float>(i % 2 == 0 ? shake_amount : -shake_amount);
        shake_tween_->tween_method<float>(move_x, from, to, step, this);
        from = to;
    }
    shake_tween_->tween_method<float>(move_x, from, rest_x, step, this);
}

// Called on entry and again in each frame while the hero is inside, so it has to bear repetition:
// an invulnerable or dead hero is skipped, which keeps one death from being reported again.
void SpikeGirder::spike_hit() {
    if (destroyed_ || !spikes_armed_) return;
    engine::Node2D* target = hero_inside_.get();
    if (!target) return;
    constexpr engine::Vec2 DOWN{0, 1};
    auto* hero = dynamic_cast<Player*>(target);
    if (hero && (hero->is_unvulnerable || hero->is_dead)) return;
    if (spikes_lethal_ && hero) {
        const PlayerData* data = Global::get().player_data.get();
        // Emitted before the kill, so the damage reported is the health the hero still had.
        EventBus::get().on_player_take_damage.emit(data ? data->current_health : 0, SOURCE);
        hero->kill_player(DOWN, spike_knockback);
        return;
    }
    // Reached by a Player while the spikes only hurt, and by a player-group node of another type
    // at any time. Such a node gets LETHAL_DAMAGE when the spikes are lethal, as kill_player
    // exists only on Player.
    auto* victim = dynamic_cast<PlayerDamageTarget*>(target);
    if (!victim) return;
    victim->take_damage(spikes_lethal_ ? LETHAL_DAMAGE : spike_damage, DOWN, spike_knockback, SOURCE);
}

bool SpikeGirder::catch_projectile(Projectile& projectile) {
    // A burst girder lets shots pass.
    if (destroyed_) return false;
    take_shot(projectile);
    return true;
}

void SpikeGirder::catch_overlapping_projectiles() {
    // Shots lie on no physics layer, so the hit area cannot look for them: the ones in flight
    // tell what they overlap. Each is taken once, since the girder dissolves what it takes.
    if (!hit_area || !hit_area->monitorable()) return;
    engine::Node* container = SpawnHelper::get_container();
    if (!container) return;
    // The child count is read anew on each pass, and the search ends as soon as a shot bursts the
    // girder, so that later shots fly on.
    for (int i = 0; i < container->get_child_count() && !destroyed_; ++i) {
        auto* shot = dynamic_cast<Projectile*>(container->get_child(i));
        if (shot && !shot->is_destroyed && shot->overlaps_area(hit_area)) take_shot(*shot);
    }
}

void SpikeGirder::take_shot(Projectile& projectile) {
    // A shot can arrive by both routes; the check on is_destroyed keeps it from counting twice.
    if (destroyed_ || projectile.is_destroyed) return;
    if (active_ && projectile.weapon_type() != WATER) {
        if (show_health_bar && indicator) indicator->set_visible(true);
        // A shot with damage 0 still takes 1, and health stops at 0. With 30 health and shots of
        // 4, the seventh leaves 2 and the eighth bursts the girder.
        current_hp_ = std::max(current_hp_ - std::max(projectile.damage, 1), 0.0);
        draw_fill();
        flash();
        play_grimshank_sound(hit_sound);
        if (current_hp_ <= 0.0) burst();
    }
    // The girder stops every shot: before it is started, water, and the one that bursts it.
    projectile.dissolve_on_solid();
}

double SpikeGirder::dealt_share() const {
    // Avoids dividing by zero; the bar then stays empty.
    if (max_hp <= 0.0) return 0.0;
    return std::clamp((max_hp - current_hp_) / max_hp, 0.0, 1.0);
}

void SpikeGirder::draw_fill() {
    if (!indicator_fill) return;
    const double share = dealt_share();
    // The bar grows with the damage dealt: at 20 of 30 health the share is 1/3, and a fill 27 px
    // wide shows 9 px.
    const int width = static_cast<int>(std::lround(share * fill_width_));
    indicator_fill->set_region_rect({0, 0, width, fill_height_});
    indicator_fill->set_visible(share > 0.0);
}

void SpikeGirder::flash() {
    if (!body) return;
    // A running fade is stopped first, otherwise two would set the colour at once; each hit starts
    // again from the full tint.
    if (flash_tween_) flash_tween_->kill();
    body->set_modulate(HIT_TINT);
    flash_tween_ = create_tween();
    flash_tween_->tween_method<engine::Color>([this](const engine::Color& c) { body->set_modulate(c); }, HIT_TINT,
                                              engine::Color(1, 1, 1, 1), FLASH_SEC, body);
}

void SpikeGirder::burst() {
    if (destroyed_) return;
    // Set before anything else, so that whatever the sounds, signals and debris below set off
    // finds the girder already burst. It also makes this run once, and with it the destroyed
    // signal.
    destroyed_ = true;
    active_ = false;
    set_process(false);
    stop_descend_sound();
    // The zones and the solid shape go off a little later, in the deferred call. Until then
    // destroyed_ already turns away spike hits and shots.
    call_deferred([this] {
        if (hit_area) hit_area->set_monitoring_and_monitorable(false, false);
        if (kill_area) kill_area->set_monitoring_and_monitorable(false, false);
        if (solid_collision) solid_collision->set_disabled(true);
    });
    hero_inside_.reset();
    if (shake_tween_) shake_tween_->kill();
    if (body) body->set_visible(false);
    if (indicator) indicator->set_visible(false);
    play_grimshank_sound(destroy_sound);
    EventBus::get().camera_on_shake_start.emit();
    throw_debris();
    // Last, so listeners find the debris thrown and the flags set; the deferred switch-off may
    // still be pending.
    destroyed.emit();
}

engine::Vec2 SpikeGirder::debris_centre() const {
    // The spikes come first: the hit area is used only when there is no kill area, and the node's
    // own position only when both are missing.
    for (const engine::Area2D* area : {kill_area, hit_area}) {
        if (!area) continue;
        const engine::Node2D* shape = first_shape_of(area);
        return shape ? shape->global_position() : area->global_position();
    }
    return global_position();
}

void SpikeGirder::throw_debris() {
    if (debris_scene.empty()) return;
    // Beam pieces get mixed textures and spin, chain pieces a fixed texture and no spin. The
    // default counts give 14 + 2 + 5 = 21 pieces.
    throw_pieces(debris_count, {}, true);
    for (const auto& [texture, count] : {std::pair{&chain_debris_1, chain_debris_1_count},
                                         std::pair{&chain_debris_2, chain_debris_2_count}}) {
        if (!texture->empty() && count > 0) throw_pieces(count, *texture, false);
    }
}

// `count` pieces of the debris scene, each with `texture`, or without one a texture drawn from
// `debris_textures` (the scene's own when that is empty), flying up and apart from the centre.
void SpikeGirder::throw_pieces(int count, const std::string& texture, bool spin) {
    engine::RandomNumberGenerator& rng = get_tree()->rng();
    const engine::Vec2 centre = debris_centre();
    const double half_spread = debris_spread_x / 2.0;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(debris_scene);
        // Tested before ownership is released, so a node of the wrong type is still freed by
        // `made`. Returning here gives one warning for the batch instead of one for each piece.
        if (!dynamic_cast<engine::Node2D*>(made.get())) {
            engine::warning("SpikeGirder '{}': debris scene '{}' gives no 2D node; no debris", name(), debris_scene);
            return;
        }
        std::unique_ptr<engine::Node2D> piece(static_cast<engine::Node2D*>(made.release()));
        if (auto* sprite = dynamic_cast<engine::Sprite2D*>(piece.get())) {
            if (!texture.empty()) {
                sprite->set_texture(engine::Assets::texture(texture));
            } else if (!debris_textures.empty()) {
                // The range includes both ends, so three textures give an index from 0 to 2.
                const int64_t last = static_cast<int64_t>(debris_textures.size()) - 1;
                sprite->set_texture(engine::Assets::texture(debris_textures[static_cast<size_t>(rng.randi_range(0, last))]));
            }
        }
        // With a spread of 120 the pieces start up to 60 px to either side and 8 px above or below
        // the centre.
        const engine::Vec2 offset{static_cast<float>(rng.randf_range(-half_spread, half_spread)),
                                  static_cast<float>(rng.randf_range(-DEBRIS_JITTER_Y, DEBRIS_JITTER_Y))};
        // Sideways speed uses the whole spread, -120 to 120. The upward speed is negated because y
        // grows downward, so 60 to 160 becomes -60 to -160.
        const engine::Vec2 velocity{static_cast<float>(rng.randf_range(-debris_spread_x, debris_spread_x)),
                                    static_cast<float>(-rng.randf_range(debris_up_min, debris_up_max))};
        const double rotation_speed = spin ? rng.randf_range(-DEBRIS_SPIN, DEBRIS_SPIN) : 0.0;
        engine::Node2D* placed = add_thrown_object(std::move(piece), centre + offset);
        // The piece is placed first and launched through the pointer that comes back, as `piece`
        // has given up ownership. A debris scene of another type is placed but gets no velocity or
        // spin from here.
        if (auto* debris = dynamic_cast<GirderDebris*>(placed)) debris->launch(velocity, static_cast<float>(rotation_speed));
    }
}

void SpikeGirder::stop_descend_sound() {
    if (descend_sound_player) descend_sound_player->stop();
}

}  // namespace game
