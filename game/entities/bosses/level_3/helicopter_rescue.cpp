/*
 * Plays one helicopter visit as a chain of coroutines: run_visit awaits each leg in turn and moves
 * stage_ forward, while _process runs beside it for the clock, the bob and the engine's volume.
 * take_damage and dismiss do not steer the flight; they raise flags that the offering loop polls
 * between frames. The helicopter's position and lowering_ are the only inputs to the placement of
 * hook, medkit and cable, so whatever changes either must end in place_hook_and_medkit. Changes to
 * the hurt box and the making of the pickup are deferred, because they can be asked for in the
 * middle of a hit.
 */
#include "game/entities/bosses/level_3/helicopter_rescue.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/line_2d.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/boss.h"
#include "game/entities/bosses/boss_zone.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/player/player_data.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/object_tag.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {

constexpr const char* FLY_ANIMATION = "fly";
// The scene's measures for its own art: the winch sits at the cabin's floor, the hook is
// 10 px tall and the medkit's strap meets the hook's bottom.
constexpr engine::Vec2 WINCH_BELOW_CENTRE{0, 12};
// With the winch offset above and the gap below, the lowered medkit ends 12 + 56 + 11 = 79 px
// under the helicopter's centre.
constexpr float SCENE_LOWER_DISTANCE = 56.0f;
constexpr float SCENE_MEDKIT_GAP = 11.0f;
// Measured from the hook's own centre. It is the cable's lower end and also sets how far the hook
// must be down before a cable is drawn.
constexpr float HOOK_TOP = -5.0f;
// The medkit's box below its strap, where the shots land.
constexpr engine::Rect2 MEDKIT_ZONE{-7, -1, 14, 9};
constexpr engine::Color CABLE_COLOR{0.2f, 0.24f, 0.34f, 1.0f};
// Above the truck and the road, below the hero.
constexpr int DRAW_ORDER = 3;

}  // namespace

// Replaces several of the header's defaults (winch offset, lowering distance, medkit gap, pickup
// scene), so an owner's own values have to be set after construction.
HelicopterRescue::HelicopterRescue() : engine::Node2D("HelicopterRescue") {
    set_scene_file_path(SCENE_PATH);
    set_z_index(DRAW_ORDER);
    cable = create_child<engine::Line2D>("Cable");
    cable->set_default_color(CABLE_COLOR);
    hook = create_child<engine::Sprite2D>("Hook");
    hook->set_texture(engine::Assets::texture(std::string(SHEET) + "#hook"));
    auto* kit = create_child<engine::Sprite2D>("Medkit");
    kit->set_texture(engine::Assets::texture(std::string(SHEET) + "#medkit"));
    medkit = kit;
    medkit_hurt_box = make_boss_zone(medkit, "MedkitHurtBox", MEDKIT_ZONE, Boss::ENEMY_LAYER, 0);
    helicopter = create_child<engine::AnimatedSprite2D>("Helicopter");
    helicopter->set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    // The placement follows the art: half its size, and the winch under the cabin.
    if (const auto& frames = helicopter->sprite_frames()) {
        // A 200 x 100 px frame gives half sizes of 100 and 50. Without the animation or a frame in
        // it, the header's half sizes stay in force.
        if (const engine::SpriteAnimation* fly = frames->get_animation(FLY_ANIMATION); fly && !fly->frames.empty()) {
            const engine::Vec2i size = fly->frames.front().texture.size();
            helicopter_half_width = static_cast<float>(size.x) * 0.5f;
            helicopter_half_height = static_cast<float>(size.y) * 0.5f;
        }
    }
    hook_anchor_offset = WINCH_BELOW_CENTRE;
    lower_distance = SCENE_LOWER_DISTANCE;
    medkit_gap = SCENE_MEDKIT_GAP;
    medkit_pickable_scene = Pickable::scene_path(Pickable::PickupType::BIG_HEALTH_PACK);
    engine_audio = create_child<engine::AudioStreamPlayer>("EngineAudio");
    engine_audio->set_stream(engine::AudioLibrary::get().load(ENGINE_SOUND));
    engine_audio->set_bus("SFX");
}

HelicopterRescue::~HelicopterRescue() = default;

void HelicopterRescue::_ready() {
    set_hurt_box(false);
    // Whoever reads this tag from the zone gets the rescue itself, the object whose take_damage
    // answers for the medkit.
    if (medkit_hurt_box) ObjectTag::set(medkit_hurt_box, GameNames::TAG_ENEMY_ROOT, this);
    show_hook_and_medkit(false);
    // Nothing shows before the visit starts.
    helicopter->set_visible(false);
    lowering_ = 0;
    place_hook_and_medkit();
}

// The clock advances only during a visit, and both the bob and the offer's time limit are measured
// on it.
void HelicopterRescue::_process(double delta_sec) {
    if (!active_) return;
    clock_ += delta_sec;
    if (is_hovering() && body_bob_pixels > 0) {
        // The offset is taken from hover_position_ and not added to the last height, so rounding
        // cannot make the helicopter wander. With 4 px and speed 3 it is 4 px low when the clock
        // reads about 0.52 s.
        const float bob = static_cast<float>(std::sin(clock_ * body_bob_speed)) * body_bob_pixels;
        set_helicopter_at({helicopter->global_position().x, hover_position_.y + bob});
    }
    update_engine_volume(delta_sec);
}

engine::Rect2 HelicopterRescue::current_view() const {
    const engine::Vec2 size(static_cast<float>(engine::Canvas::WIDTH), static_cast<float>(engine::Canvas::HEIGHT));
    const engine::Camera2D* camera = engine::Camera2D::current_for(this);
    if (!camera) return {engine::Vec2(), size};
    // The camera gives its centre, the callers want a top-left corner: a 400 px wide canvas
    // centred on x = 1000 starts at 800.
    return {camera->get_screen_center_position(size) - size * 0.5f, size};
}

// Must be false when there is no sound or it has ended, since run_visit waits on it before it
// finishes.
bool HelicopterRescue::engine_playing() const { return engine_audio && engine_audio->stream() && engine_audio->is_playing(); }

// The order of the cases matters: the flyover keeps its own faint level even in full view, and a
// leaving helicopter stays at full volume until it is wholly out of view.
float HelicopterRescue::engine_target_db() const {
    if (stage_ == Stage::FLYOVER) return flyover_volume_db;
    const engine::Rect2 view = current_view();
    const float x = helicopter->global_position().x;
    const float left = x - helicopter_half_width;
    const float right = x + helicopter_half_width;
    const float view_left = view.position.x;
    const float view_right = view.position.x + view.size.x;
    if (right > view_left && left < view_right) return engine_volume_db;
    if (stage_ == Stage::LEAVING || stage_ == Stage::DONE) return engine_exit_db;
    // Nearness is 0 where the approach starts and 1 at the view's left edge. With the default
    // volumes and distance, a nose 50 px short of the view gives 1 - 50 / 200 = 0.75, so -20 + 18
    // * 0.75 = -6.5 dB. A distance of zero skips the division.
    const float nearness =
        approach_distance <= 0 ? 1.0f : std::clamp(1.0f - (view_left - right) / approach_distance, 0.0f, 1.0f);
    return engine_start_db + (engine_volume_db - engine_start_db) * nearness;
}

void HelicopterRescue::update_engine_volume(double delta_sec) {
    if (!engine_playing()) return;
    const float now = engine_audio->volume_db();
    const float step = engine_fade_speed * static_cast<float>(delta_sec);
    const float target = engine_target_db();
    // Moves by at most one step and stops exactly on the target. At 26 dB per second, going from
    // -20 to -2 dB takes about 0.7 s.
    engine_audio->set_volume_db(now < target ? std::min(now + step, target) : std::max(now - step, target));
}

void HelicopterRescue::set_helicopter_at(engine::Vec2 global_at) {
    helicopter->set_global_position(global_at);
    place_hook_and_medkit();
}

void HelicopterRescue::place_hook_and_medkit() {
    // Hook, medkit and cable are children of the rescue, not of the helicopter, so the anchor is
    // converted to local space and the flyover's scale and flip do not reach them.
    const engine::Vec2 anchor = to_local(helicopter->global_position() + hook_anchor_offset);
    const engine::Vec2 hook_at = anchor + engine::Vec2{0, lowering_};
    if (hook) hook->set_position(hook_at);
    if (medkit) medkit->set_position(hook_at + engine::Vec2{0, medkit_gap});
    if (cable) {
        // Until the hook is more than 5 px down its top would lie above the winch and the cable
        // would run upward, so it gets no points.
        const bool taut = hook && hook->visible() && lowering_ > -HOOK_TOP;
        cable->set_points(taut ? std::vector<engine::Vec2>{anchor, hook_at + engine::Vec2{0, HOOK_TOP}}
                               : std::vector<engine::Vec2>{});
    }
}

void HelicopterRescue::show_hook_and_medkit(bool shown) {
    if (hook) hook->set_visible(shown);
    if (medkit) medkit->set_visible(shown);
    // The cable depends on the hook's visibility, so it has to be worked out again here.
    place_hook_and_medkit();
}

void HelicopterRescue::set_hurt_box(bool on) {
    if (!medkit_hurt_box) return;
    call_deferred([this, on] { medkit_hurt_box->set_monitorable(on); });
}

void HelicopterRescue::activate() {
    if (active_) return;
    active_ = true;
    run_task(run_visit());
}

void HelicopterRescue::dismiss() {
    if (released_ || dismissed_) return;
    // Only a flag: a visit still approaching or lowering runs on and meets it in the offering
    // loop.
    dismissed_ = true;
    set_hurt_box(false);
}

void HelicopterRescue::take_damage(int, engine::Vec2, double) {
    // Only the offered medkit can be shot, and only once.
    if (released_ || dismissed_ || stage_ != Stage::OFFERING) return;
    // Raised at once although the drop is deferred, so a second hit before the drop runs is turned
    // away.
    released_ = true;
    set_hurt_box(false);
    call_deferred([this] { drop_medkit(); });
}

void HelicopterRescue::drop_medkit() {
    if (!medkit_pickable_scene.empty() && medkit) {
        auto made = engine::SceneRegistry::instance().instantiate(medkit_pickable_scene);
        auto* dropped = dynamic_cast<engine::Node2D*>(made.get());
        engine::Node* container = SpawnHelper::get_container();
        if (dropped && container) {
            const engine::Vec2 at = medkit->global_position();
            // The tree takes ownership here; `dropped` still points at the same node. The global
            // position is set afterwards, when the parent it depends on is known.
            container->add_child_node(std::move(made));
            dropped->set_global_position(at);
            if (auto* pickup = dynamic_cast<Pickable*>(dropped)) {
                const Global* global = Global::instance();
                // An explicit amount wins, then the hero's maximum health; with neither, the
                // pickup keeps the amount it was made with.
                if (medkit_heal_amount > 0) {
                    pickup->pickup_amount = medkit_heal_amount;
                } else if (global && global->player_data) {
                    pickup->pickup_amount = global->player_data->max_health;
                }
            }
            if (auto* body = dynamic_cast<engine::RigidBody2D*>(dropped)) body->set_linear_velocity({0, medkit_drop_velocity});
        }
    }
    // Runs even when no pickup could be made. The lowering tween has ended before OFFERING, so
    // nothing writes lowering_ back.
    lowering_ = 0;
    show_hook_and_medkit(false);
}

engine::Task HelicopterRescue::next_running_frame() {
    // Waits at least one frame, then for as long as the game is paused, so the caller does not act
    // during a pause.
    do {
        co_await engine::next_frame();
    } while (get_tree() && get_tree()->paused());
}

engine::Task HelicopterRescue::glide(engine::Vec2 to, double seconds, engine::TransitionType trans, engine::EaseType ease) {
    // Starts from wherever the helicopter is, which joins one leg to the next without a jump.
    const engine::Vec2 from = helicopter->global_position();
    auto tween = create_tween();
    tween->tween_method<engine::Vec2>([this](const engine::Vec2& at) { set_helicopter_at(at); }, from, to, seconds, this)
        ->set_trans(trans)
        ->set_ease(ease);
    co_await engine::wait(tween->finished);
}

engine::Task HelicopterRescue::lower_hook() {
    auto tween = create_tween();
    tween->tween_method<float>(
             [this](const float& down) {
                 lowering_ = down;
                 place_hook_and_medkit();
             },
             0.0f, lower_distance, lower_duration, this)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::OUT);
    co_await engine::wait(tween->finished);
}

engine::Task HelicopterRescue::fly_over() {
    stage_ = Stage::FLYOVER;
    const engine::Rect2 view = current_view();
    helicopter->set_scale({flyover_scale, flyover_scale});
    helicopter->set_flip_h(true);
    // The half width shrinks with the picture: 112 * 0.4 = 44.8 px, so the crossing starts and
    // ends just outside the view.
    const float half = helicopter_half_width * flyover_scale;
    const float y = view.position.y + flyover_top_offset;
    set_helicopter_at({view.position.x + view.size.x + half, y});
    co_await glide({view.position.x - half, y}, flyover_duration, engine::TransitionType::LINEAR, engine::EaseType::IN);
    // The approach measures with unscaled half sizes, so the scale must be back at 1 before it
    // begins.
    helicopter->set_scale({1, 1});
    helicopter->set_flip_h(false);
}

engine::Task HelicopterRescue::run_visit() {
    helicopter->set_visible(true);
    if (helicopter->sprite_frames() && helicopter->sprite_frames()->has_animation(FLY_ANIMATION)) helicopter->play(FLY_ANIMATION);
    if (engine_audio && engine_audio->stream()) {
        engine_audio->set_volume_db(flyover_enabled ? flyover_volume_db : engine_start_db);
        engine_audio->play();
    }
    if (flyover_enabled) co_await fly_over();

    stage_ = Stage::APPROACH;
    // Taken again because the camera may have moved during the flyover.
    const engine::Rect2 view = current_view();
    const float view_left = view.position.x;
    const float view_right = view.position.x + view.size.x;
    const float hover_y = view.position.y + helicopter_half_height + hover_margin_top;
    const engine::Vec2 hover{view_right - helicopter_half_width - hover_margin_right, hover_y};
    // Y grows downward, so the entry is lower than the hover: with the view's top at 0, half
    // height 64 and margin 6, it enters at 96 and climbs to 70.
    const float entry_y = hover_y + enter_drop_offset;
    set_helicopter_at({view_left - helicopter_half_width - approach_distance, entry_y});
    co_await glide({view_left + helicopter_half_width, entry_y}, enter_duration, engine::TransitionType::SINE,
                   engine::EaseType::OUT);
    co_await glide(hover, rise_duration, engine::TransitionType::SINE, engine::EaseType::IN_OUT);

    // _process bobs around this point while hovering, so it has to be set by the time LOWERING
    // shows.
    hover_position_ = hover;
    stage_ = Stage::LOWERING;
    show_hook_and_medkit(true);
    co_await lower_hook();

    stage_ = Stage::OFFERING;
    set_hurt_box(true);
    const double offered_at = clock_;
    // A limit of 0 means no limit. The tiny allowance lets a sum of frame times that falls a hair
    // short still count as reached.
    while (!released_ && !dismissed_ && !(max_hover_time > 0 && clock_ - offered_at >= max_hover_time - 1e-9)) {
        co_await next_running_frame();
    }

    // Needed for a timed-out offer, where neither a hit nor a dismissal has switched the box off.
    set_hurt_box(false);
    stage_ = Stage::LEAVING;
    const engine::Rect2 exit_view = current_view();
    const float exit_x = exit_view.position.x + exit_view.size.x + helicopter_half_width + EXIT_CLEARANCE;
    co_await glide({exit_x, helicopter->global_position().y}, exit_duration, engine::TransitionType::QUAD,
                   engine::EaseType::IN);
    while (engine_playing() && engine_audio->volume_db() > engine_exit_db + 1.0f) co_await next_running_frame();
    if (engine_audio) engine_audio->stop();

    stage_ = Stage::DONE;
    // Cleared only after the fade: _process stops with it, and the volume that the loop above
    // waits for would then stand still.
    active_ = false;
    finished.emit();
    queue_free();
}

}  // namespace game
