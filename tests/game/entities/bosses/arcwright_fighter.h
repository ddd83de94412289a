#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/input.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_big_spark.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/player/player.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/global.h"
#include "game/global/spawn_helper.h"

namespace game::testing {

// Arcwright's fight played with the hero's inputs, one frame at a time: it pages through the
// intro until the grid has power, then hoses the nearer standing transformer from 26 px with the
// water cannon until both are down, and then fights the unshielded boss from behind while he is
// on the road: with the laser from 48 px while he hops, with the water cannon from 24 px while he
// stands over his centre strip. It jumps over the thunderbolts' strips just before they arm and
// steps aside from a big spark falling at him.
class ArcwrightFighter {
public:
    static constexpr float TRANSFORMER_RANGE = 26;
    static constexpr float WATER_RANGE = 24;
    static constexpr float SPARK_STEP = 28;
    static constexpr float LASER_RANGE = 48;
    static constexpr float WALL_MARGIN = 6;
    static constexpr float STAND_TOLERANCE = 3;
    static constexpr int SWITCH_WAIT = 12;
    static constexpr int PAGE_EVERY = 10;
    // A jump held to its top stays up 1.3 s, longer than a thunderbolt's strip is armed.
    static constexpr int JUMP_HOLD = 42;
    // He leaves the ground this long before a strip arms, and is clear of it by then.
    static constexpr double JUMP_LEAD_SEC = 0.16;

    // The fight is this fighter's from the encounter's start to the boss's death: true while it
    // decides the hero's inputs.
    bool step(engine::Input& input, const Player& hero, const ArcwrightRoom& yard) {
        const ArcwrightRoomController* controller = yard.controller();
        if (input.is_action_pressed("weapon_next")) input.action_release("weapon_next");
        if (!controller || !controller->is_started() || controller->is_finished()) {
            if (!engaged_) return false;
            // The way on needs the laser back (capsules take no water).
            release(input);
            if (Global::get().player_data->current_weapon != Global::WeaponType::LASER) {
                choose_weapon(input, false);
                return true;
            }
            engaged_ = false;
            return false;
        }
        if (!engaged_) release(input);
        engaged_ = true;
        ++frame_;
        if (!controller->is_power_on()) {
            release(input);
            if (frame_ % PAGE_EVERY == 0) input.action_press("jump");
            return true;
        }
        const ArcwrightBoss* boss = yard.boss();
        const Transformator* target = nearest_standing(hero, yard);
        const bool hose_boss = !target && boss && !boss->is_dead && on_road(*boss, yard);
        // Water where he stands still (the transformers, the boss over his centre strip), the
        // laser at the boss on the move.
        choose_weapon(input, target || (boss && boss->center_lightning()));
        float stand = hero.global_position().x;
        float aim = stand;
        if (target) {
            aim = target->global_position().x;
            stand = aim + (centre_x(yard) > aim ? TRANSFORMER_RANGE : -TRANSFORMER_RANGE);
        } else if (hose_boss) {
            aim = boss->global_position().x;
            const bool water = Global::get().player_data->current_weapon == Global::WeaponType::WATERCANNON;
            // Out of reach of his next hop, inside the yard's walls.
            const float range = water ? WATER_RANGE : LASER_RANGE;
            // Behind him: on the road he only ever hops toward the right pole.
            stand = std::clamp(aim - range, yard_left(yard), yard_right(yard));
        } else if (boss && !boss->is_dead) {
            // He comes down at the left pole: wait just beyond his landing, by the left wall.
            stand = yard_left(yard);
            aim = boss->global_position().x;
        }
        // A spark falling at him comes first: a step aside, toward the yard's middle.
        if (const auto spark_x = falling_spark_x(hero)) {
            const float away = *spark_x > centre_x(yard) ? -SPARK_STEP : SPARK_STEP;
            stand = *spark_x + away;
        }
        move_to(input, hero, stand, aim);
        const bool in_place = std::abs(hero.global_position().x - stand) <= STAND_TOLERANCE;
        const bool facing_aim = (aim - hero.global_position().x < 0) == (hero.facing() < 0);
        if ((target || hose_boss) && in_place && facing_aim) {
            input.action_press("fire");
        } else {
            input.action_release("fire");
        }
        dodge(input, hero, boss ? boss->center_lightning() : nullptr);
        return true;
    }

    // Where a big spark comes down within reach of the hero, if one does.
    static std::optional<float> falling_spark_x(const Player& hero) {
        const engine::Node* container = SpawnHelper::get_container();
        for (int i = 0; container && i < container->get_child_count(); ++i) {
            const auto* spark = dynamic_cast<const ArcwrightBigSpark*>(container->get_child(i));
            if (!spark || spark->is_queued_for_deletion() || !spark->is_falling() || spark->is_finished()) continue;
            if (std::abs(spark->global_position().x - hero.global_position().x) < SPARK_STEP) return spark->global_position().x;
        }
        return std::nullopt;
    }
    static void release(engine::Input& input) {
        for (const char* action : {"left", "right", "fire", "jump", "weapon_next", "crouch", "up"}) {
            input.action_release(action);
        }
    }

private:
    static float yard_left(const ArcwrightRoom& yard) {
        const Room* room = yard.controller()->room;
        return room ? room->global_position().x - room->size().x / 2 + WALL_MARGIN : -1e9f;
    }
    static float yard_right(const ArcwrightRoom& yard) {
        const Room* room = yard.controller()->room;
        return room ? room->global_position().x + room->size().x / 2 - WALL_MARGIN : 1e9f;
    }
    static float centre_x(const ArcwrightRoom& yard) {
        const Transformator* left = yard.transformator(true);
        const Transformator* right = yard.transformator(false);
        return left && right ? (left->global_position().x + right->global_position().x) / 2 : yard.global_position().x;
    }
    static const Transformator* nearest_standing(const Player& hero, const ArcwrightRoom& yard) {
        const Transformator* best = nullptr;
        for (bool left : {true, false}) {
            const Transformator* each = yard.transformator(left);
            if (!each || each->is_destroyed()) continue;
            const float distance = std::abs(each->global_position().x - hero.global_position().x);
            if (!best || distance < std::abs(best->global_position().x - hero.global_position().x)) best = each;
        }
        return best;
    }
    // On the road: well below the wire, where the hero's shots reach him.
    static bool on_road(const ArcwrightBoss& boss, const ArcwrightRoom& yard) {
        const ArcwrightRoomController* controller = yard.controller();
        const float road_y = controller && controller->player_target_left ? controller->player_target_left->global_position().y
                                                                           : boss.global_position().y;
        return boss.global_position().y > road_y - 40;
    }
    void choose_weapon(engine::Input& input, bool water) {
        if (switch_wait_ > 0) {
            --switch_wait_;
            return;
        }
        const auto wanted = water ? Global::WeaponType::WATERCANNON : Global::WeaponType::LASER;
        if (Global::get().player_data->current_weapon == wanted) return;
        input.action_press("weapon_next");
        switch_wait_ = SWITCH_WAIT;
    }
    static void move_to(engine::Input& input, const Player& hero, float stand, float aim) {
        const float to_stand = stand - hero.global_position().x;
        if (std::abs(to_stand) > STAND_TOLERANCE) {
            input.action_release(to_stand < 0 ? "right" : "left");
            input.action_press(to_stand < 0 ? "left" : "right");
            return;
        }
        input.action_release("left");
        input.action_release("right");
        // A tap toward the aim turns him round on the spot.
        const float to_aim = aim - hero.global_position().x;
        if (to_aim != 0 && (to_aim < 0) != (hero.facing() < 0)) input.action_press(to_aim < 0 ? "left" : "right");
    }
    // Jumps a thunderbolt's strip; the long one at the road's centre he stands and hoses through.
    void dodge(engine::Input& input, const Player& hero, const ArcwrightLightning* centre) {
        if (holding_ > 0) {
            if (++holding_ > JUMP_HOLD) {
                input.action_release("jump");
                holding_ = 0;
            }
            return;
        }
        // The boss lays his strips in the spawn container.
        bool strip_coming = false;
        const engine::Node* container = SpawnHelper::get_container();
        for (int i = 0; container && i < container->get_child_count() && !strip_coming; ++i) {
            const auto* strip = dynamic_cast<const ArcwrightLightning*>(container->get_child(i));
            strip_coming = strip && strip != centre && !strip->is_queued_for_deletion() && strip->age() > strip->damage_delay - JUMP_LEAD_SEC &&
                           strip->age() < strip->lifetime;
        }
        if (strip_coming && hero.is_on_floor()) {
            input.action_press("jump");
            holding_ = 1;
        }
    }
    bool engaged_ = false;
    int frame_ = 0;
    int switch_wait_ = 0;
    int holding_ = 0;
};

}  // namespace game::testing
