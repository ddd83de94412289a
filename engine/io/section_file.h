#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/variant.h"

namespace engine {

// Outcome of loading or saving a SectionFile. The numbers are stable: callers print them.
enum class SectionFileStatus {
    OK = 0,
    FILE_NOT_FOUND = 1,
    // The file exists but could not be opened or read.
    CANT_READ = 2,
    // The file holds no bytes at all.
    EMPTY = 3,
    // Not a file of this kind (another format, random bytes).
    UNRECOGNIZED = 4,
    // Written by a newer version of the format.
    UNSUPPORTED_VERSION = 5,
    // Shorter than its header says.
    TRUNCATED = 6,
    // The pass phrase does not open the file.
    WRONG_PASS = 7,
    // Some byte has changed since the file was written.
    CORRUPT = 8,
    // Authentic, but the values inside could not be understood.
    BAD_CONTENT = 9,
    CANT_WRITE = 10,
    TOO_LARGE = 11,
    // The crypto library failed (no random source, for instance).
    CRYPTO_FAILURE = 12,
};

// Readable name of a status ("wrong pass phrase").
std::string_view section_file_status_name(SectionFileStatus status);

// Sections of keys with typed values (every Variant type, kept exactly), stored whole in one
// encrypted file.
//
// File format (integers little-endian): the 8-byte magic "MKSF\x1a\r\n\0", a 16-bit version
// (2), the key-derivation id (1 = PBKDF2-HMAC-SHA-256), a zero byte, the 32-bit iteration
// count, a 16-byte random salt, a 12-byte random nonce, a 16-byte key check (HMAC-SHA-256 of
// the header so far under the derived key, which tells a wrong pass phrase), the 32-bit length
// of the body, a 16-byte header digest (SHA-256 of the header so far, which tells damage to the
// header from a wrong pass phrase); then the body (a TypedJson document) sealed by AES-256-GCM
// with the 80-byte header as associated data, and its 16-byte tag. Version 1 files (the same
// without the digest, a 64-byte header) are still read; there a damaged header reads as a
// wrong pass phrase.
//
// Saving keeps the previous good file as "<path>.bak" and sets aside anything it cannot read
// (see DurableFile); loading falls back to the backup with a warning when the main file is
// missing or cannot be opened.
class SectionFile {
public:
    // Iterations written into new files (under 0.1 s of key derivation on a desktop, paid once
    // per run: the key is kept in memory for later saves). The pass phrase is a long value of
    // the build rather than a word a person chose, so more stretching would buy little; the
    // count is in each file's header and can be raised without breaking older files.
    static constexpr uint32_t DEFAULT_KDF_ITERATIONS = 200000;
    // Files asking for more are refused (a damaged count would otherwise stall loading).
    static constexpr uint32_t MAX_KDF_ITERATIONS = 2000000;

    SectionFile() = default;
    ~SectionFile();
    SectionFile(const SectionFile&) = delete;
    SectionFile& operator=(const SectionFile&) = delete;

    // The stored value, or `fallback` when the section or key is absent.
    Variant get_value(std::string_view section, std::string_view key,
                      const Variant& fallback = {}) const;
    // Stores a value (nil included), creating the section; a new key goes to the end.
    void set_value(std::string_view section, std::string_view key, Variant value);
    bool has_section(std::string_view section) const;
    bool has_section_key(std::string_view section, std::string_view key) const;
    void erase_section(std::string_view section);
    // Erases a key; a section whose last key goes is erased with it.
    void erase_section_key(std::string_view section, std::string_view key);
    // Section names and a section's keys, in insertion order.
    std::vector<std::string> get_sections() const;
    std::vector<std::string> get_section_keys(std::string_view section) const;
    void clear();

    // Replaces the contents with the file's. On any status but OK the contents are empty.
    // With the main file missing or unreadable and a good backup, the backup is loaded (OK,
    // with a warning, loaded_from_backup() true).
    SectionFileStatus load_encrypted_pass(const std::string& path, std::string_view pass);
    // Loads the newest copy that saves set aside from `path` (DurableFile::set_aside_copies)
    // which opens with `pass`, trying at most MAX_SET_ASIDE_TRIED of them; gives its name, or
    // nullopt with the contents empty when none opens. Nothing is moved or removed. For a save
    // whose file and backup do not open (kept aside by a run under another pass phrase).
    std::optional<std::string> load_set_aside(const std::string& path, std::string_view pass);
    // Each copy of another salt costs a key derivation: a folder full of copies must not stall
    // the start.
    static constexpr size_t MAX_SET_ASIDE_TRIED = 16;
    // Writes the contents crash-safely, keeping the previous copy (see DurableFile).
    SectionFileStatus save_encrypted_pass(const std::string& path, std::string_view pass);
    // The same with the work (encoding the changed sections, sealing, the files, their flushes
    // to the disk, the renames) left to a worker thread, so that a save costs a frame only a copy
    // of what changed: the contents as they stand now are saved, later changes are not.
    // finish_save() gives how it went (a failure to seal too); a save, load or key taken
    // meanwhile first waits for it. The browser build has no threads: there it writes at once.
    void start_save_encrypted_pass(const std::string& path, std::string_view pass);
    // Waits for the write that start_save_encrypted_pass began and gives its status (the set-aside
    // names are then in set_aside_by_last_save()); nullopt when none was started since.
    std::optional<SectionFileStatus> finish_save();
    bool loaded_from_backup() const { return loaded_from_backup_; }
    // How the last load went for the backup (FILE_NOT_FOUND when it was missing or not needed).
    SectionFileStatus backup_status() const { return backup_status_; }
    // Where the last save moved entries it could not read or use (empty when it moved none).
    const std::vector<std::string>& set_aside_by_last_save() const { return set_aside_; }

    // A key derived from a pass phrase for one salt and iteration count. Secret: wiped when
    // dropped by the file.
    struct DerivedKey {
        std::string pass_digest;
        std::string salt;
        uint32_t iterations = 0;
        std::string key;
    };
    // Derives the key that loading `path` under `pass` needs (from the salt of its header, or
    // of the first of the file beside it and its backup that has a usable header), or, when neither has one, a
    // key for a fresh salt that a first save uses. Slow by design (the key derivation) and safe
    // to run on another thread. nullopt when the crypto library fails.
    static std::optional<DerivedKey> derive_key_for(const std::string& path,
                                                    std::string_view pass);
    // Takes a key derived elsewhere, so that a load or save with its pass phrase and salt
    // needs no derivation of its own. Ignored when this file holds a key already.
    void adopt_key(DerivedKey key);
    // How many keys this file derived itself (each costs a full key derivation).
    int keys_derived() const { return keys_derived_; }

    // The same in memory: load from the bytes of a file, or make them.
    SectionFileStatus parse_encrypted(std::string_view bytes, std::string_view pass);
    // nullopt when the contents are too large or the crypto library fails (`status` says which).
    std::optional<std::string> encode_encrypted(std::string_view pass,
                                                SectionFileStatus* status = nullptr);

    // Changes the iteration counts written and accepted (tests and fuzzing use small ones).
    static void set_kdf_iterations(uint32_t write_iterations, uint32_t max_read_iterations);
    // For tests: `hook` runs on the worker thread of each save started from then on, before it
    // writes, so that a test can hold the disk work back and show what does not wait for it.
    // Empty: none.
    static void set_before_started_write(std::function<void()> hook);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, Variant>> values;
        // The section's text in the body as the last seal wrote it; valid unless `changed`.
        std::string encoded;
        bool changed = true;
    };
    // The body's text: sections changed since the last seal are encoded again, the others
    // reuse their text (an immediate save then pays only for what it changed).
    static std::string encode_body(std::vector<Section>& sections);
    // The file's bytes for `body` (wiped): the header and the sealed body.
    std::optional<std::string> seal(std::string body, std::string_view pass, SectionFileStatus* status);
    // The worker's part of a started save: encodes and seals its copy of the contents and
    // writes them over `path`.
    SectionFileStatus write_started(const std::string& path, std::string_view pass);
    // Gives the sections still unchanged the texts the worker encoded, once it is joined.
    void keep_started_texts();
    const Section* find(std::string_view section) const;
    Section* find(std::string_view section);
    // The key for `pass` and `salt`, from either slot or derived into `slot`.
    const std::string* derive(std::string_view pass, std::string_view salt, uint32_t iterations,
                              DerivedKey& slot);
    SectionFileStatus open_sealed(std::string_view bytes, std::string_view pass,
                                  std::string& body, DerivedKey& slot);
    SectionFileStatus decode_body(std::string_view body);
    // Writes sealed `bytes` over `path`, keeping the previous copy that opens under `pass`.
    SectionFileStatus write_sealed(const std::string& path, std::string_view bytes, std::string_view pass);
    // Waits for a started write, keeping its status for finish_save().
    void wait_for_writer();

    std::vector<Section> sections_;
    // The key derived last, so that saving again with the same pass phrase and salt needs no
    // new derivation.
    DerivedKey derived_;
    // The key derived last to check an older copy of another salt before a save replaces it.
    DerivedKey checked_;
    // Counted on the writer's thread too.
    std::atomic<int> keys_derived_ = 0;
    // The write under way (or done and not yet finished), its copy of the contents, and how it
    // went.
    std::thread writer_;
    std::vector<Section> started_sections_;
    bool save_started_ = false;
    SectionFileStatus started_status_ = SectionFileStatus::OK;
    bool loaded_from_backup_ = false;
    SectionFileStatus backup_status_ = SectionFileStatus::FILE_NOT_FOUND;
    std::vector<std::string> set_aside_;
    // The bytes of this file's last two writes (newest first) under the pass phrase of this
    // digest: a file or backup found holding exactly them opens under that phrase without
    // being decrypted again.
    std::string written_[2];
    std::string written_pass_digest_;
};

}  // namespace engine
