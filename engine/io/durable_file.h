#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Where the `index`-th entry that its owner could not read or use is set aside instead of
    // being lost: "<file>.unreadable", then "<file>.unreadable.1", "<file>.unreadable.2", ...
    // A name once taken is never reused or replaced.
    static std::string unreadable_path(std::string_view path, int index = 0);
    // Where the file is written instead when an unusable entry at `path` cannot be moved aside
    // (a mount point, an immutable folder): "<file>.beside", with its own backup. Loading reads it
    // when `path` itself gives nothing.
    static std::string beside_path(std::string_view path);
    // Set-aside names tried before a write gives up (a guard against a folder gone wrong).
    static constexpr int MAX_UNREADABLE_COPIES = 1000;
    // The regular files set aside from `path` (unreadable_path names), the most recently
    // written first, by whole seconds. Within one second the name set aside first comes first: a
    // save rewrites its backup with the older contents in the same instant as the file itself,
    // and a run that cannot read the pair sets the file aside before its backup.
    static std::vector<std::string> set_aside_copies(const std::string& path);

    static bool exists(const std::string& path);
    // What is at `path`, for messages: "missing", "a file", "a folder", "a FIFO", "a socket",
    // "a device", "a link to nothing" (a link whose target is missing) or "something unknown".
    // For words only: the readers decide on what they opened, never on this.
    static std::string_view describe(const std::string& path);
    // What is at `path` (as describe) when it is there and is no regular file (a folder, a FIFO,
    // a dangling link...); nullopt for a regular file or nothing at all.
    static std::optional<std::string_view> irregular_entry(const std::string& path);

    // Reads the whole regular file at `path` into `out`. It is opened without blocking and
    // checked once open, so a FIFO, a device or a folder (or a link to one) is refused with
    // CANT_OPEN and never waited on.
    static FileError read_all(const std::string& path, std::string& out,
                              size_t max_bytes = DEFAULT_MAX_BYTES);
    // read_all for a file of the game's data that may be anything: warns ("'<path>' is a FIFO,
    // not a regular file; it is not read") when it refuses what is there for not being a file.
    static FileError read_data_file(const std::string& path, std::string& out,
                                    size_t max_bytes = DEFAULT_MAX_BYTES);

    // Reads a definition file read at run time (a sound, sprite sheet, picture, credits list,
    // input map, ...) of at most `max_bytes`, as read_all does; nullopt with a warning naming
    // `what` and the file when it is missing, no regular file, larger or unreadable.
    static std::optional<std::string> read_definition(const std::string& path, size_t max_bytes,
                                                      std::string_view what);

    // Replaces (or creates) `path` with `bytes` atomically. The folder must exist.
    static FileError write_atomic(const std::string& path, std::string_view bytes);

    // As write_atomic, and keeps what `path` held before. Contents that `is_good` accepts are
    // copied to the backup; a backup that `is_good` refuses is first set aside under a free
    // unreadable name, so a file that could not be read is never replaced. Anything else at
    // `path` (contents `is_good` refuses, a file over the size limit, a folder, a FIFO, a link
    // to a device) is moved to a free unreadable name, once, so that writing goes on; where it
    // cannot be moved, the file is written at beside_path(path) instead. The names things were
    // moved to (and the beside name, when used) are appended to `set_aside` when it is given.
    static FileError write_keeping_backup(const std::string& path, std::string_view bytes,
                                          const std::function<bool(std::string_view)>& is_good,
                                          std::vector<std::string>* set_aside = nullptr);

    // Removes the temporary files that writes of `path` and of its backup left behind when the
    // writing process was killed: only names of the form "<file>.tmp-<pid>-XXXXXX" (or
    // "<file>.bak.tmp-<pid>-XXXXXX") whose process is gone, or the older "<file>.tmp-XXXXXX",
    // and only regular files. Call it before this process writes `path`. Gives how many were
    // removed.
    static int remove_stale_temporaries(const std::string& path);

    // Which copy was taken: the file, its backup, or the file written beside an entry that could
    // not be moved (or that file's backup).
    enum class Source { NONE, MAIN, BACKUP, BESIDE, BESIDE_BACKUP };
    struct BackupRead {
        // How reading the main file went (NOT_FOUND when it is missing).
        FileError main_error = FileError::NOT_FOUND;
        // How reading the main file's backup went, when it was tried.
        FileError backup_error = FileError::NOT_FOUND;
        // Which copy `accept` took, if any.
        Source source = Source::NONE;
    };
    // Hands the main file to `accept`; when it is missing or unusable, the file beside it and
    // that file's backup, if present; then the main file's backup (with a warning if a
    // backup is taken). `accept` gets the bytes and whether they come
    // from the backup, and returns whether it could use them.
    static BackupRead read_with_backup(
        const std::string& path, const std::function<bool(std::string_view, bool)>& accept,
        size_t max_bytes = DEFAULT_MAX_BYTES);

private:
    static FileError write_keeping(const std::string& path, std::string_view bytes,
                                   const std::function<bool(std::string_view)>& is_good,
                                   std::vector<std::string>* set_aside, bool may_write_beside);
};

}  // namespace engine
