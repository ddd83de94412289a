#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/io/section_file.h"
#include "game/global/service.h"

namespace engine {
class InputDeviceService;
class SectionFileKeyWorker;
class Timer;
}

namespace game {

class PlayerData;

// Owns the game's one save file "save/save.dat" in the user data folder: read once, lazily,
// on first use; written whole (settings and immediate writes at once, everything else
// `autosave_delay` after the last change, pending changes when the service leaves the tree).
// In a frame a write costs only a copy of what changed: a worker thread encodes, seals and writes
// the file, and a later frame (or the next write, a level load, leaving the tree) waits for it
// and reports how it went.
//
// Values are stored by copy: a dictionary (or any other value) given to `save` is copied into
// the contents, and `load` hands out a copy, so a writer's later changes to its own dictionary
// reach the file only when it calls `save` again. The one exception is the player record,
// which `save_player` keeps live (see `stored_player_`).
class Storage : public engine::Node, public Service<Storage> {
public:
    enum class SaveSection { PLAYER, SETTINGS, NPC, PICKABLES, LEVEL, NEW_GAME, ACHIEVEMENTS };
    static constexpr double DEFAULT_MUSIC_LEVEL = 5.0;

    // Keeps the player's bindings of `input_devices` (the device service of the tree the game
    // runs on, which must outlive this service): they are restored while the root scene is
    // constructed, before any service is in the tree.
    explicit Storage(engine::InputDeviceService& input_devices);
    ~Storage() override;

    double autosave_delay = 1.0;
    bool debug = false;
    bool debug_settings = false;

    engine::Variant load(SaveSection save_section, std::string_view key, engine::Variant default_value = {});
    void save(SaveSection save_section, std::string_view key, engine::Variant value, bool immediate = false);
    void save_player(bool immediate = false);
    void save_keybinding(bool immediate = false);
    void save_all_settings();
    void save_all();
    void load_all_settings();
    void load_player();
    bool check_section_exists(SaveSection section) const;
    bool check_section_key_exists(SaveSection section, std::string_view key) const;
    bool is_quest_completed(std::string_view key);
    bool is_cutscene_seen(std::string_view key);
    void mark_cutscene_seen(std::string_view key);
    void clear_player();
    void clear_level();
    void clear_pickables();
    void clear_npc();
    void flush_to_disk();
    // Waits for a write left to the worker thread (a timed one, or one made at once), if any,
    // and reports how it went: the file on disk then holds what was written before the call.
    // For a caller about to read the file itself, or to replace the level.
    void wait_for_writes();
    static std::string get_section_name(SaveSection section);

    // Where the save file lives inside the user data folder.
    static constexpr const char* SAVE_FOLDER = "save";
    static constexpr const char* SAVE_FILE = "save/save.dat";
    static constexpr const char* PLAYER_KEY = "player_data";
    // The pass phrase of the save file: MEKKANAUT_SAVE_PASS from the environment when set,
    // else the build's value.
    static std::string pass_phrase();
    // Starts deriving the save file's key on a worker thread, to be called once at launch,
    // after the user data folder is set. The first read of the file (on the main thread) waits
    // for it and takes the key; the thread is joined when that happens or when the returned
    // handle and every save service constructed while it existed have gone, whichever is first.
    // Keep the handle for as long as the game runs.
    // `read_after_first_frame` lets the root scene put its read off to the second frame (see
    // `read_after_first_frame`): for headless runs, whose first frame would otherwise wait for
    // the key. With a window the key derives while the window opens, and the first picture
    // shown comes with every setting.
    static std::shared_ptr<engine::SectionFileKeyWorker> prepare_save_key(bool read_after_first_frame = false);

    // Asked by the root scene while it is constructed: true when the service will read the file
    // only early in the second frame, and then emit `read_after_first_frame` (the first frame is
    // drawn while the launch-time key derivation runs); false when the root reads it now.
    // Anything that needs the file sooner still reads it at once, waiting for the key. The
    // frame is fixed, not the key's readiness, so that headless runs stay the same from run to
    // run. A service that leaves the tree before then reads the file on its way out, so a
    // first start's language is stored all the same.
    bool read_after_first_frame();
    // Emitted once, early in the second frame, after the put-off read (see above).
    engine::Signal<> first_read_done;

    // The notice that a set-aside copy was restored: a translation key (the notice panel
    // translates what it shows).
    static constexpr const char* RESTORED_NOTICE = "SAVE_NOTICE_RESTORED";
    // A short text for the player about a problem with the save file (it could not be read, it
    // was set aside, a write failed, a kept copy was restored), or a translation key of one;
    // lines apart; empty when there is none. Posted before any interface exists, so an
    // interface that appears later reads it here.
    const std::string& notice() const { return notice_; }
    // How many key derivations the reads and writes of this service have cost on its own thread
    // (the launch-time worker's is not counted): diagnostics and tests.
    int keys_derived() const { return contents_.keys_derived(); }
    // Emitted with the new text whenever a notice is posted.
    engine::Signal<const std::string&> notice_posted;

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    // The one read of the file, on first use.
    void ensure_loaded();
    // When the file and its backup at `path` gave `status`: loads the newest set-aside copy that
    // opens, tells the player and writes it back as the file; false when none opens.
    bool restore_set_aside(const std::string& path, engine::SectionFileStatus status);
    // What becoming ready needs of the file: the read, a write left waiting for the timer, the
    // stored language.
    void finish_ready();
    // The put-off read, once its frame has come (or the service leaves the tree before).
    void read_put_off();
    // Marks the memory dirty and starts the write at once, or else (re)starts the flush timer
    // once it exists.
    void commit(bool at_once);
    // Writes what is pending: at once, or `behind` the frame while in the tree (the disk work on
    // a worker thread, its outcome taken early in the next frame or before any other write).
    void write_out(bool behind);
    // Waits for a write left to the worker, if any, and reports how it went.
    void take_write_outcome();
    // The notices and warnings of a finished write.
    void report_write(engine::SectionFileStatus status);
    // Erases a section if present and schedules the write.
    void clear_section(SaveSection section);
    // The stored value, nullopt for a stored empty value, `fallback` when absent.
    std::optional<engine::Variant> setting(std::string_view key, engine::Variant fallback) const;
    void apply_keybinding();
    void apply_language();
    // The stored language, or on a first start (or with an unusable stored value) the system's,
    // which is then stored at once; nullopt for a stored empty value (the language stays). A
    // Global::Language.
    std::optional<int> settled_language();
    void apply_window_position();
    // Diagnostics, printed only in a debug build.
    void log_debug(std::string_view text) const;
    void log_setting(std::string_view label, const engine::Variant& value) const;
    void post_notice(std::string text);

    engine::InputDeviceService& input_devices_;
    // The launch-time key derivation, until the first read takes its key: held here so that a
    // read that comes late (at the exit of a short run) still finds it.
    std::shared_ptr<engine::SectionFileKeyWorker> key_worker_;
    engine::SectionFile contents_;
    // The record stored under PLAYER/"player_data", kept live: it is written as it stands at
    // each flush, so later changes to it reach the disk with the next flush of any cause.
    std::shared_ptr<PlayerData> stored_player_;
    std::string notice_;
    // The names already told of in a notice.
    std::set<std::string> told_;
    bool is_dirty_ = false;
    // A write is on the worker thread, begun in this frame (SceneTree::frame_number).
    bool write_under_way_ = false;
    uint64_t write_frame_ = 0;
    bool config_loaded_ = false;
    // The root's read is put off to the second frame (see read_after_first_frame), and whether
    // the first frame has been processed.
    bool read_put_off_ = false;
    bool first_frame_processed_ = false;
    // The last write failed: told once, until a write succeeds again.
    bool write_failed_ = false;
    engine::Timer* flush_timer_ = nullptr;
};

}  // namespace game
