// Definition files read at run time are bounded like maps: a file past its kind's limit is not
// read (or, for a picture, not decoded), with a warning naming the file, and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/input/input_map.h"
#include "engine/input/input_script.h"
#include "engine/io/translation_server.h"
#include "engine/render/assets.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frames.h"
#include "game/entities/dialog_system/dialog_file_parser.h"
#include "game/entities/dialog_system/dialog_file_reader.h"
#include "game/entities/world/levels/level_final_3.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// Writes files of a chosen size into a temporary folder and hands them to the real loaders. One
// test goes a single byte over the limit of each kind and wants a refusal plus a warning; another
// pads valid JSON to exactly the limit and wants its content back, which pins the boundary from
// both sides for credits and input maps. The remaining two pass text or bytes straight to the
// credits parser and the picture decoder, whose limits count lines and pixels instead of file
// size.
class DefinitionFileLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        folder = fs::temp_directory_path() / fmt::format("mekkanaut_limits_{}", ::getpid());
        // The sound definition case writes below audio/sfx, and an ofstream does not create
        // missing directories.
        fs::create_directories(folder / "audio" / "sfx");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes `start` padded with spaces to `size` bytes; the file's path.
    std::string write(const std::string& name, const std::string& start, size_t size) const {
        const fs::path path = folder / name;
        std::string text = start;
        // The max keeps a start longer than the size whole, where resize alone would cut it.
        // Trailing spaces are plain whitespace to JSON, so a padded document stays valid.
        text.resize(std::max(size, start.size()), ' ');
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before a loader opens it. Binary mode keeps the size exact.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder;
};

TEST_F(DefinitionFileLimitsTest, AFileOverItsKindsLimitIsRefusedWithAWarningNamingIt) {
    struct Case {
        const char* kind;
        const char* file;
        size_t limit;
        // Loads the file; true when it gave something to use.
        std::function<bool(const std::string& path)> load;
    };
    // The limits are the loaders' own constants, so a changed limit moves its case along. The
    // lambdas reduce empty lists, empty optionals, null pointers and plain bools to one answer.
    const Case cases[] = {
        {"credits", "credits.json", LevelFinal3::MAX_CREDITS_BYTES,
         [](const std::string& p) { return !LevelFinal3::load_credits(p).empty(); }},
        {"input map", "input.json", engine::InputMap::MAX_FILE_BYTES,
         [](const std::string& p) { return engine::InputMap::load_json_file(p).has_value(); }},
        {"input script", "run.input", engine::InputScript::MAX_FILE_BYTES,
         [](const std::string& p) { return engine::InputScript::load_file(p).has_value(); }},
        {"sprite sheet", "sheet.json", engine::SpriteFrames::MAX_DESCRIPTION_BYTES,
         [](const std::string& p) { return engine::SpriteFrames::load(p).has_value(); }},
        {"picture", "big.png", engine::Image::MAX_FILE_BYTES,
         [](const std::string& p) { return engine::Image::load_png(p).has_value(); }},
        {"font", "big.fnt", engine::BitmapFont::MAX_FILE_BYTES,
         [](const std::string& p) { return engine::BitmapFont::load(p).has_value(); }},
        {"wav", "big.wav", engine::MAX_WAV_FILE_BYTES,
         [](const std::string& p) { return engine::load_wav_file(p) != nullptr; }},
        {"translation table", "big.csv", engine::TranslationServer::MAX_TABLE_BYTES,
         [](const std::string& p) { return engine::TranslationServer().load_csv_file(p); }},
        {"dialog file", "big_dialog.json", DialogFileParser::MAX_FILE_BYTES,
         [](const std::string& p) { return DialogFileReader::read_file(p).has_value(); }},
        {"sound definition", "audio/sfx/huge.sfx", engine::AudioLibrary::MAX_DEFINITION_BYTES,
         [this](const std::string&) {
             // Sounds are loaded by a path relative to the asset roots, so the folder becomes a
             // root for this one load. The old roots are put back and the library cleared to leave
             // nothing for later tests.
             const auto roots = engine::Assets::roots();
             engine::Assets::add_root(folder.string(), true);
             const bool loaded = engine::AudioLibrary::get().load("audio/sfx/huge.sfx") != nullptr;
             engine::Assets::set_roots(roots);
             engine::AudioLibrary::get().clear();
             return loaded;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Spaces alone would not load as most of these kinds anyway, so the refusal proves little
        // by itself; the warning checked below shows that size was the reason.
        const std::string path = write(c.file, "", c.limit + 1);
        // A fresh capture per case keeps one kind's warning from satisfying the next.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(c.load(path));
        bool named = false;
        for (const std::string& line : log.warnings()) {
            // Name and size wording must stand in the same line; two wordings are accepted because
            // the loaders differ.
            named = named || (line.find(c.file) != std::string::npos &&
                              (line.find("larger than") != std::string::npos || line.find("too large") != std::string::npos));
        }
        EXPECT_TRUE(named) << ::testing::PrintToString(log.warnings());
    }
}

TEST_F(DefinitionFileLimitsTest, FilesAtTheLimitStillLoad) {
    const std::string credits = write("credits.json", R"({"sections":[{"title":"T","names":[{"en":"A"}]}]})",
                                      LevelFinal3::MAX_CREDITS_BYTES);
    EXPECT_EQ(LevelFinal3::load_credits(credits).size(), 1u);
    const std::string input = write("input.json", R"({"actions":[{"name":"jump","bindings":["pkey:Space"]}]})",
                                    engine::InputMap::MAX_FILE_BYTES);
    const auto map = engine::InputMap::load_json_file(input);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->bindings("jump").size(), 1u);
}

TEST_F(DefinitionFileLimitsTest, CreditsOfAMillionNamesKeepTheFirstLinesWithAWarning) {
    // 1 000 000 empty names in 4 MB cost 1.09 GB as labels of the roll.
    std::string text = R"({"sections":[{"title":"Crew","names":[)";
    // Three bytes a name make about 180 KB, well within the byte limit asserted below, so the line
    // limit has to do the cutting.
    for (int i = 0; i < 60'000; ++i) text += i ? ",{}" : "{}";
    text += "]}]}";
    ASSERT_LE(text.size(), LevelFinal3::MAX_CREDITS_BYTES);
    engine::ScopedLogCapture log;
    std::vector<CreditsSection> sections;
    ASSERT_TRUE(LevelFinal3::parse_credits(text, sections, nullptr));
    ASSERT_EQ(sections.size(), 1u);
    // The section title takes one line of the roll: with 1024 lines, 1023 of the 60,000 names
    // remain.
    EXPECT_EQ(sections[0].names.size() + 1, LevelFinal3::MAX_CREDITS_LINES);
    EXPECT_TRUE(log.has_warning("credits: lines past the first 1024 are left out"));
}

TEST_F(DefinitionFileLimitsTest, APictureOfTooManyPixelsIsRefusedBeforeDecoding) {
    // A PNG header that claims 8192 x 8192 pixels (535 MB decoded from 261 KB).
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0x20, 0, 0, 0, 0x20, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    engine::ScopedLogCapture log;
    // The width and height bytes 0, 0, 0x20, 0 are big-endian 0x2000, or 8192. No pixel data
    // follows the header, so decoding would fail in any case; the warning's text is what shows
    // that the size was checked first.
    EXPECT_FALSE(engine::Image::decode(header, sizeof header, "huge.png"));
    EXPECT_TRUE(log.has_warning("huge.png: 8192 x 8192 pixels, more than the 4096 a side may have"))
        << ::testing::PrintToString(log.warnings());
}

}  // namespace
}  // namespace game::testing
