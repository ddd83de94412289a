/*
 * Runs a ghost of the hero through a repeating demonstration while the hero stands in the
 * detection area. An entry raises the loop number, shows the animator, starts the blink and
 * launches a coroutine that keeps awaiting the subclass's demonstration_pass. Passes are built
 * from play_to_end, wait_and_test and move_to, which share one go_on flag: once it is false, the
 * later steps of the pass return at once and the loop ends. An exit raises the number again, so a
 * coroutine that was suspended finds its own number stale when it resumes.
 */
#include "game/entities/tutorial/tutorial_visual.h"

#include <algorithm>
#include <optional>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_frames.h"
#include "game/entities/player/player.h"
#include "game/entities/tutorial/hero_area.h"
#include "game/global/game_names.h"

namespace game {

namespace {
constexpr const char* ARMOURED_PREFIX = "mekk_";
// Moves that play while the figure travels keep looping; the rest play once to their end.
bool loops_while_moving(const std::string& name) { return name == "crouch_walk" || name == "rope"; }

// A figure is a ghost of the hero: a cool tint, so it never reads as a second hero.
const engine::Color FIGURE_TINT{0.7f, 0.9f, 1.0f, 1.0f};

// Each animation is copied, so the renaming and loop changes leave the hero's own sheet untouched.
// For the armoured figure, animations without the prefix are dropped and the rest lose it:
// "mekk_idle" becomes "idle". Without a sheet the set stays empty, and the playing helpers then
// end the loop.
std::shared_ptr<const engine::SpriteFrames> make_figure_frames(bool armoured) {
    auto frames = std::make_shared<engine::SpriteFrames>();
    const auto sheet = engine::Assets::sprite_frames(armoured ? Player::MEKK_SHEET : Player::TOLVIN_SHEET);
    if (!sheet) return frames;
    for (const std::string& name : sheet->animation_names()) {
        engine::SpriteAnimation animation = *sheet->get_animation(name);
        if (armoured) {
            if (!name.starts_with(ARMOURED_PREFIX)) continue;
            animation.name = name.substr(std::string_view(ARMOURED_PREFIX).size());
        }
        // Judged on the stripped name, so "mekk_crouch_walk" loops just as "crouch_walk" does.
        animation.loop = loops_while_moving(animation.name);
        frames->add_animation(std::move(animation));
    }
    // The names the figures play that the hero's sheets spell otherwise.
    const std::pair<const char*, const char*> aliases[] = {{"rope", "rope_climbing"}, {"fire", "idle_fire"}};
    for (const auto& [alias, source] : aliases) {
        // An alias is added only when its source exists and the sheet has no animation of that
        // name already.
        if (const engine::SpriteAnimation* found = frames->get_animation(source); found && !frames->has_animation(alias)) {
            // Copied first, because `found` points into the set that add_animation is about to
            // change.
            engine::SpriteAnimation copy = *found;
            copy.name = alias;
            // The alias decides the loop flag, not the source: "rope_climbing" plays once, while
            // its copy "rope" loops.
            copy.loop = loops_while_moving(alias);
            frames->add_animation(std::move(copy));
        }
    }
    return frames;
}
}  // namespace

// Both sets are built on the first call, whichever one is asked for, and later calls hand out the
// same shared frames.
std::shared_ptr<const engine::SpriteFrames> TutorialVisual::figure_frames(bool armoured) {
    static const std::shared_ptr<const engine::SpriteFrames> plain = make_figure_frames(false);
    static const std::shared_ptr<const engine::SpriteFrames> armour = make_figure_frames(true);
    return armoured ? armour : plain;
}

TutorialVisual::TutorialVisual(std::string name, const char* scene_path, bool armoured) : engine::Node2D(std::move(name)) {
    set_scene_file_path(scene_path);
    animator = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    animator->set_sprite_frames(figure_frames(armoured));
    animator->set_self_modulate(FIGURE_TINT);
    // The hero's frames are 32 px tall with his feet at the bottom.
    animator->set_offset({0, -16});
    // The member initialiser has already run here, so the area starts at DEFAULT_AREA_SIZE until
    // set_area_size changes it.
    detect_area = make_hero_area(*this, "DetectArea", _area_size);
}

void TutorialVisual::set_area_size(engine::Vec2 size) {
    _area_size = size;
    set_hero_area_size(*detect_area, size);
}

// A subclass that overrides _ready must call this one, or the figure is neither hidden nor
// connected to its area.
void TutorialVisual::_ready() {
    animator->hide();
    detect_area->body_entered.connect(this, &TutorialVisual::on_body_entered);
    detect_area->body_exited.connect(this, &TutorialVisual::on_body_exited);
}

bool TutorialVisual::is_blinking() const { return _blink && _blink->is_valid(); }

bool TutorialVisual::has_animation(const std::string& animation) const {
    return animator->sprite_frames() && animator->sprite_frames()->has_animation(animation);
}

void TutorialVisual::stand_idle_under(const std::string& path) {
    // Only x follows the marker; the animator keeps its height. Without a marker it stays where it
    // is.
    if (auto at = marker(path)) animator->set_position({at->x, animator->position().y});
    if (has_animation("idle")) animator->play("idle");
}

std::optional<engine::Vec2> TutorialVisual::marker(const std::string& path) const {
    const auto* node = path.empty() ? nullptr : get_node_or_null<engine::Node2D>(path);
    if (!node) return std::nullopt;
    // Converted to this node's space, so the result can be compared directly with the position of
    // the animator, which is a direct child.
    return to_local(node->global_position());
}

void TutorialVisual::on_body_entered(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    // The flag and the number must both be set before demonstration_loop starts, since is_current
    // tests both.
    _player_inside = true;
    // The first entry gives 1, the exit 2 and the next entry 3. A coroutine still holding 1
    // therefore stops even though the hero is inside again.
    ++_loop_number;
    animator->show();
    on_entered();
    start_blink();
    run_task(demonstration_loop(_loop_number));
}

void TutorialVisual::on_body_exited(engine::Node2D* body) {
    if (!body || !body->is_in_group(GameNames::GROUP_PLAYER)) return;
    _player_inside = false;
    // Raised before the emit below, so a play_to_end woken by it already sees that its loop is
    // over.
    ++_loop_number;
    stop_blink();
    // The blink may be cut off at any opacity between blink_min_alpha and 1, so full opacity is
    // restored.
    animator->set_opacity(1.0);
    // Read before stop, which ends the playing state. An animation that had already ended is not
    // reported a second time.
    const bool was_playing = animator->is_playing();
    animator->stop();
    if (was_playing && reports_end_on_exit()) animator->animation_finished.emit();
    animator->hide();
    on_exited();
}

void TutorialVisual::start_blink() {
    // Ends an earlier blink first, so two tweens never drive the opacity together.
    stop_blink();
    _blink = create_tween();
    _blink->set_loops(0);
    auto* item = static_cast<engine::CanvasItem*>(animator);
    // One half fades down and the next fades back up; with the defaults a full blink takes 0.35 +
    // 0.35 = 0.7 s.
    _blink->tween_property(item, &engine::CanvasItem::opacity, &engine::CanvasItem::set_opacity, blink_min_alpha, blink_time);
    _blink->tween_property(item, &engine::CanvasItem::opacity, &engine::CanvasItem::set_opacity, 1.0, blink_time);
}

void TutorialVisual::stop_blink() {
    if (_blink) _blink->kill();
    _blink.reset();
}

engine::Task TutorialVisual::demonstration_loop(int number) {
    // The flag lives in this coroutine's frame, which outlasts each awaited pass, so the pointer
    // handed down stays valid across suspensions.
    bool go_on = true;
    while (go_on && is_current(number)) co_await demonstration_pass(number, &go_on);
}

// The name is taken by value so that the coroutine frame owns it while suspended.
engine::Task TutorialVisual::play_to_end(std::string animation, int number, bool* go_on) {
    // A missing animation must clear go_on: a pass that never suspends would otherwise be repeated
    // by the loop without end.
    if (!*go_on || !is_current(number) || !has_animation(animation)) {
        *go_on = false;
        co_return;
    }
    animator->play(animation);
    // Resumes on the natural end or on the report sent by an exit; the is_current test afterwards
    // tells the two apart.
    co_await engine::wait(animator->animation_finished);
    *go_on = is_current(number);
}

engine::Task TutorialVisual::wait_and_test(double seconds, int number, bool* go_on) {
    if (!*go_on) co_return;
    // An exit does not cut this wait short. The coroutine notices it only when the time is up.
    co_await engine::wait_seconds(seconds, false);
    *go_on = is_current(number);
}

engine::Task TutorialVisual::move_to(std::string animation, engine::Vec2 target, double speed_px_s, int number, bool* go_on) {
    if (!*go_on || !is_current(number) || !has_animation(animation)) {
        *go_on = false;
        co_return;
    }
    animator->play(animation);
    const double step_sec = get_tree() ? get_tree()->physics_step_sec() : 1.0 / 60.0;
    while (animator->position().distance_to(target) > 1.0f) {
        co_await engine::next_physics_frame();
        // The hero may have left during the awaited frame, so the number is tested before the
        // animator is moved again.
        if (!is_current(number)) {
            *go_on = false;
            co_return;
        }
        const engine::Vec2 to_target = target - animator->position();
        // Capped at the remaining distance, so the figure cannot overshoot. At 80 px/s and 1/60 s
        // a step is about 1.33 px.
        const float step = std::min(static_cast<float>(speed_px_s * step_sec), to_target.length());
        animator->set_position(animator->position() + to_target.normalized() * step);
    }
    *go_on = is_current(number);
    // The loop stops within 1 px of the target; this closes the remaining gap.
    if (*go_on) animator->set_position(target);
}

}  // namespace game
