#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Why a file operation failed. The numbers are stable: they appear in players' logs.
enum class FileError {
    OK = 0,
    NOT_FOUND = 1,
    // The path names something that is not a regular file, or opening it was refused.
    CANT_OPEN = 2,
    CANT_READ = 3,
    CANT_WRITE = 4,
    // Bigger than the reader accepts.
    TOO_LARGE = 5,
};

// Readable name of a FileError ("not found").
std::string_view file_error_name(FileError error);

// Whole-file reads and crash-safe writes. A write goes to a temporary file in the same folder,
// is flushed to the disk, renamed over the old file and the folder is flushed too, so a crash or
// kill at any moment leaves the old file or the new one, never a mix.
class DurableFile {
public:
    // Files bigger than this are refused by default (64 MiB).
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{64} << 20;

    // Where the previous good copy of `path` is kept.
    static std::string backup_path(std::string_view path);
    // Where a previous copy that its owner could not read is set aside instead of being lost.
    static std::string unreadable_path(std::string_view path);

    static bool exists(const std::string& path);

    // Reads the whole regular file at `path` into `out`.
    static FileError read_all(const std::string& path, std::string& out,
                              size_t max_bytes = DEFAULT_MAX_BYTES);

    // Replaces (or creates) `path` with `bytes` atomically. The folder must exist.
    static FileError write_atomic(const std::string& path, std::string_view bytes);

    // As write_atomic, and keeps the contents that `path` held before: in the backup when
    // `is_good` accepts them, otherwise in the unreadable copy (so a file that failed to load
    // is neither lost nor allowed to replace the last good backup).
    static FileError write_keeping_backup(const std::string& path, std::string_view bytes,
                                          const std::function<bool(std::string_view)>& is_good);

    enum class Source { NONE, MAIN, BACKUP };
    struct BackupRead {
        // How reading the main file went (NOT_FOUND when it is missing).
        FileError main_error = FileError::NOT_FOUND;
        // Which copy `accept` took, if any.
        Source source = Source::NONE;
    };
    // Hands the main file to `accept`, and when it is missing, unreadable or refused, the
    // backup (with a warning if that is taken). `accept` gets the bytes and whether they come
    // from the backup, and returns whether it could use them.
    static BackupRead read_with_backup(
        const std::string& path, const std::function<bool(std::string_view, bool)>& accept,
        size_t max_bytes = DEFAULT_MAX_BYTES);
};

}  // namespace engine
