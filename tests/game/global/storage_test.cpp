// The save service: the one read, the write timing, the start-up settings, the player record,
// clearing for a new game and every failure of reading and writing.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/input/input_device_service.h"
#include "engine/io/durable_file.h"
#include "engine/io/section_file.h"
#include "engine/io/section_file_key_worker.h"
#include "engine/io/translation_server.h"
#include "engine/render/canvas_layer.h"
#include "engine/ui/label.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/save_notice.h"
#include "game/entities/player/player_data.h"
#include "game/game_classes.h"
#include "game/game_setup.h"
#include "game/global/audio_manager.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using Section = Storage::SaveSection;
using engine::SectionFile;
using engine::SectionFileStatus;
using engine::Variant;
using engine::Vec2i;
using engine::WindowMode;

// Built from the source folder, so the tests do not depend on the directory they are started from.
const std::string DEFAULT_MAP = std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json";
// Half of the full amplitude in decibels: 20 * log10(0.5) = -6.0206.
constexpr double DEFAULT_MUSIC_DB = -6.0206;

// Sets the locale variables the system locale is read from, and puts them back afterwards.
class ScopedLocale {
public:
    // Sets all four names to one value. A variable left over from the machine could outrank the
    // others, and the detected language would then depend on where the tests run.
    explicit ScopedLocale(const std::string& locale) {
        for (const char* name : NAMES) {
            const char* old = std::getenv(name);
            // nullopt marks a variable that was not set, as opposed to one set to an empty text,
            // so the destructor can unset it again. The old value is copied because the pointer
            // from getenv may not survive the setenv that follows.
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, locale.c_str(), 1);
        }
    }
    // Entry i of saved_ belongs to entry i of NAMES. Scopes may nest: an inner one, such as a
    // test's own inside the fixture's, ends first and puts back the outer one's value.
    ~ScopedLocale() {
        for (size_t i = 0; i < std::size(NAMES); ++i) {
            if (saved_[i]) {
                ::setenv(NAMES[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(NAMES[i]);
            }
        }
    }

private:
    static constexpr const char* NAMES[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::optional<std::string>> saved_;
};

// Empty when the path is missing or no regular file (a FIFO must not block the test).
std::string read_bytes(const std::string& path) {
    // The read's status is dropped, as callers only compare or decode the bytes; a missing file
    // and an empty one look the same to them.
    std::string bytes;
    (void)engine::DurableFile::read_all(path, bytes);
    return bytes;
}

// Overwrites the path in place, without a temporary or a backup, so a test can put damaged bytes
// exactly where it wants them. The stream closes on return, which puts the bytes out before the
// test's next step.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A gate that worker threads wait at until it is released (at most 10 s: a caller that waits
// for the worker then shows as timed out instead of hanging).
class Gate {
public:
    // What a worker runs to wait at the gate.
    std::function<void()> waiter() const {
        // The callable shares ownership of the state, so a copy still held by a static hook or a
        // worker thread stays valid after the Gate object is gone.
        return [state = state_] {
            std::unique_lock lock(state->mutex);
            // The predicate makes a release count that came before the wait: a worker arriving at
            // an open gate passes at once. After ten seconds wait_for returns false with the gate
            // still shut, and this is the one place that sets timed_out.
            if (!state->opened.wait_for(lock, std::chrono::seconds(10), [&] { return state->open; })) state->timed_out = true;
        };
    }
    // May be called again without effect, since nothing shuts the gate afterwards. The classes
    // that hold a gate rely on this: they release in their destructors even when the test has done
    // so already.
    void release() {
        std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->opened.notify_all();
    }
    // Whether something waited for a held worker.
    bool timed_out() const {
        std::lock_guard lock(state_->mutex);
        return state_->timed_out;
    }

private:
    // What the waiting, releasing and asking threads share. Both flags are touched only under the
    // mutex, and each goes from false to true once and stays there.
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool timed_out = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Pins down what a start depends on from outside: a German system locale, an audio server in its
// reset state and the project's own input map. Tests then call start() for a run, and restart()
// followed by start() for the next run on the same save folder.
class StorageTest : public GameFixture {
protected:
    // Key derivation at full strength costs most of a test's time and proves nothing more.
    static void SetUpTestSuite() { SectionFile::set_kdf_iterations(1000, SectionFile::MAX_KDF_ITERATIONS); }
    // The iteration count is static and outlives this suite, so the default goes back for whatever
    // runs in the same process afterwards.
    static void TearDownTestSuite() {
        SectionFile::set_kdf_iterations(SectionFile::DEFAULT_KDF_ITERATIONS, SectionFile::MAX_KDF_ITERATIONS);
    }

    // All of this has to stand before start(), which detects the language and applies volumes and
    // bindings. The audio server is shared by the whole process, and without the reset the bus
    // levels of an earlier test would still be there.
    StorageTest() : locale("de_DE.UTF-8") {
        engine::AudioServer::get().reset();
        use_default_input_map(DEFAULT_MAP);
    }
    ~StorageTest() override { engine::AudioServer::get().reset(); }

    // Looked up at each call because restart() ends the tree the service belongs to; a reference
    // kept across it would name the former run's service.
    Storage& storage() { return *Storage::instance(); }
    Global& global() { return *Global::instance(); }

    // Writes a save file as an earlier run would have left it.
    void write_save(const std::function<void(SectionFile&)>& fill) {
        // Called before start(), when no save service has run yet that could make the folder.
        fs::create_directories(data_dir + "/save");
        SectionFile file;
        fill(file);
        // Uses the pass phrase in force at this moment, so the environment override must not
        // change between this call and the start that is to read the file.
        ASSERT_EQ(file.save_encrypted_pass(save_path(), Storage::pass_phrase()), SectionFileStatus::OK);
    }
    // The main file as it is on disk now (empty when it is missing or does not open).
    std::unique_ptr<SectionFile> disk() {
        // Decrypts the bytes itself instead of asking the storage service, so it shows what the
        // file holds and not what memory holds. It looks at the main file alone and does not turn
        // to the backup. After a failed parse the object is cleared, and lookups then give empty
        // values.
        auto file = std::make_unique<SectionFile>();
        if (file->parse_encrypted(read_bytes(save_path()), Storage::pass_phrase()) != SectionFileStatus::OK) file->clear();
        return file;
    }
    // Parses the file anew on each call and does not wait for the worker. After a write at once,
    // run a frame or call wait_for_writes() first, or the former contents may still be there.
    Variant on_disk(Section section, const std::string& key) {
        return disk()->get_value(Storage::get_section_name(section), key);
    }
    // Removes the file and its backup, so that the next write shows by the file reappearing.
    void remove_save() {
        // Both have to go, because a start that finds the main file missing turns to its backup.
        // Removing a path that does not exist is no error, so this can also be called before
        // anything was saved.
        fs::remove(save_path());
        fs::remove(engine::DurableFile::backup_path(save_path()));
    }
    float bus_db(int bus) { return engine::AudioServer::get().bus_volume_db(bus); }
    // What the on-screen save notice shows now.
    std::string shown_notice() {
        // The result is empty when there is no game root, when the root has no notice, and when
        // the notice shows nothing. An empty text therefore does not prove that a notice exists.
        Game* root = ServiceLocator::game_instance();
        auto* notice = root ? dynamic_cast<SaveNotice*>(root->find_child("SaveNotice", false)) : nullptr;
        return notice ? notice->shown_text() : std::string();
    }

    ScopedLocale locale;
};

TEST_F(StorageTest, FirstStartAppliesEveryDefaultAndStoresTheDetectedLanguage) {
    // An odd position that a start would hardly choose by itself; finding it again below shows
    // that the window was not moved.
    window.set_window_position({37, 51});
    window.set_borderless(false);
    start();
    EXPECT_EQ(window.window_mode(), WindowMode::WINDOWED);
    EXPECT_EQ(window.window_size(), (Vec2i{1024, 896}));
    // The X4 scale is applied without centring the window.
    EXPECT_EQ(window.window_position(), (Vec2i{37, 51}));
    EXPECT_EQ(global().screen_scale, Global::ScreenScale::X4);
    EXPECT_NEAR(bus_db(engine::AudioServer::MASTER), 0.0, 1e-4);
    EXPECT_NEAR(bus_db(engine::AudioServer::SFX), 0.0, 1e-4);
    EXPECT_NEAR(bus_db(engine::AudioServer::MUSIC), DEFAULT_MUSIC_DB, 1e-3);
    EXPECT_EQ(global().language(), Global::Language::DE);
    EXPECT_EQ(global().crt_mode, Global::CrtMode::OFF);
    EXPECT_TRUE(global().mouse_controls_enabled);
    EXPECT_TRUE(window.mouse_visible());
    EXPECT_FALSE(global().run_timer_enabled);
    // A first start stores settings, but it must not leave a mark of a game begun.
    EXPECT_FALSE(storage().check_section_exists(Section::NEW_GAME));
    EXPECT_EQ(input().input_map(), devices().default_map());
    // The language went to disk at once, before the first frame.
    EXPECT_EQ(on_disk(Section::SETTINGS, "language"), Variant(static_cast<int>(Global::Language::DE)));
    ASSERT_NE(global().player_data, nullptr);
    // Compared as records, which covers every field the record carries in one step.
    EXPECT_EQ(global().player_data->to_record(), PlayerData().to_record());
}

struct LocaleCase {
    const char* locale;
    Global::Language language;
};

// GoogleTest finds this overload by the argument's type and prints the locale in a failure, in
// place of the raw bytes of the struct.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

class FirstStartLanguageTest : public StorageTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(FirstStartLanguageTest, ComesFromTheSystemLocale) {
    // Stands over the fixture's German locale for this test and ends before it, as locals go
    // before members.
    ScopedLocale system(GetParam().locale);
    // With false the root scene is left out. The root is what reads the settings during a normal
    // start, so the test has to load them itself on the next line.
    start(false);
    storage().load_all_settings();
    EXPECT_EQ(global().language(), GetParam().language);
    storage().wait_for_writes();
    EXPECT_EQ(on_disk(Section::SETTINGS, "language"), Variant(static_cast<int>(GetParam().language)));
}

// The region does not decide: pt_BR gives PT and en_GB gives ENG. Swedish has no language of its
// own here and ends at ENG. The first five characters serve as the test's name, such as ru_RU,
// because names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Locales, FirstStartLanguageTest,
                         ::testing::Values(LocaleCase{"ru_RU.UTF-8", Global::Language::RU},
                                           LocaleCase{"pt_BR.UTF-8", Global::Language::PT},
                                           LocaleCase{"zh_CN.UTF-8", Global::Language::ZH},
                                           LocaleCase{"tr_TR.UTF-8", Global::Language::TR},
                                           LocaleCase{"en_GB.UTF-8", Global::Language::ENG},
                                           LocaleCase{"sv_SE.UTF-8", Global::Language::ENG}),
                         [](const auto& info) { return std::string(info.param.locale).substr(0, 5); });

TEST_F(StorageTest, StoredSettingsAreAppliedOnTheNextStart) {
    start();
    devices().replace_binding("jump", engine::BindingSide::KEYBOARD, 0, engine::InputBinding::physical(engine::Key::W));
    // A copy, to be held against the map that the next start builds from the saved text.
    const engine::InputMap rebound = input().input_map();
    storage().save_keybinding();
    storage().save(Section::SETTINGS, "window_mode", static_cast<int>(WindowMode::WINDOWED));
    // This size must not win on the next start: a stored X3 scale follows below, and in a windowed
    // start the scale decides the size.
    storage().save(Section::SETTINGS, "resolution", Vec2i{600, 500});
    storage().save(Section::SETTINGS, "window_position", Vec2i{100, 120});
    storage().save(Section::SETTINGS, "volume", -3.0);
    storage().save(Section::SETTINGS, "sfx_volume", -9.0);
    storage().save(Section::SETTINGS, "music_volume", -12.0);
    storage().save(Section::SETTINGS, "language", static_cast<int>(Global::Language::FR));
    storage().save(Section::SETTINGS, "screen_scale", static_cast<int>(Global::ScreenScale::X3));
    storage().save(Section::SETTINGS, "crt_mode", static_cast<int>(Global::CrtMode::GRILLE));
    storage().save(Section::SETTINGS, "mouse_controls", false);
    storage().save(Section::SETTINGS, "run_timer", true);

    restart();
    // Audio levels, bindings and the window keep their state across restart(). Each is moved away
    // from its stored value here; otherwise a start that applied nothing at all would pass the
    // checks below.
    engine::AudioServer::get().reset();
    devices().reset_to_defaults();
    window.set_window_position({5, 5});
    window.set_mouse_visible(true);
    start();
    EXPECT_EQ(input().input_map(), rebound);
    EXPECT_EQ(window.window_mode(), WindowMode::WINDOWED);
    // X3 gives 768 x 672, although 600 x 500 was stored as the resolution.
    EXPECT_EQ(window.window_size(), Global::window_size_for(Global::ScreenScale::X3));
    EXPECT_EQ(window.window_position(), (Vec2i{100, 120}));
    EXPECT_NEAR(bus_db(engine::AudioServer::MASTER), -3.0, 1e-4);
    EXPECT_NEAR(bus_db(engine::AudioServer::SFX), -9.0, 1e-4);
    EXPECT_NEAR(bus_db(engine::AudioServer::MUSIC), -12.0, 1e-4);
    EXPECT_EQ(global().language(), Global::Language::FR);
    EXPECT_EQ(global().screen_scale, Global::ScreenScale::X3);
    EXPECT_EQ(global().crt_mode, Global::CrtMode::GRILLE);
    EXPECT_FALSE(global().mouse_controls_enabled);
    EXPECT_FALSE(window.mouse_visible());
    EXPECT_TRUE(global().run_timer_enabled);
}

// FULLSCREEN sets the mode but brings no window size of its own. It therefore overrides the stored
// WINDOWED mode, while the stored 700 x 600 stays as the window's size.
TEST_F(StorageTest, StoredWindowSizeAndModeStandUnderAFullScreenScale) {
    write_save([](SectionFile& f) {
        f.set_value("SETTINGS", "language", static_cast<int>(Global::Language::IT));
        f.set_value("SETTINGS", "window_mode", static_cast<int>(WindowMode::WINDOWED));
        f.set_value("SETTINGS", "resolution", Vec2i{700, 600});
        f.set_value("SETTINGS", "screen_scale", static_cast<int>(Global::ScreenScale::FULLSCREEN));
        f.set_value("SETTINGS", "window_position", Vec2i{10, 10});
    });
    // Differs from the stored {10, 10}, so a position restored by mistake would show.
    window.set_window_position({300, 200});
    start();
    EXPECT_EQ(window.window_mode(), WindowMode::FULLSCREEN);
    EXPECT_EQ(window.window_size(), (Vec2i{700, 600}));
    // Only a windowed window goes back to its stored place.
    EXPECT_EQ(window.window_position(), (Vec2i{300, 200}));
    EXPECT_EQ(global().language(), Global::Language::IT);
}

TEST_F(StorageTest, StoredEmptyValuesAndValuesOutOfRangeChangeNothingHarmful) {
    write_save([](SectionFile& f) {
        // The key is present but holds no value, which is a different case from a missing key: a
        // missing language would be detected from the system locale.
        f.set_value("SETTINGS", "language", Variant{});
        f.set_value("SETTINGS", "volume", Variant{});
        f.set_value("SETTINGS", "screen_scale", 57);
        f.set_value("SETTINGS", "window_mode", -3);
        // A text where a number belongs. It resembles the name of a real mode, yet it must not be
        // taken for one, and the mode falls back to OFF.
        f.set_value("SETTINGS", "crt_mode", "tube");
    });
    // Neither -2 dB nor the Korean set below is a default or a detected value. Finding both after
    // the load proves that the empty entries left them alone. start(false) reads no settings, so
    // the values can be put in place before the load.
    engine::AudioServer::get().set_bus_volume_db(engine::AudioServer::MASTER, -2.0f);
    start(false);
    global().set_language(Global::Language::KO);
    storage().load_all_settings();
    // Empty values skip their step; unusable ones fall back to the defaults.
    EXPECT_EQ(global().language(), Global::Language::KO);
    EXPECT_NEAR(bus_db(engine::AudioServer::MASTER), -2.0, 1e-4);
    EXPECT_EQ(global().screen_scale, Global::ScreenScale::X4);
    EXPECT_EQ(window.window_size(), (Vec2i{1024, 896}));
    EXPECT_EQ(global().crt_mode, Global::CrtMode::OFF);
}

TEST_F(StorageTest, SaveAllSettingsStoresTheWindowAndSoundAsTheyAre) {
    start();
    window.set_window_mode(WindowMode::WINDOWED);
    window.set_window_size({800, 700});
    window.set_window_position({44, 55});
    window.set_borderless(true);
    // Volumes and window are changed directly on the server and the window, not through the save
    // service, so save_all_settings() has to go and read them.
    engine::AudioServer::get().set_bus_volume_db(engine::AudioServer::MASTER, -1.5f);
    engine::AudioServer::get().set_bus_volume_db(engine::AudioServer::SFX, -4.5f);
    devices().replace_binding("fire", engine::BindingSide::KEYBOARD, 0, engine::InputBinding::physical(engine::Key::Z));
    storage().save_all_settings();
    storage().wait_for_writes();
    // One parse serves all the checks below, which thus speak of one and the same write.
    const auto file = disk();
    EXPECT_EQ(file->get_value("SETTINGS", "window_mode"), Variant(static_cast<int>(WindowMode::WINDOWED)));
    EXPECT_EQ(file->get_value("SETTINGS", "window_flag"), Variant(true));
    EXPECT_EQ(file->get_value("SETTINGS", "resolution"), Variant(Vec2i{800, 700}));
    EXPECT_EQ(file->get_value("SETTINGS", "window_position"), Variant(Vec2i{44, 55}));
    EXPECT_NEAR(file->get_value("SETTINGS", "volume").as_real(), -1.5, 1e-4);
    EXPECT_NEAR(file->get_value("SETTINGS", "sfx_volume").as_real(), -4.5, 1e-4);
    // The music entry is held against the audio manager's base volume and not against the MUSIC
    // bus, unlike the two volumes above, which are the bus levels set earlier.
    EXPECT_NEAR(file->get_value("SETTINGS", "music_volume").as_real(), AudioManager::instance()->get_music_base_volume_db(), 1e-4);
    EXPECT_EQ(file->get_value("SETTINGS", "keybinding"), Variant(devices().serialize()));

    // Full screen keeps the last windowed position.
    window.set_window_mode(WindowMode::FULLSCREEN);
    // Storing this corner would lose {44, 55}, the place a later windowed start goes back to.
    window.set_window_position({0, 0});
    storage().save_all_settings();
    storage().wait_for_writes();
    EXPECT_EQ(on_disk(Section::SETTINGS, "window_mode"), Variant(static_cast<int>(WindowMode::FULLSCREEN)));
    EXPECT_EQ(on_disk(Section::SETTINGS, "window_position"), Variant(Vec2i{44, 55}));
}

TEST_F(StorageTest, FirstStartPicksTheLargestScaleThatFitsTheScreen) {
    struct Case {
        engine::Rect2i screen;
        Global::ScreenScale scale;
        Vec2i size;
    };
    // Each scale multiplies 256 x 224. X4 needs 1024 x 896, so a screen of 1366 x 768 is 128 rows
    // too low and gets X3, which is 768 x 672. A screen of 1024 x 600 is too low for 672 rows and
    // gets X2, which is 512 x 448. At 400 x 300 even X2 does not fit, and it is still the answer,
    // so the function has a result for a tiny screen too.
    const std::vector<Case> cases = {
        {{0, 0, 3840, 2160}, Global::ScreenScale::X4, {1024, 896}},
        {{0, 0, 1920, 1080}, Global::ScreenScale::X4, {1024, 896}},
        {{0, 0, 1366, 768}, Global::ScreenScale::X3, {768, 672}},
        {{0, 0, 1280, 720}, Global::ScreenScale::X3, {768, 672}},
        {{0, 0, 1024, 600}, Global::ScreenScale::X2, {512, 448}},
        {{0, 0, 400, 300}, Global::ScreenScale::X2, {512, 448}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.screen.h));
        EXPECT_EQ(Global::largest_fitting_scale({c.screen.w, c.screen.h}), c.scale);
    }
    // The third case again, now through a whole start, which shows that a first start uses the
    // fitted scale for its window.
    window.set_screens({{0, 0, 1366, 768}});
    start();
    EXPECT_EQ(global().screen_scale, Global::ScreenScale::X3);
    EXPECT_EQ(window.window_size(), (Vec2i{768, 672}));
}

TEST_F(StorageTest, AStoredScaleWinsOverTheScreensFit) {
    write_save([&](SectionFile& f) {
        f.set_value("SETTINGS", "language", 1);
        f.set_value("SETTINGS", "screen_scale", static_cast<int>(Global::ScreenScale::X4));
    });
    // The fit alone would give X3 on this screen. The stored X4 stays, though its 896 rows are
    // more than the 768 there are.
    window.set_screens({{0, 0, 1366, 768}});
    start();
    EXPECT_EQ(global().screen_scale, Global::ScreenScale::X4);
    EXPECT_EQ(window.window_size(), (Vec2i{1024, 896}));
}

struct ProbeCase {
    const char* name;
    std::vector<engine::Rect2i> screens;
    Variant stored;
    // True when the window must end at the stored position, false when it must stay where the test
    // had put it before the start.
    bool moved;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class WindowPositionTest : public StorageTest, public ::testing::WithParamInterface<ProbeCase> {};

// The cases pin the probe point's offset from the stored corner. On a screen that begins at row 0,
// y = -16 is accepted and y = -17 is not, so the point lies 16 rows below the corner: -16 + 16 = 0
// is the first row. On a width of 1920, x = 1800 is accepted and x = 1860 is not, so it lies at
// least 60 and fewer than 120 columns to the right.
TEST_P(WindowPositionTest, IsRestoredOnlyWhenItsProbePointIsOnAPresentScreen) {
    const ProbeCase& c = GetParam();
    write_save([&](SectionFile& f) {
        f.set_value("SETTINGS", "language", 1);
        f.set_value("SETTINGS", "window_position", c.stored);
    });
    window.set_screens(c.screens);
    // The place the window keeps when the stored one is refused; no case stores this position.
    window.set_window_position({333, 222});
    start();
    ASSERT_EQ(window.window_mode(), WindowMode::WINDOWED);
    // Null for the case that stores a Vec2 with fractions instead of an integer vector. That case
    // has moved set to false, so the pointer is not followed below.
    const auto* stored = c.stored.get_if<Vec2i>();
    EXPECT_EQ(window.window_position(), (c.moved ? *stored : Vec2i{333, 222}));
}

const std::vector<engine::Rect2i> ONE_SCREEN = {{0, 0, 1920, 1080}};
// The second screen begins at x = 1920, the first one's right edge. A position of {2200, 100} is
// therefore on the second screen, or on none when it is unplugged.
const std::vector<engine::Rect2i> TWO_SCREENS = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPositionTest,
    ::testing::Values(ProbeCase{"OnTheScreen", ONE_SCREEN, Vec2i{200, 100}, true},
                      ProbeCase{"OnASecondScreenThatIsGone", ONE_SCREEN, Vec2i{2200, 100}, false},
                      ProbeCase{"OnThePresentSecondScreen", TWO_SCREENS, Vec2i{2200, 100}, true},
                      // The window hangs over the screen's corner, its probe point does not.
                      ProbeCase{"OverhangingTheScreen", ONE_SCREEN, Vec2i{1800, 1000}, true},
                      ProbeCase{"ProbeRightOfTheScreen", ONE_SCREEN, Vec2i{1860, 100}, false},
                      ProbeCase{"ProbeJustInsideAbove", ONE_SCREEN, Vec2i{100, -16}, true},
                      ProbeCase{"ProbeAboveTheScreen", ONE_SCREEN, Vec2i{100, -17}, false},
                      ProbeCase{"NotAnIntegerVector", ONE_SCREEN, Variant(engine::Vec2{200, 100}), false},
                      ProbeCase{"NoScreensAtAll", {}, Vec2i{200, 100}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, StoredBindingsCountOnlyForTheRebindableActions) {
    // One action per line. jump can be rebound, left and pause cannot, so their lines must be
    // passed over even though they are well formed.
    const std::string stored = "jump = pkey:W\nleft = pkey:J\npause = pkey:P\n";
    write_save([&](SectionFile& f) {
        f.set_value("SETTINGS", "language", 1);
        f.set_value("SETTINGS", "keybinding", stored);
    });
    start();
    const engine::InputMap& map = input().input_map();
    EXPECT_EQ(map.bindings("jump"), (std::vector<engine::InputBinding>{engine::InputBinding::physical(engine::Key::W)}));
    EXPECT_EQ(map.bindings("left"), devices().default_map().bindings("left"));
    EXPECT_EQ(map.bindings("pause"), devices().default_map().bindings("pause"));
    // fire does not appear in the text at all; an action left out keeps its default binding.
    EXPECT_EQ(map.bindings("fire"), devices().default_map().bindings("fire"));
}

TEST_F(StorageTest, AMalformedStoredBindingFallsBackForItsActionOnlyWithAWarning) {
    // The line with the unknown key stands between two good ones. The check on weapon_next thus
    // shows that reading goes on after it.
    const std::string stored = "jump = pkey:W\nfire = pkey:NoSuchKey\nweapon_next = pkey:E\n";
    write_save([&](SectionFile& f) {
        f.set_value("SETTINGS", "language", 1);
        f.set_value("SETTINGS", "keybinding", stored);
    });
    engine::ScopedLogCapture log;
    start();
    const engine::InputMap& map = input().input_map();
    EXPECT_FALSE(log.warnings().empty());
    EXPECT_EQ(map.bindings("fire"), devices().default_map().bindings("fire"));
    EXPECT_EQ(map.bindings("jump"), (std::vector<engine::InputBinding>{engine::InputBinding::physical(engine::Key::W)}));
    EXPECT_EQ(map.bindings("weapon_next"), (std::vector<engine::InputBinding>{engine::InputBinding::physical(engine::Key::E)}));
}

TEST_F(StorageTest, WithoutStoredBindingsTheProjectMapIsLoadedWhole) {
    // Changed in memory and not saved. left is no rebindable action, as the stored-bindings test
    // shows, so a start that put back only the rebindable ones would leave J here; the whole map
    // has to be loaded.
    devices().replace_binding("left", engine::BindingSide::KEYBOARD, 0, engine::InputBinding::physical(engine::Key::J));
    start();
    EXPECT_EQ(input().input_map(), devices().default_map());
}

TEST_F(StorageTest, DeferredWriteGoesOutOnceOneSecondAfterTheLastChangeAlsoWhilePaused) {
    // Without the root scene: the main menu's arrival would un-pause the game.
    start(false);
    run_frames(2);
    // The second round runs in the same game as the first, so the storage still holds the first
    // round's keys in memory.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        tree->set_paused(paused);
        ASSERT_EQ(tree->paused(), paused);
        // Gives each round keys of its own, so a key found in the file was stored in that round.
        const std::string prefix = paused ? "paused_" : "running_";
        remove_save();
        storage().save(Section::PICKABLES, prefix + "coin_1", true);
        run_seconds(0.25);
        storage().save(Section::PICKABLES, prefix + "coin_2", true);
        run_seconds(0.25);
        storage().save(Section::PICKABLES, prefix + "coin_3", true);
        // Now 1.4 s have passed since coin_1 but only 0.9 s since coin_3. A timer running from the
        // first change would have written by now, so each change must start the second anew. The
        // 0.15 s below bring it to 1.05 s after the last change, and the file must be there.
        run_seconds(0.9);
        EXPECT_FALSE(fs::exists(save_path()));
        run_seconds(0.15);
        ASSERT_TRUE(fs::exists(save_path()));
        for (const char* key : {"coin_1", "coin_2", "coin_3"}) {
            EXPECT_EQ(on_disk(Section::PICKABLES, prefix + key), Variant(true)) << key;
        }
        remove_save();
        // Three times the delay, with no new change. A timer that repeats, or contents still
        // counted as unsaved, would bring the file back.
        run_seconds(3.0);
        EXPECT_FALSE(fs::exists(save_path())) << "written a second time";
        // The write must go out without lifting the pause.
        EXPECT_EQ(tree->paused(), paused);
    }
}

// A timed write is copied in its frame and written beside it: a change made while it is under
// way, or just after, goes out with the next write and is never taken as written.
TEST_F(StorageTest, AChangeMadeWhileATimedWriteIsUnderWayGoesOutWithTheNext) {
    start(false);
    run_frames(2);
    remove_save();
    storage().save(Section::PICKABLES, "coin_1", true);
    // Up to the frame whose timer started the write.
    const auto* timer = storage().get_node<engine::Timer>("FlushTimer");
    ASSERT_NE(timer, nullptr);
    int frames = 0;
    // Ends in the frame in which the timer has fired and stopped. The limit of 120 frames, two
    // seconds, keeps the loop finite if it does not fire; the check on the disk below would then
    // fail.
    while (!timer->is_stopped() && frames < 120) {
        run_frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 60) << "not before its second";
    // Falls between the start of the first write and the frame that takes its outcome. If the
    // finished write marked all contents as saved, this change would stay in memory only.
    storage().save(Section::PICKABLES, "coin_2", true);
    run_frames(1);
    // Only coin_1 is asked for here. coin_2 has its own second to wait and is checked once that is
    // over.
    EXPECT_EQ(on_disk(Section::PICKABLES, "coin_1"), Variant(true));
    run_seconds(1.1);
    EXPECT_EQ(on_disk(Section::PICKABLES, "coin_2"), Variant(true)) << "the change after the write";
}

// The writes that the save's worker thread starts while it lives wait at a gate until released.
class HeldWrites {
public:
    // The hook is static, so two of these objects must not overlap: the later one would take the
    // hook over, and the first to go would clear it for both.
    HeldWrites() { SectionFile::set_before_started_write(gate_.waiter()); }
    // The gate opens before the hook is cleared, so that a worker already waiting goes on at once
    // and does not sit out the ten seconds.
    ~HeldWrites() {
        gate_.release();
        SectionFile::set_before_started_write({});
    }
    void release() { gate_.release(); }
    bool timed_out() const { return gate_.timed_out(); }

private:
    Gate gate_;
};

// A write at once is copied in its frame and written beside it: the call does not wait for the
// disk, nor does the rest of its frame; a kill meanwhile finds the former file whole, the next
// frame finds the write done, and leaving the tree waits for a write still under way.
TEST_F(StorageTest, AWriteAtOnceLeavesTheDiskToTheWorkerAndIsCompleteByTheNextFrame) {
    start();
    run_frames(1);
    // Gives the file former contents, which the check during the held write can then find whole.
    storage().save(Section::NPC, "pibbet_level_1", true, true);
    storage().wait_for_writes();
    {
        HeldWrites held;
        // The last argument asks for a write at once. Without it, a value outside SETTINGS waits
        // for the one-second timer.
        storage().save(Section::NPC, "helicopter_help_boss_3", true, true);
        // The gate is still shut. Had save() waited for the held worker, it could have returned
        // only after the gate's ten-second limit, which sets this flag.
        EXPECT_FALSE(held.timed_out()) << "the call waited for the disk";
        EXPECT_EQ(on_disk(Section::NPC, "pibbet_level_1"), Variant(true)) << "the former file, whole";
        EXPECT_FALSE(disk()->has_section_key("NPC", "helicopter_help_boss_3"));
        held.release();
        // The frame after the release finishes the write and takes its outcome. The empty notice
        // below says that this outcome was no failure.
        run_frames(1);
        EXPECT_EQ(on_disk(Section::NPC, "helicopter_help_boss_3"), Variant(true));
        EXPECT_EQ(shown_notice(), "");
    }
    {
        // Made in a physics step (where an unlock comes from), it is not waited for by the
        // processing of the same frame either.
        HeldWrites held;
        bool saved = false;
        const auto connection = tree->physics_frame.connect([&] {
            // The signal may come more than once while frames run; the flag keeps it to a single
            // save.
            if (saved) return;
            saved = true;
            storage().save(Section::NPC, "nubbet_level_1", true, true);
        });
        run_frames(1);
        // The handler refers to a local of this block, so it has to be disconnected before the
        // block ends.
        tree->physics_frame.disconnect(connection);
        EXPECT_FALSE(held.timed_out()) << "the frame waited for the disk";
        held.release();
        run_frames(1);
        EXPECT_EQ(on_disk(Section::NPC, "nubbet_level_1"), Variant(true));
    }
    HeldWrites held;
    storage().save(Section::NPC, "lirabel_level_1", true, true);
    // restart() is expected to block this thread until the write is done, so the release has to
    // come from another one. The 100 ms give restart() time to reach its wait; if it did not wait,
    // the check on the disk below would find the former contents.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.release();
    });
    restart();
    // The thread uses the held object by reference, so it has to end before that object goes.
    // Joining also makes sure that the gate has been opened before the checks.
    releaser.join();
    EXPECT_FALSE(held.timed_out());
    EXPECT_EQ(on_disk(Section::NPC, "lirabel_level_1"), Variant(true)) << "the exit did not wait for the write";
}

TEST_F(StorageTest, SettingsAndImmediateWritesGoOutAtOnce) {
    start();
    run_frames(1);
    // One way of asking for a write, with a section and key that the file must hold afterwards.
    struct Write {
        const char* what;
        std::function<void(Storage&)> act;
        Section section;
        const char* key;
    };
    // The settings value goes out at once by its section alone, while the NPC value needs the
    // extra argument. The other entries call members that write at once by themselves or, for the
    // player record, on request.
    const std::vector<Write> writes = {
        {"a settings value", [](Storage& s) { s.save(Section::SETTINGS, "sfx_volume", -5.0); }, Section::SETTINGS, "sfx_volume"},
        {"an immediate value", [](Storage& s) { s.save(Section::NPC, "helicopter_help_boss_3", true, true); }, Section::NPC, "helicopter_help_boss_3"},
        {"a seen cut-scene", [](Storage& s) { s.mark_cutscene_seen("boss_1_intro_seen"); }, Section::NPC, "boss_1_intro_seen"},
        {"the player record", [](Storage& s) { s.save_player(true); }, Section::PLAYER, Storage::PLAYER_KEY},
        {"the bindings", [](Storage& s) { s.save_keybinding(); }, Section::SETTINGS, "keybinding"},
        {"everything", [](Storage& s) { s.save_all(); }, Section::PLAYER, Storage::PLAYER_KEY},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // Memory keeps the values of earlier rounds, but with the file gone, one that is found
        // afterwards can only come from this round's act.
        remove_save();
        w.act(storage());
        // Begun at once: the wait only joins the write, it writes nothing of its own.
        storage().wait_for_writes();
        EXPECT_TRUE(disk()->has_section_key(Storage::get_section_name(w.section), w.key));
    }
    // Reading back through the matching query shows that both members use the same key and
    // section.
    EXPECT_TRUE(storage().is_cutscene_seen("boss_1_intro_seen"));
}

TEST_F(StorageTest, QuestsCountInEitherTheEncounterOrThePickupSection) {
    start(false);
    storage().save(Section::NPC, "pibbet_level_1", true);
    storage().save(Section::PICKABLES, "safe_1(10, 20)", true);
    // A stored false must count as not completed, just like a key that was never stored.
    storage().save(Section::PICKABLES, "coin_bag_2", false);
    EXPECT_TRUE(storage().is_quest_completed("pibbet_level_1"));
    EXPECT_TRUE(storage().is_quest_completed("safe_1(10, 20)"));
    EXPECT_FALSE(storage().is_quest_completed("coin_bag_2"));
    EXPECT_FALSE(storage().is_quest_completed("never_stored"));
    // The key is true in the pickup section, but a cut-scene counts in the encounter section
    // alone, unlike a quest, which may be in either.
    EXPECT_FALSE(storage().is_cutscene_seen("safe_1(10, 20)"));
    // A key that is not there gives back the caller's default, unchanged.
    EXPECT_EQ(storage().load(Section::LEVEL, "level3", 17), Variant(17));
}

TEST_F(StorageTest, NewGameClearsProgressAndKeepsSettingsAndAchievements) {
    start();
    global().player_data->current_coins = 33;
    storage().save_player();
    storage().save(Section::LEVEL, "level1", engine::Dictionary{{"respawn", engine::Vec2{1, 2}}});
    storage().save(Section::LEVEL, "scene_transition_level_1", true);
    storage().save(Section::PICKABLES, "coin_7", true);
    storage().save(Section::NPC, "nubbet_level_1", true);
    storage().save(Section::ACHIEVEMENTS, "credits_seen", true);
    storage().save(Section::NEW_GAME, "is_new_game", true);
    // Puts the old progress on disk first, so the clearing has to remove sections from a written
    // file and not merely from memory.
    storage().flush_to_disk();
    // Kept so that the test can change the replaced record later and see whether anything still
    // writes from it.
    const auto old_record = global().player_data;

    storage().clear_player();
    storage().clear_level();
    storage().clear_pickables();
    storage().clear_npc();
    // clear_player() has taken the PLAYER section out. This brings it back with the fresh record,
    // which is why PLAYER is among the kept sections below.
    storage().save_all();
    storage().save(Section::NEW_GAME, "is_new_game", true);
    EXPECT_NE(global().player_data, old_record);
    EXPECT_EQ(global().player_data->to_record(), PlayerData().to_record());
    for (Section gone : {Section::LEVEL, Section::PICKABLES, Section::NPC}) {
        EXPECT_FALSE(storage().check_section_exists(gone)) << Storage::get_section_name(gone);
    }
    for (Section kept : {Section::SETTINGS, Section::NEW_GAME, Section::ACHIEVEMENTS, Section::PLAYER}) {
        EXPECT_TRUE(storage().check_section_exists(kept)) << Storage::get_section_name(kept);
    }
    // The old record no longer reaches the file.
    old_record->current_coins = 99;
    storage().save_all();
    // Longer than the one-second timer, so a late deferred write would be in the file as well.
    run_seconds(1.1);
    const auto file = disk();
    // The list follows the order in which sections were added. PLAYER was stored early, then
    // cleared and added again, and so comes last; the three cleared sections are missing from the
    // file itself and not just empty.
    EXPECT_EQ(file->get_sections(), (std::vector<std::string>{"SETTINGS", "ACHIEVEMENTS", "NEW_GAME", "PLAYER"}));
    // get_if() points into the Variant, so the value needs a name that lives as long as the
    // pointer is used.
    const Variant stored_value = file->get_value("PLAYER", "player_data");
    const auto* stored = stored_value.get_if<engine::Record>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, PlayerData().to_record());
}

TEST_F(StorageTest, ClearingWithoutTheSectionWritesNothing) {
    start();
    run_frames(1);
    remove_save();
    storage().clear_level();
    storage().clear_pickables();
    storage().clear_npc();
    // Half a second past the timer: clearing what does not exist must not even start it.
    run_seconds(1.5);
    EXPECT_FALSE(fs::exists(save_path()));
    // Clearing the player always writes: the fresh record's section is gone for good.
    storage().clear_player();
    run_seconds(1.1);
    EXPECT_TRUE(fs::exists(save_path()));
    // The file is written, but the replaced record does not come back as a section until something
    // saves the player again.
    EXPECT_FALSE(disk()->has_section("PLAYER"));
}

TEST_F(StorageTest, ThePlayerRecordWrittenByOneRunIsReadByTheNext) {
    start();
    // Refers to the first run's record, so it is not used after restart(); the copy made below
    // carries its contents over.
    PlayerData& record = *global().player_data;
    record.current_coins = 42;
    record.current_scene = 6;
    record.current_scene_start_position = {120.0f, 64.0f};
    record.current_weapon = Global::WeaponType::MISSILE;
    record.run_time_sec = 321.5;
    global().set_update_player_data(Global::UpgradeType::MISSILE, 7);
    storage().save_player();
    // A change after the last save still reaches the disk with the next flush of any cause,
    // a settings write included.
    record.current_health = 13;
    storage().save(Section::SETTINGS, "run_timer", true);
    storage().wait_for_writes();
    // Taken after the change of health and not at save_player(), so the file is expected to hold
    // 13. That works only if a flush turns the live record into stored form itself.
    const engine::Record written = record.to_record();
    const Variant stored_value = on_disk(Section::PLAYER, Storage::PLAYER_KEY);
    const auto* stored = stored_value.get_if<engine::Record>();
    ASSERT_NE(stored, nullptr);
    // The last request was for a settings value, yet the whole record in the file is current.
    EXPECT_EQ(*stored, written);

    restart();
    start();
    EXPECT_EQ(global().player_data->to_record(), written);
    EXPECT_EQ(global().player_data->current_health, 13);
    // The loaded record is the live one the contents hold.
    global().player_data->current_coins = 5;
    storage().save(Section::SETTINGS, "crt_mode", 1);
    storage().wait_for_writes();
    // Changing the loaded record and then saving an unrelated setting is enough. If loading had
    // made a detached copy, the file would still say 42.
    EXPECT_EQ(on_disk(Section::PLAYER, Storage::PLAYER_KEY).get_if<engine::Record>()->fields.get("current_coins", 0), Variant(5));
}

TEST_F(StorageTest, ARecordFromAnOlderSaveGetsTheMissingEntries) {
    // A current record, cut down and altered below until it looks like one from an older save.
    engine::Record old = PlayerData().to_record();
    old.fields.erase("run_time_sec");
    // A field that the record does not have today must not keep the others from being read.
    old.fields.set("retired_field", 7);
    old.fields.set("current_coins", 12);
    // A copy is taken out, changed and set back, since changing the copy alone would leave the
    // record as it was.
    auto weapons = *old.fields.find("weapons")->get_if<engine::Dictionary>();
    weapons.erase(static_cast<int>(Global::WeaponType::ENERGYGUN));
    old.fields.set("weapons", weapons);
    auto upgrades = *old.fields.find("upgrades")->get_if<engine::Dictionary>();
    upgrades.erase(static_cast<int>(Global::UpgradeType::ENERGYGUN));
    // This entry stays, with a count of 2. It shows that filling in missing upgrades does not
    // overwrite those that were stored.
    upgrades.find(static_cast<int>(Global::UpgradeType::BOMB))->get_if<engine::Dictionary>()->set("count", 2);
    old.fields.set("upgrades", upgrades);
    write_save([&](SectionFile& f) {
        f.set_value("SETTINGS", "language", 1);
        f.set_value("PLAYER", "player_data", old);
    });
    start();
    const PlayerData& record = *global().player_data;
    EXPECT_EQ(record.current_coins, 12);
    EXPECT_EQ(record.run_time_sec, 0.0);
    EXPECT_FALSE(record.weapons.at(static_cast<int>(Global::WeaponType::ENERGYGUN)));
    // A missing upgrade comes back as the full default entry, not as an empty one.
    EXPECT_EQ(record.upgrades.at(static_cast<int>(Global::UpgradeType::ENERGYGUN)),
              PlayerData().upgrades.at(static_cast<int>(Global::UpgradeType::ENERGYGUN)));
    EXPECT_EQ(record.upgrades.at(static_cast<int>(Global::UpgradeType::BOMB)).get("count", 0), Variant(2));
}

struct DamageCase {
    const char* name;
    // Gets the bytes of a valid save and returns those to put in its place; status is what reading
    // the result must report.
    std::function<std::string(const std::string& good)> damage;
    SectionFileStatus status;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSaveTest : public StorageTest, public ::testing::WithParamInterface<DamageCase> {};

// Follows one unreadable save through a whole start: the warning with its reason, the notice on
// screen, the defaults of a first start, the old bytes set aside unchanged, and a game that still
// reaches its menu.
TEST_P(UnreadableSaveTest, WarnsRunsOnEmptyAndKeepsTheOldBytesAside) {
    write_save([](SectionFile& f) {
        f.set_value("SETTINGS", "language", static_cast<int>(Global::Language::RU));
        f.set_value("NEW_GAME", "is_new_game", true);
    });
    const std::string damaged = GetParam().damage(read_bytes(save_path()));
    // Replaces the main file only. write_save() has written once and left no backup, which is why
    // the message checked below calls the backup missing.
    write_bytes(save_path(), damaged);
    engine::ScopedLogCapture log;
    start();
    EXPECT_TRUE(log.has_warning(fmt::format("Storage: failed to load save file (error {}).", static_cast<int>(GetParam().status))))
        << (log.warnings().empty() ? "no warning" : log.warnings().front());
    // The message names the file, says why and that the game goes on.
    EXPECT_TRUE(log.has_warning(save_path()));
    EXPECT_TRUE(log.has_warning(std::string(engine::section_file_status_name(GetParam().status))));
    EXPECT_TRUE(log.has_warning("its backup '" + engine::DurableFile::backup_path(save_path()) + "': missing"));
    EXPECT_TRUE(log.has_warning("The game goes on with default settings"));
    // No warning may carry the pass phrase, whichever reason it gives.
    for (const std::string& line : log.warnings()) EXPECT_EQ(line.find(Storage::pass_phrase()), std::string::npos) << line;
    run_frames(1);
    EXPECT_NE(shown_notice().find("Save unreadable"), std::string::npos) << shown_notice();
    EXPECT_FALSE(storage().check_section_exists(Section::NEW_GAME));
    // A first start's defaults, the detected language included (written at once).
    EXPECT_EQ(global().language(), Global::Language::DE);
    // A first start writes its language at once. The damaged file has to be moved here before that
    // write, or its bytes would be lost.
    const std::string aside = engine::DurableFile::unreadable_path(save_path());
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(read_bytes(aside), damaged);
    EXPECT_EQ(on_disk(Section::SETTINGS, "language"), Variant(static_cast<int>(Global::Language::DE)));
    // Later writes leave the set-aside copy alone, and the game goes on to its menu.
    storage().save(Section::NPC, "nubbet_level_1", true, true);
    // Long enough for the disclaimer's five seconds to pass and the menu to come.
    run_seconds(5.3);
    EXPECT_EQ(read_bytes(aside), damaged);
    EXPECT_NE(ServiceLocator::game_instance()->gui_container->find_child("MainMenu", false), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, UnreadableSaveTest,
    ::testing::Values(
        DamageCase{"FlippedByte",
                   [](const std::string& good) {
                       std::string bad = good;
                       // XOR with a value other than zero changes the byte whatever it was.
                       bad[bad.size() - 20] ^= 0x5a;
                       return bad;
                   },
                   SectionFileStatus::CORRUPT},
        DamageCase{"DamagedSalt",
                   [](const std::string& good) {
                       std::string bad = good;
                       // Damage this near the start must be reported as damage too, and not be
                       // blamed on the pass phrase.
                       bad[20] ^= 0x01;
                       return bad;
                   },
                   SectionFileStatus::CORRUPT},
        DamageCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }, SectionFileStatus::TRUNCATED},
        DamageCase{"OtherPassPhrase",
                   [](const std::string&) {
                       SectionFile other;
                       other.set_value("NEW_GAME", "is_new_game", true);
                       // A whole, well-formed save under another phrase. It has to be told apart
                       // from a damaged one, so the expected status differs from the two cases
                       // above.
                       return *other.encode_encrypted("a different pass phrase of the build!");
                   },
                   SectionFileStatus::WRONG_PASS},
        DamageCase{"NotASaveFile", [](const std::string&) { return std::string("plain text, not a save file at all"); },
                   SectionFileStatus::UNRECOGNIZED},
        DamageCase{"Empty", [](const std::string&) { return std::string(); }, SectionFileStatus::EMPTY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, AMissingFileWithADamagedBackupIsReportedAsSuch) {
    write_save([](SectionFile& f) { f.set_value("NEW_GAME", "is_new_game", true); });
    std::string damaged = read_bytes(save_path());
    damaged[damaged.size() - 1] ^= 0x01;
    // The damaged bytes go to the backup before the good main file is removed below, so the start
    // finds no copy that opens.
    write_bytes(engine::DurableFile::backup_path(save_path()), damaged);
    fs::remove(save_path());
    engine::ScopedLogCapture log;
    start(false);
    // One message has to give both reasons: the file is missing, and its backup is there but
    // corrupt. Naming only the missing file would hide that a save had existed.
    EXPECT_TRUE(log.has_warning("'" + save_path() + "': missing; its backup '" + engine::DurableFile::backup_path(save_path()) +
                                "': " + std::string(engine::section_file_status_name(SectionFileStatus::CORRUPT))))
        << (log.warnings().empty() ? "no warning" : log.warnings().front());
    EXPECT_FALSE(storage().check_section_exists(Section::NEW_GAME));
}

struct BackupEntryCase {
    const char* name;
    // Puts the entry under test at the backup's path; the Missing case does nothing and leaves the
    // path free.
    std::function<void(const std::string& path)> make;
    const char* said;
};

void PrintTo(const BackupEntryCase& c, std::ostream* os) { *os << c.name; }

class BackupEntryTest : public StorageTest, public ::testing::WithParamInterface<BackupEntryCase> {};

TEST_P(BackupEntryTest, ABackupThatIsNoFileIsNamedForWhatItIs) {
    fs::create_directories(data_dir + "/save");
    // A main file that does not open sends the start on to the backup, whatever is there.
    write_bytes(save_path(), "damaged");
    GetParam().make(engine::DurableFile::backup_path(save_path()));
    engine::ScopedLogCapture log;
    // This returns for a FIFO or a device as well. Opening a FIFO with no writer would block, and
    // a device such as /dev/zero has no end to read to, so the kind of entry has to be known
    // before its contents are read.
    start(false);
    // The closing full stop is part of the text looked for, so a longer description in the log
    // would not match.
    const std::string said = "its backup '" + engine::DurableFile::backup_path(save_path()) + "': " + GetParam().said + ".";
    EXPECT_TRUE(log.has_warning(said)) << (log.warnings().empty() ? "no warning" : log.warnings().front());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BackupEntryTest,
    ::testing::Values(BackupEntryCase{"Missing", [](const std::string&) {}, "missing"},
                      BackupEntryCase{"Folder", [](const std::string& path) { fs::create_directory(path); }, "a folder, not a file"},
                      BackupEntryCase{"Fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, "a FIFO, not a file"},
                      BackupEntryCase{"Socket",
                                      [](const std::string& path) {
                                          // Bound by its name inside the folder: socket addresses are short.
                                          const fs::path here = fs::current_path();
                                          // The working directory belongs to the whole process, so
                                          // it is changed only for the bind and put back right
                                          // after it.
                                          fs::current_path(fs::path(path).parent_path());
                                          const std::string name = fs::path(path).filename().string();
                                          const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                          sockaddr_un address{};
                                          address.sun_family = AF_UNIX;
                                          // The address was filled with zeros, so the copied name
                                          // is followed by its terminator. It must stay shorter
                                          // than sun_path, which holds about a hundred bytes.
                                          std::copy(name.begin(), name.end(), address.sun_path);
                                          // Binding creates the entry in the folder. It stays
                                          // there after the descriptor is closed, and that
                                          // leftover entry is what the start must name.
                                          const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                                          ::close(fd);
                                          // Comes before the ASSERT, which returns on failure and
                                          // would leave the process in the wrong directory.
                                          fs::current_path(here);
                                          ASSERT_EQ(bound, 0);
                                      },
                                      "a socket, not a file"},
                      BackupEntryCase{"DanglingLink",
                                      [](const std::string& path) { fs::create_symlink(path + ".gone", path); },
                                      "a link to nothing, not a file"},
                      BackupEntryCase{"LinkToADevice", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
                                      "a device, not a file"},
                      BackupEntryCase{"OverTheSizeLimit",
                                      [](const std::string& path) {
                                          write_bytes(path, "x");
                                          // Grows the one-byte file to a single byte over the
                                          // limit, the smallest size that must be refused.
                                          fs::resize_file(path, engine::DurableFile::DEFAULT_MAX_BYTES + 1);
                                      },
                                      "file too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, ARunWithAnotherPassPhraseThenANormalRunPlaysOnTheOriginalSaveAgain) {
    // A save with progress, as a normal run leaves it (with its backup).
    start();
    global().player_data->current_coins = 77;
    global().player_data->current_scene = 3;
    // Two writes follow one another, so the save has a backup by the end of this run; both are in
    // the way of the run under the other phrase.
    storage().save_player(true);
    storage().save(Section::NPC, "original", true, true);
    const engine::Record progress = global().player_data->to_record();
    restart();
    // One run with a wrong pass phrase, writing more than once: the save and its backup are
    // set aside and replaced by files of that phrase.
    ::setenv("MEKKANAUT_SAVE_PASS", "a wrong pass phrase for one run", 1);
    {
        engine::ScopedLogCapture log;
        start();
        EXPECT_TRUE(log.has_warning("Storage: failed to load save file"));
        EXPECT_EQ(global().player_data->current_coins, 0);
        storage().save(Section::NPC, "first_change", true, true);
        storage().save(Section::NPC, "second_change", true, true);
        // Ends the run while the variable is still set. Leaving the tree can write, and such a
        // write has to use the same phrase as the rest of the run.
        restart();
    }
    ::unsetenv("MEKKANAUT_SAVE_PASS");
    ASSERT_TRUE(fs::exists(engine::DurableFile::unreadable_path(save_path())));
    // Maps the name of each set-aside file to its bytes. Taken before and after the normal run,
    // the two maps show whether a copy was deleted or changed.
    const auto kept_copies = [&] {
        std::map<std::string, std::string> copies;
        for (const auto& entry : fs::directory_iterator(data_dir + "/save")) {
            const std::string name = entry.path().filename().string();
            // The bare name and the numbered ones share this beginning, so all of them are
            // collected.
            if (name.starts_with("save.dat.unreadable")) copies[name] = read_bytes(entry.path().string());
        }
        return copies;
    };
    const std::map<std::string, std::string> kept_before = kept_copies();
    const std::string wrong_phrase_save = read_bytes(save_path());
    // The normal run finds neither the file nor its backup opening, and takes the original back.
    engine::ScopedLogCapture log;
    start();
    EXPECT_FALSE(log.has_warning("Storage: failed to load save file"));
    EXPECT_TRUE(log.has_warning("is restored")) << (log.warnings().empty() ? "no warning" : log.warnings().front());
    EXPECT_EQ(global().player_data->to_record(), progress);
    EXPECT_TRUE(storage().is_quest_completed("original"));
    // The changes made under the wrong phrase must not leak into the restored save.
    EXPECT_FALSE(storage().check_section_key_exists(Section::NPC, "first_change"));
    run_frames(1);
    // In the player's language, followed by where the file of the wrong phrase went.
    EXPECT_TRUE(shown_notice().starts_with(engine::tr(Storage::RESTORED_NOTICE) + "\nUnusable save moved to"))
        << shown_notice();
    // The constant is the text handed to the translation. Seeing it unchanged on a German screen
    // would mean that it was shown untranslated.
    EXPECT_EQ(shown_notice().find(Storage::RESTORED_NOTICE), std::string::npos) << shown_notice();
    // Written back as the save itself; nothing is deleted: the files of the wrong phrase are
    // set aside in turn, the restored copy stays where it was.
    EXPECT_EQ(on_disk(Section::PLAYER, Storage::PLAYER_KEY), Variant(progress));
    const std::map<std::string, std::string> kept_after = kept_copies();
    // Checks the earlier copies by name and bytes. New names may have been added in between, so
    // the two maps are not compared as a whole.
    for (const auto& [name, bytes] : kept_before) {
        ASSERT_TRUE(kept_after.count(name)) << name;
        EXPECT_EQ(kept_after.at(name), bytes) << name;
    }
    bool wrong_phrase_kept = false;
    // Found by its bytes, since the test does not need to know which number the file was given.
    for (const auto& [name, bytes] : kept_after) wrong_phrase_kept = wrong_phrase_kept || bytes == wrong_phrase_save;
    EXPECT_TRUE(wrong_phrase_kept);
    // The next start opens the save as it is.
    restart();
    engine::ScopedLogCapture next;
    start();
    // Once the restored save has been written back, the start opens it directly and has nothing to
    // report.
    EXPECT_FALSE(next.has_warning("Storage:"));
    EXPECT_EQ(global().player_data->current_coins, 77);
}

TEST_F(StorageTest, TheNewestSetAsideCopyThatOpensIsRestored) {
    // Writes a save that holds nothing but a marker named after its part in the test, so a single
    // query tells which file was taken. The age is set by hand, because files written right after
    // one another would hardly differ.
    const auto save_with = [&](const std::string& marker, std::string_view pass, const std::string& where, int age_sec) {
        SectionFile file;
        file.set_value("NPC", marker, true);
        write_bytes(where, *file.encode_encrypted(pass));
        const auto written = fs::file_time_type::clock::now() - std::chrono::seconds(age_sec);
        fs::last_write_time(where, written);
    };
    fs::create_directories(data_dir + "/save");
    const std::string other = "another pass phrase";
    save_with("main", other, save_path(), 0);
    // Number 0 opens but is the oldest, 1 is newer but under another phrase, 2 is the newest that
    // opens, and 3 is damaged though it was written last. The answer must be 2: copies that do not
    // open are passed over, however new they are.
    save_with("oldest", Storage::pass_phrase(), engine::DurableFile::unreadable_path(save_path(), 0), 300);
    save_with("newest_other", other, engine::DurableFile::unreadable_path(save_path(), 1), 10);
    save_with("newer", Storage::pass_phrase(), engine::DurableFile::unreadable_path(save_path(), 2), 100);
    write_bytes(engine::DurableFile::unreadable_path(save_path(), 3), "damaged");
    {
        start(false);
        EXPECT_TRUE(storage().is_quest_completed("newer"));
        EXPECT_FALSE(storage().is_quest_completed("oldest"));
        EXPECT_FALSE(storage().is_quest_completed("main"));
        // Ends the first run, so the second part begins with a start that reads the folder again.
        restart();
    }
    // A file and its backup, written in the same instant and set aside in that order by a run
    // under another phrase: the file's newer contents are taken.
    save_with("main", other, save_path(), 0);
    // The first part may have left a backup that opens. It would be used before the set-aside
    // copies are looked at.
    fs::remove(engine::DurableFile::backup_path(save_path()));
    // A whole second, one minute ahead: both files of the pair are newer than all other copies and
    // lie within the same second.
    const auto same_instant = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) + std::chrono::seconds(60);
    save_with("pair_file", Storage::pass_phrase(), engine::DurableFile::unreadable_path(save_path(), 4), 0);
    save_with("pair_backup", Storage::pass_phrase(), engine::DurableFile::unreadable_path(save_path(), 5), 0);
    fs::last_write_time(engine::DurableFile::unreadable_path(save_path(), 4), same_instant);
    // The backup is even 2 ms younger, and still number 4 must win. So small a difference does not
    // count, and the order in which the two were set aside decides.
    fs::last_write_time(engine::DurableFile::unreadable_path(save_path(), 5), same_instant + std::chrono::milliseconds(2));
    start(false);
    EXPECT_TRUE(storage().is_quest_completed("pair_file"));
}

struct UnusableCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    // The kind of entry expected at the set-aside path. It shows that the entry was moved as it
    // is, not copied or followed.
    fs::file_type kept_as;
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableSaveTest : public StorageTest, public ::testing::WithParamInterface<UnusableCase> {};

// Follows one entry that cannot be read as a save through two starts: it is moved out of the way
// once, writing goes on, the notice comes and goes, and the second start is silent.
TEST_P(UnusableSaveTest, IsSetAsideOnceSavingGoesOnAndThePlayerIsTold) {
    fs::create_directories(data_dir + "/save");
    GetParam().make(save_path());
    const std::string aside = engine::DurableFile::unreadable_path(save_path());
    {
        engine::ScopedLogCapture log;
        start();
        EXPECT_TRUE(log.has_warning(save_path()));
        // A first start writes its language at once, which moves the entry out of the way.
        EXPECT_TRUE(log.has_warning("kept as '" + aside + "'"));
    }
    // symlink_status looks at the link itself; status would follow it and report the device
    // behind.
    EXPECT_EQ(fs::symlink_status(aside).type(), GetParam().kept_as);
    EXPECT_EQ(on_disk(Section::SETTINGS, "language"), Variant(static_cast<int>(Global::Language::DE)));
    run_frames(1);
    EXPECT_NE(shown_notice().find("save/save.dat.unreadable"), std::string::npos) << shown_notice();
    storage().save(Section::NPC, "nubbet_level_1", true, true);
    storage().wait_for_writes();
    EXPECT_EQ(on_disk(Section::NPC, "nubbet_level_1"), Variant(true));
    // A second set-aside entry would mean that the later write had taken the new, good file for an
    // unusable one.
    EXPECT_FALSE(fs::exists(engine::DurableFile::unreadable_path(save_path(), 1)));
    // The notice goes after a while; the next start reads the new file without a word.
    run_seconds(SaveNotice::SHOW_SECONDS + 0.5);
    EXPECT_EQ(shown_notice(), "");
    restart();
    engine::ScopedLogCapture log;
    start();
    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    EXPECT_TRUE(storage().load(Section::NPC, "nubbet_level_1").truthy());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnusableSaveTest,
    ::testing::Values(UnusableCase{"Folder",
                                   [](const std::string& path) {
                                       fs::create_directory(path);
                                       // With a file inside, a plain remove of the folder fails,
                                       // so it has to be moved as a whole.
                                       write_bytes(path + "/inside", "x");
                                   },
                                   fs::file_type::directory},
                      UnusableCase{"Fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, fs::file_type::fifo},
                      UnusableCase{"LinkToADevice", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
                                   fs::file_type::symlink},
                      UnusableCase{"OverTheSizeLimit",
                                   [](const std::string& path) {
                                       write_bytes(path, "x");
                                       fs::resize_file(path, engine::DurableFile::DEFAULT_MAX_BYTES + 1);
                                   },
                                   fs::file_type::regular}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, WhereTheUnusableEntryCannotBeMovedTheSaveLivesBesideIt) {
    fs::create_directories(save_path());
    // Keeps the entry from being moved away and has to last over both starts below. Where the
    // system does not allow it, the test is skipped.
    engine::test::ImmutableFolder immutable(save_path());
    if (!immutable.made) GTEST_SKIP() << "cannot make a folder immutable here";
    start();
    run_frames(1);
    EXPECT_NE(shown_notice().find("Save written as save/save.dat.beside"), std::string::npos) << shown_notice();
    storage().save(Section::NPC, "nubbet_level_1", true, true);
    restart();
    start();
    // The second start must find the save at its other place by itself, while the folder still
    // holds the usual path.
    EXPECT_TRUE(storage().load(Section::NPC, "nubbet_level_1").truthy());
    EXPECT_EQ(storage().load(Section::SETTINGS, "language"), Variant(static_cast<int>(Global::Language::DE)));
}

TEST_F(StorageTest, TheFirstReadRemovesTheTemporariesOfKilledWritesAndNothingElse) {
    // A returning player's save: the start writes nothing (a first start stores a client id,
    // and that write would set the unreadable backup below aside).
    write_save([](SectionFile& f) {
        f.set_value("NPC", "nubbet_level_1", true);
        f.set_value("SETTINGS", "analytics_client_id", "3f2b8c1e-9a4d-4f6b-8e2a-1c5d7e9f0a3b");
    });
    // Leftovers of writes that were cut short, the last one belonging to the backup. 999999999 is
    // above the highest process number Linux gives out, 4194304, so no running process can own
    // these two files.
    const std::vector<std::string> stale = {"save.dat.tmp-Ab12Cd", "save.dat.tmp-999999999-Ab12Cd",
                                            "save.dat.bak.tmp-999999999-Ab12Cd"};
    // The parent process is alive, so a temporary with its number may still be in use and has to
    // stay. save.dat.tmp-notes only resembles a temporary's name, and player_notes.txt is no file
    // of the save at all.
    const std::vector<std::string> kept = {"save.dat", "save.dat.bak", "save.dat.tmp-notes", "player_notes.txt",
                                           "save.dat.tmp-" + std::to_string(::getppid()) + "-Ab12Cd"};
    for (const auto& name : stale) write_bytes(data_dir + "/save/" + name, "half a save");
    for (const auto& name : kept) {
        // save.dat exists already and must remain the real save, or the load below would find
        // nothing.
        if (!fs::exists(data_dir + "/save/" + name)) write_bytes(data_dir + "/save/" + name, "keep");
    }
    start(false);
    EXPECT_TRUE(storage().load(Section::NPC, "nubbet_level_1").truthy());
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(data_dir + "/save")) left.insert(entry.path().filename().string());
    // Comparing the whole folder catches a temporary that was left, a file removed by mistake, and
    // an extra file written by the start.
    EXPECT_EQ(left, std::set<std::string>(kept.begin(), kept.end()));
}

TEST_F(StorageTest, TheMainMenusExitStoresTheWindowAndSoundSettingsAndThePlayer) {
    start();
    // The disclaimer holds for five seconds before the menu is there to be found.
    run_seconds(5.3);
    auto* menu = dynamic_cast<MainMenu*>(ServiceLocator::game_instance()->gui_container->find_child("MainMenu", false));
    ASSERT_NE(menu, nullptr);
    window.set_window_mode(WindowMode::WINDOWED);
    window.set_window_size({640, 560});
    engine::AudioServer::get().set_bus_volume_db(engine::AudioServer::SFX, -9.5f);
    global().player_data->current_coins = 21;
    // Removes what the start wrote, so all that is read below comes from the exit.
    remove_save();
    menu->activate(MainMenu::ButtonType::EXIT);
    EXPECT_TRUE(tree->quit_requested());
    // Read without a frame or a wait in between. The program is about to end, so the write must be
    // complete when activate() returns.
    const auto file = disk();
    EXPECT_EQ(file->get_value("SETTINGS", "resolution"), Variant(Vec2i{640, 560}));
    EXPECT_EQ(file->get_value("SETTINGS", "window_mode"), Variant(static_cast<int>(WindowMode::WINDOWED)));
    EXPECT_NEAR(file->get_value("SETTINGS", "sfx_volume").as_real(), -9.5, 1e-4);
    const Variant stored = file->get_value("PLAYER", Storage::PLAYER_KEY);
    ASSERT_NE(stored.get_if<engine::Record>(), nullptr);
    EXPECT_EQ(stored.get_if<engine::Record>()->fields.get("current_coins", 0), Variant(21));
}

TEST_F(StorageTest, TheRootLeavingTheTreeWithoutACloseRequestSavesThePlayer) {
    start();
    run_frames(1);
    remove_save();
    global().player_data->current_coins = 9;
    // The root leaves during the next frame and not in this call. No close request was made, so
    // the save has to come from its leaving alone.
    ServiceLocator::game_instance()->queue_free();
    run_frames(1);
    ASSERT_EQ(ServiceLocator::game_instance(), nullptr);
    // Written by the root on its way out, while the save service is still in the tree.
    ASSERT_NE(Storage::instance(), nullptr);
    const Variant stored = on_disk(Section::PLAYER, Storage::PLAYER_KEY);
    ASSERT_NE(stored.get_if<engine::Record>(), nullptr);
    EXPECT_EQ(stored.get_if<engine::Record>()->fields.get("current_coins", 0), Variant(9));
}

TEST_F(StorageTest, AFailedWriteIsRepeatedWithEverythingByTheNextFlush) {
    start();
    run_frames(1);
    fs::remove_all(data_dir + "/save");
    // A plain file in the folder's place makes the write fail for every user. Taking away write
    // permission would not stop one with root rights.
    write_bytes(data_dir + "/save", "a file where the folder should be");
    {
        engine::ScopedLogCapture log;
        storage().save(Section::NPC, "first_change", true, true);
        // Told by the next frame, which takes the worker's outcome.
        run_frames(1);
        EXPECT_TRUE(log.has_warning("Storage: failed to write save file (error "));
    }
    EXPECT_NE(shown_notice().find("Could not save"), std::string::npos) << shown_notice();
    fs::remove(data_dir + "/save");
    fs::create_directories(data_dir + "/save");
    // Deferred, and without storing first_change again. That one can reach the disk only if the
    // failed write left its contents counted as unsaved.
    storage().save(Section::NPC, "second_change", true);
    run_seconds(1.1);
    EXPECT_EQ(on_disk(Section::NPC, "first_change"), Variant(true));
    EXPECT_EQ(on_disk(Section::NPC, "second_change"), Variant(true));
}

TEST_F(StorageTest, ACloseRequestDuringAPendingWriteWritesOnceWithEverything) {
    start();
    run_frames(1);
    remove_save();
    storage().save(Section::PICKABLES, "coin_1", true);
    global().player_data->current_coins = 7;
    // Half of the timer's second, so coin_1 is still waiting when the close request comes.
    run_seconds(0.5);
    ServiceLocator::game_instance()->on_close_request();
    // Read right after the request, with no frame in between: the call itself has to finish the
    // write.
    const Variant stored_value = on_disk(Section::PLAYER, Storage::PLAYER_KEY);
    const auto* record = stored_value.get_if<engine::Record>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fields.get("current_coins", 0), Variant(7));
    EXPECT_EQ(on_disk(Section::PICKABLES, "coin_1"), Variant(true));
    // Neither the timer nor the services leaving the tree write again.
    remove_save();
    // Goes past the moment at which the timer of coin_1 would have fired.
    run_seconds(1.5);
    restart();
    EXPECT_FALSE(fs::exists(save_path()));
}

TEST_F(StorageTest, LeavingTheTreeWritesWhatIsPending) {
    start(false);
    storage().save(Section::LEVEL, "scene_transition_level_2", true);
    // No frame has run since the save, so the timer cannot have fired; the write has to come from
    // the service leaving the tree.
    restart();
    EXPECT_EQ(on_disk(Section::LEVEL, "scene_transition_level_2"), Variant(true));
}

// Writes a setting at once when it becomes ready, as the telemetry service does on a first
// start.
class SettingWriter : public engine::Node {
public:
    SettingWriter() : engine::Node("SettingWriter") {}
    // Records whether the save service was ready before this node, for the test to read
    // afterwards.
    bool storage_was_ready = false;

protected:
    void _ready() override {
        // Has to be read here, in the moment of getting ready; after the tree's start it would be
        // true in either order.
        storage_was_ready = Storage::instance()->is_node_ready();
        Storage::instance()->save(Storage::SaveSection::SETTINGS, "analytics_client_id", "client-1");
    }
};

TEST_F(StorageTest, TheRootReadsSettingsBeforeAnyServiceIsReadyAndLaterServicesFindTheFolder) {
    write_save([](SectionFile& f) {
        f.set_value("SETTINGS", "language", static_cast<int>(Global::Language::JA));
        f.set_value("SETTINGS", "crt_mode", static_cast<int>(Global::CrtMode::TUBE));
        PlayerData record;
        record.current_coins = 64;
        f.set_value("PLAYER", "player_data", record.to_record());
    });
    register_game_classes();
    // Does by hand what start() does, because the test has to look at the state between building
    // the root and adding it to the tree, and has to add a service of its own.
    auto services = construct_services(*tree);
    auto writer = std::make_unique<SettingWriter>();
    // Ownership moves to the list and then to the tree, so this pointer stays as the only way to
    // reach the node.
    SettingWriter* writer_node = writer.get();
    // Last in the list and therefore ready after the save service, whose new folder its write
    // depends on.
    services.push_back(std::move(writer));
    auto root = std::make_unique<Game>();
    // Nothing is in the tree yet, and the root's construction has read the file.
    EXPECT_FALSE(Storage::instance()->is_node_ready());
    EXPECT_EQ(global().language(), Global::Language::JA);
    EXPECT_EQ(global().crt_mode, Global::CrtMode::TUBE);
    EXPECT_EQ(global().player_data->current_coins, 64);
    // The save service makes the folder when it becomes ready.
    fs::remove_all(data_dir + "/save");
    // The services go in before the root, which keeps the order of getting ready that the test is
    // about.
    for (auto& service : services) tree->root()->add_child_node(std::move(service));
    tree->root()->add_child_node(std::move(root));
    engine::ScopedLogCapture log;
    tree->initialize();
    EXPECT_TRUE(writer_node->storage_was_ready);
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    storage().wait_for_writes();
    // The write was made while the tree was still starting, into a folder that had been removed
    // after the file was read.
    EXPECT_EQ(on_disk(Section::SETTINGS, "analytics_client_id"), Variant("client-1"));
    EXPECT_EQ(global().language(), Global::Language::JA);
}

// The launch-time key worker of a headless run, its derivation held back until released.
class HeldKeyWorker {
public:
    HeldKeyWorker() {
        // Set just around the creation of the worker, so this one derivation is held and later
        // ones run freely.
        engine::SectionFileKeyWorker::set_before_derivation(gate_.waiter());
        worker_ = Storage::prepare_save_key(true);
        engine::SectionFileKeyWorker::set_before_derivation({});
    }
    // Opens the gate first, so that letting the handle go cannot mean waiting for a thread that is
    // held there.
    ~HeldKeyWorker() {
        release();
        worker_.reset();
    }
    // Lets the derivation go on; the key is then ready at some later moment and not when this
    // returns.
    void release() { gate_.release(); }
    // Lets the handle go, as main() does at exit before the tree leaves.
    void drop_handle() { worker_.reset(); }
    bool timed_out() const { return gate_.timed_out(); }

private:
    Gate gate_;
    std::shared_ptr<engine::SectionFileKeyWorker> worker_;
};

struct SavedStart {
    const char* name;
    // Whether a save lies in the folder before the start; language is the one the run must end up
    // with.
    bool saved;
    Global::Language language;
};

void PrintTo(const SavedStart& c, std::ostream* os) { *os << c.name; }

// DE can only come from the fixture's locale and FR only from the file, so the language alone
// tells which source was used.
constexpr SavedStart SAVED_STARTS[] = {{"first_start", false, Global::Language::DE},
                                       {"saved", true, Global::Language::FR}};

class KeyAfterFirstFrameTest : public StorageTest, public ::testing::WithParamInterface<SavedStart> {
protected:
    // Leaves the folder without a save for the first-start case. The quit test also calls this by
    // hand, once per round, to bring the save back.
    void SetUp() override {
        if (!GetParam().saved) return;
        write_save([](SectionFile& f) {
            f.set_value("SETTINGS", "language", static_cast<int>(Global::Language::FR));
            f.set_value("SETTINGS", "sfx_volume", -9.0);
            PlayerData record;
            record.current_coins = 42;
            f.set_value("PLAYER", "player_data", record.to_record());
        });
    }
    // For a first start only the language can be checked. For a returning player the volume and
    // the coins must have survived too, which a save written too early from defaults would have
    // replaced.
    void expect_save_intact() {
        EXPECT_EQ(on_disk(Section::SETTINGS, "language"), Variant(static_cast<int>(GetParam().language)));
        if (!GetParam().saved) return;
        EXPECT_EQ(on_disk(Section::SETTINGS, "sfx_volume"), Variant(-9.0));
        const Variant stored = on_disk(Section::PLAYER, Storage::PLAYER_KEY);
        ASSERT_NE(stored.get_if<engine::Record>(), nullptr);
        EXPECT_EQ(stored.get_if<engine::Record>()->fields.get("current_coins", 0), Variant(42));
    }
    DisclaimerScreen* disclaimer() {
        return dynamic_cast<DisclaimerScreen*>(ServiceLocator::game_instance()->gui_container->find_child("DisclaimerScreen", false));
    }
};

TEST_P(KeyAfterFirstFrameTest, TheFirstFrameIsDrawnWhileTheKeyDerivesAndTheSaveIsAppliedBeforeTheSecond) {
    // Made before start(), so the game finds a key worker already under way and held at the gate.
    HeldKeyWorker key;
    start();
    run_frames(1);
    EXPECT_FALSE(key.timed_out()) << "the start or the first frame waited for the save key";
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    // One frame has been drawn, and the settings are still those of a game that has not read its
    // save.
    EXPECT_FALSE(root->is_save_applied());
    // The disclaimer's background only: no text in a language not yet known.
    ASSERT_NE(disclaimer(), nullptr);
    EXPECT_EQ(disclaimer()->text_label->text(), "");

    key.release();
    // The test's share in the worker goes while the storage has not taken the key yet. The key
    // must still arrive, as the count of zero below shows.
    key.drop_handle();
    run_frames(1);
    EXPECT_TRUE(root->is_save_applied());
    // Counts the keys that the storage derived itself. Anything but zero would mean that the same
    // work was done twice.
    EXPECT_EQ(storage().keys_derived(), 0) << "the worker's key was not taken";
    EXPECT_EQ(global().language(), GetParam().language);
    EXPECT_EQ(disclaimer()->text_label->text(), DisclaimerScreen::compose_text());
    EXPECT_NEAR(bus_db(engine::AudioServer::SFX), GetParam().saved ? -9.0 : 0.0, 1e-4);
    // 42 comes from the file and 0 from a fresh record, so the player's data is applied in the
    // same frame as the settings.
    EXPECT_EQ(global().player_data->current_coins, GetParam().saved ? 42 : 0);
    // A first start's language went out at once in that frame.
    storage().wait_for_writes();
    expect_save_intact();
    // The disclaimer holds its full time from the second frame on, then the main menu comes.
    run_seconds(4.95);
    EXPECT_NE(disclaimer(), nullptr);
    // Now 5.25 s after the second frame. The disclaimer was still there at 4.95 s, so its five
    // seconds did not begin before the text could be shown.
    run_seconds(0.3);
    EXPECT_EQ(disclaimer(), nullptr);
    EXPECT_NE(root->gui_container->find_child("MainMenu", false), nullptr);
}

TEST_P(KeyAfterFirstFrameTest, AQuitBeforeTheSaveIsAppliedKeepsItAndStoresAFirstStartsLanguage) {
    // Four rounds in all: with and without a close request, each before the first frame and after
    // it.
    for (const bool close_request : {false, true}) {
        for (const int frames : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << frames << " frames, close request " << close_request);
            remove_save();
            // Starts each round from the same state, since the round before has written to the
            // file: no save for a first start, the French one otherwise.
            SetUp();
            HeldKeyWorker key;
            start();
            run_frames(frames);
            EXPECT_FALSE(key.timed_out());
            // Released before the game ends, because the exit needs the key to read the old save
            // and would otherwise sit at the gate.
            key.release();
            // The window's close request, or the end of a run of a given number of frames.
            if (close_request) ServiceLocator::game_instance()->on_close_request();
            restart();
            // A quit that wrote the defaults without reading the file first would lose the stored
            // volume and coins here.
            expect_save_intact();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, KeyAfterFirstFrameTest, ::testing::ValuesIn(SAVED_STARTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, ThePassPhraseCanBeReplacedFromTheEnvironment) {
    // A copy of the phrase in force without the variable, needed at the end to show that it does
    // not open the file.
    const std::string build_pass = Storage::pass_phrase();
    EXPECT_EQ(build_pass.size(), 37u);
    ::setenv("MEKKANAUT_SAVE_PASS", "another pass phrase", 1);
    start(false);
    storage().save(Section::NPC, "lirabel_level_1", true, true);
    EXPECT_EQ(Storage::pass_phrase(), "another pass phrase");
    ::unsetenv("MEKKANAUT_SAVE_PASS");
    // The variable is already unset, so the write under way has to keep the phrase it was begun
    // with.
    storage().wait_for_writes();
    SectionFile file;
    // Both checks are needed: the file must refuse the build's phrase and open with the replaced
    // one, which a file that is merely damaged would not do.
    EXPECT_EQ(file.parse_encrypted(read_bytes(save_path()), build_pass), SectionFileStatus::WRONG_PASS);
    EXPECT_EQ(file.parse_encrypted(read_bytes(save_path()), "another pass phrase"), SectionFileStatus::OK);
}

}  // namespace
}  // namespace game::testing
