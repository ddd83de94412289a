// The dialog window in a running level, as the player sees it: a dialog file played in the
// test level in three languages. MEKKANAUT_DIALOG_SHOTS=<folder> keeps the pictures.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class DialogWindowTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        SceneManager::instance()->load_level("test_level");
        for (int i = 0; i < 600 && !ServiceLocator::player_instance(); ++i) run_frames(1);
        ASSERT_NE(ServiceLocator::dialog_system_instance(), nullptr);
    }

    void confirm() {
        for (bool pressed : {true, false}) {
            input().parse_input_event(engine::InputEvent::make_action("jump", pressed));
            run_frames(1);
        }
    }

    // The canvas now; kept as <folder>/dialog_<name>.png when pictures are asked for.
    engine::Canvas shoot(const std::string& name) {
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        if (const char* folder = std::getenv("MEKKANAUT_DIALOG_SHOTS")) canvas.save_png(std::string(folder) + "/dialog_" + name + ".png");
        return canvas;
    }

    // Pixels of the window's text colour inside its text box: the text was drawn.
    static int text_pixels(const engine::Canvas& canvas, const engine::Rect2& box) {
        int count = 0;
        for (int y = int(box.position.y); y < int(box.position.y + box.size.y); ++y) {
            for (int x = int(box.position.x); x < int(box.position.x + box.size.x); ++x) {
                const engine::Rgba8 p = canvas.image().get_pixel(x, y);
                count += (p.r > 0xe0 && p.g > 0xe0 && p.b > 0xe0) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(DialogWindowTest, ADialogFilePlaysItsPagesAndQuestionInEachLanguage) {
    const std::optional<DialogResource> guide = DialogFileReader::load("test_level_guide");
    ASSERT_TRUE(guide);
    DialogSystem* dialogs = ServiceLocator::dialog_system_instance();
    struct Case {
        const char* name;
        Global::Language language;
    };
    for (const Case c : {Case{"en", Global::Language::ENG}, Case{"ja", Global::Language::JA},
                         Case{"ru", Global::Language::RU}}) {
        SCOPED_TRACE(c.name);
        Global::instance()->set_language(c.language);
        const DialogResource dialog = guide->with_speakers("tolvin", "npc");
        EventBus::instance()->show_dialog_with_portrait.emit(const_cast<DialogResource*>(&dialog));
        run_seconds(5.0);
        ASSERT_NE(dialogs->dialog(), nullptr);
        EXPECT_FALSE(dialogs->is_typing());
        const engine::Rect2 text_box = dialogs->dialog_node()->text_label->get_global_rect();
        EXPECT_GT(text_pixels(shoot(std::string(c.name) + "_page"), text_box), 40);
        // Page by page through the two lines to the question and its answers.
        int pages_shown = 1;
        while (dialogs->index() < 2 && pages_shown < 20) {
            confirm();
            run_seconds(4.0);
            ++pages_shown;
        }
        EXPECT_GE(pages_shown - 1, 3) << "pages before the question";
        ASSERT_EQ(dialogs->index(), 2);
        EXPECT_TRUE(dialogs->dialog_node()->choice_container->visible());
        shoot(std::string(c.name) + "_choice");
        input().parse_input_event(engine::InputEvent::make_action("right", true));
        run_frames(1);
        shoot(std::string(c.name) + "_choice_no");
        input().parse_input_event(engine::InputEvent::make_action("right", false));
        confirm();
        EXPECT_EQ(dialogs->index(), 4);
        run_seconds(2.0);
        confirm();
        run_seconds(0.5);
        EXPECT_FALSE(dialogs->is_active());
    }
}

}  // namespace
}  // namespace game::testing
