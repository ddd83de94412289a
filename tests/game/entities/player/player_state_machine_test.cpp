// The hero's state machine: changes and their notices, the steps by input, frame and physics,
// the locked state, handing the hero back, and freeing a hero wedged in solids.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Counts its entries, exits and steps, and names the next state its steps return.
class ProbeState : public PlayerBaseState {
public:
    explicit ProbeState(std::string name) : PlayerBaseState(std::move(name)) {}
    void enter(const engine::Variant& params) override {
        ++entries;
        last_params = params;
    }
    void exit() override { ++exits; }
    PlayerBaseState* input(const engine::InputEvent&) override {
        ++inputs;
        return next;
    }
    PlayerBaseState* process(double) override {
        ++frames;
        return nullptr;
    }
    PlayerBaseState* physics_process(double) override {
        ++steps;
        if (kill_on_step) player->is_dead = true;
        return next;
    }
    int entries = 0, exits = 0, inputs = 0, frames = 0, steps = 0;
    bool kill_on_step = false;
    PlayerBaseState* next = nullptr;
    engine::Variant last_params;
};

class PlayerStateMachineTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        EventBus::instance()->on_player_state_changed.connect([this](PlayerBaseState* from, PlayerBaseState* to) {
            notices.push_back((from ? from->name() : std::string("none")) + ">" + (to ? to->name() : "none"));
        });
    }
    int64_t crouches() { return AchievementManager::instance()->get_progress(AchievementManager::CROUCHES); }

    // A hero with probe states on the given node names.
    Player* spawn_with(std::vector<const char*> names, Vec2 position = {100, 100}) {
        return spawn(position, [&](Player& p) {
            for (const char* name : names) probes.push_back(replace_state<ProbeState>(p, name));
        });
    }
    PlayerStateMachine& machine() { return *hero->state_machine; }
    std::string current() { return machine().current_state ? machine().current_state->name() : "none"; }

    std::vector<std::string> notices;
    std::vector<ProbeState*> probes;
};

TEST_F(PlayerStateMachineTest, InitEntersTolvinIdleAndChangesToNoneOrTheSameDoNothing) {
    spawn_with({"TolvinWalk"});
    EXPECT_EQ(notices, std::vector<std::string>{"none>TolvinIdle"});
    EXPECT_EQ(machine().previous_state, nullptr);
    EXPECT_EQ(machine().change_state(nullptr), nullptr);
    EXPECT_EQ(machine().change_state(machine().tolvin_idle_state), nullptr);
    ProbeState* walk = probes[0];
    EXPECT_EQ(machine().change_state(walk, engine::Dictionary{{"offset", 3}}), walk);
    EXPECT_EQ(machine().change_state(walk, engine::Dictionary{{"offset", 9}}), nullptr);
    EXPECT_EQ(walk->entries, 1);
    EXPECT_EQ(walk->exits, 0);
    EXPECT_EQ(PlayerBaseState::param(walk->last_params, "offset").as_int(), 3) << "the repeat's parameters are dropped";
    EXPECT_EQ(machine().previous_state, machine().tolvin_idle_state);
    EXPECT_EQ(notices, (std::vector<std::string>{"none>TolvinIdle", "TolvinIdle>TolvinWalk"}));
}

TEST_F(PlayerStateMachineTest, CrouchNoticesSkipTheChangeFromCrouchWalk) {
    spawn_with({"TolvinCrouch", "TolvinCrouchWalk", "MekkCrouch"});
    struct Case {
        const char* from;
        const char* to;
        int notices;
    };
    const Case cases[] = {
        {"TolvinIdle", "TolvinCrouch", 1},       {"TolvinCrouch", "TolvinCrouchWalk", 0},
        {"TolvinCrouchWalk", "TolvinCrouch", 0}, {"TolvinCrouch", "MekkCrouch", 1},
        {"TolvinIdle", "MekkCrouch", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " > " + c.to);
        machine().change_state(dynamic_cast<PlayerBaseState*>(machine().get_node_or_null(c.from)));
        const int64_t before = crouches();
        machine().change_state(dynamic_cast<PlayerBaseState*>(machine().get_node_or_null(c.to)));
        EXPECT_EQ(crouches() - before, c.notices);
    }
}

TEST_F(PlayerStateMachineTest, StepsReachTheStateWhileAliveAndUnlocked) {
    spawn_with({"TolvinWalk", "TolvinJump"});
    ProbeState* walk = probes[0];
    ProbeState* jump = probes[1];
    machine().change_state(walk);
    run_frames(3);
    EXPECT_EQ(walk->frames, 3);
    EXPECT_EQ(walk->steps, 3);

    input().action_press("jump");
    run_frames(1);
    EXPECT_EQ(walk->inputs, 1);
    Global::instance()->set_input_locked(true);
    input().action_release("jump");
    run_frames(1);
    EXPECT_EQ(walk->inputs, 1) << "no input events while input is locked";
    Global::instance()->set_input_locked(false);

    walk->next = jump;
    walk->kill_on_step = true;
    run_frames(1);
    EXPECT_EQ(current(), "TolvinWalk") << "the step that killed the hero names no state";
    input().action_press("jump");
    run_frames(2);
    EXPECT_EQ(walk->inputs, 1) << "no input after death";
    EXPECT_EQ(walk->frames, 8) << "frame steps go on";
    EXPECT_EQ(current(), "TolvinWalk");
}

TEST_F(PlayerStateMachineTest, LockedHoldsTheHeroUntilHandedBack) {
    add_block({0, 100, 300, 16});
    spawn({100, 90});
    run_seconds(0.5);
    ASSERT_TRUE(hero->is_on_floor());
    std::vector<bool> lock_notices;
    EventBus::instance()->on_input_lock_changed.connect([&](bool locked) { lock_notices.push_back(locked); });

    hero->velocity = {30, 0};
    machine().change_state(machine().locked_state);
    EXPECT_TRUE(Global::instance()->input_locked());
    EXPECT_EQ(hero->velocity.x, 0);
    const Vec2 where = hero->global_position();
    input().action_press("right");
    run_seconds(0.5);
    EXPECT_EQ(hero->get_movement_input(), 0);
    EXPECT_NEAR(hero->global_position().x, where.x, 1e-3) << "a grounded locked hero stays put";

    machine().change_state(machine().tolvin_idle_state);
    EXPECT_FALSE(Global::instance()->input_locked()) << "handed back by entering the idle state";
    EXPECT_EQ(lock_notices, (std::vector<bool>{true, false}));
    EXPECT_EQ(notices.back(), "Locked>TolvinIdle");
}

TEST_F(PlayerStateMachineTest, LockedWithFallsKeepsFallingAndKeepsTheFirstParameters) {
    add_block({0, 200, 300, 16});
    spawn({100, 100});
    hero->velocity = {40, 50};
    machine().change_state(machine().locked_state, engine::Dictionary{{"falls", true}});
    EXPECT_FLOAT_EQ(hero->velocity.y, 50) << "a falling entry keeps the vertical speed";
    EXPECT_EQ(hero->velocity.x, 0);
    EXPECT_EQ(machine().change_state(machine().locked_state), nullptr) << "entering it again does nothing";
    run_seconds(1.0);
    EXPECT_NEAR(hero->global_position().y, 200, 0.5) << "fell until he landed";
    machine().change_state(machine().tolvin_idle_state);

    hero->set_position({100, 100});
    run_frames(1);  // the idle state's slide finds him in the air
    hero->velocity = {0, 50};
    machine().change_state(machine().locked_state);
    EXPECT_EQ(hero->velocity.y, 0) << "a plain entry stops him";
    run_seconds(1.0);
    EXPECT_NEAR(hero->global_position().y, 200, 0.5) << "an airborne locked hero still falls";
}

// ---- Wedged in solids ----

// The floor's top is at y 300; a ceiling over [x0, x1] comes down to y 282, 4 px into the
// 22 px tall hero standing under it, so that he is wedged between the two.
class WedgeTest : public PlayerStateMachineTest {
protected:
    void build(float ceiling_x0, float ceiling_x1) {
        add_block({0, 300, 400, 16});
        add_block({ceiling_x0, 200, ceiling_x1 - ceiling_x0, 82});
    }
    // Stands the hero on the floor far from the ceiling (or leaves him airborne), then moves
    // him under it and runs one physics step.
    void wedge(Player::Form form, bool airborne = false) {
        spawn_with({"TolvinCrouch", "MekkToTolvin"}, {20, 290});
        run_seconds(1.0);
        ASSERT_TRUE(hero->is_on_floor());
        if (airborne) {
            hero->set_position({20, 100});
            // Idle finds nothing under his feet (teetering), then no floor: he falls.
            run_frames(2);
            ASSERT_FALSE(hero->is_on_floor());
            ASSERT_EQ(current(), "TolvinFall");
        }
        hero->current_form = form;
        hero->set_position({200, 300});
        run_frames(1);
    }
};

TEST_F(WedgeTest, WithNoFreeSpotTheOutcomeDependsOnFormAndFloor) {
    struct Case {
        const char* what;
        Player::Form form;
        bool airborne;
        const char* expected;
    };
    const Case cases[] = {
        {"plain form on the floor crouches", Player::Form::TOLVIN, false, "TolvinCrouch"},
        // Not crouched: the un-wedge leaves him to his fall, which then lands him.
        {"plain form in the air is left alone", Player::Form::TOLVIN, true, "TolvinLanding"},
        {"armoured form changes back", Player::Form::MEKK, false, "MekkToTolvin"},
    };
    build(100, 300);  // far wider than the largest nudge
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probes.clear();
        wedge(c.form, c.airborne);
        EXPECT_EQ(current(), c.expected);
        EXPECT_FLOAT_EQ(hero->global_position().x, 200) << "not moved";
        hero->queue_free();
        run_frames(1);
    }
}

TEST_F(WedgeTest, TheFirstFreeNudgeInOrderWinsSoTheLeftAtEqualDistance) {
    build(196, 204);  // the standing box is free 9 px to either side
    wedge(Player::Form::MEKK);
    EXPECT_FLOAT_EQ(hero->global_position().x, 191);
    EXPECT_EQ(current(), "TolvinIdle") << "freed without changing form";
}

TEST_F(WedgeTest, AOnePixelOverlapIsFreedByANudge) {
    add_block({0, 300, 400, 16});
    add_block({196, 200, 8, 79});  // ends at y 279: 1 px into the standing hero
    wedge(Player::Form::TOLVIN);
    EXPECT_FLOAT_EQ(hero->global_position().x, 191);
    EXPECT_EQ(current(), "TolvinIdle") << "freed, not crouched";
}

TEST_F(WedgeTest, ANudgeWhosePathMeetsABumpIsSkipped) {
    build(196, 204);
    // A bump on the floor just left of the hero: the spot 9 px left is free, the way there is not.
    add_block({195.2f, 296, 0.6f, 4});
    wedge(Player::Form::TOLVIN);
    EXPECT_FLOAT_EQ(hero->global_position().x, 209);
}

}  // namespace
}  // namespace game::testing
