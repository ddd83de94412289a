// The achievement toast and the service's queue of toasts: timings on a paused tree, the hold
// across a level change, and the wait the boss arenas make before their outro.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/io/translation_server.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/achievement_toast.h"
#include "game/game_setup.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Frames are 1/60 s: a toast's life in frames from the frame it was added.
int frames_of(double seconds) {
    return static_cast<int>(seconds * 60.0 + 0.5);
}

class AchievementToastTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        tree->set_paused(true);  // toasts run while the game is paused
        EventBus::get().on_achievement_unlocked.connect([this](const std::string&) { ++unlocks; });
        AchievementManager::get().toasts_finished.connect([this] { ++finished; });
    }
    AchievementToast* toast() const {
        return dynamic_cast<AchievementToast*>(
            tree->root()->find_child("AchievementToast*", false));
    }
    // Runs until the toast on screen is gone; its lifetime in frames and its name.
    struct Shown {
        std::string name;
        int frames = 0;
    };
    Shown watch_one() {
        Shown shown;
        if (!run_until([this] { return toast() != nullptr; }, 600)) return shown;
        shown.name = toast()->name_label->text();
        while (toast() && shown.frames < 1200) {
            run_frames(1);
            ++shown.frames;
        }
        return shown;
    }
    static std::string name_of(std::string_view id) {
        return engine::tr(AchievementCatalog::name_key(id));
    }

    int unlocks = 0;
    int finished = 0;
};

TEST_F(AchievementToastTest, SlidesInRestsAndSlidesOutWhilePaused) {
    AchievementManager::get().unlock("pick_coin");
    EXPECT_TRUE(AchievementManager::get().has_pending_toasts());
    EXPECT_EQ(toast(), nullptr) << "added at the end of the frame";
    run_frames(1);
    AchievementToast* shown = toast();
    ASSERT_NE(shown, nullptr);
    const engine::Vec2 box = shown->panel->size();
    EXPECT_GT(shown->panel->position().x, std::floor(256 - box.x))
        << "slides in from off the right edge";
    EXPECT_EQ(shown->panel->position().y, std::floor(224 - box.y));
    EXPECT_TRUE(shown->icon_rect->visible());
    EXPECT_EQ(shown->title_label->text(), engine::tr("ACHIEVEMENT_UNLOCKED_TITLE"));
    run_seconds(1.0);
    EXPECT_EQ(shown->panel->position(),
              (engine::Vec2{std::floor(256 - box.x), std::floor(224 - box.y)}))
        << "rests in the bottom-right corner";
    // In all 0.35 + 3.2 + 0.3 s on screen.
    int frames = 60;
    while (toast() && frames < 600) {
        run_frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, frames_of(3.85), 2);
    EXPECT_FALSE(AchievementManager::get().has_pending_toasts());
    EXPECT_EQ(finished, 1);
}

TEST_F(AchievementToastTest, HoldTimesOfItsOwnQueuedAndZero) {
    struct Case {
        double seconds;
        double on_screen;
    };
    for (const Case c :
         {Case{-1.0, 3.85}, Case{AchievementToastQueue::SECONDS_QUEUED, 2.65}, Case{0.0, 0.65}}) {
        SCOPED_TRACE(c.seconds);
        auto made = std::make_unique<AchievementToast>();
        made->setup("Title", "Name", {}, c.seconds);
        AchievementToast* added = tree->root()->add_child(std::move(made));
        EXPECT_FALSE(added->icon_rect->visible()) << "no picture, no icon";
        const Shown shown = watch_one();
        EXPECT_NEAR(shown.frames, frames_of(c.on_screen), 2);
    }
}

TEST_F(AchievementToastTest, LongNamesWrapAtTheirWidthAndShortOnesDoNot) {
    for (const auto& [name, wraps] :
         {std::pair{"Coin", false},
          std::pair{"A name far too long to stand on one line of the toast", true}}) {
        auto made = std::make_unique<AchievementToast>();
        made->setup("Title", name);
        AchievementToast* added = tree->root()->add_child(std::move(made));
        SCOPED_TRACE(name);
        EXPECT_EQ(added->name_label->get_line_count() > 1, wraps);
        EXPECT_LE(added->name_label->get_content_width(), 128);
        EXPECT_EQ(added->name_label->custom_minimum_size().x, wraps ? 128.0f : 0.0f);
        added->queue_free();
        run_frames(1);
    }
}

// Unlocked while a level changes, three toasts wait for the next level, then show one after
// the other: the first two for the shorter queued time, the last for its own.
TEST_F(AchievementToastTest, ToastsHeldAcrossALevelLoadShowInTurnOnceTheLevelIsReady) {
    EventBus& bus = EventBus::get();
    bus.level_on_level_unloaded.emit();
    for (std::string_view id : {"pick_coin", "first_swim", "coins_99"})
        AchievementManager::get().unlock(id);
    run_seconds(2);
    EXPECT_EQ(toast(), nullptr);
    EXPECT_TRUE(AchievementManager::get().has_pending_toasts());
    bus.on_game_ready.emit();
    std::vector<Shown> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(watch_one());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].name, name_of("pick_coin"));
    EXPECT_EQ(shown[1].name, name_of("first_swim"));
    EXPECT_EQ(shown[2].name, name_of("coins_99"));
    EXPECT_NEAR(shown[0].frames, frames_of(2.65), 2);
    EXPECT_NEAR(shown[1].frames, frames_of(2.65), 2);
    EXPECT_NEAR(shown[2].frames, frames_of(3.85), 2);
    EXPECT_EQ(finished, 1) << "once, after the last";
}

// Two unlocks in one step: the first leaves the queue before the second comes, so both keep
// the full time.
TEST_F(AchievementToastTest, TwoUnlocksInOneStepBothKeepTheirOwnTime) {
    AchievementManager::get().unlock("pick_coin");
    AchievementManager::get().unlock("first_swim");
    const Shown first = watch_one();
    const Shown second = watch_one();
    EXPECT_NEAR(first.frames, frames_of(3.85), 2);
    EXPECT_NEAR(second.frames, frames_of(3.85), 2);
    EXPECT_EQ(finished, 1);
}

// The boss arenas await the toasts; a toast that goes without sliding out ends the wait too.
TEST_F(AchievementToastTest, WaitForToastsReturnsWhenTheLastToastIsGoneHoweverItWent) {
    auto* waiter = tree->root()->create_child<engine::Node>("Arena");
    waiter->set_process_mode(engine::ProcessMode::ALWAYS);
    int returned = 0;
    auto wait = [&]() -> engine::Task {
        co_await AchievementManager::get().wait_for_toasts();
        ++returned;
    };
    waiter->run_task(wait());
    EXPECT_EQ(returned, 1) << "nothing pending: at once";

    AchievementManager::get().unlock("pick_coin");
    waiter->run_task(wait());
    run_frames(10);
    EXPECT_EQ(returned, 1);
    ASSERT_NE(toast(), nullptr);
    // Taken out of the window and destroyed, not freed by its slide.
    std::unique_ptr<engine::Node> taken = tree->root()->remove_child(toast());
    taken.reset();
    run_frames(1);
    EXPECT_EQ(returned, 2);
    EXPECT_FALSE(AchievementManager::get().has_pending_toasts());
}

// The toast over level 1, in the two languages whose texts are the widest and the tallest;
// the pictures land in <build>/screenshots for a look.
class AchievementToastOverLevelTest : public GameFixture {};

TEST_F(AchievementToastOverLevelTest, RussianAndJapaneseFitTheCorner) {
    struct Shot {
        Global::Language language;
        const char* id;
        const char* file;
    };
    for (const Shot& shot :
         {Shot{Global::Language::RU, "killed_by_each_boss", "toast_level1_ru.png"},
          Shot{Global::Language::JA, "play_after_midnight", "toast_level1_ja.png"}}) {
        restart();
        start_game(*tree, false, "level1");
        tree->initialize();
        run_seconds(2);
        Global::get().set_language(shot.language);
        AchievementManager::get().unlock(shot.id);
        run_seconds(1.5);
        auto* shown =
            dynamic_cast<AchievementToast*>(tree->root()->find_child("AchievementToast*", false));
        ASSERT_NE(shown, nullptr);
        const engine::Rect2 box{shown->panel->position(), shown->panel->size()};
        EXPECT_GE(box.position.x, 0);
        EXPECT_EQ(box.position.x + box.size.x, 256);
        EXPECT_EQ(box.position.y + box.size.y, 224);
        EXPECT_LE(shown->name_label->get_content_width(), 128);
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        const std::filesystem::path folder =
            std::filesystem::path(MEKKANAUT_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(canvas.save_png((folder / shot.file).string()));
    }
}

}  // namespace
}  // namespace game::testing
