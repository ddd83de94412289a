/*
 * Records play events as JSON lines and uploads them in batches. track builds a line, appends it
 * to the queue file and then to the queue in memory; flush starts send_step, which posts lines
 * from the head, and on_request_completed removes them once the service accepts them, then asks
 * for the next batch. Lines are tracked by running numbers, so trimming during an upload does not
 * shift the batch. Nothing is recorded before begin_session has run, which waits for the save to
 * be readable.
 */
#include "game/global/analytics.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/crypto.h"
#include "engine/io/durable_file.h"
#include "engine/io/http_client.h"
#include "engine/io/json.h"
#include "engine/io/translation_server.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "engine/render/bitmap_font.h"
#include "game/game_setup.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/service_address.h"
#include "game/global/storage.h"

#ifndef MEKKANAUT_VERSION
#define MEKKANAUT_VERSION "dev"
#endif

namespace game {

namespace {

// The space, the no-break space and the ideographic space. Tabs and line breaks are missing here
// because clean_nickname drops them earlier as control characters.
bool is_white_space(char32_t cp) {
    return cp == U' ' || cp == 0xA0 || cp == 0x3000;
}
bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

std::string new_uuid() {
    // Without a UUID the result is an empty string, and the record is still written with that
    // empty field.
    return engine::Crypto::uuid_v4().value_or(std::string());
}

std::string_view upgrade_name(Global::UpgradeType type) {
    switch (type) {
        case Global::UpgradeType::LASER:
            return "LASER";
        case Global::UpgradeType::BOMB:
            return "BOMB";
        case Global::UpgradeType::MISSILE:
            return "MISSILE";
        case Global::UpgradeType::MACHINEGUN:
            return "MACHINEGUN";
        case Global::UpgradeType::WATERCANNON:
            return "WATERCANNON";
        case Global::UpgradeType::FLY:
            return "FLY";
        case Global::UpgradeType::SPRINT:
            return "SPRINT";
        case Global::UpgradeType::STEELWHEEL:
            return "STEELWHEEL";
        case Global::UpgradeType::ENERGYGUN:
            return "ENERGYGUN";
    }
    return "";
}

// Dumping the text as a JSON value adds the quotes and escapes, so a nickname holding a quote or a
// backslash cannot break the line it is spliced into.
std::string json_text(std::string_view text) {
    return engine::Json::dump(nlohmann::json(std::string(text)));
}

}  // namespace

Analytics::Analytics() : engine::Node("Analytics") {}

Analytics::~Analytics() = default;

void Analytics::_ready() {
    const engine::CommandLine& args = command_line();
    is_bot = args.has_any_flag("--bot");
    app_version = MEKKANAUT_VERSION;
    const auto& user_args = args.user_args();
    // Returns before begin_session, so session_begun_ stays false. track and _exit_tree therefore
    // do nothing, even if set_enabled(true) is called later in the run.
    if (std::find(user_args.begin(), user_args.end(), REGRESSION_SWITCH) != user_args.end()) {
        enabled = false;
        set_process(false);
        set_physics_process(false);
        return;
    }
    // A headless start reads the save only in its second frame; the session waits for it.
    Storage& storage = Storage::get();
    if (storage.read_after_first_frame()) {
        storage.first_read_done.connect(this, &Analytics::begin_session, engine::CONNECT_ONE_SHOT);
    } else {
        begin_session();
    }
}

void Analytics::begin_session() {
    Storage& storage = Storage::get();
    enabled = storage.load(Storage::SaveSection::SETTINGS, ENABLED_KEY, true).as_bool(true);
    nickname = clean_nickname(
        storage.load(Storage::SaveSection::SETTINGS, NICKNAME_KEY, std::string()).as_string());
    client_id =
        storage.load(Storage::SaveSection::SETTINGS, CLIENT_ID_KEY, std::string()).as_string();
    // Only an installation without a stored id gets a new one; later starts read the same id back,
    // while session_id changes each time.
    if (client_id.empty()) {
        client_id = new_uuid();
        storage.save(Storage::SaveSection::SETTINGS, CLIENT_ID_KEY, client_id, true);
    }
    session_id = new_uuid();
    started_msec_ = engine::OS::ticks_msec();
    session_begun_ = true;

    // If the folder cannot be made, queue_path_ stays empty: the file methods return early and
    // events live in memory only.
    if (engine::UserDataDir::make_dirs(QUEUE_DIR)) {
        queue_path_ = engine::UserDataDir::path(QUEUE_FILE).value_or(std::string());
    }
    // Must come before the first track call. That call appends to the file, so loading afterwards
    // would queue the new line twice, and the older lines belong at the head.
    load_queue();

    auto client = std::make_unique<engine::HttpClient>("TelemetryClient");
    if (auto base = ServiceAddress::from_environment()) client->set_base_url(std::move(*base));
    client->request_completed.connect(this, &Analytics::on_request_completed);
    http_ = add_child(std::move(client));

    // Closing the window and leaving the tree both lead to end_session; whichever comes first
    // records the end.
    engine::WindowService::instance().close_requested.connect(this, [this] { end_session(); });
    EventBus::get().on_player_upgrade_changed.connect(this, &Analytics::on_upgrade_changed);

    const engine::Vec2i screen = engine::WindowService::instance().window_size();
    track("session_start", engine::Dictionary{{"screen", std::to_string(screen.x) + "x" +
                                                             std::to_string(screen.y)}});
}

void Analytics::_exit_tree() {
    if (!session_begun_) return;
    end_session();
    engine::WindowService::instance().close_requested.disconnect_owner(this);
    if (auto* bus = EventBus::instance()) bus->on_player_upgrade_changed.disconnect_owner(this);
}

void Analytics::end_session() {
    if (session_ended_) return;
    // Set before tracking, so the session gets one session_end however many times this is called.
    session_ended_ = true;
    const double seconds = static_cast<double>(engine::OS::ticks_msec() - started_msec_) / 1000.0;
    // Rounded to tenths of a second: 83460 ms is 83.46 s, times ten 834.6, rounded 835, stored as
    // 83.5.
    track("session_end", engine::Dictionary{{"duration", std::round(seconds * 10.0) / 10.0}});
}

void Analytics::on_upgrade_changed(Global::UpgradeType type, int count, int /*max_count*/,
                                   bool done) {
    track("upgrade",
          engine::Dictionary{{"upgrade", upgrade_name(type)}, {"count", count}, {"done", done}});
}

// ---- Settings ----

void Analytics::set_enabled(bool value) {
    // Takes effect with the next track or send_step. Lines already queued stay there and wait
    // until telemetry is on again; a batch already in flight is still removed when accepted.
    enabled = value;
    Storage::get().save(Storage::SaveSection::SETTINGS, ENABLED_KEY, value);
}

void Analytics::set_nickname(std::string_view value) {
    nickname = clean_nickname(value);
    Storage::get().save(Storage::SaveSection::SETTINGS, NICKNAME_KEY, nickname);
    if (!nickname.empty()) AchievementManager::get().unlock("set_nickname");
}

std::string Analytics::clean_nickname(std::string_view value) {
    // Works on code points, not bytes, so the length limit cannot cut a UTF-8 sequence in two.
    // Control characters go first, otherwise one at the edge would stop the trimming: a tab, a
    // space and "Ada" become " Ada" and then "Ada".
    std::u32string points;
    for (size_t pos = 0; pos < value.size();) {
        const char32_t cp = engine::utf8_next(value, pos);
        if (!is_control(cp)) points.push_back(cp);
    }
    size_t first = 0;
    size_t end = points.size();
    while (first < end && is_white_space(points[first])) ++first;
    while (end > first && is_white_space(points[end - 1])) --end;
    end = std::min(end, first + NICKNAME_MAX_LENGTH);
    std::string out;
    for (size_t i = first; i < end; ++i) engine::utf8_append(out, points[i]);
    return out;
}

// ---- Recording ----

std::string Analytics::record_line(std::string_view type, const engine::Dictionary& props) {
    // Written field by field: the record's fields keep this order.
    std::string line = "{\"event_id\":" + json_text(new_uuid());
    line += ",\"client_id\":" + json_text(client_id);
    line += ",\"nickname\":" + json_text(nickname);
    line += ",\"session_id\":" + json_text(session_id);
    line += ",\"ts\":" + std::to_string(static_cast<int64_t>(std::floor(engine::OS::unix_time())));
    line += ",\"type\":" + json_text(type);
    line += ",\"app_version\":" + json_text(app_version);
    line += ",\"platform\":" + json_text(engine::OS::name());
    line += ",\"locale\":" + json_text(engine::TranslationServer::instance().locale());
    line += std::string(",\"is_bot\":") + (is_bot ? "true" : "false");
    line += ",\"level\":" + json_text(level_key);
    line += ",\"room\":" + json_text(room_name);
    line += ",\"props\":" + engine::Json::dump(engine::Json::from_variant(props)) + "}";
    return line;
}

void Analytics::track(std::string_view type, const engine::Dictionary& props) {
    if (!enabled || !session_begun_) return;
    std::string line = record_line(type, props);
    // The line reaches the file before anything is uploaded, so events of a session that ends
    // abruptly can be loaded and sent at the next start.
    append_to_file(line);
    queue_.push_back(std::move(line));
    if (trim_queue()) rewrite_file();
}

void Analytics::append_to_file(const std::string& line) {
    if (queue_path_.empty()) return;
    std::ofstream out(queue_path_, std::ios::binary | std::ios::app);
    // A failed open is not reported. The line is still queued in memory, and the next rewrite_file
    // writes it out with the rest.
    if (!out) return;
    out << line << '\n';
}

bool Analytics::trim_queue() {
    if (queue_.size() <= QUEUE_MAX_EVENTS) return false;
    const size_t excess = queue_.size() - QUEUE_MAX_EVENTS;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(excess));
    // Moves with the erased lines, so each remaining line keeps its number. With 5003 lines
    // starting at number 0, three go and the queue starts at number 3.
    first_number_ += excess;
    return true;
}

bool Analytics::rewrite_queue_file(const std::string& path, const std::deque<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    return engine::DurableFile::write_atomic(path, bytes) == engine::FileError::OK;
}

void Analytics::rewrite_file() {
    if (!queue_path_.empty()) rewrite_queue_file(queue_path_, queue_);
}

void Analytics::load_queue() {
    if (queue_path_.empty()) return;
    engine::DurableFile::remove_stale_temporaries(queue_path_);
    std::string bytes;
    if (engine::DurableFile::read_all(queue_path_, bytes) != engine::FileError::OK) return;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        // Blank lines are skipped and the ends trimmed, which also removes the carriage return of
        // a file with Windows line breaks.
        const size_t first = line.find_first_not_of(" \t\r\n\f\v");
        if (first == std::string::npos) continue;
        const size_t last = line.find_last_not_of(" \t\r\n\f\v");
        queue_.push_back(line.substr(first, last - first + 1));
    }
    // A file longer than the limit is cut at once, in memory and on disk.
    if (trim_queue()) rewrite_file();
}

// ---- Uploading ----

void Analytics::flush() {
    if (!enabled || !http_) return;
    send_step();
}

void Analytics::send_step() {
    // One request at a time: a flush during an upload does nothing, since a completed batch starts
    // the next one itself.
    if (!enabled || !http_ || request_in_flight() || queue_.empty()) return;
    const size_t count = std::min(queue_.size(), BATCH_MAX);
    nlohmann::json events = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) {
        // A line that does not parse, such as one cut off while being written, is left out of the
        // request but still counted. Of 200 lines with 3 unreadable, 197 are sent and all 200 are
        // removed on success.
        if (auto event = engine::Json::parse(queue_[i])) events.push_back(std::move(*event));
    }
    // No line of the batch was readable. They are dropped without a request, as they would
    // otherwise block the head of the queue for good; the next flush goes on behind them.
    if (events.empty()) {
        remove_sent(first_number_, first_number_ + count);
        rewrite_file();
        return;
    }
    if (http_->base_url().empty()) return;
    const nlohmann::json body = {{"game", GAME_ID}, {"events", std::move(events)}};
    // Only the range is kept; the lines stay queued until the service confirms them.
    in_flight_first_ = first_number_;
    in_flight_count_ = count;
    request_id_ = http_->post_json(std::string(INGEST_PATH), body, {}, request_timeout_sec);
}

void Analytics::remove_sent(uint64_t first, uint64_t end) {
    // Lines trimmed meanwhile are gone already; only the sent lines still queued are removed.
    const uint64_t from = std::max(first, first_number_);
    const uint64_t to = std::min<uint64_t>(end, first_number_ + queue_.size());
    if (from >= to) return;
    const auto begin = queue_.begin() + static_cast<std::ptrdiff_t>(from - first_number_);
    queue_.erase(begin, begin + static_cast<std::ptrdiff_t>(to - from));
    // Only lines at the head can have been sent, so the queue now starts after them.
    if (from == first_number_) first_number_ = to;
}

void Analytics::on_request_completed(const engine::HttpResponse& response) {
    if (response.id != request_id_ || !request_in_flight()) return;
    const uint64_t first = in_flight_first_;
    const uint64_t count = in_flight_count_;
    // Cleared whatever the outcome, or a failed upload would block every later send_step.
    in_flight_count_ = 0;
    bool accepted = response.result == engine::HttpResult::OK && response.status_code == 200;
    if (accepted) {
        const auto reply = engine::Json::parse(response.body);
        // Status 200 is not enough: the reply must be an object whose "error" is 0. A missing
        // field reads as 1 and counts as a refusal.
        accepted =
            reply && reply->is_object() &&
            engine::Json::to_variant(reply->value("error", nlohmann::json(1))).as_int(1) == 0;
    }
    // A refused batch stays at the head, and a later flush sends the same lines again with the
    // same event ids. There is no automatic retry.
    if (!accepted) return;
    remove_sent(first, first + count);
    rewrite_file();
    if (!queue_.empty()) call_deferred([this] { send_step(); });
}

}  // namespace game
