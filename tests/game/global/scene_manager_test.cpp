// Level loading: the order of its events, dropped requests, the stage card, the watchdog, the
// main menu and a level started on its own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"

#include "engine/core/log.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/levels/boss_arena_director.h"
#include "game/entities/world/levels/enemy_gallery_level.h"
#include "game/game_setup.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// A transition screen that never finishes (the watchdog's case).
class StuckScreen : public engine::CanvasLayer {
public:
    StuckScreen() : engine::CanvasLayer("StuckScreen") {}
};

class SceneManagerTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        manager = SceneManager::instance();
        root = ServiceLocator::game_instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(root, nullptr);
        auto* bus = EventBus::instance();
        const auto record = [this](const char* name) {
            return [this, name] { events.push_back(std::string(name) + ":" + manager->current_level.value_or("")); };
        };
        bus->ui_on_ui_unloaded.connect(record("ui_unloaded"));
        bus->level_on_level_unloaded.connect(record("level_unloaded"));
        bus->level_on_level_loaded.connect(record("level_loaded"));
        bus->on_game_ready.connect([this] {
            events.push_back("game_ready:" + manager->current_level.value_or(""));
            hud_at_ready = root->gui_container->find_child("GUI", false) != nullptr;
            loading_at_ready = manager->is_loading;
        });
    }
    // Loads a level and runs frames until it is ready (at most `seconds`).
    void load_and_wait(const std::string& key, double seconds = 10.0) {
        events.clear();
        manager->load_level(key);
        for (int i = 0; i < static_cast<int>(seconds * 60) && manager->is_loading; ++i) run_frames(1);
        run_frames(1);
    }
    bool showing_card() const {
        for (int i = 0; i < root->gui_container->get_child_count(); ++i) {
            auto* screen = dynamic_cast<SceneTransitionScreen*>(root->gui_container->get_child(i));
            if (screen && screen->has_card()) return true;
        }
        return false;
    }
    engine::Node* current_level_node() const {
        return root->level_container->get_child_count() > 0 ? root->level_container->get_child(0) : nullptr;
    }
    SceneManager* manager = nullptr;
    Game* root = nullptr;
    std::vector<std::string> events;
    bool hud_at_ready = false;
    bool loading_at_ready = true;
};

TEST_F(SceneManagerTest, EventsComeInOrderWithTheNewKeyAlreadySet) {
    load_and_wait("test_level");
    // From the menu (the disclaimer here): the interface goes, no level was there. The level
    // loader hears the level's announcement first (it connected first) and announces the
    // game ready from inside it.
    EXPECT_EQ(events, (std::vector<std::string>{"ui_unloaded:test_level", "ui_unloaded:test_level",
                                                "game_ready:test_level", "level_loaded:test_level"}));
    EXPECT_TRUE(hud_at_ready);
    EXPECT_FALSE(loading_at_ready);
    ASSERT_NE(current_level_node(), nullptr);
    EXPECT_EQ(current_level_node()->scene_file_path(), "entities/world/levels/scenes/test_level");

    load_and_wait("level1boss");
    EXPECT_EQ(events, (std::vector<std::string>{"ui_unloaded:level1boss", "level_unloaded:level1boss",
                                                "ui_unloaded:level1boss", "game_ready:level1boss",
                                                "level_loaded:level1boss"}));
    EXPECT_EQ(root->level_container->get_child_count(), 1);
    EXPECT_EQ(current_level_node()->scene_file_path(), "entities/world/levels/scenes/level_1_boss");
    // A fresh HUD after every load.
    EXPECT_EQ(root->gui_container->get_child_count(), 1);
}

TEST_F(SceneManagerTest, RequestsDuringALoadAndUnknownKeysAreDropped) {
    engine::ScopedLogCapture log;
    manager->load_level("no_such_level");
    EXPECT_FALSE(manager->is_loading);
    EXPECT_FALSE(manager->current_level.has_value());
    manager->load_level("level1boss");
    manager->load_level("level2boss");
    EXPECT_EQ(manager->current_level, "level1boss");
    for (int i = 0; i < 600 && manager->is_loading; ++i) run_frames(1);
    EXPECT_EQ(current_level_node()->scene_file_path(), "entities/world/levels/scenes/level_1_boss");
    EXPECT_TRUE(log.warnings().empty());
    manager->load_level_by_index(SceneManager::Levels::None);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(log.has_warning("load_level_by_index: уровень 0 не зарегистрирован — загрузка пропущена."));
}

TEST_F(SceneManagerTest, TheStageCardShowsOncePerSave) {
    int frames = 0;
    manager->load_level("level2");
    bool card = false;
    while (manager->is_loading && frames < 900) {
        run_frames(1);
        ++frames;
        card = card || showing_card();
    }
    EXPECT_TRUE(card);
    EXPECT_GE(frames, 7 * 60);  // fade 0.35 s + the 7 s card
    EXPECT_LE(frames, 8 * 60);
    EXPECT_TRUE(Storage::instance()->load(Storage::SaveSection::LEVEL, "scene_transition_level_2", false).as_bool());

    frames = 0;
    card = false;
    manager->load_level("level2");
    while (manager->is_loading && frames < 900) {
        run_frames(1);
        ++frames;
        card = card || showing_card();
    }
    EXPECT_FALSE(card);
    EXPECT_LE(frames, 60);  // fade 0.35 s + 0.5 s
}

TEST_F(SceneManagerTest, TheWatchdogFinishesAStuckTransitionInRealTime) {
    engine::SceneRegistry::instance().register_scene("tests/stuck_screen", [] { return std::make_unique<StuckScreen>(); });
    manager->loading_screen = "tests/stuck_screen";
    engine::ScopedLogCapture log;
    tree->set_time_scale(0.25);
    manager->load_level("level3boss");
    // The watchdog is armed once the (slowed) fade to black is over and the screen is up.
    while (!root->gui_container->find_child("StuckScreen", false)) run_frames(1);
    tree->set_paused(true);
    run_seconds(11.9);
    EXPECT_TRUE(manager->is_loading);
    run_seconds(0.2);
    EXPECT_FALSE(manager->is_loading);
    ASSERT_NE(current_level_node(), nullptr);
    EXPECT_EQ(current_level_node()->scene_file_path(), "entities/world/levels/scenes/level_3_boss");
    EXPECT_TRUE(log.has_warning("SceneManager: экран перехода не ответил за 12 с, доводим переход сами"));
    EXPECT_FALSE(tree->paused());
}

TEST_F(SceneManagerTest, AnOlderWatchdogLeavesANewerLoadAlone) {
    engine::SceneRegistry::instance().register_scene("tests/stuck_screen", [] { return std::make_unique<StuckScreen>(); });
    manager->loading_screen = "tests/stuck_screen";
    manager->load_level("level3boss");
    run_seconds(6);
    // Finish this transition by hand, then start another load before the first watchdog fires.
    EventBus::instance()->on_scene_transition_finish.emit();
    run_frames(2);
    ASSERT_FALSE(manager->is_loading);
    manager->load_level("level4boss");
    run_seconds(6.5);  // the first watchdog fires now
    EXPECT_TRUE(manager->is_loading);
    EXPECT_EQ(current_level_node(), nullptr);
    run_seconds(6);  // the second one finishes this load
    EXPECT_FALSE(manager->is_loading);
    EXPECT_EQ(current_level_node()->scene_file_path(), "entities/world/levels/scenes/level_4_boss");
}

// Every key the story can load has its own scene: the five levels are maps on the level base,
// the five boss levels are fights staged by an arena director, and the finale scenes are their
// own; the enemy gallery stands in for none of them.
TEST_F(SceneManagerTest, EveryLevelKeyLoadsItsOwnContent) {
    for (const SceneManager::LevelEntry& level : SceneManager::default_levels()) {
        SCOPED_TRACE(level.key);
        ASSERT_TRUE(engine::SceneRegistry::instance().has(level.scene));
        const std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(level.scene);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(dynamic_cast<EnemyGalleryLevel*>(made.get()), nullptr);
        if (level.key.ends_with("boss")) {
            EXPECT_NE(dynamic_cast<BossArenaDirector*>(made.get()), nullptr) << "a fight";
        } else if (!level.key.starts_with("level_final")) {
            EXPECT_NE(dynamic_cast<BaseLevel*>(made.get()), nullptr) << "a level map";
        }
    }
}

TEST_F(SceneManagerTest, TheMainMenuReplacesLevelAndInterface) {
    load_and_wait("test_level");
    events.clear();
    tree->set_paused(true);
    manager->load_main_menu();
    run_frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"ui_unloaded:test_level", "level_unloaded:test_level"}));
    EXPECT_FALSE(tree->paused());
    EXPECT_EQ(root->level_container->get_child_count(), 0);
    auto* menu = dynamic_cast<MainMenu*>(root->gui_container->find_child("MainMenu", false));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->skip_intro);  // its first showing: the title sequence plays
    manager->load_main_menu();
    run_frames(1);
    ASSERT_EQ(root->gui_container->get_child_count(), 1);
    menu = dynamic_cast<MainMenu*>(root->gui_container->get_child(0));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->skip_intro);
}

class LevelOnItsOwnTest : public GameFixture {};

TEST_F(LevelOnItsOwnTest, GetsARootWithAHudAndNoMenu) {
    engine::AudioLibrary::get().clear();
    start_game(*tree, false, "level1");
    tree->initialize();
    run_frames(2);
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->need_load_main_menu);
    EXPECT_TRUE(root->is_inside_tree());
    EXPECT_NE(root->gui_container->find_child("GUI", false), nullptr);
    run_seconds(6);
    EXPECT_EQ(root->gui_container->find_child("DisclaimerScreen", false), nullptr);
    EXPECT_EQ(root->gui_container->find_child("MainMenu", false), nullptr);
    // Without the title, its music is never even read.
    EXPECT_FALSE(engine::AudioLibrary::get().is_loaded("audio/music/title_intro"));
    EXPECT_FALSE(engine::AudioLibrary::get().is_loaded("audio/music/title_main"));
    // A later load unloads the lone level under the window root like any other.
    SceneManager::instance()->load_level("level1boss");
    for (int i = 0; i < 600 && SceneManager::instance()->is_loading; ++i) run_frames(1);
    run_frames(1);
    EXPECT_EQ(tree->root()->find_child("level_1", false), nullptr);
    ASSERT_EQ(root->level_container->get_child_count(), 1);
}

}  // namespace
}  // namespace game::testing
