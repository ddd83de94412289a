#include "engine/io/durable_file.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

TEST(IoDurableFile, ReplacesContentsAndLeavesNoTemporaryFiles) {
    test::TempDir dir;
    const std::string path = dir.file("data.bin");
    ASSERT_EQ(DurableFile::write_atomic(path, std::string("one\0two", 7)), FileError::OK);
    ASSERT_EQ(DurableFile::write_atomic(path, "second"), FileError::OK);
    std::string bytes;
    ASSERT_EQ(DurableFile::read_all(path, bytes), FileError::OK);
    EXPECT_EQ(bytes, "second");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "data.bin");
    }
    EXPECT_EQ(files, 1u);
}

TEST(IoDurableFile, RefusesWhatIsNotARegularFileOrTooLarge) {
    test::TempDir dir;
    std::string bytes = "stale";
    EXPECT_EQ(DurableFile::read_all(dir.file("missing"), bytes), FileError::NOT_FOUND);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(DurableFile::read_all(dir.path(), bytes), FileError::CANT_OPEN);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(DurableFile::read_all(dir.file("fifo"), bytes), FileError::CANT_OPEN)
        << "a FIFO would block the reader";
    ASSERT_EQ(DurableFile::write_atomic(dir.file("big"), std::string(100, 'x')), FileError::OK);
    EXPECT_EQ(DurableFile::read_all(dir.file("big"), bytes, 99), FileError::TOO_LARGE);
    EXPECT_EQ(DurableFile::read_all(dir.file("big"), bytes, 100), FileError::OK);
    EXPECT_EQ(DurableFile::read_all(std::string("a\0b", 3), bytes), FileError::CANT_OPEN);

    ScopedLogCapture log;
    EXPECT_EQ(DurableFile::write_atomic(dir.file("no/such/folder/file"), "x"),
              FileError::CANT_WRITE);
    EXPECT_FALSE(log.warnings().empty());
}

}  // namespace
}  // namespace engine
