// Runs the program with arguments and environments a player or a script might give it, and
// checks what it prints and how it exits.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/section_file.h"
#include "game/global/storage.h"

namespace engine {
namespace {

struct RunResult {
    int exit_code = -1;
    // Standard output and error together.
    std::string output;
};

// Runs the program (or `program`, a copy of it) through the shell: `env` prefixes the command
// (variables to set or unset with env(1)), `args` follow it. Ends it after 60 s at most (with
// SIGKILL 5 s later when it does not heed SIGTERM).
RunResult run(const std::string& args, const std::string& env = "", const std::string& program = MEKKANAUT_APP) {
    const std::string command = "env " + env + " timeout -k 5 60 " + program + " " + args + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string data_dir(const std::string& name) {
    const std::string dir = std::string(MEKKANAUT_BINARY_DIR) + "/program_test/" + name;
    std::filesystem::create_directories(dir);
    return " --data-dir=" + dir;
}

TEST(Program, HelpAndVersionPrintAndExitCleanly) {
    const RunResult help = run("--help");
    EXPECT_EQ(help.exit_code, 0) << help.output;
    for (const char* option : {"--headless", "--scene=KEY", "--data-dir=DIR", "--quit-after=N", "--seed=N",
                               "--screenshot=FILE", "--version"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
    }
    const RunResult version = run("--version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.output, std::string("mekkanaut ") + MEKKANAUT_VERSION + "\n");
}

TEST(Program, MalformedOptionValuesStopItWithAMessage) {
    struct Case {
        const char* args;
        const char* message;
    };
    // None of these may run: before they were checked, some ran until killed.
    const Case cases[] = {
        {"--headless --quit-after=abc", "--quit-after=abc: the frame count must be a whole number of at least 0"},
        {"--headless --quit-after=-5", "--quit-after=-5: the frame count"},
        {"--headless=no --quit-after=1", "--headless=no: takes no value"},
        {"--headless --seed=-1 --quit-after=1", "--seed=-1: the seed must be a whole number"},
        {"--headless --seed=18446744073709551616 --quit-after=1", "the seed must be"},
        {"--headless --data-dir= --quit-after=1", "--data-dir=: needs a value"},
        {"--headless --scene= --quit-after=1", "--scene=: needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.exit_code, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("see --help"), std::string::npos) << r.output;
    }
}

TEST(Program, UsableOddOptionsRunWithWarnings) {
    const RunResult r = run("--headless --seed=18446744073709551615 --frobnicate --quit-after=5 --quit-after=2 --bot" +
                      data_dir("odd"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("unknown option '--frobnicate' ignored"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("option --quit-after given more than once"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("--bot"), std::string::npos) << "a game switch is no unknown option\n" << r.output;
}

TEST(Program, AHeadlessStartDrawsItsFirstFrameBeforeReadingTheSave) {
    // A first start, then a returning player's start that reads the save the first one wrote.
    const std::string data = data_dir("first_frame_before_save");
    std::filesystem::remove_all(data.substr(data.find('=') + 1) + "/save");
    for (const char* start : {"first", "saved"}) {
        SCOPED_TRACE(start);
        const RunResult r = run("--headless --quit-after=1" + data, "MEKKANAUT_STARTUP_TRACE=1");
        EXPECT_EQ(r.exit_code, 0) << r.output;
        const size_t first_frame = r.output.find("startup-trace: first frame finished at ");
        const size_t save_read = r.output.find("startup-trace: save read at ");
        ASSERT_NE(first_frame, std::string::npos) << r.output;
        ASSERT_NE(save_read, std::string::npos) << "the exit save reads the file: " << r.output;
        EXPECT_LT(first_frame, save_read) << r.output;
    }
}

TEST(Program, OutsideTextReachesTheLogEscaped) {
    const RunResult r = run("--headless --quit-after=1 '--scene=ab\x1b[31mred\x07'" + data_dir("escaped"));
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.output.find("--scene=ab\\x1b[31mred\\x07: no such scene or level"), std::string::npos) << r.output;
    for (unsigned char c : r.output) EXPECT_TRUE(c >= 0x20 || c == '\n') << "raw control byte " << int(c);
}

TEST(Program, WithoutADisplayItSaysSoAndStops) {
    struct Case {
        const char* env;
        const char* message;
    };
    const Case cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "there is no display to show it on"},
        {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "cannot open a window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        // Before the check it ran its frames in a window nobody could see and exited 0.
        const RunResult r = run("--quit-after=120" + data_dir("no_display"), std::string(c.env) + " SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(r.exit_code, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    }
    // The dummy driver asked for by name (as tests do) still opens its window.
    const RunResult dummy = run("--quit-after=3" + data_dir("dummy"), "-u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(dummy.exit_code, 0) << dummy.output;
}

// The program linked into a folder of its own, whose "assets" folder comes first when it looks
// for a file: what is put there stands in for the game's own file of that name.
std::string program_with_own_assets(const std::string& name) {
    const std::filesystem::path bin = std::filesystem::path(MEKKANAUT_BINARY_DIR) / "program_test" / name / "bin";
    std::filesystem::remove_all(bin);
    std::filesystem::create_directories(bin / "assets");
    const std::filesystem::path program = bin / "mekkanaut";
    std::error_code ec;
    std::filesystem::create_hard_link(MEKKANAUT_APP, program, ec);
    if (ec) std::filesystem::copy_file(MEKKANAUT_APP, program);
    return program.string();
}

TEST(Program, AFifoAtTheLevelsMapIsRefusedWithAWarningInsteadOfWaitedOn) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a link to a FIFO" : "a FIFO");
        const std::string program = program_with_own_assets("fifo_map");
        const std::filesystem::path folder = std::filesystem::path(program).parent_path();
        const std::filesystem::path map = folder / "assets/levels/world/level1.tmj";
        std::filesystem::create_directories(map.parent_path());
        const std::filesystem::path fifo = linked ? folder / "fifo" : map;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        if (linked) std::filesystem::create_symlink(fifo, map);
        // Before, the start waited for a writer for ever, deaf to timeout's SIGTERM.
        const RunResult r = run("--headless --scene=level1 --quit-after=30" + data_dir("fifo_map"), "", program);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_NE(r.output.find("level1.tmj': cannot read the file: it is a FIFO, not a regular file"), std::string::npos)
            << r.output;
    }
}

// Starts the program without waiting for it; its output goes to `log`.
pid_t start_program(const std::vector<std::string>& args, const std::string& log) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::vector<char*> argv{const_cast<char*>(MEKKANAUT_APP)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(MEKKANAUT_APP, argv.data());
    ::_exit(127);
}

// The exit status of `pid` once it ends within `limit`, else nullopt (it is killed then).
std::optional<int> wait_for(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return std::nullopt;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Program, AStopSignalEndsARunningGameWithThePlayerSaved) {
    struct Case {
        const char* name;
        int signal;
        bool headless;
    };
    for (const Case& c : {Case{"SIGTERM headless", SIGTERM, true}, Case{"SIGINT headless", SIGINT, true},
                          Case{"SIGTERM in a window", SIGTERM, false}}) {
        SCOPED_TRACE(c.name);
        const std::string data = data_dir(std::string("stop_signal_") + (c.headless ? "headless" : "window"));
        const std::filesystem::path folder = data.substr(data.find('=') + 1);
        std::filesystem::remove_all(folder / "save");
        const std::filesystem::path save = folder / "save/save.dat";
        const std::string log = (folder / "output.txt").string();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const pid_t pid = start_program({c.headless ? "--headless" : "--quit-after=100000", data.substr(1)}, log);
        ASSERT_GT(pid, 0);
        // Running: a first start stores its language at once, before any player record.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(save) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(std::filesystem::exists(save)) << read_file(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        SectionFile before;
        ASSERT_EQ(before.parse_encrypted(read_file(save), game::Storage::pass_phrase()), SectionFileStatus::OK);
        EXPECT_FALSE(before.has_section_key("PLAYER", game::Storage::PLAYER_KEY));
        ASSERT_EQ(::kill(pid, c.signal), 0);
        const std::optional<int> status = wait_for(pid, std::chrono::seconds(30));
        ASSERT_TRUE(status) << "still running after the signal: " << read_file(log);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << ": " << read_file(log);
        // Saved as a window close saves: the player record is in the file.
        SectionFile after;
        ASSERT_EQ(after.parse_encrypted(read_file(save), game::Storage::pass_phrase()), SectionFileStatus::OK);
        EXPECT_TRUE(after.has_section_key("PLAYER", game::Storage::PLAYER_KEY)) << read_file(log);
    }
}

}  // namespace
}  // namespace engine
