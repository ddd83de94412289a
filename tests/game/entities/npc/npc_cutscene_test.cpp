// The character encounters in their levels, as the player meets them: the walk-up, the dialog
// with the right portraits, the reward after the window closed, the letterbox bars, the record
// in the save file and no second meeting after a reload. Then the rules on their own: a stored
// meeting (NPC or PICKABLES) removes the character, quest key "" meets again at each load, the
// armoured hero is "mekk", a move target stops the walk-up within 4 px.
// MEKKANAUT_NPC_SHOTS=<folder> keeps a picture of each meeting as it starts and of its dialog's
// first page.
#include "game/entities/npc/npc_cutscene.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/render/camera_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/animation_player.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/npc/helicopter.h"
#include "game/entities/npc/pibbet.h"
#include "game/entities/npc/sprock.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/camera_manager.h"
#include "game/global/global.h"
#include "game/global/storage.h"
#include "tests/game/entities/world/level_fixture.h"
#include "tests/game/entities/world/route_walker.h"

namespace game::testing {
namespace {

constexpr const char* REWARD_SCENE = "tests/npc/reward";
constexpr const char* REWARD_NAME = "NpcReward";
constexpr float FLOOR_Y = 208;
// Levels 2 and 3 stand their encounters higher, clear of the letterbox bar.
constexpr float RAISED_FLOOR_Y = 176;

// What one meeting looked like.
struct Meeting {
    bool started = false;
    float distance_at_arrival = -1;
    std::set<std::string> walk_animations;
    // The portrait shown for each event of the dialog.
    std::map<int, std::string> portraits;
    int frames_from_close_to_reward = -1;
    engine::Vec2 reward_position;
    float bars_during_dialog = 0;
    bool unlocked_after = false;
    float bars_after = -1;
};

class NpcCutsceneTest : public LevelFixture {
protected:
    void SetUp() override {
        engine::SceneRegistry::instance().register_scene(
            REWARD_SCENE, [] { return std::make_unique<engine::Node2D>(REWARD_NAME); });
        start();
    }

    DialogSystem& dialogs() { return *ServiceLocator::dialog_system_instance(); }
    PlayerStateMachine& machine() { return *hero()->state_machine; }
    engine::Node* reward() { return tree->root()->find_child(REWARD_NAME, false); }

    template <class Character>
    Character* find_in_level() {
        Character* found = nullptr;
        const std::function<void(engine::Node&)> look = [&](engine::Node& node) {
            if (auto* c = dynamic_cast<Character*>(&node); c && !c->is_queued_for_deletion()) found = c;
            for (engine::Node* child : node.get_children()) look(*child);
        };
        if (level()) look(*level());
        return found;
    }

    // Puts the hero still on the floor at `x` (its top at `foot_y`, else `floor_y`), in the idle
    // state of his form; a teleport takes the view of the room he lands in at once.
    void place(float x, std::optional<float> foot_y = std::nullopt) {
        CameraManager::instance()->current_camera = nullptr;
        hero()->set_global_position({x, foot_y.value_or(floor_y) - 1});
        hero()->velocity = {};
        machine().change_state(hero()->current_form == Player::Form::MEKK ? machine().mekk_idle_state
                                                                           : machine().tolvin_idle_state);
        run_until([&] { return hero()->is_on_floor() && std::string(machine().current_state->name()).ends_with("Idle"); },
                  60);
    }

    void shoot(const std::string& name) {
        const char* folder = std::getenv("MEKKANAUT_NPC_SHOTS");
        if (!folder) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png(std::string(folder) + "/npc_" + name + ".png");
    }

    // The top of the floor of the level the test is in.
    float floor_y = FLOOR_Y;

    enum class Approach { WALK_FROM_HERE, FROM_THE_LEFT };
    // Brings the hero to `npc` (walking right from where he is, jumping where he is stuck and
    // crawling where the level's route does, as a player would; or walking in from just left of the detector) and plays the meeting through,
    // typing the first page of the dialog to its end (the picture `shot`) and skipping the others.
    Meeting meet(NpcCutscene& npc, const std::string& shot, Approach approach = Approach::FROM_THE_LEFT) {
        Meeting m;
        npc.spawn_item = npc.spawn_item.empty() ? "" : REWARD_SCENE;
        if (approach == Approach::FROM_THE_LEFT) place(npc.global_position().x - npc.detector_size().x * 0.5f - 16);
        const engine::WeakRef<NpcCutscene> watched(&npc);
        npc.player_moved.connect(&npc, [&m, &npc, this] {
            m.distance_at_arrival = (npc.global_position() - hero()->global_position()).length();
        });
        RouteWalker walk(false);  // crawling where the route crawls, in the hero's form
        m.started = run_until(
            [&] {
                walk.step(input(), *hero());
                return watched.get() && watched->player() != nullptr;
            },
            60 * 60);
        RouteWalker::release(input());
        if (!m.started) return m;
        shoot(shot + "_met");
        run_until(
            [&] {
                if (watched->is_need_move_player) m.walk_animations.insert(hero()->animator->assigned_animation());
                return dialogs().dialog() != nullptr;
            },
            600);
        m.bars_during_dialog = ServiceLocator::gui_instance()->cutscene_bar_height();
        // One frame at a time: which portrait each line shows as it starts, when the window
        // closes and when the reward appears.
        int frame = 0;
        int closed_at = -1;
        const auto step = [&] {
            run_frames(1);
            ++frame;
            if (dialogs().dialog()) {
                const int index = dialogs().index();
                auto* portrait = dialogs().dialog_node()->portrait_sprite;
                if (!m.portraits.contains(index)) m.portraits[index] = portrait->visible() ? portrait->animation() : "";
            } else if (closed_at < 0) {
                closed_at = frame;
            }
            auto* item = dynamic_cast<engine::Node2D*>(reward());
            if (item && m.frames_from_close_to_reward < 0) {
                m.frames_from_close_to_reward = frame - closed_at;
                m.reward_position = item->global_position();
            }
        };
        m.portraits[0] = dialogs().dialog_node()->portrait_sprite->animation();
        while (dialogs().is_typing() && frame < 600) step();
        shoot(shot);
        while (dialogs().dialog() && frame < 2000) {
            for (bool pressed : {true, false}) {
                input().parse_input_event(engine::InputEvent::make_action("jump", pressed));
                step();
            }
        }
        while (frame - closed_at < 30 && m.frames_from_close_to_reward < 0) step();
        m.unlocked_after = run_until(
            [&] {
                return !Global::get().input_locked() && std::string(machine().current_state->name()).ends_with("Idle");
            },
            120);
        run_seconds(0.5);
        m.bars_after = ServiceLocator::gui_instance()->cutscene_bar_height();
        return m;
    }
};

struct Character {
    const char* level;
    const char* scene;
    const char* quest_key;
    const char* portrait;  // of the lines the dialog gives to "npc"
    float stop_distance;
    bool rewards;
    // Where the walk to him starts when the way from the character before needs the armoured
    // form (level 1's lift, level 3's capsules): a spot in his room; none walks on from where the
    // hero is.
    std::optional<engine::Vec2> walk_from = std::nullopt;
};

const Character CHARACTERS[] = {
    {"level1", Sprock::SCENE_PATH, "sprock_level_1", "sprock", 50, true},
    {"level1", "entities/npc/lirabel", "lirabel_level_1", "lirabel", 60, true},
    {"level1", Pibbet::SCENE_PATH, "pibbet_level_1", "pibbet", 60, true, engine::Vec2{3086, 176}},
    {"level2", "entities/npc/nubbet", "nubbet_level_1", "nubbet", 60, true},
    {"level2", "entities/npc/nubbet_hint", "nubbet_level_2_hint", "nubbet", 60, false},
    {"level3", "entities/npc/tibbet", "tibbet_level_1", "tibbet", 60, true},
    // Level 3's way to the helipad leads through a capsule only the armoured form breaks.
    {"level3", Helicopter::SCENE_PATH, "helicopter_level_3", "pilot", 60, false, engine::Vec2{4120, 176}},
};

NpcCutscene* placed(BaseLevel& level, const std::string& scene) {
    NpcCutscene* found = nullptr;
    const std::function<void(engine::Node&)> look = [&](engine::Node& node) {
        if (auto* npc = dynamic_cast<NpcCutscene*>(&node); npc && node.scene_file_path() == scene && !node.is_queued_for_deletion()) {
            found = npc;
        }
        for (engine::Node* child : node.get_children()) look(*child);
    };
    look(level);
    return found;
}

TEST_F(NpcCutsceneTest, EachCharacterMeetsTheHeroOnceInHisLevelAndNotAfterAReload) {
    std::string loaded;
    engine::WeakRef<NpcCutscene> previous;
    for (const Character& c : CHARACTERS) {
        SCOPED_TRACE(c.quest_key);
        if (loaded != c.level) {
            load(c.level);
            EXPECT_EQ(reward(), nullptr) << "a reward left lying went with its level";
            loaded = c.level;
            previous = nullptr;
        }
        NpcCutscene* npc = placed(*level(), c.scene);
        ASSERT_NE(npc, nullptr) << "placed in " << c.level;
        const DialogResource authored = *npc->dialog_resource;
        ASSERT_FALSE(authored.events.empty()) << "its dialog file was read";
        EXPECT_EQ(npc->spawn_item.empty(), !c.rewards);
        const engine::Vec2 reward_at = npc->spawn_item_point->global_position();

        if (c.walk_from) place(c.walk_from->x, c.walk_from->y);
        const engine::WeakRef<NpcCutscene> met(npc);
        const Meeting m = meet(*npc, c.quest_key, Approach::WALK_FROM_HERE);
        ASSERT_TRUE(m.started);
        // Each character of a level stands in a room of its own: the one met before went away
        // once the view left it on the walk (a hero put down elsewhere has not walked away).
        if (!c.walk_from) {
            EXPECT_FALSE(previous) << "the character met before is still there";
        }
        previous = met;
        EXPECT_NEAR(m.distance_at_arrival, c.stop_distance - 0.5f, 0.5f) << "the walk-up stops just inside";
        EXPECT_EQ(m.walk_animations, std::set<std::string>{"walk"});
        EXPECT_FLOAT_EQ(m.bars_during_dialog, GUI::CUTSCENE_BAR_HEIGHT);
        ASSERT_EQ(m.portraits.size(), authored.events.size()) << "every line was shown";
        for (const auto& [index, portrait] : m.portraits) {
            const auto& event = static_cast<const DialogTextEvent&>(*authored.events[size_t(index)]);
            const std::string expected = event.character == "player" ? "tolvin" : c.portrait;
            EXPECT_EQ(portrait, expected) << "line " << index << " (" << event.character << ")";
        }
        if (c.rewards) {
            EXPECT_NEAR(m.frames_from_close_to_reward, 6, 1) << "0.1 s after the window closed";
            EXPECT_EQ(m.reward_position, reward_at);
            // Picked up (here: taken away) before the next meeting of the level; the level's
            // last one is left lying.
            const bool last_of_level = &c == &CHARACTERS[std::size(CHARACTERS) - 1] || std::string((&c + 1)->level) != c.level;
            if (!last_of_level) reward()->queue_free();
            run_frames(1);
        } else {
            EXPECT_EQ(reward(), nullptr);
        }
        EXPECT_TRUE(m.unlocked_after);
        EXPECT_FLOAT_EQ(m.bars_after, 0.0f);
        EXPECT_TRUE(Storage::get().load(Storage::SaveSection::NPC, c.quest_key, false).truthy());
        EXPECT_EQ(std::string(machine().current_state->name()), "TolvinIdle");
    }
    EXPECT_TRUE(Storage::get().load(Storage::SaveSection::NPC, Helicopter::HELP_KEY, false).truthy());

    // Each level again, in this run and at the next launch: nobody is there any more.
    for (bool relaunch : {false, true}) {
        SCOPED_TRACE(relaunch ? "next launch" : "reload");
        if (relaunch) {
            restart();
            start();
        }
        for (const char* key : {"level1", "level2", "level3"}) {
            load(key);
            for (const Character& c : CHARACTERS) {
                if (std::string(c.level) != key) continue;
                EXPECT_EQ(placed(*level(), c.scene), nullptr) << c.quest_key;
            }
        }
    }
}

// An encounter of code's own in level 1, its settings given before it becomes ready.
class NpcRulesTest : public NpcCutsceneTest {
protected:
    NpcCutscene* add(std::unique_ptr<NpcCutscene> npc, float x) {
        npc->set_position({x, floor_y});
        return level()->add_child(std::move(npc));
    }
    static DialogResource two_lines() {
        DialogResource dialog;
        DialogTextEvent hello;
        hello.text = "Hello there.";
        hello.character = NpcCutscene::NPC_CHARACTER_PLACEHOLDER;
        dialog.add(hello);
        DialogTextEvent answer;
        answer.text = "Hello yourself.";
        answer.character = NpcCutscene::PLAYER_CHARACTER_PLACEHOLDER;
        answer.is_end_of_dialog = true;
        dialog.add(answer);
        return dialog;
    }
    std::unique_ptr<NpcCutscene> generic(std::string quest_key) {
        auto npc = std::make_unique<NpcCutscene>();
        npc->quest_key = std::move(quest_key);
        npc->npc_character = "pibbet";
        npc->dialog_resource = two_lines();
        return npc;
    }
};

TEST_F(NpcRulesTest, AMeetingStoredInEitherSectionRemovesTheCharacterOnLoad) {
    load("test_level");
    struct Case {
        const char* name;
        std::optional<Storage::SaveSection> stored_in;
        bool stays;
    };
    const Case cases[] = {{"nothing stored", std::nullopt, true},
                          {"stored in NPC", Storage::SaveSection::NPC, false},
                          {"stored in PICKABLES", Storage::SaveSection::PICKABLES, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Storage::get().clear_npc();
        Storage::get().clear_pickables();
        if (c.stored_in) Storage::get().save(*c.stored_in, "pibbet_level_1", true);
        auto scene = engine::SceneRegistry::instance().instantiate(Pibbet::SCENE_PATH);
        auto* pibbet = static_cast<Pibbet*>(scene.get());
        level()->add_child_node(std::move(scene));
        EXPECT_EQ(pibbet->is_queued_for_deletion(), !c.stays);
        EXPECT_EQ(pibbet->is_already_speak, !c.stays);
        run_frames(1);
        if (c.stays) pibbet->queue_free();
        run_frames(1);
    }
}

TEST_F(NpcRulesTest, TheArmouredHeroWalksUpAsMekkAndIsAddressedAsMekk) {
    load("level1");
    for (NpcCutscene* other = find_in_level<NpcCutscene>(); other; other = find_in_level<NpcCutscene>()) {
        other->queue_free();
        run_frames(1);
    }
    place(40);
    input().action_press("form_toggle");
    run_frames(1);
    input().action_release("form_toggle");
    ASSERT_TRUE(run_until([&] { return std::string(machine().current_state->name()) == "MekkIdle"; }, 120));
    NpcCutscene* npc = add(generic("generic_meeting"), 180);
    npc->spawn_item = "";
    const Meeting m = meet(*npc, "armoured");
    ASSERT_TRUE(m.started);
    EXPECT_EQ(m.walk_animations, std::set<std::string>{"mekk_walk"});
    EXPECT_EQ(m.portraits, (std::map<int, std::string>{{0, "pibbet"}, {1, "mekk"}}));
    const auto& authored = static_cast<const DialogTextEvent&>(*npc->dialog_resource->events[1]);
    EXPECT_EQ(authored.character, "player") << "the authored record keeps its placeholder";
    EXPECT_EQ(std::string(machine().current_state->name()), "MekkIdle");
}

TEST_F(NpcRulesTest, AMoveTargetStopsTheWalkUpWithinFourPixelsOfItsX) {
    load("level1");
    auto npc = generic("");
    auto* target = npc->create_child<engine::Node2D>("Target");
    target->set_position({-20, 0});
    npc->move_target = "Target";
    NpcCutscene* added = add(std::move(npc), 120);
    added->spawn_item = "";
    for (NpcCutscene* other = find_in_level<Sprock>(); other; other = find_in_level<Sprock>()) {
        other->queue_free();
        run_frames(1);
    }
    float stopped_at = 0;
    added->player_moved.connect(added, [&] { stopped_at = hero()->global_position().x; });
    ASSERT_TRUE(meet(*added, "move_target").started);
    EXPECT_LE(std::abs(stopped_at - 100.0f), NpcCutscene::TARGET_ARRIVE_PX);
}

TEST_F(NpcRulesTest, AMeetingWithoutQuestKeyHappensAgainAtEachLoad) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        load("level2");
        floor_y = RAISED_FLOOR_Y;
        for (NpcCutscene* other = find_in_level<NpcCutscene>(); other; other = find_in_level<NpcCutscene>()) {
            other->queue_free();
            run_frames(1);
        }
        NpcCutscene* npc = add(generic(""), 180);
        npc->spawn_item = "";
        const Meeting m = meet(*npc, "");
        ASSERT_TRUE(m.started);
        EXPECT_EQ(m.portraits.size(), 2u);
        EXPECT_FALSE(Storage::get().check_section_exists(Storage::SaveSection::NPC));
    }
}

}  // namespace
}  // namespace game::testing
