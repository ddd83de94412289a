#pragma once

#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/canvas_layer.h"
#include "game/entities/gui/menu_stick.h"

namespace engine {
class Control;
class InputEvent;
class Label;
class RichTextLabel;
}  // namespace engine

namespace game {

// The developer's text-fit screen: shows every replica of the cut-scenes and main dialogs in
// the very windows the game uses, page by page, in each of the twelve languages, marks whether
// the page shown fits its window, and on request checks every page of every replica in every
// language and reports those that do not fit. It never plays a scene or a dialog: it only
// places their windows and sets text into them. Nothing in the game opens it; started with
// "--check-texts" it runs the full check at once, prints the report and quits, with exit code
// 1 when a page does not fit.
class LevelLanguage : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_language/level_language";
    static constexpr const char* SCENE_KEY = "level_language";
    static constexpr const char* CHECK_SWITCH = "--check-texts";
    static constexpr const char* EMPTY_PAGE = "(на этом языке страница пустая)";
    static const std::vector<std::string> LOCALES;

    enum class Action { NONE, UP, DOWN, LEFT, RIGHT, CONFIRM, CANCEL, LIST, CHECK, PREV_SOURCE, NEXT_SOURCE };
    enum class SourceKind { CUT_SCENE, FIXED_KEYS, DIALOG };

    struct Source {
        std::string title;
        SourceKind kind = SourceKind::CUT_SCENE;
        // The scene (cut-scenes) and the path of the cut-scene node inside it (empty: the root).
        std::string scene;
        std::string node_path;
        // FIXED_KEYS: the keys and their speaker; DIALOG: the dialog file's name.
        std::vector<std::string> keys;
        std::string speaker;
        std::string dialog;
    };
    struct Replica {
        engine::RichTextLabel* label = nullptr;
        engine::Control* container = nullptr;
        std::string key;
        std::string speaker;
        bool is_choice = false;
    };
    struct CheckResult {
        int replicas = 0;
        int pages = 0;
        std::vector<std::string> problems;
    };

    LevelLanguage();
    ~LevelLanguage() override;

    // The fifteen sources of the game's scenes and dialogs (a named dialog whose file is not in
    // the game yet is left out, with a line in the log), then every other dialog file.
    static std::vector<Source> build_sources();
    // The action of a key or gamepad event (the stick through `stick`).
    static Action action_of(const engine::InputEvent& event, MenuStick& stick);
    // The report text of a check.
    static std::string report_of(const CheckResult& result);

    // The screen every view is drawn on; source_host holds the windows of the open source.
    engine::Control* screen = nullptr;
    engine::Control* source_host = nullptr;
    engine::Label* status_label = nullptr;
    engine::Label* state_label = nullptr;
    engine::Label* hint_label = nullptr;
    engine::Control* source_list_panel = nullptr;
    engine::RichTextLabel* source_list_label = nullptr;
    engine::Control* report_panel = nullptr;
    engine::RichTextLabel* report_label = nullptr;

    const std::vector<Source>& sources() const { return sources_; }
    // Pages other sources (build_sources() when the screen starts); opens the first.
    void set_sources(std::vector<Source> sources);
    const std::vector<Replica>& replicas() const { return replicas_; }
    int current_source() const { return source_index_; }
    int current_replica() const { return replica_index_; }
    int current_page() const { return page_index_; }
    const std::vector<std::string>& pages() const { return pages_; }
    int current_locale() const { return locale_index_; }
    bool is_checking() const { return checking_; }
    // The last full check's result.
    const CheckResult& last_check() const { return last_check_; }

    // What each action does in the view that is open.
    void handle(Action action);
    void open_source(int index);
    void switch_locale(int step);
    // Runs the full check over many frames; the report is shown and printed at its end.
    engine::Task run_check();

protected:
    void _ready() override;
    void _exit_tree() override;
    void _input(const engine::InputEvent& event) override;

private:
    void build_cut_scene_replicas(const Source& source);
    void build_dialog_replicas(const Source& source);
    void show_only(const Replica& replica);
    void set_portrait(const std::string& speaker);
    engine::Task show_replica(int index);
    void show_page(int index);
    void advance();
    void refresh_source_list();
    void apply_hint(bool is_gamepad);
    void set_locale(int index);
    bool overflows(const engine::RichTextLabel& label) const;
    engine::Task check_and_quit();

    std::vector<Source> sources_;
    std::vector<Replica> replicas_;
    std::vector<std::string> pages_;
    int source_index_ = 0;
    int replica_index_ = 0;
    int page_index_ = 0;
    int locale_index_ = 0;
    int show_token_ = 0;
    bool checking_ = false;
    engine::Node* current_node_ = nullptr;
    engine::Control* dialog_window_ = nullptr;
    MenuStick stick_;
    CheckResult last_check_;
};

}  // namespace game
