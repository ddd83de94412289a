/*
 * Rolls the credits, shows a closing picture and the run summary, then returns to the main menu.
 * The credits come from a JSON file that is parsed once and cached; build_credits() turns them
 * into a column of labels, which _process() moves upwards. `rolling_` links the parts:
 * roll_credits() sets it and waits, and either _process() at the end of the roll or on_skip()
 * clears it. `skipped_` also makes the sequence pass over the picture.
 */
#include "game/entities/world/levels/level_final_3.h"


#include <nlohmann/json.hpp>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/io/durable_file.h"
#include "engine/io/translation_server.h"
#include "engine/render/assets.h"
#include "engine/render/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/cut_scenes/scene_painter.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/new_game_intro/skip_intro.h"
#include "game/entities/gui/run_summary/run_summary.h"
#include "game/entities/world/levels/level_fade.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/storage.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
using engine::Color;
using namespace scene_painter;

constexpr float PANEL_W = 256;
constexpr float PANEL_H = 224;

// The final picture: the whole team in front of the garage under a morning sky.
engine::Control* final_picture(engine::Node* parent) {
    auto* art = parent->create_child<engine::Control>("FinalArt");
    art->set_rect({{0, 0}, {256, 224}});
    art->set_mouse_filter(engine::MouseFilter::IGNORE);
    sky(art, gui_style::SKY, gui_style::GOLD, 150);
    box(art, 168, 20, 28, 28, gui_style::GOLD.lerp(gui_style::SNOW, 0.5f));
    city(art, 130, gui_style::STEEL, gui_style::GOLD, 0x99u, 0, -4, 256, 20);
    box(art, 0, 150, 256, 74, gui_style::PINE);
    box(art, 0, 150, 256, 2, gui_style::MIST);
    box(art, 150, 90, 90, 60, gui_style::RUST);
    box(art, 146, 84, 98, 8, gui_style::INK);
    box(art, 170, 110, 50, 40, gui_style::SLATE);
    for (float y = 112; y < 150; y += 6) box(art, 170, y, 50, 1, gui_style::STEEL);
    sprite(art, renamed("sprites/player/mekk", {{"win", "mekk_win", 1}}), {110, 134}, "win");
    sprite(art, engine::Assets::sprite_frames("sprites/story/vantor"), {80, 135}, "idle");
    sprite(art, renamed("sprites/npc/lirabel", {{"idle", "idle", 1}}), {140, 135}, "idle");
    sprite(art, engine::Assets::sprite_frames("sprites/story/fubb"), {58, 141}, "idle");
    sprite(art, renamed("sprites/npc/sprock", {{"idle", "idle", 1}}), {230, 135}, "idle");
    return art;
}
}  // namespace

LevelFinal3::LevelFinal3() : FinaleScene("level_final_3", SceneManager::Levels::LevelFinal3) {
    // This is the level's own copy of the cached list. build_credits() reads it later, from
    // set_up(), so changes made before then show up in the roll.
    credits = stored_credits();
    music = engine::AudioLibrary::get().load("audio/music/credits_roll");
    engine::CanvasLayer* p = picture;
    box(p, 0, 0, PANEL_W, PANEL_H, gui_style::INK);
    // The multipliers and remainders scatter the dots the same way on every run and keep them on
    // the screen: i = 4 gives x 268 % 252 = 16 and y 164.
    for (int i = 0; i < 30; ++i) box(p, float((i * 67) % 252), float((i * 41) % 220), 1, 1, gui_style::STEEL);
    credits_panel = p->create_child<engine::Control>("CreditsPanel");
    credits_panel->set_rect({{0, 0}, {PANEL_W, PANEL_H}});
    credits_panel->set_mouse_filter(engine::MouseFilter::IGNORE);
    credits_container = credits_panel->create_child<engine::Control>("Credits");
    // The container starts just below the panel with no height; build_credits() sets the height
    // once the lines are measured.
    credits_container->set_rect({{0, PANEL_H}, {PANEL_W, 0}});
    credits_container->set_mouse_filter(engine::MouseFilter::IGNORE);
    skip_hint = p->create_child<SkipIntro>();
    // The final picture lies above the level's black cover.
    auto* art_layer = create_child<engine::CanvasLayer>("FinalArtLayer");
    art_layer->set_layer(LevelFade::COVER_LAYER + 1);
    final_art = final_picture(art_layer);
    set_process(true);
}

LevelFinal3::~LevelFinal3() = default;

bool LevelFinal3::parse_credits(const std::string& text, std::vector<CreditsSection>& out, std::string* error) {
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so it
    // ends in the same failure as a missing list.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    auto fail = [error](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    // The order matters: operator[] on a const document needs the key to exist, so contains() must
    // come first.
    if (!document.is_object() || !document.contains("sections") || !document["sections"].is_array()) {
        return fail("no list \"sections\"");
    }
    std::vector<CreditsSection> sections;
    size_t lines = 0;
    // Titles and names share this one count. A true result also logs the warning, so callers must
    // stop after it.
    const auto full = [&lines] {
        if (lines < MAX_CREDITS_LINES) return false;
        engine::warning("credits: lines past the first {} are left out", MAX_CREDITS_LINES);
        return true;
    };
    for (const nlohmann::json& entry : document["sections"]) {
        // Entries that are not sections (and lines that are not names) are skipped.
        if (!entry.is_object()) continue;
        // A section uses up a line even when it has no usable title.
        if (full()) break;
        ++lines;
        CreditsSection section;
        if (entry.contains("title") && entry["title"].is_string()) section.title = entry["title"];
        bool cut = false;
        if (entry.contains("names") && entry["names"].is_array()) {
            for (const nlohmann::json& line : entry["names"]) {
                if (!line.is_object()) continue;
                // `cut` carries the stop to the outer loop, which keeps the warning to one. A
                // first section with 1030 names keeps 1023 of them, since its title took a line,
                // and is still stored below.
                if ((cut = full())) break;
                ++lines;
                CreditsName name;
                if (line.contains("ru") && line["ru"].is_string()) name.ru = line["ru"];
                if (line.contains("en") && line["en"].is_string()) name.en = line["en"];
                section.names.push_back(std::move(name));
            }
        }
        sections.push_back(std::move(section));
        if (cut) break;
    }
    // `out` is written only on success; after a failure it keeps what it held.
    out = std::move(sections);
    return true;
}

std::vector<CreditsSection> LevelFinal3::load_credits(const std::string& path) {
    std::vector<CreditsSection> sections;
    const std::optional<std::string> text = engine::DurableFile::read_definition(path, MAX_CREDITS_BYTES, "credits file");
    if (!text) return sections;
    std::string error;
    if (!parse_credits(*text, sections, &error)) {
        engine::warning("credits file '{}' is malformed ({}); the credits roll empty", engine::escape_control(path), error);
    }
    return sections;
}

const std::vector<CreditsSection>& LevelFinal3::stored_credits() {
    // The lambda runs on the first call only. An empty result is cached as well, so a file that
    // was missing then is not looked for again.
    static const std::vector<CreditsSection> cached = [] {
        const std::optional<std::string> path = engine::Assets::resolve(CREDITS_FILE);
        if (!path) {
            engine::warning("credits file '{}' not found; the credits roll empty", CREDITS_FILE);
            return std::vector<CreditsSection>();
        }
        return load_credits(*path);
    }();
    return cached;
}

void LevelFinal3::before_loaded() {
    // The music player may not exist yet when the level is ready, so the game's registration gives
    // try_start_music() another chance.
    EventBus::get().on_register_game_component.connect(this, &LevelFinal3::on_register_game);
    set_up_skip();
}

void LevelFinal3::set_up() {
    if (final_art) {
        final_art->set_opacity(0.0);
        final_art->hide();
    }
    build_credits();
}

// Any one of three records allows the skip: the flag of a finished roll, the unlocked achievement
// or a completion count above zero.
void LevelFinal3::set_up_skip() {
    if (!skip_hint) return;
    bool allowed = false;
    if (auto* storage = Storage::instance()) {
        const engine::Variant seen = storage->load(Storage::SaveSection::ACHIEVEMENTS, CREDITS_SEEN, false);
        // The type is checked before as_bool(), so a saved value of another type counts as not
        // seen.
        allowed = seen.is(engine::Variant::Type::BOOL) && seen.as_bool();
    }
    if (auto* achievements = AchievementManager::instance()) {
        allowed = allowed || achievements->is_unlocked("game_finish") || achievements->get_progress("game_completions") > 0;
    }
    skip_allowed_ = allowed;
    // Without permission the signal stays unconnected, so the hint cannot reach on_skip().
    if (!allowed) {
        skip_hint->hide();
        return;
    }
    skip_hint->show();
    skip_hint->skip_intro_signal.connect(this, &LevelFinal3::on_skip);
}

void LevelFinal3::on_skip() {
    // Setting `skipped_` also covers a skip that comes before roll_credits() starts, which then
    // returns at once. The seen flag is not saved here, as the roll did not reach its end.
    skipped_ = true;
    rolling_ = false;
    if (skip_hint) skip_hint->hide();
}

void LevelFinal3::build_credits() {
    if (!credits_container) return;
    // Old lines are released first so that the layout can be built again, for example after a
    // locale change.
    for (engine::Node* child : credits_container->get_children()) child->queue_free();
    const std::string locale = engine::TranslationServer::instance().locale();
    float y = 0;
    auto add_line = [&](const std::string& text, int size) {
        auto* label = credits_container->create_child<engine::Label>("Line");
        // The colour is picked by size, so the title and name sizes must differ for names to get
        // their own colour.
        gui_style::style_label(*label, size == title_font_size ? gui_style::GOLD : gui_style::SNOW);
        if (credits_font) label->set_font(credits_font);
        label->set_font_size(size);
        label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
        label->set_autowrap_mode(engine::AutowrapMode::WORD);
        // The width must be set before the height is measured, because word wrap depends on it. A
        // long line then takes its full wrapped height, and `size` is the minimum.
        label->set_rect({{0, y}, {PANEL_W, float(size)}});
        label->set_text(text);
        const float height = float(std::max(label->get_content_height(), size));
        label->set_size({PANEL_W, height});
        y += height;
    };
    for (const CreditsSection& section : credits) {
        add_line(engine::tr(section.title), title_font_size);
        for (const CreditsName& name : section.names) add_line(name.for_locale(locale), name_font_size);
        // The gap follows the last section too. A title and two names that measure no taller than
        // their font sizes give 14 + 12 + 12 + 16 = 54 pixels.
        y += float(section_gap);
    }
    // _process() needs this height to tell when the last line has left the screen.
    credits_container->set_size({PANEL_W, y});
}

void LevelFinal3::try_start_music() {
    auto* audio = AudioManager::instance();
    // An early return leaves `music_started_` false so that a later call can try again; once it is
    // set, further calls do not restart the track.
    if (!music || music_started_ || !audio || !audio->has_music_player()) return;
    music_started_ = true;
    audio->play_music(music);
}

void LevelFinal3::after_ready_frame() { try_start_music(); }

void LevelFinal3::_process(double delta) {
    if (!rolling_ || !credits_container) return;
    engine::Vec2 at = credits_container->position();
    at.y -= float(credits_speed * delta);
    credits_container->set_position(at);
    // The roll ends when the container's bottom edge passes the top of the screen. A 54-pixel
    // column travels 224 + 54 = 278 pixels, about 20 seconds at speed 14; an empty one still takes
    // about 16.
    if (at.y + credits_container->size().y < 0) {
        rolling_ = false;
        if (auto* storage = Storage::instance()) {
            storage->save(Storage::SaveSection::ACHIEVEMENTS, CREDITS_SEEN, true, true);
        }
    }
}

engine::Task LevelFinal3::roll_credits() {
    // A missing container must return here: _process() would never clear `rolling_` and the wait
    // would not end.
    if (skipped_ || !credits_panel || !credits_container) co_return;
    credits_container->set_position({credits_container->position().x, credits_panel->size().y});
    rolling_ = true;
    while (rolling_) co_await engine::next_frame();
}

engine::Task LevelFinal3::show_final_art() {
    // The music fade is not awaited, so it runs alongside the screen fade.
    if (auto* audio = AudioManager::instance()) audio->fade_music(level_fade_out_duration);
    co_await fade_out();
    // Checked after the fade so that a skip made during it still leaves the picture out.
    if (skipped_ || !final_art) co_return;
    final_art->show();
    auto tween = create_tween();
    gui_style::fade(*tween, final_art, 1.0f, art_fade_time);
    // The tween's steps run one after another: 1 second in, 3 held and 1 out, 5 in all.
    tween->tween_interval(art_hold_time);
    gui_style::fade(*tween, final_art, 0.0f, art_fade_time);
    co_await engine::wait(tween->finished);
}

engine::Task LevelFinal3::show_run_summary() {
    auto summary = std::make_unique<RunSummary>();
    // Ownership moves into the scene tree below, so the plain pointer is taken first to wait for
    // the summary's `closed` signal.
    RunSummary* shown = summary.get();
    Game* root = ServiceLocator::game_instance();
    if (root && root->gui_container) {
        root->gui_container->add_child_node(std::move(summary));
    } else {
        get_tree()->root()->add_child_node(std::move(summary));
    }
    // The summary draws its own background; the level's black cover would hide it.
    if (level_fade_rect) {
        if (auto* cover = dynamic_cast<engine::CanvasLayer*>(level_fade_rect->get_parent())) cover->hide();
    }
    co_await engine::wait(shown->closed);
}

engine::Task LevelFinal3::run_sequence() {
    co_await roll_credits();
    co_await show_final_art();
    co_await show_run_summary();
    SceneManager::get().load_main_menu();
}

void LevelFinal3::_exit_tree() {
    // Disconnecting keeps the bus from calling a level that has left the tree.
    if (auto* bus = EventBus::instance()) bus->on_register_game_component.disconnect_owner(this);
    FinaleScene::_exit_tree();
}

}  // namespace game
