/*
 * Turns a list of sources into replicas, each a text key tied to a label in a real game window,
 * and shows them translated and split into pages. Input events become an Action, and handle()
 * sends it to the open view. Every change of source or language goes through open_source, which
 * throws the old windows away and builds new ones, and show_replica waits a frame for their layout
 * before it splits the text. The full check walks the same path for each source and language,
 * sharing the indices and replicas_ with the interactive view, so input is held off by checking_
 * meanwhile.
 */
#include "game/entities/world/levels/scenes/level_language/level_language.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/sprite_frames.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/dialog_system/events/dialog_choice_event.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/entities/gui/cut_scenes/cut_scenes.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/gui/text_pager/text_pager.h"
#include "game/entities/world/levels/boss_arena_director.h"
#include "game/entities/world/levels/level_1_boss.h"
#include "game/game_setup.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"

namespace game {

namespace {

using engine::Key;
using engine::JoyButton;
using Action = LevelLanguage::Action;

constexpr const char* LEVEL_1_BOSS = "entities/world/levels/scenes/level_1_boss";
// These hints repeat the bindings of action_of by hand, so change both together. The keys and
// buttons for the previous and next source are bound there but not listed here.
constexpr const char* KEYBOARD_HINT = "Tab список  ←→/AD язык  ↑↓/WS реплика  Space дальше  P проверка";
constexpr const char* GAMEPAD_HINT = "Y список   ←→ язык   ↑↓ реплика   A дальше   X проверка";
const engine::Color OVERFLOW_TINT(1.0f, 0.6f, 0.55f);
const engine::Color FIT_TINT(0.56f, 0.89f, 0.53f);

// Brings an index into 0..count-1 from either side. The second addition is needed because % keeps
// the sign in C++: for -1 of 5, -1 % 5 is -1, plus 5 is 4, the last item; 5 of 5 gives 0. An empty
// list gives 0, so callers must still check for emptiness before indexing.
int wrap(int index, int count) { return count > 0 ? ((index % count) + count) % count : 0; }

// Text of whitespace alone gives an empty string. For " ab " the first kept position is 1 and the
// last is 2, so the length is 2 - 1 + 1 = 2.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whether a translated text is an empty page of its language.
bool is_empty_text(const std::string& text) {
    // The marker is compared after trimming, so "__EMPTY__" with a line break behind it counts as
    // empty as well.
    const std::string plain = trimmed(text);
    return plain.empty() || plain == "__EMPTY__";
}

// The three lines sit at y 1, 10 and 19 and are 9 high, so the last ends at 28, inside the 29 high
// status bar.
engine::Label* line_label(engine::Node* parent, float y) {
    auto* label = parent->create_child<engine::Label>("Line");
    label->set_rect({{2, y}, {252, 9}});
    gui_style::style_label(*label, gui_style::SNOW);
    label->set_font(gui_style::text_font());
    return label;
}

// Hands back two pointers: the panel through the reference, to be shown and hidden, and the label
// inside it as the result, to be filled with text.
engine::RichTextLabel* panel_label(engine::Control*& panel, engine::Node* parent, const char* name) {
    panel = gui_style::add_panel(parent, {{8, 30}, {240, 150}}, gui_style::INK);
    panel->set_name(name);
    auto* label = panel->create_child<engine::RichTextLabel>("Text");
    label->set_rect({{4, 3}, {232, 144}});
    gui_style::style_label(*label, gui_style::SNOW);
    label->set_font(gui_style::text_font());
    return label;
}

}  // namespace

// locale_index_ is a position in this list, and the first entry is the fallback when the current
// locale is not in it. The full check goes through the list in this order.
const std::vector<std::string> LevelLanguage::LOCALES = {"ru", "en", "de", "fr", "es", "it",
                                                         "pt", "pl", "tr", "zh", "ja", "ko"};

// Makes all the fixed controls here, so _ready can hide the panels and open a source at once. Only
// the children of source_host are replaced later.
LevelLanguage::LevelLanguage() : engine::CanvasLayer("LevelLanguage") {
    set_process_input(true);
    screen = create_child<engine::Control>("Screen");
    screen->set_rect({{0, 0}, {256, 224}});
    screen->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* back = screen->create_child<engine::ColorRect>("Back");
    back->set_rect({{0, 0}, {256, 224}});
    back->set_color(gui_style::SLATE);
    source_host = screen->create_child<engine::Control>("SourceHost");
    source_host->set_rect({{0, 0}, {256, 224}});
    source_host->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* bar = screen->create_child<engine::ColorRect>("StatusBar");
    bar->set_rect({{0, 0}, {256, 29}});
    bar->set_color(engine::Color(0.1f, 0.11f, 0.17f, 0.85f));
    status_label = line_label(screen, 1);
    state_label = line_label(screen, 10);
    hint_label = line_label(screen, 19);
    hint_label->set_font_color(gui_style::MIST);
    source_list_label = panel_label(source_list_panel, screen, "SourceList");
    report_label = panel_label(report_panel, screen, "Report");
}

LevelLanguage::~LevelLanguage() = default;

std::vector<LevelLanguage::Source> LevelLanguage::build_sources() {
    std::vector<Source> list;
    // Leaves kind at its default, CUT_SCENE. An empty node_path means the root of the scene is the
    // cut-scene.
    auto cut_scene = [&list](std::string title, std::string scene, std::string node_path = {}) {
        Source source;
        source.title = std::move(title);
        source.scene = std::move(scene);
        source.node_path = std::move(node_path);
        list.push_back(std::move(source));
    };
    auto dialog = [&list](std::string title, std::string file) {
        Source source;
        source.title = std::move(title);
        source.kind = SourceKind::DIALOG;
        source.dialog = std::move(file);
        list.push_back(std::move(source));
    };
    cut_scene("Вступление", NewGameIntro::SCENE_PATH);
    // This cut-scene lies inside the whole boss level, so the path picks its node out of that
    // scene; the other cut-scenes are scenes of their own.
    cut_scene("Уровень 1 · финал", LEVEL_1_BOSS,
              std::string(BossArenaDirector::OVERLAY_NAME) + "/" + BossArenaDirector::CUT_SCENE_NAME);
    cut_scene("Уровень 2 · финал", "entities/world/levels/scenes/level_2_cut_scenes");
    cut_scene("Уровень 3 · финал", "entities/world/levels/scenes/level_3_cut_scenes");
    cut_scene("Уровень 4 · финал", "entities/world/levels/scenes/level_4_cut_scenes");
    Source phone;
    phone.title = "Диалог · будка";
    phone.kind = SourceKind::FIXED_KEYS;
    phone.speaker = "operator";
    phone.keys = {"INSERT_A_COIN_TO_CALLBRCOST_5", "NOT_ENOUGH_COINS_2", "YOU_ARE_ALREADY_INSURED_HERE_2",
                  "WE_WILL_INSURE_YOUR_LIFE_COME__2_P1", "WE_WILL_INSURE_YOUR_LIFE_COME__2_P2"};
    list.push_back(std::move(phone));
    Source boss_1;
    boss_1.title = "Диалог · босс 1";
    boss_1.kind = SourceKind::FIXED_KEYS;
    boss_1.speaker = Level1Boss::INTRO_SPEAKER;
    boss_1.keys = {Level1Boss::INTRO_TEXT_KEY};
    list.push_back(std::move(boss_1));
    const std::pair<const char*, const char*> dialogs[] = {
        {"Диалог · Спрок", "sprock_level_1"},      {"Диалог · Лирабель", "lirabel_level_1"},
        {"Диалог · Пиббет", "pibbet_level_1"},     {"Диалог · Наббет", "nubbet_level_2"},
        {"Диалог · Тиббет", "tibbet_level_3"},     {"Диалог · Наббета", "nubbet_level_2_hint"},
        {"Диалог · вертолёт", "helicopter_level_3"}, {"Диалог · Аркрайт", "arcwright_intro"},
        {"Диалог · Гримшенк", "grimshank_intro"},
    };
    // Names listed by hand are remembered here so that the folder scan below does not add them
    // again: sprock_level_1.json has the stem "sprock_level_1", which is already in the set, and
    // is passed over.
    std::set<std::string> named;
    // A named file that is gone or unreadable gives a source without replicas, which fails the check.
    for (const auto& [title, file] : dialogs) {
        named.insert(file);
        dialog(title, file);
    }
    // Every other dialog file of the game is paged too, so a new encounter is checked as soon
    // as its file exists.
    std::vector<std::string> others;
    if (const auto folder = engine::Assets::resolve(std::string(DialogFileReader::FOLDER))) {
        std::error_code ec;
        // With the error code given, a folder that cannot be opened yields an iterator already at
        // its end, and the loop simply adds nothing.
        for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
            const std::filesystem::path& path = entry.path();
            if (path.extension() == ".json" && !named.contains(path.stem().string())) others.push_back(path.stem());
        }
    }
    // A directory is listed in no particular order, so sorting keeps the order of the sources the
    // same from run to run.
    std::sort(others.begin(), others.end());
    for (const std::string& file : others) dialog("Диалог · " + file, file);
    return list;
}

LevelLanguage::Action LevelLanguage::action_of(const engine::InputEvent& event, MenuStick& stick) {
    using T = engine::InputEventType;
    // Keys are matched by their physical place, so WASD works under a non-Latin layout too.
    // Releases and echoes are dropped: holding a key gives one action, not a stream of them.
    if (event.type == T::KEY) {
        if (!event.pressed || event.echo) return Action::NONE;
        switch (event.physical_key) {
            case Key::UP: case Key::W: return Action::UP;
            case Key::DOWN: case Key::S: return Action::DOWN;
            case Key::LEFT: case Key::A: return Action::LEFT;
            case Key::RIGHT: case Key::D: return Action::RIGHT;
            case Key::SPACE: case Key::ENTER: case Key::KP_ENTER: return Action::CONFIRM;
            case Key::ESCAPE: return Action::CANCEL;
            case Key::TAB: return Action::LIST;
            case Key::P: return Action::CHECK;
            case Key::PAGE_UP: return Action::PREV_SOURCE;
            case Key::PAGE_DOWN: return Action::NEXT_SOURCE;
            default: return Action::NONE;
        }
    }
    if (event.type == T::JOY_BUTTON) {
        if (!event.pressed) return Action::NONE;
        switch (event.joy_button) {
            case JoyButton::DPAD_UP: return Action::UP;
            case JoyButton::DPAD_DOWN: return Action::DOWN;
            case JoyButton::DPAD_LEFT: return Action::LEFT;
            case JoyButton::DPAD_RIGHT: return Action::RIGHT;
            case JoyButton::A: return Action::CONFIRM;
            case JoyButton::B: return Action::CANCEL;
            case JoyButton::Y: return Action::LIST;
            case JoyButton::X: return Action::CHECK;
            case JoyButton::LEFT_SHOULDER: return Action::PREV_SOURCE;
            case JoyButton::RIGHT_SHOULDER: return Action::NEXT_SOURCE;
            default: return Action::NONE;
        }
    }
    if (event.type == T::JOY_AXIS) {
        // A step of 0 means no action from that axis. The vertical step is asked first, and when
        // it gives one the horizontal is not consulted for this event.
        if (const int vertical = stick.vertical_step(event)) return vertical < 0 ? Action::UP : Action::DOWN;
        if (const int horizontal = stick.horizontal_step(event)) return horizontal < 0 ? Action::LEFT : Action::RIGHT;
    }
    return Action::NONE;
}

void LevelLanguage::_ready() {
    sources_ = build_sources();
    const std::string& locale = engine::TranslationServer::instance().locale();
    const auto found = std::find(LOCALES.begin(), LOCALES.end(), locale);
    // For "de" this gives 2; a locale outside the list gives 0.
    locale_index_ = found == LOCALES.end() ? 0 : int(found - LOCALES.begin());
    if (auto* bus = EventBus::instance()) bus->input_on_device_changed.connect(this, &LevelLanguage::apply_hint);
    // The signal only reports later changes, so the first hint is set directly from the device in
    // use now.
    apply_hint(get_tree()->input_devices().device_name() != engine::InputDeviceService::KEYBOARD);
    source_list_panel->hide();
    report_panel->hide();
    open_source(0);
    // Comes last because the check needs the sources and hidden panels prepared above.
    if (command_line().has_any_flag(CHECK_SWITCH)) run_task(check_and_quit());
}

void LevelLanguage::set_sources(std::vector<Source> sources) {
    sources_ = std::move(sources);
    if (!sources_.empty()) open_source(0);
}

void LevelLanguage::_exit_tree() {
    if (auto* bus = EventBus::instance()) bus->input_on_device_changed.disconnect_owner(this);
    // The game's chosen language applies again.
    if (auto* global = Global::instance()) global->set_language(global->language());
}

void LevelLanguage::apply_hint(bool is_gamepad) { hint_label->set_text(is_gamepad ? GAMEPAD_HINT : KEYBOARD_HINT); }

void LevelLanguage::_input(const engine::InputEvent& event) {
    const Action action = action_of(event, stick_);
    if (action != Action::NONE) handle(action);
}

void LevelLanguage::handle(Action action) {
    // The views are tested from the top one down, and each swallows the actions it does not use.
    // The report comes before the checking_ test, so it can be closed even while a check is
    // running.
    if (report_panel->visible()) {
        if (action == Action::CANCEL || action == Action::CONFIRM || action == Action::CHECK) report_panel->hide();
        return;
    }
    // The full check drives the windows itself until it ends.
    if (checking_) return;
    if (source_list_panel->visible()) {
        switch (action) {
            // With the list open, up and down choose a source instead of a replica. It opens at
            // once, and open_source redraws the list, which moves the marker.
            case Action::UP: open_source(source_index_ - 1); break;
            case Action::DOWN: open_source(source_index_ + 1); break;
            case Action::LEFT: switch_locale(-1); break;
            case Action::RIGHT: switch_locale(1); break;
            case Action::LIST: case Action::CANCEL: case Action::CONFIRM: source_list_panel->hide(); break;
            default: break;
        }
        return;
    }
    switch (action) {
        case Action::LIST:
            refresh_source_list();
            source_list_panel->show();
            break;
        case Action::LEFT: switch_locale(-1); break;
        case Action::RIGHT: switch_locale(1); break;
        case Action::UP: run_task(show_replica(replica_index_ - 1)); break;
        case Action::DOWN: run_task(show_replica(replica_index_ + 1)); break;
        case Action::PREV_SOURCE: open_source(source_index_ - 1); break;
        case Action::NEXT_SOURCE: open_source(source_index_ + 1); break;
        case Action::CONFIRM: advance(); break;
        case Action::CHECK: run_task(run_check()); break;
        default: break;
    }
}

// Any index is accepted and wraps around, so stepping back from the first source opens the last.
// Opening the current index again rebuilds its windows, which switch_locale and run_check rely on.
void LevelLanguage::open_source(int index) {
    if (sources_.empty()) return;
    source_index_ = wrap(index, int(sources_.size()));
    replica_index_ = 0;
    for (engine::Node* child : source_host->get_children()) child->queue_free();
    // These pointers and the labels held in replicas_ belong to the windows just queued for
    // deletion, so all of them are dropped together before anything new is built.
    current_node_ = nullptr;
    dialog_window_ = nullptr;
    replicas_.clear();
    pages_.clear();
    const Source& source = sources_[size_t(source_index_)];
    if (source.kind == SourceKind::CUT_SCENE) {
        build_cut_scene_replicas(source);
    } else {
        build_dialog_replicas(source);
    }
    run_task(show_replica(0));
    refresh_source_list();
}

// Finds the cut-scene's texts through its registered properties instead of a fixed list, so it
// depends on how those are named. When the scene or the inner node is missing, replicas_ stays
// empty, and the full check reports that as a problem.
void LevelLanguage::build_cut_scene_replicas(const Source& source) {
    std::unique_ptr<engine::Node> instance = engine::SceneRegistry::instance().instantiate(source.scene);
    if (instance && !source.node_path.empty()) {
        engine::Node* inner = instance->get_node_or_null(source.node_path);
        // The rest of the instance goes at once, before anything of it runs.
        instance = inner ? inner->get_parent()->remove_child(inner) : nullptr;
    }
    if (!instance) return;
    // The raw pointer is taken before the instance is moved into source_host; it stays valid
    // because only the ownership changes hands.
    auto* cut_scene = dynamic_cast<CutScenes*>(instance.get());
    if (auto* control = dynamic_cast<engine::Control*>(instance.get())) control->set_rect({{0, 0}, source_host->size()});
    current_node_ = instance.get();
    source_host->add_child_node(std::move(instance));
    if (cut_scene) {
        if (cut_scene->fade_panel) cut_scene->fade_panel->hide();
        cut_scene->show_next_hint(false);
        // A cut-scene shows itself only when it plays; the tool shows it for its windows.
        cut_scene->show();
    }
    const engine::ClassDB& db = engine::ClassDB::instance();
    for (const auto& entry : db.get_all(*current_node_)) {
        const std::string name = entry.key.as_string();
        if (name.find("replicas") == std::string::npos || !entry.value.is(engine::Variant::Type::ARRAY)) continue;
        // The prefix runs up to the second underscore: "scene_1_replicas" gives "scene_1", whose
        // label path is then read from "scene_1_text" and container path from "scene_1_control". A
        // name with fewer than two underscores is kept whole.
        const size_t first = name.find('_');
        const size_t second = first == std::string::npos ? first : name.find('_', first + 1);
        const std::string prefix = name.substr(0, second);
        const std::optional<engine::Variant> label_path = db.get(*current_node_, prefix + "_text");
        auto* label = label_path ? current_node_->get_node_or_null<engine::RichTextLabel>(label_path->as_string())
                                 : nullptr;
        // Without a label there is nothing to measure, so the group is skipped. A missing
        // container is accepted: show_only then changes nothing.
        if (!label) continue;
        const std::optional<engine::Variant> container_path = db.get(*current_node_, prefix + "_control");
        auto* container = container_path ? current_node_->get_node_or_null<engine::Control>(container_path->as_string())
                                         : nullptr;
        // The type was tested at the top of the loop, so get_if does not return null here.
        for (const engine::Variant& key : *entry.value.get_if<engine::Array>()) {
            replicas_.push_back({label, container, key.as_string(), "", false});
        }
    }
}

// All replicas of a dialog share one window and its one text label; they differ only in key,
// speaker and is_choice. A file that is missing or fails to load leaves replicas_ empty.
void LevelLanguage::build_dialog_replicas(const Source& source) {
    auto instance = engine::SceneRegistry::instance().instantiate(DialogSystemTextWithPortrait::SCENE_PATH);
    auto* window = dynamic_cast<DialogSystemTextWithPortrait*>(instance.get());
    if (!window) return;
    // Ownership passes from the base pointer to one of the window's own type. Nothing may return
    // between this release and the new unique_ptr, or the window would leak.
    instance.release();
    current_node_ = source_host->add_child(std::unique_ptr<DialogSystemTextWithPortrait>(window));
    dialog_window_ = window;
    if (source.kind == SourceKind::FIXED_KEYS) {
        for (const std::string& key : source.keys) replicas_.push_back({window->text_label, window, key, source.speaker, false});
        return;
    }
    if (!engine::Assets::resolve(fmt::format("{}/{}.json", DialogFileReader::FOLDER, source.dialog))) return;
    const std::optional<DialogResource> dialog = DialogFileReader::load(source.dialog);
    if (!dialog) return;
    for (const auto& event : dialog->events) {
        if (const auto* text = dynamic_cast<const DialogTextEvent*>(event.get())) {
            if (!text->text.empty()) replicas_.push_back({window->text_label, window, text->text, text->character, false});
        } else if (const auto* choice = dynamic_cast<const DialogChoiceEvent*>(event.get())) {
            if (choice->text.empty()) continue;
            // The question comes first and its answers follow under the same speaker: a choice
            // with two answers adds three replicas, the last two marked is_choice.
            replicas_.push_back({window->text_label, window, choice->text, choice->character, false});
            for (const DialogChoice& answer : choice->choices) {
                replicas_.push_back({window->text_label, window, answer.text, choice->character, true});
            }
        }
    }
}

void LevelLanguage::show_only(const Replica& replica) {
    engine::Control* container = replica.container;
    if (!container) return;
    // Showing the container alone is not enough, since a hidden ancestor would hide it too, so the
    // whole chain up to source_host is shown.
    for (engine::Node* node = container; node && node != source_host; node = node->get_parent()) {
        if (auto* item = dynamic_cast<engine::CanvasItem*>(node)) item->show();
    }
    if (engine::Node* parent = container->get_parent()) {
        for (engine::Node* sibling : parent->get_children()) {
            auto* control = dynamic_cast<engine::Control*>(sibling);
            // Only siblings named "Scene..." are alternatives to this container and get hidden;
            // other siblings keep their state.
            if (control && control != container && control->name().starts_with("Scene")) control->hide();
        }
    }
}

void LevelLanguage::set_portrait(const std::string& speaker) {
    auto* window = dynamic_cast<DialogSystemTextWithPortrait*>(dialog_window_);
    engine::AnimatedSprite2D* portrait = window ? window->portrait_sprite : nullptr;
    if (!portrait) return;
    // The speaker "player" is drawn with the animation "mekk". An empty speaker or one without an
    // animation hides the portrait, so the previous speaker's picture does not linger.
    const std::string shown = speaker == "player" ? "mekk" : speaker;
    const auto& frames = portrait->sprite_frames();
    if (shown.empty() || !frames || !frames->has_animation(shown)) {
        portrait->hide();
        return;
    }
    portrait->show();
    portrait->play(shown);
}

engine::Task LevelLanguage::show_replica(int index) {
    // This reference is used only before the wait below, because set_sources may replace the list
    // while the task is suspended.
    const Source& source = sources_[size_t(source_index_)];
    // Any newer show, or a source opened since, supersedes a show still waiting for its frame:
    // the windows it would lay out may be gone by then.
    const int token = ++show_token_;
    // The token has already been raised here, so opening a source without replicas also cancels a
    // show that was still waiting.
    if (replicas_.empty()) {
        status_label->set_text(fmt::format("{} — реплик нет", source.title));
        state_label->set_text("");
        co_return;
    }
    replica_index_ = wrap(index, int(replicas_.size()));
    // Copied, because open_source may clear replicas_ during the wait.
    const Replica replica = replicas_[size_t(replica_index_)];
    show_only(replica);
    if (source.kind != SourceKind::CUT_SCENE) set_portrait(replica.speaker);
    // Splitting depends on the size of the label, and a window just made or just shown needs a
    // frame to be laid out.
    co_await engine::next_frame();
    if (token != show_token_) co_return;
    std::string text = engine::tr(replica.key);
    if (is_empty_text(text)) text = EMPTY_PAGE;
    pages_ = TextPager::split(text, replica.label);
    show_page(0);
}

// The index is clamped, not wrapped: of 3 pages, 7 shows the last. Pages exist only after
// show_replica has split a text, so a call before that does nothing.
void LevelLanguage::show_page(int index) {
    if (pages_.empty() || replicas_.empty()) return;
    page_index_ = std::clamp(index, 0, int(pages_.size()) - 1);
    engine::RichTextLabel* label = replicas_[size_t(replica_index_)].label;
    label->set_text(pages_[size_t(page_index_)]);
    label->set_visible_ratio(1.0);
    status_label->set_text(fmt::format("{} · {}/{} · стр {}/{}", sources_[size_t(source_index_)].title,
                                       replica_index_ + 1, replicas_.size(), page_index_ + 1, pages_.size()));
    // Measured after set_text, so the verdict belongs to the page now shown.
    const bool overflow = overflows(*label);
    state_label->set_text(fmt::format("{} · {}", LOCALES[size_t(locale_index_)], overflow ? "не влезает" : "влезает"));
    state_label->set_modulate(overflow ? OVERFLOW_TINT : FIT_TINT);
}

// Half a pixel of tolerance absorbs fractional box sizes: content 40 high in a box of 39.6 fits,
// since 40 is not above 40.1, while 41 overflows.
bool LevelLanguage::overflows(const engine::RichTextLabel& label) const {
    // The label's box is the room its window leaves the text (the dialog window's stops short of
    // the confirm icon): a page overflows when its lines are too many or one is too wide.
    return float(label.get_content_height()) > label.size().y + 0.5f ||
           float(label.get_content_width()) > label.size().x + 0.5f;
}

// Goes through the pages first, then to the next replica; after the last replica show_replica
// wraps to the first, so the source repeats.
void LevelLanguage::advance() {
    if (page_index_ + 1 < int(pages_.size())) {
        show_page(page_index_ + 1);
        return;
    }
    run_task(show_replica(replica_index_ + 1));
}

// Wraps around the twelve languages: one step left from "ru" (0) gives 11, "ko". It changes only
// the locale; windows already built must be reopened by the caller.
void LevelLanguage::set_locale(int index) {
    locale_index_ = wrap(index, int(LOCALES.size()));
    engine::TranslationServer::instance().set_locale(LOCALES[size_t(locale_index_)]);
}

void LevelLanguage::switch_locale(int step) {
    set_locale(locale_index_ + step);
    // The windows set their fonts up for the language when they are made: they are made anew.
    const int replica = replica_index_;
    open_source(source_index_);
    // open_source has reset the replica to 0 and begun to show it. This later show raises
    // show_token_, so the first one gives up after its wait and the reader stays on the same
    // replica.
    run_task(show_replica(replica));
}

void LevelLanguage::refresh_source_list() {
    std::string text;
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (i) text += "\n";
        // Both prefixes are two characters long.
        text += (int(i) == source_index_ ? "> " : "  ") + sources_[i].title;
    }
    source_list_label->set_text(text);
}

std::string LevelLanguage::report_of(const CheckResult& result) {
    std::string report = fmt::format("Проверено реплик: {}, страниц: {}\n", result.replicas, result.pages);
    if (result.problems.empty()) return report + "Не поместившихся нет.";
    report += fmt::format("Не поместилось: {}\n\n", result.problems.size());
    for (size_t i = 0; i < result.problems.size(); ++i) report += (i ? "\n" : "") + result.problems[i];
    return report;
}

// Visits every source in every language, rebuilding the windows each time, and puts the view back
// at the end. A second call during a check returns at once and leaves last_check_ alone.
engine::Task LevelLanguage::run_check() {
    if (checking_) co_return;
    checking_ = true;
    report_label->set_text("Проверяю...");
    report_panel->show();
    // Gives the "checking" message a frame to appear before the work starts.
    co_await engine::next_frame();
    const int source_before = source_index_;
    const int locale_before = locale_index_;
    CheckResult result;
    for (size_t s = 0; s < sources_.size(); ++s) {
        const std::string title = sources_[s].title;
        for (size_t l = 0; l < LOCALES.size(); ++l) {
            // The locale must be set before the windows are made, because they choose their fonts
            // as they are built.
            set_locale(int(l));
            // Fresh windows for each language, as the game makes them.
            open_source(int(s));
            co_await engine::next_frame();
            // A source without replicas (a dialog file gone or unreadable, a scene without
            // windows) would otherwise pass unchecked.
            if (replicas_.empty()) {
                result.problems.push_back(fmt::format("{} · реплик нет", title));
                // Leaves the language loop, so such a source adds one line to the report and not
                // one for each language.
                break;
            }
            for (size_t r = 0; r < replicas_.size(); ++r) {
                // A copy, since the loop body suspends and must not hold a reference into
                // replicas_ across frames.
                const Replica replica = replicas_[r];
                const std::string text = engine::tr(replica.key);
                // Empty pages and keys that come back untranslated are skipped and not counted as
                // checked.
                if (is_empty_text(text) || text == replica.key) continue;
                show_only(replica);
                co_await engine::next_frame();
                co_await engine::next_frame();
                // A label without a real size cannot be measured, so it is reported as a problem
                // of its own and left out of the counts.
                if (replica.label->size().x <= 1 || replica.label->size().y <= 1) {
                    result.problems.push_back(fmt::format("{} · {} · окно не разложено", title, replica.key));
                    continue;
                }
                // Counts a replica once per language: 10 replicas translated in all twelve add
                // 120.
                ++result.replicas;
                const std::vector<std::string> pages = TextPager::split(text, replica.label);
                result.pages += int(pages.size());
                for (const std::string& page : pages) {
                    replica.label->set_text(page);
                    replica.label->set_visible_ratio(1.0);
                    if (overflows(*replica.label)) {
                        result.problems.push_back(fmt::format("{} · {} · {}", title, LOCALES[l], replica.key));
                        // One line per replica and language is enough: if pages 2 and 3 of 4
                        // overflow, one problem is added, while the page count still grows by 4.
                        break;
                    }
                }
            }
        }
    }
    // The locale goes back first, so that the reopened windows are made for it. The source returns
    // to its first replica.
    set_locale(locale_before);
    open_source(source_before);
    last_check_ = result;
    const std::string report = report_of(result);
    report_label->set_text(report);
    engine::print_line(report);
    // Cleared last, so input stays blocked until the view is restored and the report is in place.
    checking_ = false;
}

engine::Task LevelLanguage::check_and_quit() {
    co_await run_check();
    // Reads last_check_, which run_check has filled by the time the wait ends. Any problem gives
    // exit code 1, including a source without replicas or a window that was not laid out.
    get_tree()->quit(last_check_.problems.empty() ? 0 : 1);
}

}  // namespace game
