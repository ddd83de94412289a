#include "game/global/storage.h"

#include <algorithm>
#include <array>

#include "engine/audio/audio_math.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/startup_trace.h"
#include "engine/core/timer.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/io/durable_file.h"
#include "engine/io/section_file_key_worker.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "game/entities/player/player_data.h"
#include "game/global/audio_manager.h"
#include "game/global/global.h"
#include "game/global/input_actions.h"

#ifndef MEKKANAUT_SAVE_PASS
#error "MEKKANAUT_SAVE_PASS (the save file's pass phrase) must be set by the build"
#endif

namespace game {

namespace {

// The key derivation started at launch, if any; owned by whoever launched it and by the save
// services constructed while it ran, until their first read.
std::weak_ptr<engine::SectionFileKeyWorker> the_key_worker;
// Whether the root scene may put its read of the file off to the second frame.
bool root_reads_after_first_frame = false;

constexpr std::array<const char*, 7> SECTION_NAMES = {"PLAYER", "SETTINGS", "NPC", "PICKABLES", "LEVEL", "NEW_GAME", "ACHIEVEMENTS"};
constexpr const char* PASS_ENVIRONMENT = "MEKKANAUT_SAVE_PASS";

constexpr int DEFAULT_WINDOW_MODE = static_cast<int>(engine::WindowMode::MAXIMIZED);
// The window is moved back to its stored place only when this point near its top-left corner
// lies on a present screen.
constexpr int PROBE_MAX_X = 64;
constexpr int PROBE_Y = 16;

std::string section(Storage::SaveSection s) { return Storage::get_section_name(s); }
const std::string& settings() {
    static const std::string name = section(Storage::SaveSection::SETTINGS);
    return name;
}

// The name a player can find the file under: the part after the user data folder.
std::string shown_name(const std::string& path) {
    const std::string& root = engine::UserDataDir::root();
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0) {
        return path.substr(path[root.size()] == '/' ? root.size() + 1 : root.size());
    }
    return path;
}

bool in_range(int64_t value, int count) { return value >= 0 && value < count; }

bool contains(const engine::Rect2i& r, engine::Vec2i p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

// The language of a system locale ("pt_BR" -> PT); English for any other.
Global::Language language_of_locale(const std::string& locale) {
    const std::string code = locale.substr(0, locale.find('_'));
    for (size_t i = 0; i < Global::LOCALE_CODES.size(); ++i) {
        if (code == Global::LOCALE_CODES[i]) return static_cast<Global::Language>(i);
    }
    return Global::Language::ENG;
}

}  // namespace

Storage::Storage(engine::InputDeviceService& input_devices)
    : engine::Node("Storage"), input_devices_(input_devices), key_worker_(the_key_worker.lock()) {}

Storage::~Storage() = default;

std::string Storage::get_section_name(SaveSection s) {
    const auto index = static_cast<size_t>(s);
    return index < SECTION_NAMES.size() ? SECTION_NAMES[index] : "";
}

std::string Storage::pass_phrase() {
    if (auto pass = engine::OS::get_environment(PASS_ENVIRONMENT); pass && !pass->empty()) return *pass;
    return MEKKANAUT_SAVE_PASS;
}

std::shared_ptr<engine::SectionFileKeyWorker> Storage::prepare_save_key(bool read_after_first_frame) {
    const auto path = engine::UserDataDir::path(SAVE_FILE);
    if (!path) return nullptr;
    auto worker = std::make_shared<engine::SectionFileKeyWorker>(*path, pass_phrase());
    the_key_worker = worker;
    root_reads_after_first_frame = read_after_first_frame;
    return worker;
}

bool Storage::read_after_first_frame() {
    // Only before the service is ready, and only while the launch-time worker is there to
    // overlap with the first frame.
    if (!read_put_off_ && !is_node_ready() && !config_loaded_ && root_reads_after_first_frame && key_worker_) {
        read_put_off_ = true;
    }
    return read_put_off_;
}

void Storage::post_notice(std::string text) {
    // The newest two, so that a later notice does not hide what an earlier one said.
    const size_t break_at = notice_.find('\n');
    if (break_at != std::string::npos) notice_.erase(0, break_at + 1);
    notice_ = notice_.empty() ? std::move(text) : notice_ + "\n" + text;
    notice_posted.emit(notice_);
}

void Storage::_ready() {
    // Without the folder the writes report their own failure.
    (void)engine::UserDataDir::make_dirs(SAVE_FOLDER);
    // Deferred writes happen in the pause menu too.
    set_process_mode(engine::ProcessMode::ALWAYS);
    flush_timer_ = create_child<engine::Timer>("FlushTimer");
    flush_timer_->one_shot = true;
    flush_timer_->wait_time = autosave_delay;
    // A timed write leaves the disk work to a worker, as a write at once does (see commit); its
    // outcome is taken in the next frame.
    flush_timer_->timeout.connect(this, [this] { write_out(true); });
    // Frames are watched only for a put-off read.
    set_process(read_put_off_);
    set_physics_process(read_put_off_);
    if (!read_put_off_) finish_ready();
}

void Storage::finish_ready() {
    ensure_loaded();
    // A change made before there was a timer is not left waiting for the next one.
    if (is_dirty_) flush_timer_->start(autosave_delay);
    Global* global = &Global::get();
    const engine::Variant language = contents_.get_value(settings(), "language");
    if (language.is_number() && in_range(language.as_int(), Global::LANGUAGE_COUNT)) {
        global->set_language(static_cast<Global::Language>(language.as_int()));
    }
}

// The second frame starts with its first physics step, or with its processing when no step is
// due in it.
void Storage::_physics_process(double) {
    if (first_frame_processed_) read_put_off();
}

void Storage::_process(double) {
    // Never in the frame that began the write: the frame does not wait for the disk.
    if (write_under_way_ && get_tree()->frame_number() != write_frame_) take_write_outcome();
    if (first_frame_processed_) {
        read_put_off();
    } else {
        first_frame_processed_ = true;
    }
}

void Storage::read_put_off() {
    if (!read_put_off_) return;
    read_put_off_ = false;
    set_process(false);
    set_physics_process(false);
    finish_ready();
    first_read_done.emit();
}

void Storage::_exit_tree() {
    if (read_put_off_) {
        // Leaving before the read's frame: what the root would have stored at once goes out now.
        read_put_off_ = false;
        finish_ready();
        (void)settled_language();
    }
    flush_to_disk();
}

void Storage::ensure_loaded() {
    if (config_loaded_) return;
    config_loaded_ = true;
    const auto path = engine::UserDataDir::path(SAVE_FILE);
    if (!path) return;
    // Nothing of this run has written yet, so every temporary of the file is a killed write's.
    (void)engine::DurableFile::remove_stale_temporaries(*path);
    if (key_worker_) {
        key_worker_->hand_to(contents_);
        key_worker_.reset();
    }
    const engine::SectionFileStatus status = contents_.load_encrypted_pass(*path, pass_phrase());
    engine::startup_trace("save read");
    if (status == engine::SectionFileStatus::OK) return;
    // A run under another pass phrase (or a damaged file) leaves the real save among the
    // set-aside copies: the newest that opens is taken back.
    if (restore_set_aside(*path, status)) return;
    if (status == engine::SectionFileStatus::FILE_NOT_FOUND) return;
    // The unreadable file stays on disk until the first successful write sets it aside.
    const std::string backup = engine::DurableFile::backup_path(*path);
    // What a copy is: what stands there when it is no file (a folder, a FIFO, a dangling link),
    // else how it read.
    const auto state_of = [](const std::string& file, engine::SectionFileStatus s) -> std::string {
        if (const auto kind = engine::DurableFile::irregular_entry(file)) return fmt::format("{}, not a file", *kind);
        return s == engine::SectionFileStatus::FILE_NOT_FOUND ? "missing" : std::string(engine::section_file_status_name(s));
    };
    // With the main file missing, the status is the backup's.
    const bool main_present = engine::DurableFile::exists(*path);
    engine::warning(
        "Storage: failed to load save file (error {}). '{}': {}; its backup '{}': {}. The game goes on with "
        "default settings and no saved progress; the unreadable file is kept.",
        static_cast<int>(status), *path, state_of(*path, main_present ? status : engine::SectionFileStatus::FILE_NOT_FOUND),
        backup, state_of(backup, contents_.backup_status()));
    post_notice(fmt::format("Save unreadable ({}): defaults in use, file kept.", engine::section_file_status_name(status)));
}

bool Storage::restore_set_aside(const std::string& path, engine::SectionFileStatus status) {
    const std::optional<std::string> copy = contents_.load_set_aside(path, pass_phrase());
    if (!copy) return false;
    engine::warning("Storage: '{}' and its backup do not open ({}); the save kept as '{}' is restored.", path,
                    engine::section_file_status_name(status), *copy);
    post_notice(RESTORED_NOTICE);
    // Written back at once as the save itself; what stood in its place is set aside, and the copy stays.
    is_dirty_ = true;
    flush_to_disk();
    return true;
}

engine::Variant Storage::load(SaveSection save_section, std::string_view key, engine::Variant default_value) {
    ensure_loaded();
    if (save_section == SaveSection::PLAYER && key == PLAYER_KEY && stored_player_) return stored_player_->to_record();
    return contents_.get_value(section(save_section), key, default_value);
}

void Storage::save(SaveSection save_section, std::string_view key, engine::Variant value, bool immediate) {
    ensure_loaded();
    // A plain value stored under the record's key replaces the live record.
    if (save_section == SaveSection::PLAYER && key == PLAYER_KEY) stored_player_.reset();
    contents_.set_value(section(save_section), key, std::move(value));
    commit(immediate || save_section == SaveSection::SETTINGS);
}

void Storage::commit(bool at_once) {
    is_dirty_ = true;
    if (at_once) {
        // What changed is copied now, so the file gets the contents as they stand; encoding,
        // sealing, the files, their flushes to the disk and the renames go to the worker, and the
        // next frame takes how that went (out of the tree, with no frame to come, all of it at
        // once). A kill meanwhile leaves the former file; leaving the tree, loading a level or
        // wait_for_writes() waits for it.
        write_out(true);
    } else if (flush_timer_) {
        flush_timer_->start(autosave_delay);
    }
}

void Storage::save_player(bool immediate) {
    const Global* global = &Global::get();
    if (!global->player_data) return;
    ensure_loaded();
    stored_player_ = global->player_data;
    // Only the key is kept here; the record itself is written as it stands at each flush.
    contents_.set_value(section(SaveSection::PLAYER), PLAYER_KEY, engine::Variant{});
    commit(immediate);
}

void Storage::save_keybinding(bool immediate) {
    save(SaveSection::SETTINGS, "keybinding", input_devices_.serialize(), immediate);
}

void Storage::save_all_settings() {
    ensure_loaded();
    const std::string& s = settings();
    contents_.set_value(s, "keybinding", input_devices_.serialize());
    auto& window = engine::WindowService::instance();
    contents_.set_value(s, "window_mode", static_cast<int>(window.window_mode()));
    contents_.set_value(s, "window_flag", window.borderless());
    contents_.set_value(s, "resolution", window.window_size());
    if (window.window_mode() == engine::WindowMode::WINDOWED) contents_.set_value(s, "window_position", window.window_position());
    auto& audio = engine::AudioServer::get();
    contents_.set_value(s, "volume", static_cast<double>(audio.bus_volume_db(engine::AudioServer::MASTER)));
    contents_.set_value(s, "sfx_volume", static_cast<double>(audio.bus_volume_db(engine::AudioServer::SFX)));
    // The music level without any temporary quietening.
    contents_.set_value(s, "music_volume", AudioManager::get().get_music_base_volume_db());
    log_debug("Settings saved");
    commit(true);
}

void Storage::save_all() {
    save_player();
    flush_to_disk();
}

std::optional<engine::Variant> Storage::setting(std::string_view key, engine::Variant fallback) const {
    if (!contents_.has_section_key(settings(), key)) return fallback;
    engine::Variant value = contents_.get_value(settings(), key);
    const auto* text = value.get_if<std::string>();
    if (value.is_nil() || (text && text->empty())) return std::nullopt;
    return value;
}

void Storage::load_all_settings() {
    log_debug("Loading settings...");
    ensure_loaded();
    apply_keybinding();
    auto& window = engine::WindowService::instance();
    // Without stored settings (the first start) the window takes the largest scale that fits
    // the usable part of its screen.
    const engine::Rect2i usable = window.usable_screen_rect(window.current_screen());
    const Global::ScreenScale first_scale = Global::largest_fitting_scale({usable.w, usable.h});
    const engine::Vec2i first_resolution = Global::window_size_for(first_scale);
    if (const auto mode = setting("window_mode", DEFAULT_WINDOW_MODE)) {
        int64_t value = mode->as_int(DEFAULT_WINDOW_MODE);
        if (!in_range(value, static_cast<int>(engine::WindowMode::EXCLUSIVE_FULLSCREEN) + 1)) value = DEFAULT_WINDOW_MODE;
        window.set_window_mode(static_cast<engine::WindowMode>(value));
        log_setting("Window mode: ", value);
    }
    if (const auto size = setting("resolution", first_resolution)) {
        window.set_window_size(size->as_vec2i(first_resolution));
        log_setting("Resolution: ", window.window_size());
    }
    const double default_music_db = engine::linear_to_db(static_cast<float>(DEFAULT_MUSIC_LEVEL / 10.0));
    const struct {
        const char* key;
        int bus;
        double fallback;
        const char* label;
    } volumes[] = {{"volume", engine::AudioServer::MASTER, 0.0, "Volume: "},
                   {"sfx_volume", engine::AudioServer::SFX, 0.0, "SFX Volume: "},
                   {"music_volume", engine::AudioServer::MUSIC, default_music_db, "Music Volume: "}};
    for (const auto& volume : volumes) {
        if (const auto db = setting(volume.key, volume.fallback)) {
            engine::AudioServer::get().set_bus_volume_db(volume.bus, static_cast<float>(db->as_real(volume.fallback)));
            log_setting(volume.label, db->as_real(volume.fallback));
        }
    }
    apply_language();
    Global* global = &Global::get();
    const int default_scale = static_cast<int>(first_scale);
    if (const auto scale = setting("screen_scale", default_scale)) {
        int64_t value = scale->as_int(default_scale);
        if (!in_range(value, static_cast<int>(Global::ScreenScale::FULLSCREEN) + 1)) value = default_scale;
        global->apply_screen_scale(static_cast<Global::ScreenScale>(value), false);
        log_setting("Screen Scale: ", value);
    }
    const int default_crt = static_cast<int>(Global::CrtMode::OFF);
    if (const auto crt = setting("crt_mode", default_crt)) {
        int64_t value = crt->as_int(default_crt);
        if (!in_range(value, static_cast<int>(Global::CrtMode::TUBE) + 1)) value = default_crt;
        global->apply_crt_mode(static_cast<Global::CrtMode>(value));
        log_setting("CRT mode: ", value);
    }
    if (const auto mouse = setting("mouse_controls", true)) {
        global->apply_mouse_controls(mouse->as_bool(true));
        log_setting("Mouse controls: ", global->mouse_controls_enabled);
    }
    if (const auto timer = setting("run_timer", false)) {
        global->run_timer_enabled = timer->as_bool(false);
        log_setting("Run timer: ", global->run_timer_enabled);
    }
    apply_window_position();
}

void Storage::apply_keybinding() {
    engine::InputDeviceService* devices = &input_devices_;
    if (!contents_.has_section_key(settings(), "keybinding")) {
        devices->reset_to_defaults();
        return;
    }
    const auto stored = setting("keybinding", {});
    if (!stored) return;
    devices->restore(stored->as_string());
    // Stored bindings count only for the rebindable actions: every other action the project
    // defines gets the project's bindings back.
    engine::InputMap& map = devices->input().input_map();
    const engine::InputMap& defaults = devices->default_map();
    for (const std::string& name : map.action_names()) {
        if (!InputActions::is_rebindable(name) && defaults.has_action(name)) map.set_bindings(name, defaults.bindings(name));
    }
}

void Storage::apply_language() {
    if (const auto language = settled_language()) Global::get().set_language(static_cast<Global::Language>(*language));
}

std::optional<int> Storage::settled_language() {
    ensure_loaded();
    if (contents_.has_section_key(settings(), "language")) {
        const engine::Variant stored = contents_.get_value(settings(), "language");
        if (stored.is_nil()) return std::nullopt;
        if (stored.is_number() && in_range(stored.as_int(), Global::LANGUAGE_COUNT)) {
            log_setting("Language (saved): ", stored.as_int());
            return static_cast<int>(stored.as_int());
        }
    }
    // A first start (or an unusable stored value): the system's language, stored at once.
    const std::string locale = engine::OS::system_locale();
    const Global::Language language = language_of_locale(locale);
    if (debug_settings && engine::OS::has_feature("debug")) {
        engine::info("Language (system, first run): {} -> {}", locale.substr(0, locale.find('_')), static_cast<int>(language));
    }
    save(SaveSection::SETTINGS, "language", static_cast<int>(language), true);
    return static_cast<int>(language);
}

void Storage::apply_window_position() {
    auto& window = engine::WindowService::instance();
    if (window.window_mode() != engine::WindowMode::WINDOWED) return;
    const engine::Variant stored = contents_.get_value(settings(), "window_position");
    const auto* position = stored.get_if<engine::Vec2i>();
    if (!position) return;
    const engine::Vec2i probe = *position + engine::Vec2i{std::min(window.window_size().x, PROBE_MAX_X), PROBE_Y};
    for (int screen = 0; screen < window.screen_count(); ++screen) {
        if (contains(window.screen_rect(screen), probe)) {
            window.set_window_position(*position);
            return;
        }
    }
}

void Storage::load_player() {
    log_debug("Loading player...");
    ensure_loaded();
    std::shared_ptr<PlayerData> record = stored_player_;
    if (!record) {
        const engine::Variant stored = contents_.get_value(section(SaveSection::PLAYER), PLAYER_KEY);
        if (const auto* fields = stored.get_if<engine::Record>()) {
            record = PlayerData::from_record(*fields);
            // From here on the contents hold the live record.
            stored_player_ = record;
        } else {
            record = std::make_shared<PlayerData>();
        }
    }
    record->ensure_defaults();
    Global::get().player_data = record;
}

bool Storage::check_section_exists(SaveSection s) const { return contents_.has_section(section(s)); }

bool Storage::check_section_key_exists(SaveSection s, std::string_view key) const {
    return contents_.has_section_key(section(s), key);
}

bool Storage::is_quest_completed(std::string_view key) {
    return load(SaveSection::NPC, key, false).truthy() || load(SaveSection::PICKABLES, key, false).truthy();
}

bool Storage::is_cutscene_seen(std::string_view key) { return load(SaveSection::NPC, key, false).truthy(); }

void Storage::mark_cutscene_seen(std::string_view key) { save(SaveSection::NPC, key, true, true); }

void Storage::clear_player() {
    ensure_loaded();
    Global::get().player_data = std::make_shared<PlayerData>();
    stored_player_.reset();
    contents_.erase_section(section(SaveSection::PLAYER));
    commit(false);
}

void Storage::clear_level() { clear_section(SaveSection::LEVEL); }
void Storage::clear_pickables() { clear_section(SaveSection::PICKABLES); }
void Storage::clear_npc() { clear_section(SaveSection::NPC); }

void Storage::clear_section(SaveSection s) {
    ensure_loaded();
    if (!contents_.has_section(section(s))) return;
    contents_.erase_section(section(s));
    commit(false);
}

void Storage::flush_to_disk() { write_out(false); }

void Storage::write_out(bool behind) {
    take_write_outcome();
    if (!is_dirty_) return;
    if (flush_timer_) flush_timer_->stop();
    ensure_loaded();
    if (stored_player_) contents_.set_value(section(SaveSection::PLAYER), PLAYER_KEY, stored_player_->to_record());
    engine::SectionFileStatus status = engine::SectionFileStatus::CANT_WRITE;
    const auto path = engine::UserDataDir::path(SAVE_FILE);
    if (path) {
        // A write before the service is ready (a first start's language) finds the folder made.
        (void)engine::UserDataDir::make_dirs(SAVE_FOLDER);
        if (!behind || !is_inside_tree()) {
            status = contents_.save_encrypted_pass(*path, pass_phrase());
        } else {
            contents_.start_save_encrypted_pass(*path, pass_phrase());
            // Changes from here on are for the next write; a failed one makes the memory dirty
            // again when its outcome is taken.
            is_dirty_ = false;
            write_under_way_ = true;
            write_frame_ = get_tree()->frame_number();
            set_process(true);
            return;
        }
    }
    if (status == engine::SectionFileStatus::OK) is_dirty_ = false;
    report_write(status);
}

void Storage::wait_for_writes() { take_write_outcome(); }

void Storage::take_write_outcome() {
    if (!write_under_way_) return;
    write_under_way_ = false;
    // Frames are watched again only for a put-off read.
    set_process(read_put_off_);
    set_physics_process(read_put_off_);
    if (const auto status = contents_.finish_save()) {
        if (*status != engine::SectionFileStatus::OK) is_dirty_ = true;
        report_write(*status);
    }
}

void Storage::report_write(engine::SectionFileStatus status) {
    const auto path = engine::UserDataDir::path(SAVE_FILE);
    for (const std::string& aside : contents_.set_aside_by_last_save()) {
        // An entry that cannot be moved sends every write beside it: told once.
        if (told_.count(aside)) continue;
        told_.insert(aside);
        const bool beside = path && aside == engine::DurableFile::beside_path(*path);
        post_notice(beside ? fmt::format("Save written as {}.", shown_name(aside))
                           : fmt::format("Unusable save moved to {}.", shown_name(aside)));
    }
    if (status != engine::SectionFileStatus::OK) {
        // Dirty: the next flush writes everything pending.
        engine::warning("Storage: failed to write save file (error {}). {}.", static_cast<int>(status),
                        engine::section_file_status_name(status));
        if (!write_failed_) post_notice("Could not save; will try again.");
        write_failed_ = true;
        return;
    }
    write_failed_ = false;
    log_debug("Save flushed to disk.");
}

void Storage::log_debug(std::string_view text) const {
    if (debug && engine::OS::has_feature("debug")) engine::info("{}", text);
}

void Storage::log_setting(std::string_view label, const engine::Variant& value) const {
    if (debug_settings && engine::OS::has_feature("debug")) engine::info("{}{}", label, value.to_string());
}

}  // namespace game
