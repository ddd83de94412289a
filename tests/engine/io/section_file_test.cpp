/*
 * Exercises the encrypted store of sections, keys and Variant values, both in memory and on disk.
 * Most tests fill one object, encode or save it under a pass phrase, and read the result with a
 * fresh object so that nothing left in memory can hide a loss. Others damage the bytes, swap the
 * phrase, hand work to a background thread or kill the writing process, then check the status, the
 * backup and the file set aside. The key derivation settings are static and shared by all objects,
 * so the fixture sets them before each test and restores them after it.
 */
#include "engine/io/section_file.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <csignal>
#include <limits>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/io/crypto.h"
#include "engine/io/durable_file.h"
#include "engine/io/section_file_key_worker.h"
#include "engine/io/typed_json.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

using test::TempDir;

// The right pass phrase throughout; tests that need a wrong or an older one spell it out in place.
constexpr const char* PASS = "a pass phrase of thirty-seven letters";

class IoSectionFile : public ::testing::Test {
protected:
    // Small iteration counts keep the many loads of these tests quick.
    void SetUp() override { SectionFile::set_kdf_iterations(1000, SectionFile::MAX_KDF_ITERATIONS); }
    // The counts are static and outlive a test. Without this reset, a test that changes them, as
    // the header test does with 1234 and a maximum of 1000, would affect whatever runs next in the
    // process.
    void TearDown() override {
        SectionFile::set_kdf_iterations(SectionFile::DEFAULT_KDF_ITERATIONS,
                                        SectionFile::MAX_KDF_ITERATIONS);
    }

    static std::string read(const std::string& path) {
        std::string bytes;
        // A function that returns a value cannot use ASSERT, so a failed read is recorded and the
        // caller goes on with whatever bytes are there.
        EXPECT_EQ(DurableFile::read_all(path, bytes), FileError::OK) << path;
        return bytes;
    }
    static void write(const std::string& path, std::string_view bytes) {
        // A failed ASSERT leaves only this helper; the calling test continues.
        ASSERT_EQ(DurableFile::write_atomic(path, bytes), FileError::OK);
    }
    // The bytes of a small saved file.
    static std::string sample_file() {
        SectionFile file;
        file.set_value("PLAYER", "coins", 12);
        file.set_value("SETTINGS", "volume", -6.5);
        auto bytes = file.encode_encrypted(PASS);
        EXPECT_TRUE(bytes.has_value());
        return bytes.value_or("");
    }

    TempDir dir_;
};

// Saves one value of each kind and demands the same type, value and order from a fresh object.
// Plain JSON could not carry this, since it has no infinity, no byte strings and no keys other
// than text.
TEST_F(IoSectionFile, RoundTripsEveryValueTypeExactly) {
    Dictionary by_int_keys;
    // Key 3 goes in before key 1 so that a sorted dictionary would show, and the integer 1 stands
    // beside the text "1" so that keys turned into text would collide.
    by_int_keys.set(3, true);
    by_int_keys.set(1, false);
    by_int_keys.set("1", "text key beside an integer key");
    by_int_keys.set(Vec2i(2, 5), Array{1, 2.5, "x"});
    Record record{"PlayerData", {}};
    record.fields.set("health", 7);
    record.fields.set("position", Vec2(12.25f, -3.0f));
    record.fields.set("weapons", by_int_keys);
    record.fields.set("current_camera", Variant());

    // 42 and 42.0 stand side by side because a whole real must not come back as an integer.
    // "not_utf8" gives its length of 6, since the zero byte would otherwise end the string after
    // two bytes. The smallest Vec2i component is written as a subtraction because 2147483648 does
    // not fit an int.
    const std::vector<std::pair<std::string, Variant>> values = {
        {"nil", Variant()},
        {"true", true},
        {"false", false},
        {"int", 42},
        {"int_as_whole_real", 42.0},
        {"int_min", std::numeric_limits<int64_t>::min()},
        {"int_max", std::numeric_limits<int64_t>::max()},
        {"real", 0.1},
        {"negative_zero", -0.0},
        {"tiny", std::numeric_limits<double>::denorm_min()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"minus_infinity", -std::numeric_limits<double>::infinity()},
        {"text", "Привет, 世界! \"quoted\"\n\ttab"},
        {"empty_text", ""},
        {"not_utf8", std::string("\xff\xfe\0raw", 6)},
        {"vec2", Vec2(1.5f, -0.1f)},
        {"vec2i", Vec2i(-2147483647 - 1, 2147483647)},
        {"rect2", Rect2(1, 2, 3.3f, 4.4f)},
        {"color", Color(0.1f, 0.2f, 0.3f, 0.4f)},
        {"empty_array", Array{}},
        {"array", Array{1, "two", Array{3.0}, Dictionary{{"k", 4}}}},
        {"empty_dictionary", Dictionary{}},
        {"dictionary", by_int_keys},
        {"record", record},
    };
    SectionFile out;
    for (const auto& [key, value] : values) out.set_value("ALL", key, value);
    // NaN differs even from itself, so it cannot go through the equality loop below and is kept in
    // a section of its own.
    out.set_value("NaN", "value", std::numeric_limits<double>::quiet_NaN());
    const std::string path = dir_.file("save.dat");
    ASSERT_EQ(out.save_encrypted_pass(path, PASS), SectionFileStatus::OK);

    SectionFile in;
    ASSERT_EQ(in.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
    EXPECT_FALSE(in.loaded_from_backup());
    EXPECT_EQ(in.get_sections(), (std::vector<std::string>{"ALL", "NaN"}));
    // This has to stop the test on a mismatch, because the loop indexes the loaded keys by the
    // position in `values`.
    ASSERT_EQ(in.get_section_keys("ALL").size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const auto& [key, value] = values[i];
        EXPECT_EQ(in.get_section_keys("ALL")[i], key);
        const Variant loaded = in.get_value("ALL", key);
        // The type is checked apart from the value, so that a loose comparison between numbers
        // could not hide an integer that came back as a real.
        EXPECT_EQ(loaded.type(), value.type()) << key;
        EXPECT_EQ(loaded, value) << key << ": " << loaded.to_string();
    }
    // Minus zero equals zero in a comparison, so only the sign bit shows whether it survived.
    EXPECT_TRUE(std::signbit(in.get_value("ALL", "negative_zero").as_real()));
    // The fallback 0 is not NaN, so a value that came back as something other than a number fails
    // here too.
    EXPECT_TRUE(std::isnan(in.get_value("NaN", "value").as_real(0)));
    // Dictionaries keep their order and the types of their keys.
    const Dictionary loaded_dict = *in.get_value("ALL", "dictionary").get_if<Dictionary>();
    EXPECT_EQ(loaded_dict.keys(), by_int_keys.keys());
    EXPECT_TRUE(loaded_dict.keys()[0].is(Variant::Type::INT));
    EXPECT_EQ(in.get_value("ALL", "record").get_if<Record>()->class_name, "PlayerData");
}

TEST_F(IoSectionFile, SectionsAndKeys) {
    SectionFile file;
    EXPECT_EQ(file.get_value("S", "missing", 5), Variant(5));
    file.set_value("S", "a", 1);
    file.set_value("S", "b", 2);
    file.set_value("T", "c", 3);
    // Setting an existing key replaces the value but keeps the key's place, so the order below is
    // still "a", "b".
    file.set_value("S", "a", 10);
    EXPECT_EQ(file.get_value("S", "a"), Variant(10));
    EXPECT_EQ(file.get_section_keys("S"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(file.has_section_key("T", "c"));
    EXPECT_FALSE(file.has_section_key("T", "a"));
    file.erase_section_key("S", "a");
    EXPECT_FALSE(file.has_section_key("S", "a"));
    file.erase_section_key("S", "b");
    EXPECT_FALSE(file.has_section("S")) << "a section goes with its last key";
    file.erase_section("T");
    EXPECT_TRUE(file.get_sections().empty());
}

// Checks that each kind of damage has its own status, and that a failed load also empties the
// object, so old contents cannot be mistaken for loaded ones.
TEST_F(IoSectionFile, DamagedOrForeignFilesGiveAClearStatusAndNoContents) {
    const std::string good = sample_file();
    std::string random(1024, '\0');
    // The fixed seed gives the same 1024 bytes in every run.
    std::mt19937 rng(7);
    for (char& c : random) c = static_cast<char>(rng());
    std::string newer = good;
    // Byte 8 is the low byte of the version, right after the 8-byte magic. The current version is
    // 2, so 3 stands for a format this reader does not know.
    newer[8] = 3;
    std::string flipped_body = good;
    flipped_body[70] ^= 0x01;
    std::string flipped_tag = good;
    flipped_tag.back() ^= 0x80;

    struct Case {
        const char* name;
        std::string bytes;
        const char* pass;
        SectionFileStatus expected;
    };
    // A cut file is told from a foreign one by what is left of it: five bytes that match the start
    // of the magic are TRUNCATED, while JSON text, which does not match, is UNRECOGNIZED. A file
    // that is too short is TRUNCATED and one that is too long is CORRUPT.
    const std::vector<Case> cases = {
        {"wrong pass phrase", good, "another pass phrase", SectionFileStatus::WRONG_PASS},
        {"empty pass phrase", good, "", SectionFileStatus::WRONG_PASS},
        {"empty file", "", PASS, SectionFileStatus::EMPTY},
        {"cut inside the magic", good.substr(0, 5), PASS, SectionFileStatus::TRUNCATED},
        {"cut inside the header", good.substr(0, 40), PASS, SectionFileStatus::TRUNCATED},
        {"cut inside the body", good.substr(0, good.size() - 20), PASS,
         SectionFileStatus::TRUNCATED},
        {"one byte missing", good.substr(0, good.size() - 1), PASS, SectionFileStatus::TRUNCATED},
        {"a byte added", good + "x", PASS, SectionFileStatus::CORRUPT},
        {"a flipped body byte", flipped_body, PASS, SectionFileStatus::CORRUPT},
        {"a flipped tag bit", flipped_tag, PASS, SectionFileStatus::CORRUPT},
        {"random bytes", random, PASS, SectionFileStatus::UNRECOGNIZED},
        {"a JSON file", R"({"sections": []})", PASS, SectionFileStatus::UNRECOGNIZED},
        {"a newer version", newer, PASS, SectionFileStatus::UNSUPPORTED_VERSION},
    };
    for (const auto& c : cases) {
        // All cases reuse one path and no backup is written beside it, so a load cannot fall back
        // and the status is that of the damaged file.
        const std::string path = dir_.file("case.dat");
        write(path, c.bytes);
        SectionFile file;
        // Gives the object contents that the failed load has to drop.
        file.set_value("OLD", "value", 1);
        EXPECT_EQ(file.load_encrypted_pass(path, c.pass), c.expected) << c.name;
        EXPECT_TRUE(file.get_sections().empty()) << c.name;
    }
    SectionFile file;
    file.set_value("OLD", "value", 1);
    EXPECT_EQ(file.load_encrypted_pass(dir_.file("missing.dat"), PASS),
              SectionFileStatus::FILE_NOT_FOUND);
    EXPECT_TRUE(file.get_sections().empty());
    // A path that exists but cannot be read as a file is told apart from a missing one.
    EXPECT_EQ(file.load_encrypted_pass(dir_.path(), PASS), SectionFileStatus::CANT_READ)
        << "a folder";
}

TEST_F(IoSectionFile, EveryFlippedBitAndEveryCutIsRefused) {
    const std::string good = sample_file();
    SectionFile file;
    for (size_t i = 0; i < good.size(); ++i) {
        // The lowest and the highest bit of every byte are flipped, one at a time, which keeps the
        // number of parses down.
        for (int bit : {0, 7}) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            EXPECT_NE(file.parse_encrypted(bad, PASS), SectionFileStatus::OK) << "byte " << i;
            EXPECT_TRUE(file.get_sections().empty());
        }
    }
    // The lengths run from 0 to one byte short of the whole, so every proper prefix is tried.
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_NE(file.parse_encrypted(good.substr(0, n), PASS), SectionFileStatus::OK) << n;
    }
    // The same object still accepts the untouched bytes, which shows that the refusals came from
    // the damage and not from state left by earlier failures.
    EXPECT_EQ(file.parse_encrypted(good, PASS), SectionFileStatus::OK);
}

// A flipped bit in the salt or the iteration count leads to another key, which by itself looks
// just like a wrong pass phrase. The user would then be told to doubt the phrase when the file is
// damaged, so the header needs a check that does not depend on the key.
TEST_F(IoSectionFile, DamageToTheHeaderIsNeverTakenForAWrongPassPhrase) {
    const std::string good = sample_file();
    // The current header is 16 bytes longer than that of version 1, which version_1_file builds as
    // 8 + 4 + 4 + 16 + 12 + 16 + 4 = 64 bytes.
    constexpr size_t HEADER = 80;
    SectionFile file;
    for (size_t i = 0; i < HEADER; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            const SectionFileStatus status = file.parse_encrypted(bad, PASS);
            EXPECT_NE(status, SectionFileStatus::OK) << "byte " << i << " bit " << bit;
            EXPECT_NE(status, SectionFileStatus::WRONG_PASS) << "byte " << i << " bit " << bit;
        }
    }
    EXPECT_EQ(file.parse_encrypted(good, "another pass phrase"), SectionFileStatus::WRONG_PASS);
}

// The bytes of a file of the first format version (no header digest), made by hand.
std::string version_1_file(std::string_view pass, std::string_view body) {
    // Fixed salt and nonce make the result the same for the same phrase and body. The layout is
    // built here by hand, not by SectionFile, so a change to the current writer cannot change what
    // this test calls an old file.
    const std::string salt(16, 's');
    const std::string nonce(12, 'n');
    const uint32_t iterations = 1000;
    const std::string key = *Crypto::pbkdf2_sha256(pass, salt, iterations, Crypto::AES_KEY_SIZE);
    // The length 8 is given because the magic ends in a zero byte, which a plain C string would
    // lose.
    std::string header("MKSF\x1a\r\n\0", 8);
    header += std::string("\x01\x00\x01\x00", 4);
    // The count is stored low byte first: 1000 is 0x3E8, so the bytes are E8 03 00 00.
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<char>((iterations >> (8 * i)) & 0xFF));
    header += salt + nonce;
    // The first 16 bytes of an HMAC over the 44 bytes so far. It depends on the key, so a reader
    // can tell a wrong phrase before it opens the body. The body length is added afterwards and is
    // not covered by it.
    header += Crypto::hmac_sha256(key, header).substr(0, 16);
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xFF));
    // The complete header goes into the seal along with the body, so a change to any header byte,
    // the length included, makes the seal fail to open.
    return header + *Crypto::aes_gcm_seal(key, nonce, header, body);
}

TEST_F(IoSectionFile, FilesOfTheFirstFormatVersionStillLoad) {
    const std::string old = version_1_file(PASS, R"({"sections":[["PLAYER",[["coins",12]]]]})");
    SectionFile file;
    ASSERT_EQ(file.parse_encrypted(old, PASS), SectionFileStatus::OK);
    EXPECT_EQ(file.get_value("PLAYER", "coins"), Variant(12));
    // Version 1 can still tell a wrong phrase, through the key check in its header.
    EXPECT_EQ(file.parse_encrypted(old, "another pass phrase"), SectionFileStatus::WRONG_PASS);
    // Saved again, it is written in the current version and loads as well.
    file.set_value("PLAYER", "coins", 13);
    const auto again = file.encode_encrypted(PASS);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)[8], 2);
    SectionFile reloaded;
    ASSERT_EQ(reloaded.parse_encrypted(*again, PASS), SectionFileStatus::OK);
    EXPECT_EQ(reloaded.get_value("PLAYER", "coins"), Variant(13));
}

// Deriving a key is slow on purpose, so a worker can do it ahead of time. keys_derived() counts
// what the file object had to derive itself, which shows whether the worker's key was used.
TEST_F(IoSectionFile, AKeyDerivedOnTheWorkerServesTheFirstLoadOrSaveWithoutAnotherDerivation) {
    const std::string path = dir_.file("save.dat");
    struct Case {
        const char* name;
        bool file_present;
        const char* worker_pass;
        SectionFileStatus load;
        int keys_derived_on_load;
    };
    // With no file there is no salt to read, yet the key handed over must still serve the first
    // save. A key made from another phrase must not be used: the load derives its own, hence 1,
    // and still succeeds.
    const Case cases[] = {
        {"an existing file", true, PASS, SectionFileStatus::OK, 0},
        {"a first start", false, PASS, SectionFileStatus::FILE_NOT_FOUND, 0},
        {"a worker given another pass phrase", true, "another pass phrase", SectionFileStatus::OK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves at the end, so the file and its backup are removed before the next one.
        // The results are ignored because in the first round neither exists.
        std::remove(path.c_str());
        std::remove(DurableFile::backup_path(path).c_str());
        if (c.file_present) write(path, sample_file());
        SectionFile file;
        {
            SectionFileKeyWorker worker(path, c.worker_pass);
            // Handing over twice must do no harm. The worker is then destroyed before the load, so
            // the file has to own the key by that time.
            worker.hand_to(file);
            worker.hand_to(file);
        }
        EXPECT_EQ(file.load_encrypted_pass(path, PASS), c.load);
        EXPECT_EQ(file.keys_derived(), c.keys_derived_on_load);
        file.set_value("SETTINGS", "language", 3);
        ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
        EXPECT_EQ(file.keys_derived(), c.keys_derived_on_load) << "the save reuses the key";
        // A fresh object derives the key from the phrase by itself, which proves that the file was
        // sealed with the right key and not merely with one the first object could read back.
        SectionFile reloaded;
        ASSERT_EQ(reloaded.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
        EXPECT_EQ(reloaded.get_value("SETTINGS", "language"), Variant(3));
    }
    // A worker whose key is never taken is joined and leaves nothing behind.
    SectionFileKeyWorker unused(path, PASS);
}

// Before a save replaces the backup, the object has to know whether the current files open under
// the phrase. A backup with another salt needs its own key, and this test checks that it is paid
// for once and not on each save.
TEST_F(IoSectionFile, ABackupOfAnotherSaltCostsOneDerivationNotOneForEverySave) {
    const std::string path = dir_.file("save.dat");
    // Two writers of their own salts: the backup ends up with the first's, the file the second's.
    for (int writer = 0; writer < 2; ++writer) {
        SectionFile file;
        file.set_value("PLAYER", "coins", writer);
        ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
        // Copies the first writer's file to the backup path by hand; the second writer then
        // replaces the main file with one of its own salt.
        if (writer == 0) write(DurableFile::backup_path(path), read(path));
    }
    SectionFile file;
    ASSERT_EQ(file.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
    // The saves write 10, 11, 12 and 13, so the backup ends up one behind, at 12.
    for (int save = 0; save < 4; ++save) {
        file.set_value("PLAYER", "coins", 10 + save);
        ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
    }
    EXPECT_EQ(file.keys_derived(), 2) << "the load's and the old backup's";
    SectionFile backup;
    ASSERT_EQ(backup.load_encrypted_pass(DurableFile::backup_path(path), PASS), SectionFileStatus::OK);
    EXPECT_EQ(backup.get_value("PLAYER", "coins"), Variant(12));
}

// A save whose writing is left to the worker saves the contents as they stood when it started,
// keeps the previous file as the backup, reports how the write went once finished (a failure
// too), and anything else done with the file meanwhile waits for it.
TEST_F(IoSectionFile, AStartedSaveWritesTheContentsAsTheyStoodAndTellsHowItWent) {
    const std::string path = dir_.file("save.dat");
    SectionFile file;
    EXPECT_EQ(file.finish_save(), std::nullopt) << "none started";
    file.set_value("PLAYER", "coins", 1);
    ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
    file.set_value("PLAYER", "coins", 2);
    file.start_save_encrypted_pass(path, PASS);
    // Set after the start, so it must not reach the file being written: the file holds 2, and 3
    // stays in memory for a later save.
    file.set_value("PLAYER", "coins", 3);
    EXPECT_EQ(file.finish_save(), SectionFileStatus::OK);
    EXPECT_EQ(file.finish_save(), std::nullopt) << "told once";
    SectionFile saved;
    ASSERT_EQ(saved.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
    EXPECT_EQ(saved.get_value("PLAYER", "coins"), Variant(2)) << "as the contents stood at the start";
    SectionFile backup;
    ASSERT_EQ(backup.load_encrypted_pass(DurableFile::backup_path(path), PASS), SectionFileStatus::OK);
    EXPECT_EQ(backup.get_value("PLAYER", "coins"), Variant(1));
    // What changed while the worker wrote (a value, a section made anew) goes out with the next
    // save, not the text the worker encoded; an unchanged section keeps its text.
    for (const bool made_anew : {false, true}) {
        SCOPED_TRACE(made_anew ? "made anew" : "a value changed");
        // LEVEL is changed before the start and left alone after it, while PLAYER is touched
        // during the write. The next save must therefore combine text that is still good with a
        // section encoded again.
        file.set_value("LEVEL", "door", made_anew);
        file.start_save_encrypted_pass(path, PASS);
        // In the second round the worker writes coins as 3 while the section is erased and built
        // again with 5. If the new section were taken for the one the worker encoded, the next
        // save would still write 3.
        if (made_anew) file.erase_section("PLAYER");
        file.set_value("PLAYER", "coins", made_anew ? 5 : 3);
        EXPECT_EQ(file.finish_save(), SectionFileStatus::OK);
        ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
        ASSERT_EQ(saved.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
        EXPECT_EQ(saved.get_value("PLAYER", "coins"), Variant(made_anew ? 5 : 3));
        EXPECT_EQ(saved.get_value("LEVEL", "door"), Variant(made_anew));
    }
    file.set_value("PLAYER", "coins", 3);

    // A load started while the write runs reads what it wrote.
    file.start_save_encrypted_pass(path, PASS);
    // The file held 5 before this write, so reading 3 shows that the load waited for the worker.
    ASSERT_EQ(file.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
    EXPECT_EQ(file.get_value("PLAYER", "coins"), Variant(3));
    EXPECT_EQ(file.finish_save(), SectionFileStatus::OK) << "the outcome waits for its reader";

    // A folder that is not there: the failure comes with the finish, not the start.
    file.start_save_encrypted_pass(dir_.file("gone/save.dat"), PASS);
    // The parent folder "gone" does not exist, so the write cannot succeed.
    EXPECT_EQ(file.finish_save(), SectionFileStatus::CANT_WRITE);
    // A file dropped with a write under way waits for it.
    {
        // The inner scope destroys the object while its write may still be running; finding 4
        // afterwards shows that the destructor let the write finish.
        SectionFile dropped;
        dropped.set_value("PLAYER", "coins", 4);
        dropped.start_save_encrypted_pass(path, PASS);
    }
    ASSERT_EQ(saved.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
    EXPECT_EQ(saved.get_value("PLAYER", "coins"), Variant(4));
}

TEST_F(IoSectionFile, HeaderStoresTheIterationCountAndNoSecretInClear) {
    // 1234 differs from the fixture's 1000, so the header must hold the count in force at the time
    // of encoding.
    SectionFile::set_kdf_iterations(1234, SectionFile::MAX_KDF_ITERATIONS);
    SectionFile file;
    file.set_value("SETTINGS", "analytics_nickname", "visible_name");
    const auto bytes = file.encode_encrypted(PASS);
    ASSERT_TRUE(bytes);
    // The cast prevents sign extension: 1234 is stored as D2 04 00 00, and 0xD2 as a signed char
    // would be negative and spoil the sum 210 + 4 * 256.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>((*bytes)[i]); };
    EXPECT_EQ(byte(12) | (byte(13) << 8) | (byte(14) << 16) | (byte(15) << 24), 1234u);
    EXPECT_EQ(bytes->find("visible_name"), std::string::npos);
    EXPECT_EQ(bytes->find("SETTINGS"), std::string::npos);
    EXPECT_EQ(bytes->find(PASS), std::string::npos);
    // A count above what the reader accepts is refused before any key is derived.
    SectionFile::set_kdf_iterations(1000, 1000);
    EXPECT_EQ(file.parse_encrypted(*bytes, PASS), SectionFileStatus::CORRUPT);
}

// Walks through both ways to lose the main file. Damage and absence each lead to the backup with a
// warning of their own, and the save that follows must not replace the good backup with the bad
// file.
TEST_F(IoSectionFile, TheBackupServesWhenTheMainFileIsDamagedOrMissing) {
    const std::string path = dir_.file("save.dat");
    SectionFile file;
    file.set_value("PLAYER", "coins", 1);
    ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
    // The first save replaced nothing, so there is nothing to keep as a backup. After the second
    // save the file holds 2 and the backup 1.
    EXPECT_FALSE(DurableFile::exists(DurableFile::backup_path(path)));
    file.set_value("PLAYER", "coins", 2);
    ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);

    std::string damaged = read(path);
    // One flipped bit in the middle is enough to make the file unreadable, while its length stays
    // right.
    damaged[damaged.size() / 2] ^= 0x10;
    write(path, damaged);
    {
        ScopedLogCapture log;
        SectionFile loaded;
        ASSERT_EQ(loaded.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
        // The load returns OK although the main file failed, so this flag and the warning are what
        // tell a caller that the contents are older.
        EXPECT_TRUE(loaded.loaded_from_backup());
        EXPECT_EQ(loaded.get_value("PLAYER", "coins"), Variant(1));
        EXPECT_TRUE(log.has_warning("backup"));

        // Saving over the damaged file sets it aside and leaves the good backup alone.
        loaded.set_value("PLAYER", "coins", 3);
        ASSERT_EQ(loaded.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
    }
    EXPECT_EQ(read(DurableFile::unreadable_path(path)), damaged);
    SectionFile backup;
    ASSERT_EQ(backup.load_encrypted_pass(DurableFile::backup_path(path), PASS),
              SectionFileStatus::OK);
    // Had the save moved the damaged file into the backup's place, the last good copy, with 1
    // coin, would be gone.
    EXPECT_EQ(backup.get_value("PLAYER", "coins"), Variant(1));

    // The main file, now holding 3, is removed, so the load has only the backup with 1 to turn to.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ScopedLogCapture log;
    SectionFile after_loss;
    EXPECT_EQ(after_loss.load_encrypted_pass(path, PASS), SectionFileStatus::OK);
    EXPECT_EQ(after_loss.get_value("PLAYER", "coins"), Variant(1));
    EXPECT_TRUE(log.has_warning("missing"));
}

TEST_F(IoSectionFile, AFileWithTheWrongPassPhraseIsKeptAsideNotLost) {
    const std::string path = dir_.file("save.dat");
    SectionFile old_build;
    old_build.set_value("PLAYER", "coins", 99);
    ASSERT_EQ(old_build.save_encrypted_pass(path, "old pass phrase"), SectionFileStatus::OK);
    const std::string old_bytes = read(path);

    ScopedLogCapture log;
    SectionFile file;
    EXPECT_EQ(file.load_encrypted_pass(path, PASS), SectionFileStatus::WRONG_PASS);
    file.set_value("SETTINGS", "language", 1);
    ASSERT_EQ(file.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
    // The old file is kept byte for byte, so the old phrase can still open it. It does not become
    // the backup, because a backup that the current phrase cannot open could not serve a later
    // load.
    EXPECT_EQ(read(DurableFile::unreadable_path(path)), old_bytes);
    EXPECT_FALSE(DurableFile::exists(DurableFile::backup_path(path)));
}

// Every section, key and value exactly as the file would encode it, in order.
std::string exact_contents(const SectionFile& file) {
    std::string out;
    for (const std::string& section : file.get_sections()) {
        for (const std::string& key : file.get_section_keys(section)) {
            // Uses the typed encoding instead of comparing Variants, so that 2 and 2.0, or 0.0 and
            // -0.0, give different text.
            out += section + "/" + key + "=" + TypedJson::encode(file.get_value(section, key)).dump() + "\n";
        }
    }
    return out;
}

// Saving again re-encodes only the sections changed since the last seal: each kind of change
// (including values that compare equal but encode differently) must reach the next file.
TEST_F(IoSectionFile, EveryChangeSinceTheLastSealReachesTheNextFile) {
    // A change, and for a value it stores, where and what the next file must hold exactly.
    struct Change {
        std::string what;
        std::function<void(SectionFile&)> apply;
        // An empty section marks a change that stores no value, such as an erase; for those only
        // the complete contents are compared.
        std::string section, key;
        Variant value;
    };
    const auto setting = [](std::string what, std::string section, std::string key, Variant value) {
        // The lambda copies the section, key and value, because it runs long after this call has
        // returned.
        return Change{what, [=](SectionFile& f) { f.set_value(section, key, value); }, section, key, value};
    };
    // The changes build on each other in one object, so their order matters. Several differ from
    // the one before only in what an equality test may overlook: the type of a number, the sign of
    // a zero, or the order of a dictionary.
    const std::vector<Change> changes = {
        setting("a new value", "PLAYER", "coins", 13),
        setting("the same value again", "PLAYER", "coins", 13),
        setting("an int for a real", "SETTINGS", "volume", 2),
        setting("a real for an int", "SETTINGS", "volume", 2.0),
        setting("zero", "SETTINGS", "volume", 0.0),
        setting("minus zero", "SETTINGS", "volume", -0.0),
        setting("a vector", "SETTINGS", "at", Vec2(0.0f, 1.0f)),
        setting("the vector with minus zero", "SETTINGS", "at", Vec2(-0.0f, 1.0f)),
        setting("a dictionary", "LEVEL", "state", Dictionary{{"a", 1}, {"b", 2}}),
        setting("the dictionary reordered", "LEVEL", "state", Dictionary{{"b", 2}, {"a", 1}}),
        setting("a record", "LEVEL", "hero", Record{"Hero", {{"hp", 3}}}),
        setting("the record's field changed", "LEVEL", "hero", Record{"Hero", {{"hp", 2}}}),
        {"a key erased", [](SectionFile& f) { f.erase_section_key("SETTINGS", "volume"); }, "", "", {}},
        {"an absent key erased", [](SectionFile& f) { f.erase_section_key("SETTINGS", "none"); }, "", "", {}},
        {"a section erased", [](SectionFile& f) { f.erase_section("LEVEL"); }, "", "", {}},
        setting("a section made again", "LEVEL", "state", 1),
        {"all cleared", [](SectionFile& f) { f.clear(); }, "", "", {}},
        setting("a value after the clear", "PLAYER", "coins", 14),
        {"contents parsed from a file",
         [](SectionFile& f) { ASSERT_EQ(f.parse_encrypted(sample_file(), PASS), SectionFileStatus::OK); }, "", "", {}},
        setting("a value after the parse", "PLAYER", "coins", 15),
    };
    SectionFile file;
    file.set_value("PLAYER", "coins", 12);
    file.set_value("SETTINGS", "volume", 1.5);
    // This first encoding gives every section a stored text. Without it the first change would
    // meet sections that have to be encoded anyway, and a missed change would not show.
    ASSERT_TRUE(file.encode_encrypted(PASS).has_value());
    for (const Change& change : changes) {
        change.apply(file);
        const auto bytes = file.encode_encrypted(PASS);
        ASSERT_TRUE(bytes.has_value()) << change.what;
        SectionFile reloaded;
        ASSERT_EQ(reloaded.parse_encrypted(*bytes, PASS), SectionFileStatus::OK) << change.what;
        EXPECT_EQ(exact_contents(reloaded), exact_contents(file)) << "after " << change.what;
        if (!change.section.empty()) {
            // Comparing the two objects is not enough: if set_value ignored a change as equal to
            // the old value, both would agree on the old one. The value is therefore also compared
            // with the one the change meant to store.
            EXPECT_EQ(TypedJson::encode(reloaded.get_value(change.section, change.key)).dump(),
                      TypedJson::encode(change.value).dump())
                << "after " << change.what;
        }
    }
}

// A file this object wrote under one pass phrase is not taken as good under another: it is set
// aside, not made the backup.
TEST_F(IoSectionFile, ItsOwnFileUnderAnotherPassPhraseIsSetAsideNotKeptAsTheBackup) {
    const std::string path = dir_.file("save.dat");
    SectionFile file;
    // Saves `coins` under `pass` and gives the bytes the save replaced.
    const auto save_as = [&](int coins, const char* pass) {
        // The bytes are taken before the save because the save replaces them; when no file exists
        // yet, the result is empty.
        const std::string before = DurableFile::exists(path) ? read(path) : "";
        file.set_value("PLAYER", "coins", coins);
        EXPECT_EQ(file.save_encrypted_pass(path, pass), SectionFileStatus::OK);
        return before;
    };
    save_as(1, "first pass phrase");
    ScopedLogCapture log;
    EXPECT_EQ(read(DurableFile::unreadable_path(path)), save_as(2, PASS));
    // The replaced file was sealed under the first phrase, so it must not become the backup even
    // though this very object wrote it.
    EXPECT_FALSE(DurableFile::exists(DurableFile::backup_path(path)));
    // Under one phrase again, each save keeps the one before as the backup.
    for (int coins : {3, 4}) EXPECT_EQ(read(DurableFile::backup_path(path)), save_as(coins, PASS));
}

// The contents written in generation `n` of the kill test.
void fill_generation(SectionFile& file, int64_t n) {
    // Everything here follows from `n`, so a reader can rebuild the expected contents from "n"
    // alone and notice a mix of two generations. For n = 30 the payload is 20000 + 2 * 3000 =
    // 26000 letters "e", and the check is 30 * 31 + 7 = 937.
    file.clear();
    file.set_value("GEN", "n", n);
    // Enough data that a write takes several blocks.
    file.set_value("GEN", "payload", std::string(20000 + static_cast<size_t>(n % 7) * 3000,
                                                 static_cast<char>('a' + n % 26)));
    file.set_value("GEN", "check", n * 31 + 7);
}

// Saving at once, or with the writing left to the worker thread.
TEST_F(IoSectionFile, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewFile) {
    for (const bool on_worker : {false, true}) {
        SCOPED_TRACE(on_worker ? "written by the worker" : "written at once");
        // The worker's round gets its own folder, so the listing at the end sees only its own
        // files. The direct round runs first, before the "worker" folder exists in the folder it
        // lists.
        const std::string path = dir_.file(on_worker ? "worker/save.dat" : "save.dat");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The seed repeats the delays, but where in a write a kill lands still depends on the
        // scheduler.
        std::mt19937 rng(20261230);
        int64_t last_seen = 0;
        int advanced = 0;
        {
            // Generation 0 is in place before any child starts, so even a child killed before its
            // first write leaves a file to load.
            SectionFile first;
            fill_generation(first, 0);
            ASSERT_EQ(first.save_encrypted_pass(path, PASS), SectionFileStatus::OK);
        }
        for (int round = 0; round < 50; ++round) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Writes newer generations until killed; a started save is finished by the next.
                SectionFile writer;
                for (int64_t n = last_seen + 1;; ++n) {
                    fill_generation(writer, n);
                    if (!on_worker) {
                        // _exit ends the child without running destructors or the rest of the test
                        // program, which would otherwise remove the parent's temporary folder.
                        if (writer.save_encrypted_pass(path, PASS) != SectionFileStatus::OK) _exit(3);
                        continue;
                    }
                    // In the first pass no save has been started, so finish_save gives no value,
                    // and that counts as OK.
                    if (writer.finish_save().value_or(SectionFileStatus::OK) != SectionFileStatus::OK) _exit(3);
                    writer.start_save_encrypted_pass(path, PASS);
                }
            }
            ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(rng));
            // SIGKILL cannot be caught, so the writer gets no chance to tidy up or complete a
            // write.
            ASSERT_EQ(::kill(child, SIGKILL), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // The kill also succeeds on a child that has exited but has not been waited for, so
            // only the status shows that a save failed and the child left with code 3.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;

            SectionFile reader;
            ScopedLogCapture log;
            ASSERT_EQ(reader.load_encrypted_pass(path, PASS), SectionFileStatus::OK)
                << "round " << round;
            // The main file itself must be whole after every kill; falling back to the backup
            // would mean that it was caught half written or missing.
            EXPECT_FALSE(reader.loaded_from_backup()) << "round " << round;
            // The fallback -1 is below every generation, so a missing "n" fails the comparison
            // with last_seen.
            const int64_t n = reader.get_value("GEN", "n").as_int(-1);
            SectionFile expected;
            fill_generation(expected, n);
            // An equal value means that the child was killed before its first new file was in
            // place; a smaller one would mean that a finished save was lost.
            EXPECT_GE(n, last_seen) << "round " << round;
            EXPECT_EQ(reader.get_value("GEN", "payload"), expected.get_value("GEN", "payload"));
            EXPECT_EQ(reader.get_value("GEN", "check"), expected.get_value("GEN", "check"));
            advanced += n > last_seen ? 1 : 0;
            last_seen = n;
        }
        // If every child died before finishing a write, the checks above would only have seen
        // generation 0 again and again and proved nothing.
        EXPECT_GT(advanced, 0) << "no write ever finished";
        // The next run removes what the killed writers left; only the file itself stays.
        const int stale = DurableFile::remove_stale_temporaries(path);
        std::printf("50 kills (%s): the file held new contents after %d, the old after %d; %d stale "
                    "temporaries removed\n",
                    on_worker ? "worker" : "at once", advanced, 50 - advanced, stale);
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
            const std::string name = entry.path().filename().string();
            // Killed writers can leave temporaries under other names; after the removal above only
            // the file and its backup may remain.
            EXPECT_TRUE(name == "save.dat" || name == "save.dat.bak") << name;
        }
    }
}

}  // namespace
}  // namespace engine
