#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "game/global/global.h"
#include "game/global/service.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

namespace game {

// Telemetry: records play events as one-line JSON records in a queue kept in memory and in the
// file "analytics/queue.jsonl" of the user data folder, and uploads them in batches to the
// game's web service when flushed. It keeps the player's telemetry settings (the switch and
// the nickname, in the save file's SETTINGS section) and the installation's client id. Switched
// off, it records and sends nothing. Without a service address (ServiceAddress) events queue
// and are never sent.
class Analytics : public engine::Node, public Service<Analytics> {
public:
    // Code points a nickname keeps at most.
    static constexpr size_t NICKNAME_MAX_LENGTH = 32;
    static constexpr std::string_view ENABLED_KEY = "analytics_enabled";
    static constexpr std::string_view NICKNAME_KEY = "analytics_nickname";
    static constexpr std::string_view CLIENT_ID_KEY = "analytics_client_id";
    // The game's name at the web service.
    static constexpr std::string_view GAME_ID = "mekkanaut";
    static constexpr size_t BATCH_MAX = 200;
    static constexpr size_t QUEUE_MAX_EVENTS = 5000;
    static constexpr std::string_view QUEUE_DIR = "analytics";
    static constexpr std::string_view QUEUE_FILE = "analytics/queue.jsonl";
    // Appended to the service address.
    static constexpr std::string_view INGEST_PATH = "/php/models/telemetry/ingest.php";
    // After the "--" separator: a run of the regression tests, which records and sends nothing.
    static constexpr std::string_view REGRESSION_SWITCH = "--regression-tests";

    Analytics();
    ~Analytics() override;

    // Whether events are recorded ("analytics_enabled", default on).
    bool enabled = true;
    std::string nickname;
    std::string client_id;
    // Made afresh at every start of the game.
    std::string session_id;
    // True in a bot run (the program's "--bot" flag).
    bool is_bot = false;
    std::string app_version = "dev";
    // The key of the level being followed and the current room's name (empty outside a level),
    // which every record carries.
    std::string level_key;
    std::string room_name;
    // Seconds an upload may take before it counts as failed.
    double request_timeout_sec = 15.0;

    // Records one event of type `type` with its properties.
    void track(std::string_view type, const engine::Dictionary& props = {});
    // Starts uploading the recorded events, a batch at a time for as long as batches succeed.
    void flush();
    // Switches telemetry on or off and stores the choice.
    void set_enabled(bool value);
    // Stores `value` as the nickname: white space trimmed at both ends, control characters
    // dropped, at most NICKNAME_MAX_LENGTH code points; a nickname not empty unlocks
    // "set_nickname".
    void set_nickname(std::string_view value);
    // What set_nickname stores for `value`.
    static std::string clean_nickname(std::string_view value);

    // The queued event lines, oldest first.
    const std::deque<std::string>& queued() const { return queue_; }
    bool request_in_flight() const { return in_flight_count_ > 0; }
    // The upload client (null in a regression run); its base address is the service address.
    engine::HttpClient* http_client() const { return http_; }
    // Replaces the queue file at `path` with `lines`, each ended by a line break, through a
    // durable write: a kill at any moment leaves the old file or the new one.
    static bool rewrite_queue_file(const std::string& path, const std::deque<std::string>& lines);

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    // Reads the settings and the queue, makes the upload client and records the session's start.
    void begin_session();
    void load_queue();
    void append_to_file(const std::string& line);
    void rewrite_file();
    // Drops the oldest lines beyond QUEUE_MAX_EVENTS; true when any went.
    bool trim_queue();
    // Removes the lines numbered [first, end) that are still queued.
    void remove_sent(uint64_t first, uint64_t end);
    void send_step();
    void on_request_completed(const engine::HttpResponse& response);
    void end_session();
    void on_upgrade_changed(Global::UpgradeType type, int count, int max_count, bool done);
    std::string record_line(std::string_view type, const engine::Dictionary& props);

    engine::HttpClient* http_ = nullptr;
    std::string queue_path_;
    std::deque<std::string> queue_;
    // The number of the queue's first line; each recorded line takes the next number, so a
    // batch is a range of numbers however the queue was trimmed meanwhile.
    uint64_t first_number_ = 0;
    uint64_t request_id_ = 0;
    uint64_t in_flight_first_ = 0;
    uint64_t in_flight_count_ = 0;
    uint64_t started_msec_ = 0;
    bool session_begun_ = false;
    bool session_ended_ = false;
};

}  // namespace game
