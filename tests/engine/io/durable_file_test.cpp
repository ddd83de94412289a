/*
 * Checks durable file reading, atomic replacement and backup rotation, and how the data file
 * readers refuse what is no file, on real entries made in temporary folders. The backup tests go
 * through save(), which writes with is_good as the judge of former contents, reads the file back
 * and returns the names set aside. put() goes round the durable writer to plant damaged contents
 * between two saves. A test is thus a sequence of saves and plantings whose order decides what the
 * backup and the set-aside names must hold.
 */
#include "engine/io/durable_file.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/input/input_map.h"
#include "engine/input/text_tokens.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frames.h"
#include "engine/scene/tiled_map.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

// Every reader of the game's data files, handed a FIFO, a link to one or a folder where a file
// should be: each refuses it with a warning that says what is there, at once. A reader that
// waits on the FIFO is let go after 5 s by a writer that opens and closes it, and the case fails.
TEST(IoDurableFile, EveryReaderOfDataFilesRefusesWhatIsNoFileWithoutWaiting) {
    // The loaders return different types, so each is wrapped to answer just whether it gave a
    // value, which lets one loop run them all.
    struct Reader {
        const char* name;
        std::function<bool(const std::string&)> reads;
    };
    const Reader readers[] = {
        {"map", [](const std::string& p) { return TiledMap::load(p).has_value(); }},
        {"text file", [](const std::string& p) { return read_text_file(p).has_value(); }},
        {"input map", [](const std::string& p) { return InputMap::load_json_file(p).has_value(); }},
        {"picture", [](const std::string& p) { return Image::load_png(p).has_value(); }},
        {"sprite sheet", [](const std::string& p) { return SpriteFrames::load(p).has_value(); }},
    };
    test::TempDir dir;
    const std::string fifo = dir.file("fifo.tmj");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, dir.file("linked.tmj"));
    std::filesystem::create_directory(dir.file("folder.tmj"));
    // The link is expected to be named by what it leads to, so a reader has to follow it before it
    // judges the entry.
    const std::pair<std::string, const char*> entries[] = {
        {fifo, "a FIFO"}, {dir.file("linked.tmj"), "a FIFO"}, {dir.file("folder.tmj"), "a folder"}};
    for (const Reader& reader : readers) {
        for (const auto& [path, kind] : entries) {
            SCOPED_TRACE(std::string(reader.name) + " at " + path);
            // A new capture for each pair, so that the warning of an earlier reader cannot satisfy
            // the check for this one.
            ScopedLogCapture log;
            // The async policy gives the reader a thread of its own. With a deferred one it would
            // run inside get(), and the wait below could not time out.
            auto done = std::async(std::launch::async, reader.reads, path);
            if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "the reader waits on the FIFO";
                // Opening a FIFO for writing with O_NONBLOCK gives -1 when nobody has it open for
                // reading, hence the check before the close. With a reader waiting it succeeds and
                // lets that reader's open return; the close then gives it end of file. Without
                // this, get() below would block for good.
                const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) ::close(writer);
            }
            EXPECT_FALSE(done.get());
            EXPECT_TRUE(log.has_warning(std::string(kind) + ", not a regular file"))
                << (log.warnings().empty() ? "no warning" : log.warnings().front());
        }
    }
    // A map's tileset is refused the same way, and the map with it.
    std::ofstream(dir.file("map.tmj")) << R"({"width":1,"height":1,"tilewidth":16,"tileheight":16,
        "tilesets":[{"firstgid":1,"source":"fifo.tmj"}],"layers":[]})";
    // The map itself is an ordinary file here, so the load gets as far as its tileset, whose
    // source names the FIFO in the same folder.
    ScopedLogCapture log;
    auto done = std::async(std::launch::async, [&] { return TiledMap::load(dir.file("map.tmj")).has_value(); });
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the tileset's reader waits on the FIFO";
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    // Waits for the loader's thread to end, so its warnings are complete before they are looked
    // for.
    done.get();
    EXPECT_TRUE(log.has_warning("tileset file")) << (log.warnings().empty() ? "no warning" : log.warnings().front());
    EXPECT_TRUE(log.has_warning("a FIFO, not a regular file"));
}

TEST(IoDurableFile, DescribesWhatStandsAtAPath) {
    test::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which closes the file with its
    // byte written.
    std::ofstream(dir.file("file")) << "x";
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // The target is not created, so following this link finds nothing. The answer must still
    // differ from that for a name with no entry at all: "a link to nothing" against "missing".
    std::filesystem::create_symlink(dir.file("gone"), dir.file("dangling"));
    std::filesystem::create_symlink(dir.file("file"), dir.file("linked"));
    std::filesystem::create_symlink("/dev/null", dir.file("device"));
    // Links that lead somewhere are described by their target: "linked" counts as a file, "device"
    // as a device. The empty name stands for the temporary folder itself.
    const std::pair<std::string, std::string_view> cases[] = {
        {"missing", "missing"}, {"file", "a file"}, {"linked", "a file"}, {"fifo", "a FIFO"},
        {"dangling", "a link to nothing"}, {"device", "a device"}, {"", "a folder"}};
    for (const auto& [name, said] : cases) {
        EXPECT_EQ(DurableFile::describe(name.empty() ? dir.path() : dir.file(name)), said) << name;
    }
}

TEST(IoDurableFile, ReplacesContentsAndLeavesNoTemporaryFiles) {
    test::TempDir dir;
    const std::string path = dir.file("data.bin");
    // The length is given because a plain C string would end at the zero byte, after 3 of the 7
    // bytes.
    ASSERT_EQ(DurableFile::write_atomic(path, std::string("one\0two", 7)), FileError::OK);
    // One byte shorter than the first contents: writing over the old bytes in place without
    // truncating would leave "secondo".
    ASSERT_EQ(DurableFile::write_atomic(path, "second"), FileError::OK);
    std::string bytes;
    ASSERT_EQ(DurableFile::read_all(path, bytes), FileError::OK);
    EXPECT_EQ(bytes, "second");
    // The name check catches a temporary left behind, and the count also catches the case where
    // the folder is empty and the loop checks nothing.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "data.bin");
    }
    EXPECT_EQ(files, 1u);
}

TEST(IoDurableFile, RefusesWhatIsNotARegularFileOrTooLarge) {
    test::TempDir dir;
    // Filled beforehand to show that a failed read empties the caller's string instead of leaving
    // old bytes in it.
    std::string bytes = "stale";
    EXPECT_EQ(DurableFile::read_all(dir.file("missing"), bytes), FileError::NOT_FOUND);
    EXPECT_TRUE(bytes.empty());
    // The folder exists, so the error is CANT_OPEN and not NOT_FOUND; callers can tell a first
    // start from an unusable entry.
    EXPECT_EQ(DurableFile::read_all(dir.path(), bytes), FileError::CANT_OPEN);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(DurableFile::read_all(dir.file("fifo"), bytes), FileError::CANT_OPEN)
        << "a FIFO would block the reader";
    ASSERT_EQ(DurableFile::write_atomic(dir.file("big"), std::string(100, 'x')), FileError::OK);
    // The limit is inclusive: 100 bytes are refused with a limit of 99 and read with a limit of
    // 100.
    EXPECT_EQ(DurableFile::read_all(dir.file("big"), bytes, 99), FileError::TOO_LARGE);
    EXPECT_EQ(DurableFile::read_all(dir.file("big"), bytes, 100), FileError::OK);
    // As a C string this path would end after "a", so the call would be about another file than
    // the one named. It is refused instead.
    EXPECT_EQ(DurableFile::read_all(std::string("a\0b", 3), bytes), FileError::CANT_OPEN);

    ScopedLogCapture log;
    // The writer does not create missing parent folders; it reports the failure both by its result
    // and by a warning.
    EXPECT_EQ(DurableFile::write_atomic(dir.file("no/such/folder/file"), "x"),
              FileError::CANT_WRITE);
    EXPECT_FALSE(log.warnings().empty());
}

namespace fs = std::filesystem;

// Contents that the tests' owner can read start with "good".
bool is_good(std::string_view contents) { return contents.substr(0, 4) == "good"; }

// Uses EXPECT because ASSERT can only leave functions that return void. After a failed read the
// test goes on with whatever string the read left.
std::string contents_of(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(DurableFile::read_all(path, bytes), FileError::OK) << path;
    return bytes;
}

// Replaces the contents directly, with no backup and no check, as damage from outside would. The
// file is closed when the statement ends.
void put(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A write over the file in `path`, giving the names the write set aside.
std::vector<std::string> save(const std::string& path, std::string_view bytes) {
    std::vector<std::string> aside;
    // is_good is applied to what stood there before: contents it rejects are moved to a name of
    // their own and do not become the backup.
    EXPECT_EQ(DurableFile::write_keeping_backup(path, bytes, is_good, &aside), FileError::OK);
    EXPECT_EQ(contents_of(path), bytes);
    return aside;
}

TEST(IoDurableFile, EveryUnreadableCopyIsKeptUnderItsOwnNameAndNoGoodBackupIsReplacedByOne) {
    test::TempDir dir;
    const std::string path = dir.file("save.dat");
    const std::string backup = DurableFile::backup_path(path);
    // The first write finds no former file, so there is nothing to back up. The second turns "good
    // 1" into the backup.
    EXPECT_TRUE(save(path, "good 1").empty());
    EXPECT_FALSE(DurableFile::exists(backup));
    EXPECT_TRUE(save(path, "good 2").empty());
    EXPECT_EQ(contents_of(backup), "good 1");

    // Two unreadable files in turn: neither replaces the other nor the good backup.
    put(path, "bad A");
    // "bad A" has overwritten "good 2" in place, so this save has no readable former file to
    // rotate and the backup stays at "good 1". The same happens to "good 3" under "bad B", which
    // takes the next number, 1.
    EXPECT_EQ(save(path, "good 3"), std::vector<std::string>{DurableFile::unreadable_path(path)});
    put(path, "bad B");
    EXPECT_EQ(save(path, "good 4"), std::vector<std::string>{DurableFile::unreadable_path(path, 1)});
    EXPECT_EQ(contents_of(DurableFile::unreadable_path(path)), "bad A");
    EXPECT_EQ(contents_of(DurableFile::unreadable_path(path, 1)), "bad B");
    EXPECT_EQ(contents_of(backup), "good 1");

    // An unreadable backup is kept aside before a good file takes its place.
    put(backup, "bad backup");
    ScopedLogCapture log;
    // Here the former file, "good 4", is readable and is due to become the backup. The damaged
    // backup in its way moves to number 2, the first free one.
    EXPECT_EQ(save(path, "good 5"), std::vector<std::string>{DurableFile::unreadable_path(path, 2)});
    EXPECT_EQ(contents_of(DurableFile::unreadable_path(path, 2)), "bad backup");
    EXPECT_EQ(contents_of(backup), "good 4");
    EXPECT_TRUE(log.has_warning("kept as"));
    // A name taken by anything at all is never reused.
    ASSERT_TRUE(fs::create_directory(DurableFile::unreadable_path(path, 3)));
    put(path, "bad C");
    EXPECT_EQ(save(path, "good 6"), std::vector<std::string>{DurableFile::unreadable_path(path, 4)});
    EXPECT_EQ(contents_of(DurableFile::unreadable_path(path, 4)), "bad C");
}

// The former file becomes the backup as it stands (no copy is written): afterwards the backup
// and the file are two separate files, and no temporary is left beside them.
TEST(IoDurableFile, TheFormerFileBecomesTheBackupAndSharesNothingWithTheNewOne) {
    test::TempDir dir;
    const std::string path = dir.file("save.dat");
    const std::string backup = DurableFile::backup_path(path);
    // Each save pushes the file one step back: after the third the file holds "good 3", the backup
    // "good 2", and "good 1" is gone.
    for (const char* bytes : {"good 1", "good 2", "good 3"}) EXPECT_TRUE(save(path, bytes).empty());
    EXPECT_EQ(contents_of(path), "good 3");
    EXPECT_EQ(contents_of(backup), "good 2");
    struct stat file_st {}, backup_st {};
    // lstat does not follow links, so a backup that was merely a symbolic link would fail the
    // S_ISREG check.
    ASSERT_EQ(::lstat(path.c_str(), &file_st), 0);
    ASSERT_EQ(::lstat(backup.c_str(), &backup_st), 0);
    EXPECT_TRUE(S_ISREG(backup_st.st_mode));
    // A hard link would show as the same inode number, and a leftover second name for either file
    // as a link count of 2.
    EXPECT_NE(file_st.st_ino, backup_st.st_ino);
    EXPECT_EQ(file_st.st_nlink, 1u);
    EXPECT_EQ(backup_st.st_nlink, 1u);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"save.dat", "save.dat.bak"}));
}

TEST(IoDurableFile, WhatCannotBeUsedAsTheFileIsSetAsideOnceAndWritingGoesOn) {
    // make plants the entry at the path. kept_as is the type expected under the set-aside name,
    // which shows that the entry itself was moved there and not replaced by a copy of its
    // contents.
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        fs::file_type kept_as;
    };
    const Case cases[] = {
        {"a folder with a file in it",
         [](const std::string& path) {
             // The file inside keeps the folder from being removed as an empty one.
             fs::create_directory(path);
             put(path + "/inside", "x");
         },
         fs::file_type::directory},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a link to a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         fs::file_type::symlink},
        {"a file over the size limit",
         [](const std::string& path) {
             // The contents would pass is_good, so the size alone makes this file unusable.
             // resize_file extends it with zero bytes to one byte past the limit.
             put(path, "good but huge");
             fs::resize_file(path, DurableFile::DEFAULT_MAX_BYTES + 1);
         },
         fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the set-aside name is the first, unnumbered one each
        // time.
        test::TempDir dir;
        const std::string path = dir.file("save.dat");
        c.make(path);
        ScopedLogCapture log;
        const std::vector<std::string> aside = save(path, "good 1");
        ASSERT_EQ(aside, std::vector<std::string>{DurableFile::unreadable_path(path)});
        // symlink_status looks at the link itself; status would follow it and report a character
        // device for /dev/zero.
        EXPECT_EQ(fs::symlink_status(aside.front()).type(), c.kept_as);
        EXPECT_TRUE(log.has_warning("cannot be used as the file"));
        // What was set aside could not serve as a backup, so none exists until the next save
        // rotates "good 1" into it.
        EXPECT_FALSE(DurableFile::exists(DurableFile::backup_path(path)));
        // From here on the file is an ordinary one.
        EXPECT_TRUE(save(path, "good 2").empty());
        EXPECT_EQ(contents_of(DurableFile::backup_path(path)), "good 1");
    }
}

TEST(IoDurableFile, WhereTheUnusableEntryCannotBeMovedTheFileIsWrittenBesideIt) {
    test::TempDir dir;
    const std::string path = dir.file("save.dat");
    ASSERT_TRUE(fs::create_directory(path));
    // Declared after dir and therefore destroyed before it, while the folder still exists. Where
    // the system does not allow the change, made is false and the test is skipped.
    test::ImmutableFolder immutable(path);
    if (!immutable.made) GTEST_SKIP() << "cannot make a folder immutable here";
    const std::string beside = DurableFile::beside_path(path);
    std::vector<std::string> aside;
    {
        // The inner scope ends this capture before the second one starts.
        ScopedLogCapture log;
        ASSERT_EQ(DurableFile::write_keeping_backup(path, "good 1", is_good, &aside), FileError::OK);
        EXPECT_TRUE(log.has_warning("the file is written as '" + beside + "'"));
    }
    // The list names the place the new file went to, since nothing was moved: a caller learns from
    // it that the file is not at path.
    EXPECT_EQ(aside, std::vector<std::string>{beside});
    EXPECT_EQ(contents_of(beside), "good 1");
    ScopedLogCapture log;
    // The caller still passes the original path. The write finds its way to the beside file again
    // and rotates a backup there, so "good 1" ends up in the backup of beside.
    ASSERT_EQ(DurableFile::write_keeping_backup(path, "good 2", is_good), FileError::OK);
    EXPECT_EQ(contents_of(beside), "good 2");
    EXPECT_EQ(contents_of(DurableFile::backup_path(beside)), "good 1");

    // Loading finds it, and its backup when it is damaged.
    std::string taken;
    // Records the contents offered and says whether they are acceptable; a refusal sends the
    // reader on to the next source. Each offer overwrites taken, so it ends up holding the last
    // one.
    const auto take = [&](std::string_view bytes, bool) {
        taken = std::string(bytes);
        return is_good(bytes);
    };
    EXPECT_EQ(DurableFile::read_with_backup(path, take).source, DurableFile::Source::BESIDE);
    EXPECT_EQ(taken, "good 2");
    put(beside, "damaged");
    EXPECT_EQ(DurableFile::read_with_backup(path, take).source, DurableFile::Source::BESIDE_BACKUP);
    EXPECT_EQ(taken, "good 1");
}

TEST(IoDurableFile, OnlyTheStaleTemporariesOfTheFileItselfAreRemoved) {
    test::TempDir dir;
    const std::string path = dir.file("save.dat");
    // A process id that is surely gone: a child that has ended and been reaped.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves without running exit handlers or flushing the output buffers the child copied
    // from the test process.
    if (child == 0) _exit(0);
    // Until it is reaped, an ended child still occupies its process id and would look like a
    // running writer.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    // The parent of the test process stands for another writer that is still at work.
    const std::string running = std::to_string(::getppid());
    // The names that go have the file's own name, optionally .bak or .beside, then .tmp-,
    // optionally a process id and a dash, and exactly six letters or digits.
    const std::vector<std::string> stale = {
        "save.dat.tmp-" + gone + "-a1B2c3",
        "save.dat.tmp-Zz09Aa",  // written before names carried the process id
        "save.dat.tmp-" + std::to_string(::getpid()) + "-qwerty",  // nothing of this process is running yet
        "save.dat.bak.tmp-" + gone + "-b1B2c3",
        "save.dat.beside.tmp-" + gone + "-b1B2c3",
    };
    // Near misses of that pattern: a suffix of three or five characters, an extension after it, a
    // letter before the process id, a temporary of the unreadable copy or of another file.
    const std::vector<std::string> kept = {
        "save.dat",
        "save.dat.bak",
        "save.dat.unreadable",
        "save.dat.tmp-" + running + "-a1B2c3",  // a writer that is still running
        "save.dat.tmp-abc",
        "save.dat.tmp-a1B2c3.txt",
        "save.dat.tmp-" + gone + "-a1B2c",
        "save.dat.tmp-x" + gone + "-a1B2c3",
        "save.dat.unreadable.tmp-" + gone + "-a1B2c3",
        "other.dat.tmp-Zz09Aa",
        "notes.txt",
    };
    for (const auto& name : stale) put(dir.file(name), "partial");
    for (const auto& name : kept) put(dir.file(name), "keep");
    // Its name fits the pattern, but it is a folder: it must stay and must not be counted.
    ASSERT_TRUE(fs::create_directory(dir.file("save.dat.tmp-Yy09Aa")));

    // The result is the number of files removed, 5 here.
    EXPECT_EQ(DurableFile::remove_stale_temporaries(path), static_cast<int>(stale.size()));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.insert(entry.path().filename().string());
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert("save.dat.tmp-Yy09Aa");
    EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace engine
