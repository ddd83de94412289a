#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/entities/world/levels/credits_section.h"
#include "game/entities/world/levels/finale_scene.h"

namespace engine {
class BitmapFont;
class Control;
class TextureRect;
}  // namespace engine

namespace game {

class Game;
class SkipIntro;

// Finale scene 3: the credits roll up the screen, the music fades with the screen to black,
// the final picture fades in and out, the run summary shows until the player closes it, and
// the main menu returns. The roll can be skipped (holding "dialog_skip") only when the save
// records that a roll once ran to its end, or that the game was completed before.
class LevelFinal3 : public FinaleScene {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_final_3";
    // The credits' data file under the assets, and the save key of a roll run to its end.
    static constexpr const char* CREDITS_FILE = "entities/world/levels/credits.json";
    static constexpr const char* CREDITS_SEEN = "credits_seen";
    // A credits file larger than this is not read (bytes), and lines (titles and names) past
    // MAX_CREDITS_LINES are left out with a warning: each line is a label of the roll.
    static constexpr size_t MAX_CREDITS_BYTES = 256 * 1024;
    static constexpr size_t MAX_CREDITS_LINES = 1024;

    LevelFinal3();
    ~LevelFinal3() override;

    // The credits of the data file (cached after the first read; empty when it is missing or
    // malformed, with a warning).
    static const std::vector<CreditsSection>& stored_credits();
    // The credits of the file at `path`; empty, with a warning, when it cannot be read or used.
    static std::vector<CreditsSection> load_credits(const std::string& path);
    // Reads a credits document; false with the reason in `error` when it is malformed.
    static bool parse_credits(const std::string& text, std::vector<CreditsSection>& out, std::string* error);

    std::vector<CreditsSection> credits;
    double credits_speed = 14.0;
    double section_gap = 16.0;
    std::shared_ptr<const engine::BitmapFont> credits_font;
    int title_font_size = 14;
    int name_font_size = 12;
    engine::Control* credits_panel = nullptr;
    engine::Control* credits_container = nullptr;
    SkipIntro* skip_hint = nullptr;
    engine::Control* final_art = nullptr;
    double art_fade_time = 1.0;
    double art_hold_time = 3.0;

    bool is_rolling() const { return rolling_; }
    bool skipped() const { return skipped_; }
    bool skip_allowed() const { return skip_allowed_; }
    bool music_started() const { return music_started_; }
    // Lays the credits lines out in the container for the current locale.
    void build_credits();

protected:
    void _process(double delta) override;
    void _exit_tree() override;
    void before_loaded() override;
    void set_up() override;
    void after_ready_frame() override;
    engine::Task run_sequence() override;

private:
    void set_up_skip();
    void on_skip();
    void try_start_music();
    void on_register_game(Game*) { try_start_music(); }
    engine::Task roll_credits();
    engine::Task show_final_art();
    engine::Task show_run_summary();

    bool rolling_ = false;
    bool skipped_ = false;
    bool skip_allowed_ = false;
    bool music_started_ = false;
};

}  // namespace game
