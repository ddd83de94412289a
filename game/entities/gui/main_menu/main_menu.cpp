/*
 * Builds the title screen and leads it from the logo cards through the title animations and the
 * "press any button" prompt to the menu list. The coroutines and button handlers advance phase_,
 * and the input handlers consult it to decide what a press means, so a new step needs a phase that
 * fits both sides. The first show_list() runs init(), which works out the rows on offer. Chosen
 * rows go through activate(), whichever device chose them. Continue loads the stored scene, while
 * a new game clears the stored progress, fades to black and plays the intro before the first
 * level.
 */
#include "game/entities/gui/main_menu/main_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/platform/os/os.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/menu_input.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "game/entities/player/player_data.h"
#include "game/global/achievement_manager.h"
#include "game/global/analytics.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {
constexpr int SCREEN_W = 256;
constexpr int SCREEN_H = 224;
constexpr int SKY_BANDS = 8;
// The skyline rests at 224 - 48 = 176, which is also where its rise in the title animation ends.
constexpr int SKYLINE_H = 48;
constexpr int STAR_COUNT = 40;
constexpr engine::real_t LOGO_Y = 34;
constexpr engine::real_t ROW_TOP = 92;
constexpr engine::real_t ROW_STEP = 16;
// A row's area for the mouse: a band this wide across the middle of the screen.
constexpr engine::real_t ROW_WIDTH = 160;
constexpr engine::real_t PROMPT_Y = 132;
constexpr const char* LOGO_CARDS_SHEET = "sprites/ui/logo_cards";
constexpr const char* CLICK = "click";

// Modulate values, not paint: white leaves an item's own colours alone and only the alpha changes.
const engine::Color HIDDEN(1, 1, 1, 0);
const engine::Color SHOWN(1, 1, 1, 1);

// The stored scene number is read as a Levels value, so it must keep the numbering of that enum.
bool is_finale(int scene) {
    using Levels = SceneManager::Levels;
    const auto level = static_cast<Levels>(scene);
    return level == Levels::LevelFinal1 || level == Levels::LevelFinal2 || level == Levels::LevelFinal3;
}
}  // namespace

// Creates the whole screen up front, in drawing order: backdrop, title and list, then the cards
// and the fade panel that cover them, then the settings and the intro. Nothing plays yet; _ready()
// hides what must wait and starts the sequence.
MainMenu::MainMenu() : engine::CanvasLayer("MainMenu"), is_web(engine::OS::has_feature("web")) {
    set_layer(Game::GUI_LAYER);
    set_process_input(true);
    set_process_unhandled_input(true);
    build_backdrop();
    logo = create_child<engine::TextureRect>("Logo");
    logo->set_texture(engine::Assets::texture(gui_style::TITLE_LOGO));
    const engine::Vec2 logo_size(logo->texture().size());
    // Rounding down keeps the logo on whole pixels: a width of 101 gives 77.5, so x becomes 77.
    logo->set_rect({{std::floor((SCREEN_W - logo_size.x) / 2), LOGO_Y}, logo_size});
    menu = create_child<engine::Control>("Menu");
    menu->set_rect({{0, 0}, {SCREEN_W, SCREEN_H}});
    // Rows are addressed by the number of their ButtonType, so these names have to stay in the
    // order of that enum.
    list_ = std::make_unique<MenuList>(
        menu,
        std::vector<std::string>{"ContinueContainer", "StartContainer", "SettingsContainer", "ExtrasContainer",
                                 "UpdateContainer", "ExitContainer"},
        engine::Vec2(std::floor((SCREEN_W - ROW_WIDTH) / 2), ROW_TOP), engine::Vec2(ROW_WIDTH, ROW_STEP));
    list_->row(id(ButtonType::UPDATE)).fixed_color = UPDATE_COLOR;
    // A stand-by order of one row, replaced by init() before the list is first shown.
    list_->set_order({id(ButtonType::START)});
    press_any_button_text = create_child<engine::Label>("PressAnyButton");
    press_any_button_text->set_rect({{0, PROMPT_Y}, {SCREEN_W, 16}});
    press_any_button_text->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    build_version_label();
    second_logo = build_logo_card("SecondLogo", "team_gear", "TOLVIN WORKS");
    first_logo = build_logo_card("FirstLogo", "engine_bolt", "MEKK ENGINE");
    auto* fade = create_child<engine::ColorRect>("FadePanel");
    fade->set_rect({{0, 0}, {SCREEN_W, SCREEN_H}});
    // The panel is opaque black made invisible by its modulate, so a fade needs to change nothing
    // but the alpha.
    fade->set_color(engine::Color(0, 0, 0, 1));
    fade->set_modulate(HIDDEN);
    fade_panel = fade;
    settings = create_child<SettingsMenu>(true);
    intro = create_child<NewGameIntro>();
}

MainMenu::~MainMenu() = default;

void MainMenu::build_backdrop() {
    // A night sky darkening upwards in bands, a fixed scatter of stars, the city below.
    const int sky_h = SCREEN_H - SKYLINE_H + 8;
    // Rounds up, so the bands cover the sky without a gap at the bottom. Here sky_h is 224 - 48 +
    // 8 = 184 and each of the 8 bands is 23 high; the last 8 lines lie behind the skyline.
    const int band_h = (sky_h + SKY_BANDS - 1) / SKY_BANDS;
    for (int i = 0; i < SKY_BANDS; ++i) {
        auto* band = create_child<engine::ColorRect>("Sky");
        band->set_rect({{0, engine::real_t(i * band_h)}, {SCREEN_W, engine::real_t(band_h)}});
        // The first band is pure INK and the last, at 7 / 7, pure NIGHT.
        band->set_color(gui_style::INK.lerp(gui_style::NIGHT, float(i) / float(SKY_BANDS - 1)));
    }
    // The fixed seed puts the stars in the same places at each start. Changing the seed, the
    // constants or the order of the calls below moves all of them.
    uint32_t seed = 0x6d656b6bu;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are dropped before
        // the remainder is taken. The unsigned product may overflow; it simply wraps.
        return (seed >> 8) % range;
    };
    for (int i = 0; i < STAR_COUNT; ++i) {
        auto* star = create_child<engine::ColorRect>("Star");
        // Braces evaluate from left to right, so x is drawn before y. With sky_h at 184, y stays
        // within 0 to 159, clear of the skyline.
        star->set_rect({{engine::real_t(next(SCREEN_W)), engine::real_t(next(sky_h - 24))}, {1, 1}});
        const uint32_t tone = next(8);
        // Of the 8 tones, 0 gives SKY, 1 and 2 give SNOW and the other five MIST.
        star->set_color(tone == 0 ? gui_style::SKY : tone < 3 ? gui_style::SNOW : gui_style::MIST);
    }
    auto* skyline = create_child<engine::TextureRect>("Skyline");
    skyline->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#skyline"));
    skyline->set_rect({{0, engine::real_t(SCREEN_H - SKYLINE_H)}, {SCREEN_W, SKYLINE_H}});
    skyline_ = skyline;
}

// A card fills the screen and starts hidden; run_intro_sequence() shows the cards in turn. The
// card owns its emblem and caption as children, so hiding it hides them too.
engine::Control* MainMenu::build_logo_card(const char* name, const char* frame, const char* caption) {
    auto* card = create_child<engine::ColorRect>(name);
    card->set_rect({{0, 0}, {SCREEN_W, SCREEN_H}});
    card->set_color(gui_style::INK);
    auto* emblem = card->create_child<engine::TextureRect>("Emblem");
    emblem->set_texture(engine::Assets::texture(std::string(LOGO_CARDS_SHEET) + "#" + frame));
    const engine::Vec2 size(emblem->texture().size());
    emblem->set_rect({{std::floor((SCREEN_W - size.x) / 2), 78}, size});
    auto* label = card->create_child<engine::Label>("Caption");
    label->set_rect({{0, 128}, {SCREEN_W, 16}});
    label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    gui_style::style_label(*label, gui_style::SNOW);
    label->set_text(caption);
    card->hide();
    return card;
}

void MainMenu::build_version_label() {
    version_label = create_child<engine::Label>("VersionLabel");
    version_label->set_font(engine::Assets::font(engine::Assets::SMALL_FONT));
    version_label->set_font_color(VERSION_COLOR);
    const Analytics* analytics = Analytics::instance();
    // Without analytics the label reads "vdev".
    version_label->set_text("v" + (analytics ? analytics->app_version : std::string("dev")));
    const engine::real_t height = 8;
    version_label->set_rect({{VERSION_MARGIN, SCREEN_H - VERSION_MARGIN - height}, {96, height}});
    version_label->hide();
}

void MainMenu::_ready() {
    // The fade panel stays black once a new game has started, so the intro must come after it
    // among the children to be seen.
    move_child(intro, get_child_count() - 1);
    settings->closed.connect(this, &MainMenu::close_settings);
    engine::TranslationServer::instance().locale_changed.connect(this, &MainMenu::on_language_changed);
    EventBus& bus = EventBus::get();
    // Connected before the emit further down, so the language in use at start passes through this
    // check as well.
    bus.on_language_changed.connect(this, [](Global::Language language) {
        // The language in use is the stored one: a change of it is written at once.
        Storage& storage = Storage::get();
        const int value = static_cast<int>(language);
        // A language never stored reads as -1, which matches no language in use, so the first run
        // writes it.
        if (storage.load(Storage::SaveSection::SETTINGS, "language", -1).as_int() != value) {
            storage.save(Storage::SaveSection::SETTINGS, "language", value, true);
        }
    });
    logo->hide();
    menu->hide();
    press_any_button_text->hide();
    bus.on_language_changed.emit(Global::get().language());
    // Called directly for the first texts, since the locale signal only reports later changes.
    on_language_changed();
    // Skipping goes straight to the list and has to start the main music itself.
    if (skip_intro) {
        logo->show();
        show_list();
        if (Game* root = ServiceLocator::game_instance()) AudioManager::get().play_music(root->main_music());
    } else {
        run_task(run_intro_sequence());
    }
}

// The lambda and the handlers are connected with this object as owner, so they must go before it
// does. The event bus may already be gone here, hence the null check.
void MainMenu::_exit_tree() {
    engine::TranslationServer::instance().locale_changed.disconnect_owner(this);
    if (EventBus* bus = EventBus::instance()) bus->on_language_changed.disconnect_owner(this);
}

// Restyles and rewrites every row, shown or not, so rows added to the order later already have the
// right language. The layout comes last, once the texts are final.
void MainMenu::on_language_changed() {
    for (size_t i = 0; i < BUTTON_COUNT; ++i) {
        MenuList::Row& row = list_->row(static_cast<int>(i));
        gui_style::style_label(*row.label, gui_style::MIST);
        row.label->set_text(static_cast<ButtonType>(i) == ButtonType::UPDATE ? update_label() : engine::tr(ROW_KEYS[i]));
    }
    gui_style::style_label(*press_any_button_text, gui_style::SNOW);
    press_any_button_text->set_text(engine::tr(PRESS_ANY_BUTTON_KEY));
    list_->layout();
}

// Runs once from _ready() and sets a phase before each stage. second_logo is the card shown first,
// despite its name.
engine::Task MainMenu::run_intro_sequence() {
    phase_ = Phase::LOGO_CARDS;
    second_logo->show();
    co_await engine::wait_seconds(SECOND_LOGO_SHOW_TIME);
    second_logo->hide();
    first_logo->show();
    co_await engine::wait_seconds(FIRST_LOGO_SHOW_TIME);
    first_logo->hide();
    phase_ = Phase::TITLE_ANIMATIONS;
    for (int i = 0; i < static_cast<int>(INTRO_ANIMATIONS.size()); ++i) co_await play_title_animation(i);
    playing_animation_ = -1;
    // Sets the title's resting state outright, so the prompt does not depend on where the
    // animations left it.
    logo->show();
    logo->set_modulate(SHOWN);
    logo->set_position({logo->position().x, LOGO_Y});
    // While arming, the prompt is visible but no handler reacts to a press, so a press meant to
    // skip the animations does not dismiss it as well.
    phase_ = Phase::PROMPT_ARMING;
    press_any_button_text->show();
    start_prompt_pulse();
    co_await engine::wait_seconds(PROMPT_ARM_SECONDS);
    phase_ = Phase::PROMPT;
}

// Number 0 is the logo's drop and any other number the city's rise. The coroutine ends when its
// tween stops running, whether it played out or was skipped.
engine::Task MainMenu::play_title_animation(int number) {
    playing_animation_ = number;
    animation_ = create_tween();
    if (number == 0) {
        // "logo": the title drops in from above the screen and settles with a small bounce.
        logo->show();
        // Starts exactly its own height above the top edge, just out of sight.
        logo->set_position({logo->position().x, -logo->size().y});
        logo->set_modulate(HIDDEN);
        gui_style::move(*animation_, logo, {logo->position().x, LOGO_Y}, LOGO_DROP_SECONDS)
            ->set_trans(engine::TransitionType::BACK)
            ->set_ease(engine::EaseType::OUT);
        // Makes the fade run together with the drop instead of after it; at half the length, the
        // title is opaque before it settles.
        animation_->parallel();
        gui_style::fade(*animation_, logo, 1, LOGO_DROP_SECONDS / 2);
    } else {
        // "intro": the city rises into view under the title, which flashes once as it lands.
        skyline_->set_position({0, SCREEN_H});
        // The steps run one after another: 0.6 of the time for the rise from 224 to 176, then 0.2
        // to brighten the title and 0.2 to bring it back.
        gui_style::move(*animation_, skyline_, {0, engine::real_t(SCREEN_H - SKYLINE_H)}, TITLE_INTRO_SECONDS * 0.6)
            ->set_trans(engine::TransitionType::SINE)
            ->set_ease(engine::EaseType::OUT);
        engine::CanvasItem* title = logo;
        animation_->tween_property(title, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                                   engine::Color(1.6f, 1.6f, 1.6f, 1), TITLE_INTRO_SECONDS * 0.2);
        animation_->tween_property(title, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, SHOWN,
                                   TITLE_INTRO_SECONDS * 0.2);
    }
    // The copy keeps this tween alive for the loop even if animation_ is changed meanwhile, and
    // the comparison after the loop avoids clearing a newer tween.
    std::shared_ptr<engine::Tween> playing = animation_;
    while (playing->is_running()) co_await engine::next_frame();
    if (animation_ == playing) animation_.reset();
}

// Ends only the animation being played; the sequence then goes on with the next one, so each needs
// its own press.
void MainMenu::skip_title_animation() {
    if (!animation_) return;
    // The animation ends at its last frame; the root hears the intro music as finished and
    // goes on to the main title music.
    animation_->custom_step(1e6);
    animation_->kill();
    if (Game* root = ServiceLocator::game_instance(); root && root->music_player) root->music_player->finished.emit();
}

void MainMenu::start_prompt_pulse() {
    // Half a cycle each way: a rate of 2 Hz would give 0.25 seconds down and 0.25 seconds up.
    const double half = 0.5 / PROMPT_PULSE_HZ;
    prompt_pulse_ = create_tween();
    prompt_pulse_->set_loops();
    gui_style::fade(*prompt_pulse_, press_any_button_text, 0.35f, half)->set_trans(engine::TransitionType::SINE);
    gui_style::fade(*prompt_pulse_, press_any_button_text, 1.0f, half)->set_trans(engine::TransitionType::SINE);
}

engine::Task MainMenu::dismiss_press_any_button() {
    // Leaves PROMPT before the wait, so a second press during the delay cannot start another
    // dismissal.
    phase_ = Phase::LIST_PENDING;
    if (prompt_pulse_) prompt_pulse_->kill();
    prompt_pulse_.reset();
    press_any_button_text->hide();
    co_await engine::wait_seconds(LIST_DELAY_SECONDS);
    show_list();
}

void MainMenu::show_list() {
    logo->show();
    menu->show();
    version_label->show();
    phase_ = Phase::LIST;
    // The rows are worked out once; later calls only show the list as it stands.
    if (!initialized_) init();
}

bool MainMenu::is_list_visible() const { return menu->visible(); }

// The settings and controls pages are separate states, and either one must keep the list from
// reacting to input.
bool MainMenu::is_settings_open() const { return settings->is_settings_shown() || settings->is_controls_shown(); }

// The phase stays LIST while the pages are open. It is is_settings_open() that holds back the
// handlers here.
void MainMenu::open_settings() {
    // The pages take the screen's middle; the title logo goes with the list and comes back with it.
    menu->hide();
    logo->hide();
    version_label->hide();
    settings->open_settings();
}

void MainMenu::close_settings() {
    menu->show();
    logo->show();
    version_label->show();
    // Goes to the list directly rather than through select(), so returning makes no click.
    list_->select(id(ButtonType::SETTINGS));
    list_->layout();
}

void MainMenu::init() {
    // Must be set before refresh_update_item() below, which does nothing until then; an update
    // found during the intro gets its row there.
    initialized_ = true;
    engine::SceneTree* tree = get_tree();
    // A pause or a changed time scale still set on the tree would otherwise carry over into the
    // menu.
    tree->set_paused(false);
    tree->set_time_scale(1.0);
    const Global& global = Global::get();
    // Continue needs a started game that has not reached a finale. Missing player data does not
    // count as a finale, so then the stored section alone decides.
    const bool has_game = Storage::get().check_section_exists(Storage::SaveSection::NEW_GAME) &&
                          !(global.player_data && is_finale(global.player_data->current_scene));
    std::vector<int> order;
    if (has_game) order.push_back(id(ButtonType::CONTINUE));
    order.push_back(id(ButtonType::START));
    order.push_back(id(ButtonType::SETTINGS));
    if (EXTRAS_AVAILABLE) order.push_back(id(ButtonType::EXTRAS));
    // A browser tab is closed by the browser, not by the game.
    if (!is_web) order.push_back(id(ButtonType::EXIT));
    list_->set_order(order);
    // The order always contains START, so front() is valid. With a game to continue, that row is
    // the one selected.
    list_->select(order.front());
    refresh_update_item();
    list_->layout();
}

std::vector<MainMenu::ButtonType> MainMenu::menu_array() const {
    std::vector<ButtonType> rows;
    for (int each : list_->order()) rows.push_back(static_cast<ButtonType>(each));
    return rows;
}

// May be called at any time: before the list exists the version and address are only kept, and
// init() picks them up.
void MainMenu::on_update_found(const std::string& version, const std::string& download_url) {
    update_version_ = version;
    update_url_ = download_url;
    refresh_update_item();
}

void MainMenu::refresh_update_item() {
    if (update_version_.empty() || !initialized_) return;
    MenuList::Row& row = list_->row(id(ButtonType::UPDATE));
    row.label->set_text(update_label());
    // A later call with another version only changes the text; the row is not inserted twice and
    // no second blink is started.
    if (!list_->is_shown(id(ButtonType::UPDATE))) {
        std::vector<int> order = list_->order();
        // Goes right before EXIT: START, SETTINGS, EXIT becomes START, SETTINGS, UPDATE, EXIT. On
        // the web there is no EXIT, find() gives the end and the row is appended.
        order.insert(std::find(order.begin(), order.end(), id(ButtonType::EXIT)), id(ButtonType::UPDATE));
        list_->set_order(order);
        // The label blinks for ever: down to UPDATE_BLINK_MIN_ALPHA and back, each half a sine.
        update_blink_ = create_tween();
        update_blink_->set_loops();
        const double half = UPDATE_BLINK_PERIOD / 2;
        gui_style::fade(*update_blink_, row.label, UPDATE_BLINK_MIN_ALPHA, half)
            ->set_trans(engine::TransitionType::SINE)
            ->set_ease(engine::EaseType::IN_OUT);
        gui_style::fade(*update_blink_, row.label, 1.0f, half)
            ->set_trans(engine::TransitionType::SINE)
            ->set_ease(engine::EaseType::IN_OUT);
    }
    list_->layout();
}

std::string MainMenu::update_label() const {
    return engine::tr(ROW_KEYS[static_cast<size_t>(ButtonType::UPDATE)]) + " " + update_version_;
}

void MainMenu::select(ButtonType row) {
    // The click depends on the list's answer, so a selection it does not report as made stays
    // silent.
    if (list_->select(id(row))) click();
}

void MainMenu::step_selection(int step) { select(static_cast<ButtonType>(list_->neighbour(step))); }

// Common end of mouse, keyboard and gamepad choices. Once a row has begun to leave the menu,
// further choices are dropped, so a level cannot be loaded twice.
void MainMenu::activate(ButtonType row) {
    if (phase_ == Phase::LEAVING) return;
    switch (row) {
        case ButtonType::CONTINUE: on_continue_button_pressed(); break;
        case ButtonType::START: on_start_button_pressed(); break;
        case ButtonType::SETTINGS: open_settings(); break;
        case ButtonType::EXTRAS: break;
        case ButtonType::UPDATE:
            click();
            open_update_page();
            break;
        case ButtonType::EXIT: on_exit_button_pressed(); break;
    }
}

void MainMenu::on_continue_button_pressed() {
    // Set before anything else, since it blocks both input handlers and activate() from here on.
    phase_ = Phase::LEAVING;
    click();
    const Global& global = Global::get();
    // Without player data the default scene is loaded.
    const int scene = global.player_data ? global.player_data->current_scene : PlayerData::DEFAULT_SCENE;
    SceneManager::get().load_level_by_index(static_cast<SceneManager::Levels>(scene));
}

void MainMenu::on_start_button_pressed() {
    phase_ = Phase::LEAVING;
    // A fresh record and no progress; settings and achievements stay.
    Storage& storage = Storage::get();
    storage.clear_player();
    storage.clear_level();
    storage.clear_pickables();
    storage.clear_npc();
    storage.save_all();
    // Writing this entry makes the NEW_GAME section exist, which is what init() looks for when it
    // decides whether to offer Continue.
    storage.save(Storage::SaveSection::NEW_GAME, "is_new_game", true);
    // The per-run statistics start from zero; lifetime records and unlocks stay.
    AchievementManager::get().reset_run_progress();
    click();
    run_task(run_new_game_sequence());
}

engine::Task MainMenu::run_new_game_sequence() {
    auto fade = create_tween();
    gui_style::fade(*fade, fade_panel, 1, NEW_GAME_FADE_SECONDS);
    while (fade->is_running()) co_await engine::next_frame();
    // Hidden only once the screen is black, so the player does not see the list vanish.
    menu->hide();
    logo->hide();
    version_label->hide();
    // Without an intro the first level is loaded at once.
    if (!intro) {
        SceneManager::get().load_level_by_index(SceneManager::Levels::Level1);
        co_return;
    }
    intro->show();
    // Connected before the intro starts, so even an immediate finish is heard. One shot, so the
    // level is loaded a single time.
    intro->on_finished.connect(
        this, [] { SceneManager::get().load_level_by_index(SceneManager::Levels::Level1); },
        engine::CONNECT_ONE_SHOT);
    intro->run_task(intro->start());
}

void MainMenu::on_exit_button_pressed() {
    click();
    // The window and sound settings are stored on the way out; the root then stores the player.
    Storage::get().save_all_settings();
    if (Game* root = ServiceLocator::game_instance()) {
        // With a root present, closing is left to it, so the player data is stored too; quitting
        // the tree directly is only the fallback.
        root->on_close_request();
    } else if (is_inside_tree()) {
        get_tree()->quit(0);
    }
}

// With any other address, the empty one included, nothing happens beyond the click already played.
void MainMenu::open_update_page() const {
    // Only a web address is opened: the version server's reply is not trusted with anything else.
    if (update_url_.starts_with("https://") || update_url_.starts_with("http://")) engine::OS::open_url(update_url_);
}

void MainMenu::click() const { AudioManager::get().play_clip_in_dictionary(CLICK, AudioManager::get().ui_audio); }

void MainMenu::_input(const engine::InputEvent& event) {
    // The mouse, before every other handler, while mouse controls are on.
    const bool is_button = event.type == engine::InputEventType::MOUSE_BUTTON;
    // Keys and gamepad events are left for _unhandled_input.
    if (!is_button && event.type != engine::InputEventType::MOUSE_MOTION) return;
    if (!Global::get().mouse_controls_enabled || phase_ == Phase::LEAVING || is_settings_open()) return;
    if (phase_ == Phase::PROMPT) {
        if (is_button && event.pressed) {
            get_tree()->set_input_as_handled();
            run_task(dismiss_press_any_button());
        }
        // Motion during the prompt ends here too: only a pressed button dismisses it.
        return;
    }
    if (phase_ != Phase::LIST) return;
    // Tested in the order of the rows, UPDATE last.
    static const std::vector<int> HIT_ORDER = {id(ButtonType::CONTINUE), id(ButtonType::START),
                                               id(ButtonType::SETTINGS), id(ButtonType::EXTRAS),
                                               id(ButtonType::EXIT),     id(ButtonType::UPDATE)};
    const auto hit = list_->mouse_hit(event, HIT_ORDER);
    if (!hit) return;
    const auto row = static_cast<ButtonType>(hit->row);
    // Pointing at a row selects it; the event goes on to activate the row only when the hit also
    // counts as a choice.
    select(row);
    if (!hit->choose) return;
    // Marked as handled before the row acts, so the same click is not passed on to whatever the
    // row opens.
    get_tree()->set_input_as_handled();
    activate(row);
}

void MainMenu::_unhandled_input(const engine::InputEvent& event) {
    // The pages take their own input while shown.
    if (phase_ == Phase::LEAVING || is_settings_open()) return;
    if (event.type == engine::InputEventType::JOY_AXIS) {
        // The event is given to stick_ before the phase is checked, so its reading of the stick
        // stays current even when no step is taken.
        const int step = stick_.vertical_step(event);
        if (step != 0 && phase_ == Phase::LIST) step_selection(step);
        // Axis events stop here and never count as confirm, as up or down, or as "any button".
        return;
    }
    // Confirm skips an animation or chooses a row. During the prompt neither case applies, and it
    // falls through to be taken as any other key.
    if (MenuInput::is_confirm(event)) {
        if (phase_ == Phase::TITLE_ANIMATIONS) {
            get_tree()->set_input_as_handled();
            skip_title_animation();
            return;
        }
        if (phase_ == Phase::LIST) {
            get_tree()->set_input_as_handled();
            activate(current_menu_button());
            return;
        }
    }
    if (phase_ == Phase::PROMPT) {
        // Any key or button press, but not a desktop command such as Alt+Enter.
        const bool key = event.type == engine::InputEventType::KEY && event.pressed && !event.echo &&
                         !event.command_modifier;
        const bool button = event.type == engine::InputEventType::JOY_BUTTON && event.pressed;
        if (key || button) {
            get_tree()->set_input_as_handled();
            run_task(dismiss_press_any_button());
        }
        return;
    }
    // In the remaining phases, such as the logo cards or the delay before the list, presses have
    // no effect.
    if (phase_ != Phase::LIST) return;
    if (MenuInput::is_up(event)) {
        step_selection(-1);
    } else if (MenuInput::is_down(event)) {
        step_selection(1);
    }
}

}  // namespace game
