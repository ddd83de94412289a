/*
 * Feeds literal texts and values to the JSON wrapper and the typed decoder and checks both the
 * result and how a refusal is told. Parsing reports through an optional result and an error text,
 * file reading through an optional result and the log, and typed decoding through a bool, an error
 * text and an output it must leave alone. The tests share no state, and those that touch the disk
 * make their own temporary folder.
 */
#include "engine/io/json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/typed_json.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

TEST(IoJson, MalformedTextIsReportedNotThrown) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The last two cases pin the nesting limit from both sides: exactly MAX_DEPTH brackets parse,
    // one more does not. The 100000 open brackets must be refused without exhausting the stack.
    const std::vector<Case> cases = {
        {R"({"a": [1, 2.5, "x", null, true]})", true},
        {"", false},
        {"{", false},
        {R"({"a": 1,})", false},
        {"[1] [2]", false},
        {"\"\xff\"", false},
        {std::string(100000, '['), false},
        {std::string(Json::MAX_DEPTH, '[') + std::string(Json::MAX_DEPTH, ']'), true},
        {std::string(Json::MAX_DEPTH + 1, '[') + std::string(Json::MAX_DEPTH + 1, ']'), false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto doc = Json::parse(c.text, &error);
        // The case text is cut to 40 characters so that a failure of the 100000-bracket case stays
        // readable.
        EXPECT_EQ(doc.has_value(), c.ok) << c.text.substr(0, 40);
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

TEST(IoJson, ConvertsToAndFromVariants) {
    // The value of "big" is 2^64 - 1, above the int64 maximum of 9223372036854775807, so it has to
    // become a REAL instead of wrapping to -1.
    const auto doc = Json::parse(R"({"n": 3, "r": 3.5, "big": 18446744073709551615,
                                     "list": [true, "t"], "obj": {"k": null}})");
    ASSERT_TRUE(doc);
    const Variant v = Json::to_variant(*doc);
    const Dictionary& d = *v.get_if<Dictionary>();
    EXPECT_TRUE(d.get("n", {}).is(Variant::Type::INT));
    EXPECT_TRUE(d.get("r", {}).is(Variant::Type::REAL));
    EXPECT_TRUE(d.get("big", {}).is(Variant::Type::REAL));
    EXPECT_EQ(d.get("list", {}), Variant(Array{true, "t"}));
    EXPECT_EQ(Json::from_variant(v), *doc);

    Dictionary keyed;
    // An integer key turns into the text "4" here, because a JSON object has only text keys.
    keyed.set(4, Vec2i(1, 2));
    keyed.set("c", Color(1, 0, 0, 1));
    EXPECT_EQ(Json::dump(Json::from_variant(keyed)), R"({"4":[1,2],"c":"#ff0000ff"})");
    // Bytes that are not UTF-8 cannot stop a dump.
    EXPECT_EQ(Json::dump(Json::from_variant(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(IoJson, FilesAreWrittenAndReadBack) {
    test::TempDir dir;
    const auto doc = nlohmann::json{{"events", {1, 2, 3}}};
    ASSERT_EQ(Json::write_file(dir.file("queue.json"), doc), FileError::OK);
    EXPECT_EQ(Json::read_file(dir.file("queue.json")), doc);
    ScopedLogCapture log;
    // With true as the second argument a missing file is an ordinary outcome: no document and no
    // warning.
    EXPECT_FALSE(Json::read_file(dir.file("missing.json"), true));
    EXPECT_TRUE(log.warnings().empty());
    ASSERT_EQ(DurableFile::write_atomic(dir.file("bad.json"), "{\"a\":"), FileError::OK);
    EXPECT_FALSE(Json::read_file(dir.file("bad.json")));
    EXPECT_TRUE(log.has_warning("bad.json"));
}

TEST(IoJson, AMalformedFileIsReportedWithItsBytesEscaped) {
    test::TempDir dir;
    const std::string path = dir.file("queue\x1b[2J.json");
    ASSERT_EQ(DurableFile::write_atomic(path, "{\"a\": \x1b]0;title\x07}"), FileError::OK);
    ScopedLogCapture log;
    EXPECT_FALSE(Json::read_file(path));
    ASSERT_EQ(log.warnings().size(), 1u);
    const std::string& w = log.warnings()[0];
    // The loop variable is unsigned so that bytes from 0x80 up do not turn negative and count as
    // below 0x20.
    for (unsigned char c : w) EXPECT_FALSE(c < 0x20 || c == 0x7F) << "raw control byte " << int(c) << " in " << w;
    EXPECT_NE(w.find("queue\\x1b[2J.json"), std::string::npos) << w;
}

TEST(IoTypedJson, RefusesWhatItCouldNotHaveWritten) {
    // Each text is valid JSON, so only the typed decoder can refuse it. Some fail by range: 1e300
    // exceeds a float, 3000000000 exceeds the int32 maximum of 2147483647, and 9223372036854775808
    // is one past the int64 maximum. The first "dict" repeats the key 1.
    const std::vector<std::string> bad = {
        R"({"a": 1})",
        R"({"$": "vec2", "v": [1]})",
        R"({"$": "vec2", "v": [1, 1e300]})",
        R"({"$": "vec2i", "v": [1, 2.5]})",
        R"({"$": "vec2i", "v": [1, 3000000000]})",
        R"({"$": "real", "v": "many"})",
        R"({"$": "real", "v": 1.5})",
        R"({"$": "bytes", "v": "abc"})",
        R"({"$": "dict", "v": [[1, 2], [1, 3]]})",
        R"({"$": "dict", "v": [[1]]})",
        R"({"$": "record", "v": []})",
        R"({"$": "color", "v": [1, 2, 3, 4], "extra": 0})",
        R"({"$": "unknown", "v": 0})",
        "9223372036854775808",
    };
    for (const auto& text : bad) {
        const auto doc = Json::parse(text);
        ASSERT_TRUE(doc) << text;
        Variant out = 5;
        std::string error;
        EXPECT_FALSE(TypedJson::decode(*doc, out, &error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, Variant(5)) << "untouched on failure";
    }
}

}  // namespace
}  // namespace engine
