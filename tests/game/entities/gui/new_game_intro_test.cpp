// The new-game intro: played by New game from the main menu into level 1 (to its end and
// skipped), its scenes' timing with empty replica lists, who speaks in scene 1, and its text keys
// in every language. Set MEKKANAUT_INTRO_SHOTS to a folder to keep a picture of each scene.
#include "game/entities/gui/new_game_intro/new_game_intro.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "engine/io/translation_server.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"
#include "tests/game/translated_keys.h"

namespace game::testing {
namespace {

// Plays the intro the way the program reaches it, through the main menu. The fixture keeps plain
// pointers to nodes that the tree owns, so they are good only while those nodes live.
class NewGameIntroTest : public GameFixture {
protected:
    // The root, the disclaimer gone, the main menu up in `language`; New game chosen.
    NewGameIntro* choose_new_game(Global::Language language) {
        start();
        root = ServiceLocator::game_instance();
        run_frames(1);
        // queue_free() defers the deletion, so a frame has to run before the disclaimer is gone
        // and the menu can take its place.
        root->gui_container->find_child("DisclaimerScreen", false)->queue_free();
        run_frames(1);
        Global::instance()->set_language(language);
        auto scene = engine::SceneRegistry::instance().instantiate(MainMenu::SCENE_PATH);
        // The pointer is taken before the scene is moved into the tree, as `scene` is empty
        // afterwards.
        menu = dynamic_cast<MainMenu*>(scene.get());
        // Set before the menu enters the tree, so that it has no title sequence from its first
        // frame on.
        menu->skip_intro = true;
        root->gui_container->add_child_node(std::move(scene));
        run_frames(1);
        menu->activate(MainMenu::ButtonType::START);
        run_frames(1);
        NewGameIntro* intro = menu->intro;
        // Counts the signals instead of setting a flag, so that an intro finishing twice would
        // show as 2.
        intro->on_finished.connect([this] { ++finished; });
        return intro;
    }
    // Down for one frame and up for one, so that the next confirm is a fresh press. The caller
    // adds these two frames to its own count.
    void confirm() {
        input().action_press("jump");
        run_frames(1);
        input().action_release("jump");
        run_frames(1);
    }
    // Does nothing unless the folder is set, so ordinary runs write no pictures.
    void save_shot(const std::string& name) {
        const char* folder = std::getenv("MEKKANAUT_INTRO_SHOTS");
        if (!folder) return;
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        canvas.save_png((std::filesystem::path(folder) / (name + ".png")).string());
    }

    Game* root = nullptr;
    MainMenu* menu = nullptr;
    int finished = 0;
};

TEST_F(NewGameIntroTest, NewGamePlaysTheWholeIntroWithConfirmsIntoLevelOne) {
    const std::pair<Global::Language, const char*> languages[] = {
        {Global::Language::ENG, "en"}, {Global::Language::RU, "ru"}, {Global::Language::JA, "ja"}};
    for (const auto& [language, code] : languages) {
        SCOPED_TRACE(code);
        // `root` is still null in the first round; from the second on the game is restarted, so
        // each language begins from a new launch.
        if (root) restart();
        finished = 0;
        NewGameIntro* intro = choose_new_game(language);
        auto* scenes = SceneManager::instance();
        EXPECT_FALSE(scenes->is_loading) << "level 1 waits for the intro";
        std::set<int> scenes_seen;
        std::set<std::string> lines_seen;
        int frames = 0;
        // The cap of 14,400 frames turns an intro that hangs into a failed check below instead of
        // an endless test.
        while (finished == 0 && frames < 60 * 240) {
            // The visible icon is the sign that a replica is waiting for a confirm. Until then the
            // loop just lets frames pass.
            if (intro->next_button_sprite->visible()) {
                const int shown = intro->current_scene();
                // insert() reports true for a new element only, so the picture is checked and
                // saved once per scene, at its first wait. At least half of the 256 by 224 pixels,
                // 28,672, must be exceeded.
                if (scenes_seen.insert(shown).second) {
                    EXPECT_GT(lit_pixels(), 256 * 224 / 2) << "scene " << shown + 1 << " is a picture";
                    save_shot(std::string("intro_") + code + "_scene_" + std::to_string(shown + 1));
                }
                // Read before the confirm, which moves the intro on. Being a set, it counts a text
                // shown twice once.
                lines_seen.insert(intro->current_text_label->text());
                confirm();
                frames += 2;
                continue;
            }
            run_frames(1);
            ++frames;
        }
        ASSERT_EQ(finished, 1);
        EXPECT_EQ(scenes_seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_GE(lines_seen.size(), intro->all_replica_keys().size()) << "every replica waited for a confirm";
        // The intro is read here, before more frames run, because it is gone with the menu once
        // the level has loaded.
        EXPECT_EQ(root->music_player->stream(), intro->main_music) << "the normal end leaves the main music on";
        EXPECT_TRUE(root->music_player->is_playing());
        // Waiting for the load to begin comes first: "not loading" is also true before it starts,
        // and the second wait would then end at once.
        ASSERT_TRUE(run_until([scenes] { return scenes->is_loading; }, 10));
        EXPECT_EQ(scenes->current_level, "level1");
        ASSERT_TRUE(run_until([scenes] { return !scenes->is_loading; }));
        EXPECT_EQ(root->level_container->get_child(0)->scene_file_path(), "entities/world/levels/scenes/level_1");
        EXPECT_EQ(root->gui_container->find_child("MainMenu", false), nullptr) << "the intro went with the menu";
        run_seconds(1.5);
        save_shot(std::string("intro_") + code + "_level_1");
    }
}

TEST_F(NewGameIntroTest, HoldingSkipForThreeSecondsEndsTheIntroWithoutMusic) {
    NewGameIntro* intro = choose_new_game(Global::Language::ENG);
    // Kept as a copy, since the last check comes after the level has loaded and no longer goes
    // through the intro.
    const AudioManager::Clip main_music = intro->main_music;
    run_seconds(3.0);
    ASSERT_TRUE(root->music_player->is_playing()) << "the intro music plays";
    input().action_press("dialog_skip");
    // The two runs bracket the limit: at 2.9 seconds of holding nothing has ended, at 3.1 it has.
    run_seconds(2.9);
    EXPECT_EQ(finished, 0);
    run_seconds(0.2);
    input().action_release("dialog_skip");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(intro->is_finished);
    EXPECT_FALSE(root->music_player->is_playing());
    EXPECT_FALSE(intro->next_button_sprite->visible());
    auto* scenes = SceneManager::instance();
    EXPECT_TRUE(scenes->is_loading);
    EXPECT_EQ(scenes->current_level, "level1");
    // Nothing of the intro plays on while the level loads: no music comes back.
    ASSERT_TRUE(run_until([scenes] { return !scenes->is_loading; }));
    EXPECT_EQ(finished, 1);
    EXPECT_NE(root->music_player->stream(), main_music);
}

// The intro alone on a canvas layer, with no menu around it. It waits for start(), which leaves a
// test time to change the replica lists first.
class IntroOnItsOwnTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        auto* layer = tree->root()->add_child(std::make_unique<engine::CanvasLayer>("Layer"));
        intro = layer->add_child(std::make_unique<NewGameIntro>());
        intro->on_finished.connect([this] { ++finished; });
        run_frames(1);
    }
    NewGameIntro* intro = nullptr;
    int finished = 0;
};

TEST_F(IntroOnItsOwnTest, ScenesWithoutReplicasOnlyFadeInAndOut) {
    // Scene 6 has three lists of its own, so clearing scene_replicas alone would leave lines that
    // wait for a confirm.
    for (auto& list : intro->scene_replicas) list.clear();
    intro->scene_6_tolvin_replicas.clear();
    intro->scene_6_tolvin_2_replicas.clear();
    intro->scene_6_mekk_replicas.clear();
    intro->run_task(intro->start());
    std::map<int, int> frames_shown;
    bool icon_ever = false;
    for (int frame = 0; frame < 60 * 60 && finished == 0; ++frame) {
        run_frames(1);
        // visible() adds 0 or 1, so each entry ends as the number of frames in which that scene
        // was shown.
        for (int i = 0; i < NewGameIntro::SCENE_COUNT; ++i) frames_shown[i] += intro->scene_control[size_t(i)]->visible();
        icon_ever = icon_ever || intro->next_button_sprite->visible();
    }
    EXPECT_EQ(finished, 1) << "no confirm needed";
    EXPECT_FALSE(icon_ever);
    // Two fades of 60 frames make 120; scene 5 has 60 more for its speech box, 180 in all. The
    // tolerance of 2 allows for frames at the edges.
    for (int i : {0, 1, 2}) EXPECT_NEAR(frames_shown[i], 120, 2) << "scene " << i + 1 << ": two fades";
    EXPECT_NEAR(frames_shown[4], 180, 2) << "scene 5: two fades and the speech box";
}

TEST_F(IntroOnItsOwnTest, InSceneOneOnlyTheSecondReplicaIsSpoken) {
    // Starts at 1 to spare scene 1. Scene 6's own lists may stay, as the loop below stops on
    // reaching scene 2.
    for (size_t i = 1; i < intro->scene_replicas.size(); ++i) intro->scene_replicas[i].clear();
    intro->scene_replicas[0] = {"first replica", "second replica", "third replica"};
    intro->run_task(intro->start());
    std::map<std::string, std::set<std::string>> animation_while_typing;
    for (int frame = 0; frame < 60 * 30 && intro->current_scene() != 1; ++frame) {
        if (intro->is_typing()) {
            // Collects every animation seen while a line is being typed, so a change halfway
            // through would leave two names and fail the comparison.
            animation_while_typing[intro->current_text_label->text()].insert(intro->scene_1_animator->animation());
        }
        if (intro->next_button_sprite->visible()) {
            input().action_press("jump");
            run_frames(1);
            input().action_release("jump");
        }
        run_frames(1);
    }
    // A line that was never typed gets an empty set from the lookup, so this fails for a missing
    // line as well as for a wrong animation.
    EXPECT_EQ(animation_while_typing["first replica"], std::set<std::string>{"idle"});
    EXPECT_EQ(animation_while_typing["second replica"], std::set<std::string>{"talk"});
    EXPECT_EQ(animation_while_typing["third replica"], std::set<std::string>{"idle"});
}

// Scenes 4 and 5: whoever spoke falls silent once his line is typed and his talking time is
// over, so while the scene waits for the player nothing in it talks: neither the portrait nor
// the inventor in the picture.
TEST_F(IntroOnItsOwnTest, InTheConversationsNothingTalksWhileTheSceneWaitsForThePlayer) {
    // Leaves lines only in scenes 4 and 5, indices 3 and 4, so any wait comes from one of these
    // conversations.
    for (size_t i : {0, 1, 2, 5}) intro->scene_replicas[i].clear();
    intro->scene_6_tolvin_replicas.clear();
    intro->scene_6_tolvin_2_replicas.clear();
    intro->scene_6_mekk_replicas.clear();
    // With empty lists the final counts would compare 0 with 0 and pass without a single wait
    // having been checked.
    ASSERT_FALSE(intro->scene_replicas[3].empty());
    ASSERT_FALSE(intro->scene_replicas[4].empty());
    intro->run_task(intro->start());
    std::map<int, int> waits;
    for (int frame = 0; frame < 60 * 120 && finished == 0; ++frame) {
        if (intro->next_button_sprite->visible()) {
            const int scene = intro->current_scene();
            SCOPED_TRACE(scene + 1);
            ++waits[scene];
            engine::AnimatedSprite2D* portrait = scene == 3 ? intro->scene_4_animator : intro->scene_5_animator;
            EXPECT_FALSE(portrait->animation().ends_with("_talk")) << portrait->animation();
            // Checked during scene 5 as well, so the inventor must still be idle after his own
            // scene is over.
            EXPECT_EQ(intro->scene_4_sprock_animator->animation(), "idle");
            input().action_press("jump");
            run_frames(1);
            input().action_release("jump");
        }
        run_frames(1);
    }
    EXPECT_EQ(finished, 1);
    // One wait per replica, exactly: a skipped line would lower the count, and a confirm that
    // failed to move the scene on would raise it.
    EXPECT_EQ(waits[3], int(intro->scene_replicas[3].size()));
    EXPECT_EQ(waits[4], int(intro->scene_replicas[4].size()));
}

TEST_F(IntroOnItsOwnTest, EveryTextKeyIsTranslatedInEveryLanguage) {
    std::map<std::string, std::set<std::string>> keys_by_locale = translated_keys_by_locale();
    const std::vector<std::string> keys = intro->all_replica_keys();
    // Guards the loops below, which would pass without checking anything if the list of keys came
    // back empty.
    EXPECT_GE(keys.size(), 12u);
    for (const char* locale : Global::LOCALE_CODES) {
        for (const std::string& key : keys) {
            // A locale with no texts at all gets an empty set here, so each of its keys is
            // reported.
            EXPECT_TRUE(keys_by_locale[locale].contains(key)) << key << " has no text in " << locale;
        }
    }
}

}  // namespace
}  // namespace game::testing
