#include "engine/io/durable_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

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

// Writes `bytes` to a new temporary file next to `path` and flushes it; gives its name, or an
// empty string on failure (nothing is left behind then).
std::string write_temporary(const std::string& path, std::string_view bytes) {
    std::string name = path + ".tmp-XXXXXX";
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

bool replace_with(const std::string& temporary, const std::string& path) {
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        warning("cannot replace '{}': {}", path, std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    sync_folder(folder_of(path));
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

std::string DurableFile::unreadable_path(std::string_view path) {
    return std::string(path) + ".unreadable";
}

bool DurableFile::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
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
                                            const std::function<bool(std::string_view)>& is_good) {
    if (path.empty() || path.find('\0') != std::string::npos) return FileError::CANT_OPEN;
    std::string previous;
    const FileError read_error = read_all(path, previous);
    if (read_error != FileError::OK && read_error != FileError::NOT_FOUND) {
        // What cannot be read cannot be kept; refuse rather than destroy it.
        warning("cannot read '{}' to keep a copy of it ({}); it is left as it is", path,
                file_error_name(read_error));
        return FileError::CANT_WRITE;
    }
    const std::string temporary = write_temporary(path, bytes);
    if (temporary.empty()) return FileError::CANT_WRITE;
    if (read_error == FileError::OK) {
        const bool good = is_good && is_good(previous);
        const std::string keep = good ? backup_path(path) : unreadable_path(path);
        if (!good) warning("'{}' could not be read; it is kept as '{}'", path, keep);
        if (write_atomic(keep, previous) != FileError::OK) {
            ::unlink(temporary.c_str());
            return FileError::CANT_WRITE;
        }
    }
    return replace_with(temporary, path) ? FileError::OK : FileError::CANT_WRITE;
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
    const std::string backup = backup_path(path);
    if (read_all(backup, bytes, max_bytes) == FileError::OK && accept(bytes, true)) {
        warning("'{}' is {}; using its backup '{}'", path,
                result.main_error == FileError::NOT_FOUND ? "missing" : "unreadable", backup);
        result.source = Source::BACKUP;
    }
    return result;
}

}  // namespace engine
