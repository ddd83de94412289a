/*
 * Plays a meeting as a chain of coroutines. The detector starts run_encounter(), which locks the
 * hero, waits for the walk-up, shows the dialog and places the reward; finish() then runs the
 * ending as a task of its own. The walk itself happens in _physics_process(), which reports back
 * through `player_moved`. `running_` and `is_already_speak` keep a second encounter from starting
 * and decide when the object may free itself. The hero is held weakly and fetched again in each
 * step, since he can disappear during a wait.
 */
#include "game/entities/npc/npc_cutscene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/animation_player.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

NpcCutscene::NpcCutscene(std::string name) : engine::Node2D(std::move(name)) {
    sprite = create_child<engine::AnimatedSprite2D>("Sprite");
    player_detector = create_child<engine::Area2D>("PlayerDetector");
    player_detector->set_collision_layer(DETECTOR_LAYER);
    player_detector->set_collision_mask(DETECTOR_MASK);
    player_detector->set_monitorable(false);
    detector_shape_ = player_detector->create_child<engine::CollisionShape2D>("CollisionShape2D");
    // Writes to `detector_shape_`, so the shape node has to exist by now.
    set_detector_size(DEFAULT_DETECTOR_SIZE);
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    visible_notifier->set_rect({-16, -40, 32, 40});
    // At the hero's feet once he has walked up from the left.
    spawn_item_point = create_child<engine::Node2D>("SpawnItemPoint");
    spawn_item_point->set_position({-40, -8});
}

NpcCutscene::~NpcCutscene() = default;

void NpcCutscene::set_detector_size(engine::Vec2 size) {
    // Each side is kept at 1 px or more: {0, 48} becomes {1, 48}, with the rectangle's centre at y
    // -24 so that its bottom stays on the origin.
    detector_size_ = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
    detector_shape_->set_shape(engine::Shape2D::rectangle(detector_size_));
    detector_shape_->set_position({0, -detector_size_.y * 0.5f});
}

void NpcCutscene::set_face_right(bool right) {
    face_right_ = right;
    if (sprite) sprite->set_flip_h(right);
}

void NpcCutscene::show_character(const std::string& sheet) {
    auto frames = engine::Assets::sprite_frames(sheet);
    if (!frames) return;  // the asset library warns once
    const engine::SpriteAnimation* idle = frames->get_animation("idle");
    if (!idle) idle = frames->first_animation();
    if (idle && !idle->frames.empty()) {
        const engine::Vec2i size = idle->frames.front().texture.size();
        // Half the height is rounded down to keep the sprite on whole pixels: a frame 37 px high
        // goes to y -18, not -18.5. The notifier's rectangle takes the full frame size.
        sprite->set_position({0, -std::floor(float(size.y) * 0.5f)});
        visible_notifier->set_rect({-float(size.x) * 0.5f, -float(size.y), float(size.x), float(size.y)});
    }
    // `frames` is moved away here, so the lookup of `idle` and the size have to come before this
    // line.
    sprite->set_sprite_frames(std::move(frames));
    if (idle) sprite->play(idle->name);
}

void NpcCutscene::become(std::string key, std::string character, std::string dialog) {
    quest_key = std::move(key);
    npc_character = std::move(character);
    dialog_file = std::move(dialog);
}

void NpcCutscene::_ready() {
    engine::Node2D::_ready();
    // A conversation set in code wins over the file. The file name and the quest key are read in
    // this step, so a character has to call become() before it.
    if (!dialog_resource && !dialog_file.empty()) dialog_resource = DialogFileReader::load(dialog_file);
    Storage* storage = Storage::instance();
    is_already_speak = !quest_key.empty() && storage && storage->is_quest_completed(quest_key);
    if (is_already_speak) {
        // A meeting already stored ends here: the detector is never connected and no physics step
        // is requested.
        queue_free();
        return;
    }
    if (player_detector) {
        detector_connection_ = player_detector->area_entered.connect(this, &NpcCutscene::on_player_entered);
    }
    set_physics_process(true);
}

void NpcCutscene::disconnect_detector() {
    // 0 stands for "not connected" and is set again afterwards, so a repeated call does nothing.
    if (player_detector && detector_connection_ != 0) player_detector->area_entered.disconnect(detector_connection_);
    detector_connection_ = 0;
}

void NpcCutscene::on_player_entered(engine::Area2D* area) {
    // `running_` covers the encounter up to the end of its ending, `is_already_speak` the time
    // after it until the object is freed.
    if (running_ || is_already_speak) return;
    Player* hero = ServiceLocator::player_instance();
    // The hero brings several areas on his layer; his hurt box alone starts the meeting, so one
    // entry runs one encounter.
    if (!hero || !area || area != hero->hurt_box) return;
    player_ = hero;
    running_ = true;
    run_task(run_encounter());
}

engine::Task NpcCutscene::run_encounter() {
    co_await start_cutscene();
    move_player();
    // move_player() leaves the flag unset when there is no hero; waiting then would never end, as
    // nothing would emit the signal. There is no suspension between the call and this wait, so the
    // arrival cannot be missed.
    if (is_need_move_player) co_await engine::wait(player_moved);
    co_await start_dialog();
    run_task(finish());
}

engine::Task NpcCutscene::finish() {
    co_await end_cutscene();
    // Cleared only after the whole ending, including what a character's override adds, because
    // _physics_process() may free the object from then on.
    running_ = false;
}

std::string NpcCutscene::form_animation(const char* plain, const char* armoured) const {
    const Player* hero = player_.get();
    return hero && hero->current_form == Player::Form::MEKK ? armoured : plain;
}

engine::Task NpcCutscene::start_cutscene() {
    Player* hero = player_.get();
    if (hero) hero->state_machine->change_state(hero->state_machine->locked_state);
    EventBus::get().ui_on_cutscene_start.emit();
    if (hero && hero->animator) hero->animator->play(form_animation("idle", "mekk_idle"));
    co_await engine::wait_seconds(LOCK_SEC, false);
}

void NpcCutscene::move_player() {
    Player* hero = player_.get();
    if (!hero) return;
    if (hero->animator) hero->animator->play(form_animation("walk", "mekk_walk"));
    // Only requests the walk; _physics_process() moves the hero step by step until arrive() clears
    // the flag.
    is_need_move_player = true;
}

void NpcCutscene::_physics_process(double delta_sec) {
    // `is_already_speak` is set at the start of the ending, so `running_` has to be checked as
    // well, or the object could be freed while its ending still waits.
    if (is_already_speak && !running_ && visible_notifier && !visible_notifier->is_on_screen()) {
        queue_free();
        return;
    }
    if (!is_need_move_player) return;
    Player* hero = player_.get();
    if (!hero) {
        // Nobody to walk: the encounter goes on to the conversation.
        is_need_move_player = false;
        // Wakes run_encounter(), which would otherwise wait forever for a hero who disappeared
        // during the walk.
        player_moved.emit();
        return;
    }
    walk_step(*hero, delta_sec);
}

void NpcCutscene::walk_step(Player& hero, double delta_sec) {
    const double acceleration = hero.config.mekk_movement_acceleration * delta_sec;
    // An empty path, or one that leads to no Node2D, falls back to walking towards this object.
    const engine::Node2D* target = move_target.empty() ? nullptr : get_node_or_null<engine::Node2D>(move_target);
    if (target) {
        const float dx = target->global_position().x - hero.global_position().x;
        const float direction = dx > 0 ? 1.0f : (dx < 0 ? -1.0f : 0.0f);
        if (direction != 0) hero.flip(direction > 0);
        hero.velocity.x = float(hero.my_move_toward(hero.velocity.x, direction * hero.current_movement_speed, acceleration));
        hero.move_and_slide();
        // A fast hero could step over the 4 px window: at 300 px/s and 1/60 s he covers 5 px a
        // step, so the reach grows to 5 px. Only x counts here, so the target may be at another
        // height.
        const float reach = std::max(TARGET_ARRIVE_PX, std::abs(hero.velocity.x) * float(delta_sec));
        if (std::abs(hero.global_position().x - target->global_position().x) <= reach) arrive(hero);
        return;
    }
    const engine::Vec2 to_me = global_position() - hero.global_position();
    // Without a target the full distance counts, not just x. It is tested before the step, so a
    // hero who is already near does not move, and again after it, so he stops in the same step
    // that brings him near.
    if (to_me.length() < move_distance) {
        arrive(hero);
        return;
    }
    const engine::Vec2 direction = to_me.normalized();
    if (direction.x != 0) hero.flip(direction.x > 0);
    hero.velocity.x = float(hero.my_move_toward(hero.velocity.x, direction.x * hero.current_movement_speed, acceleration));
    hero.move_and_slide();
    if ((global_position() - hero.global_position()).length() < move_distance) arrive(hero);
}

void NpcCutscene::arrive(Player& hero) {
    // Cleared before the signal goes out, so whatever the signal resumes already finds the walk
    // finished.
    is_need_move_player = false;
    hero.velocity.x = 0;
    player_moved.emit();
}

std::string NpcCutscene::_get_player_character() const {
    const Player* hero = player_.get();
    // Before an encounter `player_` is empty, so the registered hero is asked; with no hero at all
    // the answer is "tolvin".
    if (!hero) hero = ServiceLocator::player_instance();
    return hero && hero->current_form == Player::Form::MEKK ? "mekk" : "tolvin";
}

DialogResource NpcCutscene::_apply_dialog_placeholders(const DialogResource& dialog) const {
    return dialog.with_speakers(_get_player_character(), npc_character);
}

engine::Task NpcCutscene::start_dialog() {
    if (Player* hero = player_.get(); hero && hero->animator) hero->animator->play(form_animation("idle", "mekk_idle"));
    // The copy lives in the coroutine's frame, so the pointer sent below stays valid until the
    // dialog has finished. The stored dialog keeps its placeholders, and the form is the one the
    // hero has at this moment.
    DialogResource shown = dialog_resource ? _apply_dialog_placeholders(*dialog_resource) : DialogResource();
    EventBus& bus = EventBus::get();
    if (ServiceLocator::dialog_system_instance()) {
        bus.show_dialog_with_portrait.emit(&shown);
        co_await engine::wait(bus.dialog_finished);
    } else {
        engine::warning("'{}': no dialog system in the scene; the meeting goes on without its dialog", name());
    }
    spawn_reward();
}

void NpcCutscene::spawn_reward() {
    if (spawn_item.empty()) return;
    const engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    std::unique_ptr<engine::Node> reward = scenes.has(spawn_item) ? scenes.instantiate(spawn_item) : nullptr;
    if (!reward) {
        engine::warning("'{}': reward scene '{}' is no registered scene; no reward", name(), spawn_item);
        return;
    }
    const engine::Vec2 at = (spawn_item_point ? spawn_item_point : this)->global_position();
    // Placed before it joins the tree, so it is already in position when it enters. The global
    // position serves as the local one because the parent is the root.
    if (auto* placed = dynamic_cast<engine::Node2D*>(reward.get())) placed->set_position(at);
    engine::Node* added = reward.get();
    get_tree()->root()->add_child_node(std::move(reward));
    // The reward lies in the window root, outside the level; it goes with the level so that it
    // never turns up in the next one.
    engine::WeakRef<engine::Node> kept(added);
    // The reward may be gone before the level is unloaded, so the handler holds a weak reference
    // and checks it.
    EventBus::get().level_on_level_unloaded.connect(
        added,
        [kept] {
            if (engine::Node* node = kept.get()) node->queue_free();
        },
        engine::CONNECT_ONE_SHOT);
}

engine::Task NpcCutscene::end_cutscene() {
    // Set even with an empty quest key: nothing is saved then, but this object still counts as
    // spoken and leaves once it is off screen.
    is_already_speak = true;
    if (!quest_key.empty()) Storage::get().save(Storage::SaveSection::NPC, quest_key, true);
    disconnect_detector();
    EventBus::get().ui_on_cutscene_end.emit();
    co_await engine::wait_seconds(END_SEC, false);
    // Fetched only after the wait, since the hero may have been freed during it. The idle state
    // that ends the lock depends on his form at this point.
    Player* hero = player_.get();
    if (!hero) co_return;
    PlayerStateMachine& machine = *hero->state_machine;
    machine.change_state(hero->current_form == Player::Form::MEKK ? machine.mekk_idle_state : machine.tolvin_idle_state);
}

}  // namespace game
