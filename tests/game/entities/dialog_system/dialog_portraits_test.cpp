// Every speaker a dialog file names has its portrait in the dialog window's sheet: a looping
// talking animation under the speaker's name (the window counts its loops before it goes
// still) and a still one under name + "_idle", in frames the size of the window's portrait box.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/assets.h"
#include "engine/render/sprite_frames.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/dialog_system/text_with_portrait.h"

namespace game {
namespace {

constexpr engine::Vec2i PORTRAIT_FRAME{32, 32};

// The portraits a dialog shows. The callers fill in the speakers of its lines on a copy:
// "player" becomes either of the hero's forms, "npc" the character who plays the file. A
// question's speaker is shown as written; "" shows no portrait.
std::set<std::string> portraits_of(const DialogResource& dialog) {
    std::set<std::string> names;
    for (const auto& event : dialog.events) {
        if (const auto* choice = dynamic_cast<const DialogChoiceEvent*>(event.get())) {
            if (!choice->character.empty()) names.insert(choice->character);
            continue;
        }
        const auto* text = dynamic_cast<const DialogTextEvent*>(event.get());
        const std::string speaker = text ? text->character : "";
        if (speaker == "player") {
            names.insert({"mekk", "tolvin"});
        } else if (!speaker.empty() && speaker != "npc") {
            names.insert(speaker);
        }
    }
    return names;
}

TEST(DialogPortraits, EverySpeakerOfEveryDialogFileTalksAndGoesStillInAFrameOfTheBoxsSize) {
    const auto sheet = engine::Assets::sprite_frames(DialogSystemTextWithPortrait::PORTRAIT_SHEET);
    ASSERT_TRUE(sheet);
    const std::filesystem::path folder =
        std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets" / std::string(DialogFileReader::FOLDER);
    std::set<std::string> checked;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto dialog = DialogFileReader::read_file(entry.path().string());
        ASSERT_TRUE(dialog);
        for (const std::string& speaker : portraits_of(*dialog)) {
            checked.insert(speaker);
            const engine::SpriteAnimation* talk = sheet->get_animation(speaker);
            const engine::SpriteAnimation* still = sheet->get_animation(speaker + "_idle");
            ASSERT_TRUE(talk && still) << "no portrait for the speaker \"" << speaker << "\"";
            EXPECT_TRUE(talk->loop) << speaker << ": a talking portrait that stops never goes still";
            EXPECT_GE(talk->frames.size(), 2u) << speaker << ": the mouth does not move";
            for (const engine::SpriteAnimation* animation : {talk, still}) {
                for (const engine::SpriteFrame& frame : animation->frames) {
                    EXPECT_EQ(frame.texture.size(), PORTRAIT_FRAME) << animation->name;
                }
            }
        }
    }
    // The villains of the last level speak in their own files.
    EXPECT_TRUE(checked.contains("arcwright"));
    EXPECT_TRUE(checked.contains("grimshank"));
}

}  // namespace
}  // namespace game
