// The text-fit screen's full check: a page taller or wider than its window is listed once per
// language, a window that is not laid out and a source without replicas are named, a missing
// translation is passed over, and the screen ends where it was. Paging through the source list
// never lays out windows that are gone. CTest mekkanaut_texts_fit runs the check over the game's own sources.
#include "game/entities/world/levels/scenes/level_language/level_language.h"

#include <gtest/gtest.h>

#include "engine/io/translation_server.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/gui/cut_scenes/cut_scene_links.h"
#include "game/entities/gui/cut_scenes/cut_scenes.h"
#include "game/entities/gui/gui_style.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// A cut-scene with two windows: one too low for a single line, one of no height at all.
class CrampedScene : public CutScenes {
public:
    CrampedScene() : CutScenes("CrampedScene") {
        for (size_t i = 0; i < 2; ++i) {
            scene_control[i] = create_child<engine::Control>(i ? "Scene2" : "Scene1");
            scene_control[i]->set_rect({{0, 0}, {256, 224}});
            scene_text[i] = scene_control[i]->create_child<engine::RichTextLabel>("Text");
            scene_text[i]->set_font(gui_style::text_font());
            scene_text[i]->set_rect({{10, 170}, {200, i ? 0.0f : 5.0f}});
        }
    }
    std::array<engine::Control*, 2> scene_control{};
    std::array<engine::RichTextLabel*, 2> scene_text{};
    std::vector<std::string> scene_1_replicas{"OUTRO_1_SCENE_1_P1", "NO_SUCH_KEY"};
    std::vector<std::string> scene_2_replicas{"OUTRO_1_SCENE_1_P2"};
};

// A cut-scene with one window tall enough for any page but narrower than a single glyph.
class NarrowScene : public CutScenes {
public:
    NarrowScene() : CutScenes("NarrowScene") {
        scene_control[0] = create_child<engine::Control>("Scene1");
        scene_control[0]->set_rect({{0, 0}, {256, 224}});
        scene_text[0] = scene_control[0]->create_child<engine::RichTextLabel>("Text");
        scene_text[0]->set_font(gui_style::text_font());
        scene_text[0]->set_autowrap_mode(engine::AutowrapMode::OFF);
        scene_text[0]->set_rect({{10, 10}, {4.0f, 200.0f}});
    }
    std::array<engine::Control*, 1> scene_control{};
    std::array<engine::RichTextLabel*, 1> scene_text{};
    std::vector<std::string> scene_1_replicas{"OUTRO_1_SCENE_1_P1"};
};

constexpr const char* CRAMPED = "tests/cramped_scene";
constexpr const char* NARROW = "tests/narrow_scene";

class LevelLanguageTest : public GameFixture {
protected:
    LevelLanguage* start_screen() {
        start(false);
        auto cramped = engine::ClassDB::instance().register_class<CrampedScene, CutScenes>("CrampedScene");
        cut_scene_links::link_scenes(cramped, &CrampedScene::scene_control, &CrampedScene::scene_text);
        cramped.property("scene_1_replicas", &CrampedScene::scene_1_replicas)
            .property("scene_2_replicas", &CrampedScene::scene_2_replicas);
        engine::SceneRegistry::instance().register_scene(CRAMPED, [] { return std::make_unique<CrampedScene>(); });
        auto narrow = engine::ClassDB::instance().register_class<NarrowScene, CutScenes>("NarrowScene");
        cut_scene_links::link_scenes(narrow, &NarrowScene::scene_control, &NarrowScene::scene_text);
        narrow.property("scene_1_replicas", &NarrowScene::scene_1_replicas);
        engine::SceneRegistry::instance().register_scene(NARROW, [] { return std::make_unique<NarrowScene>(); });
        auto* screen = tree->root()->add_child(std::make_unique<LevelLanguage>());
        run_frames(2);
        return screen;
    }
    static LevelLanguage::Source cramped_source() {
        LevelLanguage::Source cramped;
        cramped.title = "Тесно";
        cramped.scene = CRAMPED;
        return cramped;
    }
    // A dialog whose file is not there.
    static LevelLanguage::Source source_without_replicas() {
        LevelLanguage::Source none;
        none.title = "Пусто";
        none.kind = LevelLanguage::SourceKind::DIALOG;
        none.dialog = "no_such_dialog";
        return none;
    }
};

TEST_F(LevelLanguageTest, CheckListsEachPageThatDoesNotFitInEveryLanguage) {
    LevelLanguage* screen = start_screen();
    const LevelLanguage::Source cramped = cramped_source();
    const LevelLanguage::Source none = source_without_replicas();
    screen->set_sources({cramped, none});
    screen->switch_locale(1);
    run_frames(2);
    const std::string locale = LevelLanguage::LOCALES[size_t(screen->current_locale())];
    EXPECT_EQ(engine::TranslationServer::instance().locale(), locale);
    ASSERT_EQ(screen->replicas().size(), 3u);
    screen->open_source(1);
    run_frames(2);
    screen->run_task(screen->run_check());
    ASSERT_TRUE(run_until([&] { return !screen->is_checking(); }, 3000));

    const LevelLanguage::CheckResult& result = screen->last_check();
    // Per language: the low window overflows on its first page, the flat one is not laid out;
    // the key without a translation is passed over. The source without replicas is named once.
    EXPECT_EQ(result.replicas, 12);
    EXPECT_EQ(result.problems.size(), 25u);
    EXPECT_EQ(std::count(result.problems.begin(), result.problems.end(), "Пусто · реплик нет"), 1);
    for (const std::string& code : LevelLanguage::LOCALES) {
        const std::string overflow = "Тесно · " + code + " · OUTRO_1_SCENE_1_P1";
        EXPECT_NE(std::find(result.problems.begin(), result.problems.end(), overflow), result.problems.end())
            << overflow;
    }
    EXPECT_EQ(std::count(result.problems.begin(), result.problems.end(), "Тесно · OUTRO_1_SCENE_1_P2 · окно не разложено"),
              12);
    const std::string report = LevelLanguage::report_of(result);
    EXPECT_TRUE(report.starts_with("Проверено реплик: 12, страниц: ")) << report;
    EXPECT_NE(report.find("Не поместилось: 25\n\n"), std::string::npos);
    // Back where it was: the source open before, its first replica, the language set.
    EXPECT_EQ(screen->current_source(), 1);
    EXPECT_EQ(screen->current_replica(), 0);
    EXPECT_EQ(LevelLanguage::LOCALES[size_t(screen->current_locale())], locale);
    EXPECT_EQ(engine::TranslationServer::instance().locale(), locale);
}

TEST_F(LevelLanguageTest, CheckListsAPageWiderThanItsWindow) {
    LevelLanguage* screen = start_screen();
    LevelLanguage::Source narrow;
    narrow.title = "Узко";
    narrow.scene = NARROW;
    screen->set_sources({narrow});
    run_frames(2);
    // Every line of the page is lower than the window: only its width overflows.
    ASSERT_EQ(screen->replicas().size(), 1u);
    EXPECT_EQ(screen->state_label->text().find("не влезает") != std::string::npos, true) << screen->state_label->text();
    screen->run_task(screen->run_check());
    ASSERT_TRUE(run_until([&] { return !screen->is_checking(); }, 3000));
    const LevelLanguage::CheckResult& result = screen->last_check();
    EXPECT_EQ(result.replicas, 12);
    ASSERT_EQ(result.problems.size(), 12u);
    for (const std::string& code : LevelLanguage::LOCALES) {
        const std::string overflow = "Узко · " + code + " · OUTRO_1_SCENE_1_P1";
        EXPECT_NE(std::find(result.problems.begin(), result.problems.end(), overflow), result.problems.end())
            << overflow;
    }
}

TEST_F(LevelLanguageTest, SourceWithoutReplicasOpenedWhileAShowWaitsLaysOutNothingGone) {
    LevelLanguage* screen = start_screen();
    const LevelLanguage::Source cramped = cramped_source();
    const LevelLanguage::Source none = source_without_replicas();
    screen->set_sources({none, cramped, none});
    run_frames(2);
    // Two Down presses in the source list in one frame: the first opens the scene and its show
    // waits for the next frame, the second frees the scene's windows for a source with none.
    screen->handle(LevelLanguage::Action::LIST);
    screen->handle(LevelLanguage::Action::DOWN);
    screen->handle(LevelLanguage::Action::DOWN);
    run_frames(3);
    EXPECT_EQ(screen->current_source(), 2);
    EXPECT_TRUE(screen->replicas().empty());
    EXPECT_TRUE(screen->pages().empty());
    EXPECT_EQ(screen->status_label->text(), "Пусто — реплик нет");
}

}  // namespace
}  // namespace game::testing
