// Telemetry against a loopback server: the queue in memory and in its file, its cap, batch
// uploads and what each kind of answer leaves queued.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/http_client.h"
#include "game/game_setup.h"
#include "game/global/achievement_manager.h"
#include "game/global/analytics.h"
#include "game/global/event_bus.h"
#include "game/global/service_address.h"
#include "game/global/storage.h"
#include "tests/game/game_fixture.h"
#include "tests/net/loopback_server.h"

namespace game::testing {
namespace {

// A file that cannot be opened gives no lines, the same as an empty one, so a count of zero does
// not tell the two apart.
std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The ingest path of a loopback web service whose answer the test sets, and the batch sizes
// it received.
class TelemetryTest : public GameFixture {
protected:
    // The game is not started here: each test calls start itself, so that it can first put a queue
    // file or a command line in place.
    void SetUp() override {
        // A proxy named in the environment could take the requests meant for the loopback server,
        // so both spellings of each variable are cleared.
        for (const char* var :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
            ::unsetenv(var);
        }
        // The handler runs on a thread of the server, not on the test's, so everything it shares
        // with the test is read and written under mutex_.
        server_.server().Post(
            std::string(Analytics::INGEST_PATH),
            [this](const httplib::Request& request, httplib::Response& response) {
                std::unique_lock lock(mutex_);
                // With the last argument false a malformed body gives a discarded value instead of
                // an exception; is_object() is then false and the batch is noted as -1.
                const auto body = nlohmann::json::parse(request.body, nullptr, false);
                // The size is noted before the wait below, so a test can see that a batch has
                // arrived while its answer is still held back. The check for an object comes first
                // because value() throws on any other kind of JSON.
                batches_.push_back(body.is_object() && body.value("game", "") == "mekkanaut"
                                       ? static_cast<int>(body["events"].size())
                                       : -1);
                // Waiting gives up the mutex, so the test can still call answer(), batches() and
                // release() meanwhile. Status and body are read after the wait: a held request
                // gets the answer set last, not the one in force when it arrived.
                released_.wait(lock, [this] { return !hold_; });
                response.status = status_;
                response.set_content(reply_, "application/json");
            });
        ASSERT_TRUE(server_.start());
        ::setenv(ServiceAddress::ENVIRONMENT_VARIABLE, server_.url().c_str(), 1);
    }
    void TearDown() override {
        // A handler still waiting would keep its server thread blocked, so any hold is lifted
        // before the fixture goes away.
        release();
        ::unsetenv(ServiceAddress::ENVIRONMENT_VARIABLE);
        // The command line outlives the test that set it; left in place, the regression switch
        // would reach the tests that follow.
        set_command_line({});
    }
    Analytics& analytics() { return Analytics::get(); }
    std::string queue_path() const { return data_dir + "/" + std::string(Analytics::QUEUE_FILE); }
    // Status and body change under one lock, so no request is answered with the new status and the
    // old body.
    void answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        reply_ = std::move(body);
    }
    void hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void release() {
        {
            // The flag changes under the mutex, so a handler cannot miss it between checking its
            // condition and going to sleep. The notification follows after unlocking, when a woken
            // handler can take the mutex at once.
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        released_.notify_all();
    }
    // Returns a copy, since the handler may append from its own thread while the test looks at the
    // result.
    std::vector<int> batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    // Runs frames in real time until no upload is in flight (the answers come from a thread).
    void settle(double max_seconds = 20) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
        // One frame runs before the first check, so work left for the next frame gets a chance to
        // begin. Running out of time is no failure here: the loop just ends, and the expectations
        // after the call show what is missing.
        do {
            run_frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while ((analytics().request_in_flight() || pending_deferred()) &&
                 std::chrono::steady_clock::now() < until);
        run_frames(2);
    }
    bool pending_deferred() {
        // Without a client nothing can be pending; a regression run has none.
        return analytics().http_client() && analytics().http_client()->pending_count() > 0;
    }
    void track_many(int count) {
        // The numbers start at 0, so the last of 5001 events carries n = 5000.
        for (int i = 0; i < count; ++i)
            analytics().track("test_event", engine::Dictionary{{"n", i}});
    }

    net_test::Loopback<> server_;
    // Guards hold_, status_, reply_ and batches_, which the test and the server's threads share.
    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    int status_ = 200;
    std::string reply_ = R"({"error": 0})";
    std::vector<int> batches_;
};

// Each answer the service may give, and what stays queued after it.
TEST_F(TelemetryTest, UploadMatrix) {
    start(false);
    track_many(3);
    const auto queued = analytics().queued();
    ASSERT_EQ(queued.size(), 4u) << "the session start and three events";
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    // The queue is not refilled between the cases, so a case that wrongly removed something would
    // also fail those after it. Success needs both halves: the first four have status 200 without
    // an error of 0 in an object, the last has the right body under a 404.
    for (const Case c :
         {Case{"an error answer", 200, R"({"error": 1})"},
          Case{"no error field", 200, R"({"ok": true})"},
          Case{"not JSON", 200, "<html>busy</html>"}, Case{"a JSON array", 200, "[0]"},
          Case{"not found", 404, R"({"error": 0})"}}) {
        SCOPED_TRACE(c.what);
        answer(c.status, c.body);
        analytics().flush();
        settle();
        EXPECT_EQ(analytics().queued(), queued);
        EXPECT_EQ(file_lines(queue_path()).size(), queued.size());
    }
    // No answer within the time-out.
    hold();
    // The handler is held, so the client gives up after half a second, well inside the 20 seconds
    // settle() allows. The hold is lifted only after that, when the late answer no longer counts.
    analytics().request_timeout_sec = 0.5;
    analytics().flush();
    settle();
    release();
    EXPECT_EQ(analytics().queued(), queued);
    // A success removes the batch, in memory and in the file.
    analytics().request_timeout_sec = 15;
    answer(200, R"({"error": 0})");
    analytics().flush();
    settle();
    EXPECT_TRUE(analytics().queued().empty());
    EXPECT_TRUE(file_lines(queue_path()).empty());
    // Only the last entry is compared, because the failed attempts before it were noted by the
    // handler as well.
    EXPECT_EQ(batches().back(), 4);
}

TEST_F(TelemetryTest, OneFlushSendsTheWholeQueueInBatchesOfTwoHundred) {
    start(false);
    // With the session start 450 events wait, which makes 200 + 200 + 50. Flush is called once, so
    // each further batch has to follow from the success of the one before.
    track_many(449);
    analytics().flush();
    settle();
    EXPECT_EQ(batches(), (std::vector<int>{200, 200, 50}));
    EXPECT_TRUE(analytics().queued().empty());
}

// Lines that are not JSON are left out of their batch and go with it.
TEST_F(TelemetryTest, CorruptLinesLeaveWithTheirBatch) {
    {
        // The game has not started yet and an output stream creates no directories, so the folder
        // is made here. The inner block closes the stream, which puts the text on disk before
        // start() reads it.
        std::filesystem::create_directories(data_dir + "/analytics");
        std::ofstream out(queue_path());
        out << "{broken\n  \n{\"type\":\"kept\"}\n";
    }
    start(false);
    ASSERT_EQ(analytics().queued().size(), 3u)
        << "two lines from the file (the blank one dropped) and the start";
    analytics().flush();
    settle();
    // Three lines leave the queue but only two events are sent: the kept one and the session
    // start. The broken line must go too, or it would stay at the head of the queue for good.
    EXPECT_EQ(batches(), std::vector<int>{2});
    EXPECT_TRUE(analytics().queued().empty());
}

TEST_F(TelemetryTest, TheQueueKeepsTheNewestFiveThousand) {
    start(false);
    // 5001 events and the session start make 5002 records, two over the cap. The session start and
    // n = 0 go, which leaves n = 1 at the front and n = 5000 at the back.
    track_many(5001);
    ASSERT_EQ(analytics().queued().size(), Analytics::QUEUE_MAX_EVENTS);
    const std::vector<std::string> lines = file_lines(queue_path());
    ASSERT_EQ(lines.size(), Analytics::QUEUE_MAX_EVENTS);
    EXPECT_EQ(lines.front(), analytics().queued().front());
    EXPECT_NE(lines.back().find(R"("props":{"n":5000})"), std::string::npos);
    // The closing brace belongs to the pattern: without it n = 1 would also match 10 or 1000.
    EXPECT_NE(lines.front().find(R"("props":{"n":1})"), std::string::npos)
        << "the session start and the oldest event dropped";
}

TEST_F(TelemetryTest, AnOverlongFileFoundAtStartIsCutToItsNewestLines) {
    std::filesystem::create_directories(data_dir + "/analytics");
    {
        std::ofstream out(queue_path());
        // The lines are numbered 0 to 5999. Cutting to 5000 leaves 1000 to 5999, and the session
        // start then pushes out 1000, so the file begins with 1001.
        for (int i = 0; i < 6000; ++i) out << R"({"line":)" << i << "}\n";
    }
    start(false);
    const std::vector<std::string> lines = file_lines(queue_path());
    ASSERT_EQ(lines.size(), Analytics::QUEUE_MAX_EVENTS);
    EXPECT_EQ(lines.front(), R"({"line":1001})")
        << "the newest 5000 kept, then the session start pushed one out";
    EXPECT_NE(lines.back().find(R"("type":"session_start")"), std::string::npos);
}

// The cap drops old lines while a batch is out: its success removes exactly the lines it sent
// that are still queued, never newer ones it did not send.
TEST_F(TelemetryTest, ATrimDuringAnUploadLosesNoUnsentEvent) {
    start(false);
    track_many(299);  // with the session start: 300, a batch of 200 goes
    // The hold has to come before the flush, so that the first batch is surely still unanswered
    // when the cap drops its lines.
    hold();
    analytics().flush();
    ASSERT_TRUE(analytics().request_in_flight());
    track_many(4900);  // 5200 queued: the 200 oldest, those in flight, are dropped
    ASSERT_EQ(analytics().queued().size(), Analytics::QUEUE_MAX_EVENTS);
    // A copy, because the queue shrinks below and the lines left are compared with this state.
    const std::deque<std::string> unsent = analytics().queued();
    release();
    // The success removes nothing that is still queued; the next batches go on as usual.
    answer(200, R"({"error": 0})");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames have to run here, since the next batch goes out only after the game has taken in the
    // answer to the first.
    while (batches().size() < 2 && std::chrono::steady_clock::now() < until) {
        run_frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // With no hold set, the handler keeps the mutex from noting a batch until its answer is set. A
    // batch seen in batches() is thus already answered, and the hold can only catch a later one.
    // That one stays in flight, so settle(1) ends by its one-second limit.
    hold();  // stop the chain after the second batch to look at the queue
    settle(1);
    ASSERT_GE(batches().size(), 2u);
    EXPECT_EQ(batches()[0], 200);
    // After the first success nothing was removed; after the second, its 200.
    const std::deque<std::string>& left = analytics().queued();
    // 5000 lines waited after the trim and 4800 are left. Had the first success removed 200 lines
    // by count alone, 200 events would have been lost unsent.
    ASSERT_EQ(left.size() + 200, unsent.size());
    EXPECT_TRUE(std::equal(left.begin(), left.end(), unsent.begin() + 200));
    // Lets the remaining batches through, so that the test does not end with a request in flight.
    release();
    settle();
}

// A kill at any moment of a rewrite leaves the old file or the new one, whole.
TEST_F(TelemetryTest, AKillDuringARewriteLeavesTheOldOrTheNewFile) {
    std::filesystem::create_directories(data_dir + "/analytics");
    const std::string path = queue_path();
    // The two versions differ in line length and in number of lines, so a cut or mixed file can
    // equal neither of them.
    std::deque<std::string> old_lines(3000,
                                      R"({"type":"old","pad":"..............................."})");
    std::deque<std::string> new_lines(2500, R"({"type":"new"})");
    // Puts a whole file in place first, for a kill that comes before the child has finished its
    // first rewrite.
    ASSERT_TRUE(Analytics::rewrite_queue_file(path, old_lines));
    std::string old_bytes;
    std::string new_bytes;
    for (const auto& l : old_lines) old_bytes += l + "\n";
    for (const auto& l : new_lines) new_bytes += l + "\n";
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot go on into the rest of the test as a
            // second test process.
            for (;;) {
                Analytics::rewrite_queue_file(path, new_lines);
                Analytics::rewrite_queue_file(path, old_lines);
            }
        }
        // The delay grows from 300 microseconds in round 0 to 8000 in round 11, so that the kills
        // fall at different points of a rewrite.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 700 * round));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone before the file is read, and leaves no
        // zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // Compared inside EXPECT_TRUE, so that a failure prints the round and not two whole files.
        EXPECT_TRUE(bytes.str() == old_bytes || bytes.str() == new_bytes)
            << "round " << round << ": a mix";
    }
}

TEST_F(TelemetryTest, SwitchedOffNothingIsRecordedOrSent) {
    start(false);
    analytics().set_enabled(false);
    // Holds the session start, which was recorded before the switch went off.
    const auto before = analytics().queued();
    track_many(10);
    analytics().flush();
    settle();
    EXPECT_EQ(analytics().queued(), before);
    EXPECT_TRUE(batches().empty());
    // The switch and the queue both have to survive the restart, and the second start adds no
    // session start while it is off.
    restart();  // the session end is not recorded either
    start(false);
    EXPECT_FALSE(analytics().enabled);
    EXPECT_EQ(analytics().queued(), before);
    analytics().set_enabled(true);
    analytics().flush();
    settle();
    // The size equals what waited before, so switching on again records nothing of its own.
    EXPECT_EQ(batches(), std::vector<int>{static_cast<int>(before.size())})
        << "what waited goes once on again";
}

// The record's fields in their order, the ids, and the session's start and end.
TEST_F(TelemetryTest, RecordsCarryTheirIdsAndTheSessionEndsOnce) {
    start(false);
    // Taken as copies, because they are compared with the values of the next session after the
    // restart.
    const std::string client = analytics().client_id;
    const std::string session = analytics().session_id;
    ASSERT_EQ(client.size(), 36u);
    analytics().track("probe", engine::Dictionary{{"x", 12}});
    const std::string line = analytics().queued().back();
    const auto record = nlohmann::json::parse(line);
    std::vector<std::string> fields;
    for (auto it = record.begin(); it != record.end(); ++it) fields.push_back(it.key());
    for (const char* field :
         {"event_id", "client_id", "nickname", "session_id", "ts", "type", "app_version",
          "platform", "locale", "is_bot", "level", "room", "props"}) {
        EXPECT_NE(line.find(std::string("\"") + field + "\":"), std::string::npos) << field;
    }
    // The order is checked on the raw text: nlohmann::json sorts the keys of an object, so the
    // parsed record no longer shows how the line was written.
    EXPECT_LT(line.find("\"event_id\""), line.find("\"client_id\""));
    EXPECT_LT(line.find("\"room\""), line.find("\"props\""));
    EXPECT_EQ(record["client_id"], client);
    EXPECT_EQ(record["props"]["x"], 12);
    EXPECT_EQ(record["type"], "probe");
    restart();
    start(false);
    EXPECT_EQ(analytics().client_id, client) << "kept over restarts";
    EXPECT_NE(analytics().session_id, session);
    // The queue holds records of both sessions. Only the first has ended, by the restart; the
    // second is still running.
    size_t ends = 0;
    for (const std::string& queued : analytics().queued())
        ends += queued.find("\"session_end\"") != std::string::npos;
    EXPECT_EQ(ends, 1u);
}

// The service address and the client id are never written to the log, whatever happens.
TEST_F(TelemetryTest, NeitherTheAddressNorTheClientIdIsLogged) {
    // The capture is in place before start(), so that messages of the start-up are checked too.
    engine::ScopedLogCapture log;
    start(false);
    answer(500, "oops");
    track_many(3);
    analytics().flush();
    settle();
    ::setenv(ServiceAddress::ENVIRONMENT_VARIABLE, "http://telemetry.example.org/secret-path", 1);
    // Plain http to another host is refused. The warning names the variable, so that the mistake
    // can be found, but not its value.
    EXPECT_EQ(ServiceAddress::from_environment(), std::nullopt);
    EXPECT_TRUE(log.has_warning(ServiceAddress::ENVIRONMENT_VARIABLE))
        << "the refusal is told, without the address";
    std::vector<std::string> lines = log.warnings();
    lines.insert(lines.end(), log.errors().begin(), log.errors().end());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(server_.url()), std::string::npos) << line;
        // The host is looked for on its own as well, since a message could name it without the
        // rest of the URL.
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-path"), std::string::npos) << line;
        EXPECT_EQ(line.find(analytics().client_id), std::string::npos) << line;
    }
}

TEST_F(TelemetryTest, ARegressionRunRecordsAndSendsNothing) {
    // The switch counts only after the "--" separator. It is set before start(), since the
    // services look at it as they start.
    set_command_line(engine::CommandLine({"--headless", "--", "--regression-tests"}));
    start(false);
    EXPECT_FALSE(analytics().enabled);
    analytics().track("probe");
    analytics().flush();
    EXPECT_TRUE(analytics().queued().empty());
    // Not even the folder is made, so such a run leaves no trace of telemetry in the data
    // directory.
    EXPECT_FALSE(std::filesystem::exists(data_dir + "/analytics"));
    EXPECT_EQ(analytics().http_client(), nullptr);
    // Before the separator the switch is no regression run.
    restart();
    set_command_line(engine::CommandLine({"--headless", "--regression-tests"}));
    start(false);
    EXPECT_TRUE(analytics().enabled);
    EXPECT_TRUE(std::filesystem::exists(queue_path()));
}

TEST(ServiceAddressTest, OnlyHttpsOrPlainHttpToThisMachine) {
    struct Case {
        const char* url;
        bool taken;
    };
    for (const Case c :
         {Case{"https://games.example.org", true}, Case{"https://games.example.org:8443/api", true},
          Case{"http://127.0.0.1:8080", true}, Case{"http://localhost", true},
          Case{"http://[::1]:9000/x", true}, Case{"http://games.example.org", false},
          Case{"http://127.0.0.1.example.org", false}, Case{"http://localhost@evil.example", false},
          Case{"ftp://127.0.0.1", false}, Case{"https://", false}, Case{"", false}}) {
        EXPECT_EQ(ServiceAddress::acceptable(c.url), c.taken) << c.url;
    }
}

// Nicknames are cut by code points (a cut by bytes breaks UTF-8), without control characters.
TEST_F(TelemetryTest, NicknamesAreTrimmedCleanedAndCutByCodePoints) {
    start(false);
    struct Case {
        std::string given;
        std::string stored;
    };
    // The letter takes two bytes in UTF-8, so 40 of them are 80 bytes and the 32 kept are 64. A
    // limit of 32 bytes would leave just 16 letters.
    const std::string forty_cyrillic = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "Ж";
        return s;
    }();
    std::string thirty_two_cyrillic;
    for (int i = 0; i < 32; ++i) thirty_two_cyrillic += "Ж";
    for (const Case& c :
         {Case{"  Tolvin  ", "Tolvin"}, Case{std::string(40, 'a'), std::string(32, 'a')},
          Case{forty_cyrillic, thirty_two_cyrillic}, Case{"To\x01lv\nin\x7f", "Tolvin"},
          Case{"   ", ""}}) {
        analytics().set_nickname(c.given);
        EXPECT_EQ(analytics().nickname, c.stored);
    }
    analytics().track("probe");
    EXPECT_TRUE(nlohmann::json::accept(analytics().queued().back())) << "valid UTF-8, valid JSON";
}

TEST_F(TelemetryTest, ABlankNicknameUnlocksNothing) {
    start(false);
    // Trimming leaves an empty name here. The blank name has to be tried first, because the real
    // one below unlocks the achievement.
    analytics().set_nickname(" \t ");
    EXPECT_FALSE(AchievementManager::get().is_unlocked("set_nickname"));
    analytics().set_nickname("Mekk");
    EXPECT_TRUE(AchievementManager::get().is_unlocked("set_nickname"));
}

}  // namespace
}  // namespace game::testing
