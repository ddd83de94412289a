#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/node2d.h"
#include "game/entities/player/player.h"
#include "game/entities/world/levels/base_level.h"

namespace game::testing {

// A walk through a level with the hero's inputs, led by the level's "BotRoute" markers: it holds
// right and jumps (a full jump) where the hero stops; past each FORM_TOGGLE marker it changes
// form; from a marker up to the next one whose name ends in "_CRAWL" the plain form crouch-walks;
// from a marker up to the next "_CLIMB_TO" marker it holds up (it swims up, jumps out of the water
// and grabs a rope) and climbs until the hero is as high as that marker, then jumps off;
// the armoured form fires ahead all the time and waits longer before it jumps, so that a capsule
// or an enemy in the way is shot first. A level without markers is walked in the plain form.
// Crawling needs the plain form: a walk that keeps an armoured hero does not crouch.
class RouteWalker {
public:
    // Frames without motion before a jump, in the plain and the armoured form.
    static constexpr int PLAIN_PATIENCE = 10;
    static constexpr int ARMOURED_PATIENCE = 45;
    static constexpr int JUMP_HOLD = 30;
    static constexpr int SHOT_INTERVAL = 12;
    static constexpr int TOGGLE_RETRY = 60;

    // `change_forms` false keeps the form the hero has (a walk that only crawls and jumps).
    explicit RouteWalker(bool change_forms = true) : change_forms_(change_forms) {}

    // Takes one frame's decision for `hero` (call it once a frame).
    void step(engine::Input& input, const Player& hero) {
        if (!read_) read_route(hero);
        const engine::Vec2 at = hero.global_position();
        // Riding a lift up is no standstill: a jump would step off it.
        const bool riding_up = hero.is_on_floor() && at.y < last_at_.y - 0.1f;
        still_ = std::abs(at.x - last_at_.x) < 0.1f && !riding_up ? still_ + 1 : 0;
        last_at_ = at;
        if (!input.is_action_pressed("right")) input.action_press("right");
        for (const char* tap : {"form_toggle", "fire"}) {
            if (input.is_action_pressed(tap)) input.action_release(tap);
        }
        const bool armoured = hero.current_form == Player::Form::MEKK;
        if (toggle_wait_ > 0) --toggle_wait_;
        if (change_forms_ && hero.current_form != form_at(at.x) && toggle_wait_ == 0 && holding_ == 0) {
            input.action_press("form_toggle");
            toggle_wait_ = TOGGLE_RETRY;
        }
        if (armoured && ++shot_wait_ >= SHOT_INTERVAL) {
            input.action_press("fire");
            shot_wait_ = 0;
        }
        const bool crawl = !armoured && in_crawl(at.x);
        if (crawl != input.is_action_pressed("crouch")) {
            if (crawl) {
                input.action_press("crouch");
            } else {
                input.action_release("crouch");
            }
        }
        const bool climb = !armoured && in_climb(at);
        if (climb != input.is_action_pressed("up")) {
            if (climb) {
                input.action_press("up");
            } else {
                input.action_release("up");
            }
        }
        if (crawl || (climb && hero.is_on_rope)) {
            still_ = 0;
        } else if (holding_ > 0 && ++holding_ > JUMP_HOLD) {
            input.action_release("jump");
            holding_ = 0;
            still_ = 0;
        } else if (holding_ == 0 && still_ >= (armoured ? ARMOURED_PATIENCE : PLAIN_PATIENCE)) {
            input.action_press("jump");
            holding_ = 1;
        }
    }
    // Lets go of everything the walk may hold.
    static void release(engine::Input& input) {
        for (const char* action : {"right", "jump", "crouch", "up", "fire", "form_toggle"}) input.action_release(action);
    }

private:
    void read_route(const Player& hero) {
        const auto* level = dynamic_cast<const BaseLevel*>(hero.get_parent());
        if (!level) return;
        read_ = true;
        const auto* route = level->get_node_or_null<engine::Node>("Map/BotRoute");
        if (!route) return;
        float previous_x = 0;
        for (int i = 0; i < route->get_child_count(); ++i) {
            const auto* marker = dynamic_cast<const engine::Node2D*>(route->get_child(i));
            if (!marker) continue;
            const std::string& name = marker->name();
            const float x = marker->global_position().x;
            if (name.find("_FORM_TOGGLE") != std::string::npos) form_toggles_.push_back(x);
            if (name.ends_with("_CRAWL")) crawls_.emplace_back(previous_x, x);
            if (name.ends_with("_CLIMB_TO")) climbs_.push_back({previous_x, marker->global_position()});
            previous_x = x;
        }
    }
    // The form the walk wants at `x`: each toggle marker passed flips it.
    Player::Form form_at(float x) const {
        const auto passed = std::count_if(form_toggles_.begin(), form_toggles_.end(), [&](float t) { return x >= t; });
        return passed % 2 ? Player::Form::MEKK : Player::Form::TOLVIN;
    }
    bool in_crawl(float x) const {
        return std::any_of(crawls_.begin(), crawls_.end(), [&](const auto& span) { return x >= span.first && x < span.second; });
    }

    // Up is held from the marker before a climb marker until the hero is as high as the climb
    // marker, a little to either side of it.
    bool in_climb(engine::Vec2 at) const {
        return std::any_of(climbs_.begin(), climbs_.end(), [&](const Climb& climb) {
            return at.x >= climb.from_x && at.x < climb.to.x + CLIMB_REACH && at.y > climb.to.y;
        });
    }
    struct Climb {
        float from_x;
        engine::Vec2 to;
    };
    static constexpr float CLIMB_REACH = 8.0f;

    bool change_forms_ = true;
    bool read_ = false;
    std::vector<float> form_toggles_;
    std::vector<std::pair<float, float>> crawls_;  // x spans that end at a "_CRAWL" marker
    std::vector<Climb> climbs_;
    engine::Vec2 last_at_;
    int still_ = 0;
    int holding_ = 0;
    int toggle_wait_ = 0;
    int shot_wait_ = 0;
};

}  // namespace game::testing
