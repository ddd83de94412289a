#include "engine/io/durable_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/os/os.h"

namespace engine {

namespace {

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool write_fully(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Flushes a folder so that a rename inside it survives a power loss.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::string_view TEMPORARY_MARK = ".tmp-";
constexpr size_t TEMPORARY_RANDOM = 6;

std::string base_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_temporary_random(std::string_view s) {
    return s.size() == TEMPORARY_RANDOM &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The process id in a temporary's name after "<file>.tmp-": 0 for the older names without one,
// -1 when the rest is not a temporary's name at all.
long temporary_owner(std::string_view rest) {
    if (is_temporary_random(rest)) return 0;
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10 ||
        !is_temporary_random(rest.substr(dash + 1))) {
        return -1;
    }
    long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9') return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 ? pid : -1;
}

bool process_is_running(long pid) {
    if (pid == static_cast<long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Renames without replacing an existing entry.
bool rename_no_replace(const std::string& from, const std::string& to) {
#ifndef __EMSCRIPTEN__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the flag (or the browser's, where nothing else writes): the name was
    // free a moment ago.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves `from` to the first free unreadable name of `path`; gives that name, or an empty string
// when it could not be moved.
std::string set_aside(const std::string& from, const std::string& path) {
    for (int index = 0; index < DurableFile::MAX_UNREADABLE_COPIES; ++index) {
        const std::string name = DurableFile::unreadable_path(path, index);
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) continue;
        if (rename_no_replace(from, name)) {
            sync_folder(folder_of(path));
            return name;
        }
        if (errno == EEXIST) continue;
        warning("cannot move '{}' aside to '{}': {}", from, name, std::strerror(errno));
        return {};
    }
    warning("cannot move '{}' aside: {} copies are kept already", from,
            DurableFile::MAX_UNREADABLE_COPIES);
    return {};
}

// Writes `bytes` to a new temporary file next to `path` and flushes it; gives its name, or an
// empty string on failure (nothing is left behind then). The name carries the process id, so
// that a later run can tell the temporaries of killed writers from those of a running one.
std::string write_temporary(const std::string& path, std::string_view bytes) {
    std::string name = fmt::format("{}{}{}-XXXXXX", path, TEMPORARY_MARK, ::getpid());
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        warning("cannot create a temporary file next to '{}': {}", path, std::strerror(errno));
        return {};
    }
    const bool ok = write_fully(fd, bytes) && ::fsync(fd) == 0;
    const int saved_errno = errno;
    if (::close(fd) != 0 || !ok) {
        warning("cannot write '{}': {}", name, std::strerror(ok ? errno : saved_errno));
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

// Makes the regular file at `path` (`st` from its lstat) the backup `backup` as well, without
// copying its bytes: a hard link at a temporary name, renamed over the backup. False, with nothing
// changed, where the file system has no hard links: the caller copies then.
bool link_as_backup(const std::string& path, const struct stat& st, const std::string& backup) {
#ifdef __EMSCRIPTEN__
    (void)path, (void)st, (void)backup;
    return false;
#else
    if (!S_ISREG(st.st_mode)) return false;
    // Flushed in case another program wrote it without (cheap for bytes already on the disk).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // Only the file whose bytes were checked: one replaced meanwhile is copied from those bytes.
    struct stat now {};
    const bool same = ::fstat(fd, &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev;
    const bool flushed = same && ::fsync(fd) == 0;
    ::close(fd);
    if (!flushed) return false;
    // A free temporary name (the file made for it is removed again for the link to take).
    std::string name = fmt::format("{}{}{}-XXXXXX", backup, TEMPORARY_MARK, ::getpid());
    const int made = ::mkostemp(name.data(), O_CLOEXEC);
    if (made < 0) return false;
    ::close(made);
    ::unlink(name.c_str());
    if (::link(path.c_str(), name.c_str()) != 0) return false;
    if (::rename(name.c_str(), backup.c_str()) != 0) {
        ::unlink(name.c_str());
        return false;
    }
    sync_folder(folder_of(backup));
    return true;
#endif
}

bool replace_with(const std::string& temporary, const std::string& path) {
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        warning("cannot replace '{}': {}", path, std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    sync_folder(folder_of(path));
    OS::persist_files();
    return true;
}

}  // namespace

std::string_view file_error_name(FileError error) {
    switch (error) {
        case FileError::OK: return "ok";
        case FileError::NOT_FOUND: return "not found";
        case FileError::CANT_OPEN: return "cannot open";
        case FileError::CANT_READ: return "cannot read";
        case FileError::CANT_WRITE: return "cannot write";
        case FileError::TOO_LARGE: return "too large";
    }
    return "unknown";
}

std::string DurableFile::backup_path(std::string_view path) { return std::string(path) + ".bak"; }

std::string DurableFile::unreadable_path(std::string_view path, int index) {
    std::string name = std::string(path) + ".unreadable";
    if (index > 0) name += "." + std::to_string(index);
    return name;
}

std::string DurableFile::beside_path(std::string_view path) { return std::string(path) + ".beside"; }

bool DurableFile::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string_view DurableFile::describe(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return "a link to nothing";
    if (S_ISREG(st.st_mode)) return "a file";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "something unknown";
}

std::optional<std::string_view> DurableFile::irregular_entry(const std::string& path) {
    const std::string_view kind = describe(path);
    if (kind == "a file" || kind == "missing") return std::nullopt;
    return kind;
}

FileError DurableFile::read_data_file(const std::string& path, std::string& out, size_t max_bytes) {
    const FileError error = read_all(path, out, max_bytes);
    if (error != FileError::CANT_OPEN) return error;
    if (const auto kind = irregular_entry(path)) {
        warning("'{}' is {}, not a regular file; it is not read", escape_control(path), *kind);
    }
    return error;
}

std::optional<std::string> DurableFile::read_definition(const std::string& path, size_t max_bytes,
                                                        std::string_view what) {
    std::string text;
    const FileError error = read_data_file(path, text, max_bytes);
    if (error == FileError::OK) return text;
    if (error == FileError::TOO_LARGE) {
        warning("{} '{}': larger than the {} bytes such a file may have; not read", what, escape_control(path),
                max_bytes);
    } else if (error != FileError::CANT_OPEN || !irregular_entry(path)) {
        // An entry that is no file has been named by read_data_file already.
        warning("{} '{}': cannot be read ({})", what, escape_control(path), file_error_name(error));
    }
    return std::nullopt;
}

FileError DurableFile::read_all(const std::string& path, std::string& out, size_t max_bytes) {
    out.clear();
    if (path.empty() || path.find('\0') != std::string::npos) return FileError::CANT_OPEN;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? FileError::NOT_FOUND : FileError::CANT_OPEN;
    struct stat st {};
    // Only regular files: a FIFO or a device could block or never end.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileError::CANT_OPEN;
    }
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        ::close(fd);
        return FileError::TOO_LARGE;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (true) {
        if (done == out.size()) {
            // The file may have grown since fstat: read on, within the limit.
            if (out.size() >= max_bytes + 1) break;
            out.resize(std::min(max_bytes + 1, out.size() + 4096));
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return FileError::CANT_READ;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    if (done > max_bytes) {
        out.clear();
        return FileError::TOO_LARGE;
    }
    return FileError::OK;
}

FileError DurableFile::write_atomic(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.find('\0') != std::string::npos) return FileError::CANT_OPEN;
    const std::string temporary = write_temporary(path, bytes);
    if (temporary.empty()) return FileError::CANT_WRITE;
    return replace_with(temporary, path) ? FileError::OK : FileError::CANT_WRITE;
}

FileError DurableFile::write_keeping_backup(const std::string& path, std::string_view bytes,
                                            const std::function<bool(std::string_view)>& is_good,
                                            std::vector<std::string>* set_aside_names) {
    return write_keeping(path, bytes, is_good, set_aside_names, true);
}

FileError DurableFile::write_keeping(const std::string& path, std::string_view bytes,
                                     const std::function<bool(std::string_view)>& is_good,
                                     std::vector<std::string>* set_aside_names, bool may_write_beside) {
    if (path.empty() || path.find('\0') != std::string::npos) return FileError::CANT_OPEN;
    const auto good = [&](std::string_view contents) { return is_good && is_good(contents); };
    // Moves an entry out of the way, keeping it; false when it has to stay where it is.
    const auto move_aside = [&](const std::string& entry, std::string_view why) {
        const std::string name = set_aside(entry, path);
        if (name.empty()) return false;
        warning("'{}' {}; it is kept as '{}'", entry, why, name);
        if (set_aside_names) set_aside_names->push_back(name);
        return true;
    };
    struct stat st {};
    const bool present = ::lstat(path.c_str(), &st) == 0;
    std::string previous;
    const FileError read_error = present ? read_all(path, previous) : FileError::NOT_FOUND;
    const std::string temporary = write_temporary(path, bytes);
    if (temporary.empty()) return FileError::CANT_WRITE;
    const auto give_up = [&] {
        ::unlink(temporary.c_str());
        return FileError::CANT_WRITE;
    };
    if (read_error == FileError::OK && good(previous)) {
        // The backup about to be replaced must itself be good, or it is kept aside first.
        const std::string backup = backup_path(path);
        std::string old_backup;
        const FileError backup_error = read_all(backup, old_backup);
        struct stat backup_st {};
        const bool backup_present = ::lstat(backup.c_str(), &backup_st) == 0;
        if (backup_present && !(backup_error == FileError::OK && good(old_backup)) &&
            !move_aside(backup, "could not be read")) {
            return give_up();
        }
        if (!link_as_backup(path, st, backup) && write_atomic(backup, previous) != FileError::OK) {
            return give_up();
        }
    } else if (read_error == FileError::OK) {
        if (!move_aside(path, "could not be read")) return give_up();
    } else if (present && read_error != FileError::NOT_FOUND) {
        // Over the size limit, a folder, a FIFO, a device: saving would stop here for good.
        if (!move_aside(path, fmt::format("cannot be used as the file ({})", file_error_name(read_error)))) {
            if (!may_write_beside) return give_up();
            ::unlink(temporary.c_str());
            const std::string beside = beside_path(path);
            warning("'{}' cannot be used as the file nor moved; the file is written as '{}'", path, beside);
            if (set_aside_names) set_aside_names->push_back(beside);
            return write_keeping(beside, bytes, is_good, set_aside_names, false);
        }
    }
    return replace_with(temporary, path) ? FileError::OK : FileError::CANT_WRITE;
}

std::vector<std::string> DurableFile::set_aside_copies(const std::string& path) {
    const std::string folder = folder_of(path);
    const std::string first = base_name(unreadable_path(path));
    // The index of a set-aside name (0 for the first), or -1 for any other name.
    const auto index_of = [&](std::string_view name) -> long {
        if (!name.starts_with(first)) return -1;
        const std::string_view rest = name.substr(first.size());
        if (rest.empty()) return 0;
        if (rest.size() < 2 || rest.size() > 5 || rest[0] != '.' || rest[1] == '0') return -1;
        long index = 0;
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return -1;
            index = index * 10 + (c - '0');
        }
        return index < MAX_UNREADABLE_COPIES ? index : -1;
    };
    struct Copy {
        std::string name;
        time_t written_sec;
        long index;
    };
    std::vector<Copy> copies;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    while (const dirent* entry = ::readdir(dir)) {
        const long index = index_of(entry->d_name);
        if (index < 0) continue;
        const std::string full = folder + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        copies.push_back({full, st.st_mtim.tv_sec, index});
    }
    ::closedir(dir);
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        if (a.written_sec != b.written_sec) return a.written_sec > b.written_sec;
        return a.index < b.index;
    });
    std::vector<std::string> names;
    names.reserve(copies.size());
    for (Copy& copy : copies) names.push_back(std::move(copy.name));
    return names;
}

int DurableFile::remove_stale_temporaries(const std::string& path) {
    const std::string folder = folder_of(path);
    // Writing the file also writes its backup, and may write the file beside it and its backup.
    const std::string beside = beside_path(path);
    const std::string prefixes[] = {base_name(path) + std::string(TEMPORARY_MARK),
                                    base_name(backup_path(path)) + std::string(TEMPORARY_MARK),
                                    base_name(beside) + std::string(TEMPORARY_MARK),
                                    base_name(backup_path(beside)) + std::string(TEMPORARY_MARK)};
    const auto is_stale = [&](std::string_view name) {
        for (const std::string& prefix : prefixes) {
            if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
            const long owner = temporary_owner(name.substr(prefix.size()));
            return owner == 0 || (owner > 0 && !process_is_running(owner));
        }
        return false;
    };
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_stale(entry->d_name)) continue;
        const std::string full = folder + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

DurableFile::BackupRead DurableFile::read_with_backup(
    const std::string& path, const std::function<bool(std::string_view, bool)>& accept,
    size_t max_bytes) {
    BackupRead result;
    std::string bytes;
    result.main_error = read_all(path, bytes, max_bytes);
    if (result.main_error == FileError::OK && accept(bytes, false)) {
        result.source = Source::MAIN;
        return result;
    }
    const auto take_backup = [&](const std::string& of, std::string_view state) {
        const std::string backup = backup_path(of);
        const FileError error = read_all(backup, bytes, max_bytes);
        if (of == path) result.backup_error = error;
        if (error != FileError::OK || !accept(bytes, true)) return false;
        warning("'{}' is {}; using its backup '{}'", of, state, backup);
        return true;
    };
    const std::string beside = beside_path(path);
    if (result.main_error != FileError::OK && exists(beside)) {
        const FileError beside_error = read_all(beside, bytes, max_bytes);
        if (beside_error == FileError::OK && accept(bytes, false)) {
            result.source = Source::BESIDE;
            return result;
        }
        if (take_backup(beside, beside_error == FileError::OK ? "unreadable" : file_error_name(beside_error))) {
            result.source = Source::BESIDE_BACKUP;
            return result;
        }
    }
    if (take_backup(path, result.main_error == FileError::NOT_FOUND ? "missing" : "unreadable")) {
        result.source = Source::BACKUP;
    }
    return result;
}

}  // namespace engine
