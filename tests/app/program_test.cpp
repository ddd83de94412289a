// Runs the program with arguments and environments a player or a script might give it, and
// checks what it prints and how it exits.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct RunResult {
    int exit_code = -1;
    // Standard output and error together.
    std::string output;
};

// Runs the program through the shell: `env` prefixes the command (variables to set or unset
// with env(1)), `args` follow it. Ends it after 60 s at most.
RunResult run(const std::string& args, const std::string& env = "") {
    const std::string command = "env " + env + " timeout 60 " + MEKKANAUT_APP + " " + args + " 2>&1";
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

}  // namespace
}  // namespace engine
