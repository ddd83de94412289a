#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/canvas_layer.h"

namespace engine {
class Control;
class InputEvent;
class Label;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class NewGameIntro;

// The title screen. On its first showing it runs its title sequence while the root plays the
// intro music; with `skip_intro` (set before it enters the tree) it shows its rows at once
// and plays the root's main music.
class MainMenu : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/main_menu/main_menu";

    enum class Row { NEW_GAME, CONTINUE, SETTINGS, EXIT };
    // Translation key of each row, by Row value.
    static constexpr std::array<const char*, 4> ROW_KEYS = {"MENU_NEW_GAME", "MENU_CONTINUE", "MENU_SETTINGS",
                                                            "MENU_EXIT"};
    // Input actions that move the selection and choose the selected row.
    static constexpr const char* ACTION_UP = "up";
    static constexpr const char* ACTION_DOWN = "crouch";
    static constexpr const char* ACTION_ACCEPT = "dialog_action";
    // Length of the title sequence: the logo drops in, then the rows appear one by one.
    static constexpr double LOGO_DROP_SECONDS = 0.9;
    static constexpr double ROW_FADE_SECONDS = 0.3;
    static constexpr double ROW_STAGGER_SECONDS = 0.12;

    MainMenu();
    ~MainMenu() override;

    bool skip_intro = false;

    // The rows shown, top to bottom: Continue only when the save holds a started game, Exit
    // not in a browser.
    const std::vector<Row>& rows() const { return rows_; }
    engine::Label* row_label(int index) const { return row_labels_.at(static_cast<size_t>(index)); }
    int selected_index() const { return selected_; }
    // Selects a row, wrapping around at either end.
    void select(int index);
    // The title sequence has ended (or was skipped): the rows take input.
    bool is_ready_for_input() const { return sequence_done_; }
    // Runs a row's command: New game clears the progress in the save, plays the new-game intro
    // and then loads level 1; Exit
    // stores the settings, saves and quits. Once New game has started, the menu takes no more
    // input.
    void activate(Row row);
    bool is_action_started() const { return action_started_; }

    engine::TextureRect* logo = nullptr;
    // The new-game intro, hidden until New game plays it.
    NewGameIntro* intro = nullptr;

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    void build_backdrop();
    void build_rows();
    void refresh_texts();
    void play_title_sequence();
    void finish_title_sequence();
    void place_cursor();
    void play_ui_sound(const char* path);

    std::vector<Row> rows_;
    std::vector<engine::Label*> row_labels_;
    engine::Control* rows_box_ = nullptr;
    engine::Control* cursor_holder_ = nullptr;
    engine::TextureRect* cursor_ = nullptr;
    std::shared_ptr<engine::Tween> sequence_;
    engine::Task start_new_game();
    void load_first_level();

    int selected_ = 0;
    bool sequence_done_ = false;
    bool action_started_ = false;
};

}  // namespace game
