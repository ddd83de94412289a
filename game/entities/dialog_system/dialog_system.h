#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/render/canvas_layer.h"
#include "game/entities/dialog_system/dialog_resource.h"
#include "game/global/audio_manager.h"

namespace engine {
class InputEvent;
class Tween;
}  // namespace engine

namespace game {

struct DialogChoice;
class DialogSystemTextWithPortrait;

// The dialog player: shows one dialog record at a time in a fresh window, types it page by page
// at 40 characters a second beside the speaker's talking portrait, takes answers by keys, stick,
// pointer and touch, skips blank lines and announces the end. Callers start dialogs with
// `show_dialog_with_portrait` on the event hub and await `dialog_finished` (0.1 s after the
// window closed); `dialog_go_to_index` and `dialog_end_dialog` steer a running dialog. It takes
// the DialogSystemInstance slot of the service locator. One lives in every level scene.
//
// States: idle (no record, no window) -> opening (window made, one frame) -> showing events ->
// closing (window gone, 0.1 s) -> `dialog_finished` -> idle. A new dialog in any state discards
// the current window at once and replaces the dialog without `dialog_finished`.
class DialogSystem : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/dialog_system/dialog_system";
    static constexpr float STICK_ACTIVATE = 0.7f;
    static constexpr float STICK_RELEASE = 0.3f;
    // Talk loops of the portrait before it may go still.
    static constexpr int TALK_MIN_LOOPS = 3;
    static constexpr std::string_view EMPTY_DIALOG_PAGE = "__EMPTY__";
    static constexpr double CHARACTERS_PER_SEC = 40.0;
    static constexpr double FINISHED_DELAY_SEC = 0.1;
    // The interface click the menus play on a cursor move.
    static constexpr const char* CURSOR_SOUND = "audio/ui/Click sounds 5";

    DialogSystem();
    ~DialogSystem() override;

    // A record is loaded or its window still exists: from the request until the window goes.
    bool is_active() const;
    // The one confirm test of dialogs and cut-scenes: a press of "jump"; a press of
    // "dialog_action" (a mouse button only while mouse controls are on); a press, not a
    // repeat, of Enter or keypad Enter; never a key pressed with Alt, Ctrl or GUI.
    static bool is_confirm_pressed(const engine::InputEvent& event);

    // Handlers of the event hub's requests.
    void show_dialog_with_portrait(const DialogResource* dialog);
    void jump_to(int index);
    void end_dialog();
    // Shows the event at `index`; next() moves one on first.
    void play();
    void next();
    // Marks the answer row at `index`.
    void set_choose_button(int index);

    // Played whenever the selected answer changes.
    AudioManager::Clip cursor_sound;

    // Run-time state, readable for the HUD and tests.
    const DialogResource* dialog() const { return dialog_ ? &*dialog_ : nullptr; }
    int index() const { return index_; }
    bool is_typing() const { return is_typing_; }
    int page() const { return page_; }
    const std::vector<std::string>& pages() const { return pages_; }
    DialogSystemTextWithPortrait* dialog_node() const { return dialog_node_.get(); }
    int current_choice_index() const { return current_choice_index_; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta_sec) override;
    void _input(const engine::InputEvent& event) override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    engine::Task open(engine::WeakRef<DialogSystemTextWithPortrait> window, DialogResource dialog);
    engine::Task finish_after_delay();
    void discard_window();
    bool is_blank(const DialogEvent& event) const;
    void show_page(int page);
    void on_page_typed();
    void on_portrait_looped();
    void go_still();
    void select_previous();
    void select_next();
    void hover(engine::Vec2 point);
    void after_selection_changed();
    void poll_stick();
    void reset_record_state();

    std::optional<DialogResource> dialog_;
    int index_ = 0;
    engine::WeakRef<DialogSystemTextWithPortrait> dialog_node_;
    DialogEvent* current_event_ = nullptr;
    const DialogChoice* current_choice_ = nullptr;
    int current_choice_index_ = 0;
    std::shared_ptr<engine::Tween> typing_;
    bool is_typing_ = false;
    std::vector<std::string> pages_;
    int page_ = 0;
    int talk_loops_ = 0;
    bool still_pending_ = false;
    bool stick_latched_ = false;
    // Counts dialogs opened, so an opening overtaken by a newer one ends quietly.
    uint64_t openings_ = 0;
};

}  // namespace game
