/*
 * Keeps named sections of keyed values in memory and stores them as one encrypted file: a plain
 * header, then a JSON body sealed with AES-GCM. A load checks the header, derives the key from the
 * pass phrase, opens the body and decodes it into sections; a save runs the other way and may keep
 * the replaced file as a backup. Derived keys are cached, since deriving them is the slow part. A
 * started save works on its own copy of the sections, in a worker thread except under Emscripten,
 * and loads and other saves join that worker before they use the keys.
 */
#include "engine/io/section_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/crypto.h"
#include "engine/io/durable_file.h"
#include "engine/io/json.h"
#include "engine/io/typed_json.h"

namespace engine {

namespace {

using nlohmann::json;

// The closing '\0' belongs to the magic, so it is compared by sizeof and not as a C string.
constexpr char MAGIC[8] = {'M', 'K', 'S', 'F', '\x1a', '\r', '\n', '\0'};
// Version 1 had no header digest: damage to its header read as a wrong pass phrase.
constexpr uint16_t VERSION_1 = 1;
constexpr uint16_t VERSION = 2;
constexpr uint8_t KDF_PBKDF2_SHA256 = 1;
constexpr size_t SALT_SIZE = 16;
constexpr size_t CHECK_SIZE = 16;
constexpr size_t DIGEST_SIZE = 16;
// Offsets of the header fields.
constexpr size_t AT_VERSION = 8;
constexpr size_t AT_KDF = 10;
constexpr size_t AT_RESERVED = 11;
constexpr size_t AT_ITERATIONS = 12;
constexpr size_t AT_SALT = 16;
// With a 12-byte nonce the fields fall at 32 (nonce), 44 (check), 60 (length) and 64 (digest).
// Moving one makes files already saved read at wrong offsets, which the static_assert below
// catches only if a total changes.
constexpr size_t AT_NONCE = AT_SALT + SALT_SIZE;
constexpr size_t AT_CHECK = AT_NONCE + Crypto::GCM_NONCE_SIZE;
constexpr size_t AT_LENGTH = AT_CHECK + CHECK_SIZE;
constexpr size_t AT_DIGEST = AT_LENGTH + 4;
// A version 1 header ends where version 2 puts its digest; the fields before that are laid out
// alike.
constexpr size_t HEADER_SIZE_1 = AT_DIGEST;
constexpr size_t HEADER_SIZE = AT_DIGEST + DIGEST_SIZE;
static_assert(HEADER_SIZE_1 == 64 && HEADER_SIZE == 80);

// Process-wide and atomic, because a worker sealing a started save reads the count while another
// thread may set it.
std::atomic<uint32_t> g_write_iterations{SectionFile::DEFAULT_KDF_ITERATIONS};
std::atomic<uint32_t> g_max_read_iterations{SectionFile::MAX_KDF_ITERATIONS};

std::function<void()>& before_started_write() {
    static std::function<void()> hook;
    return hook;
}

// Little-endian: the bytes 10 27 00 00 give 10000. The caller has to make sure that all four bytes
// are there.
uint32_t read_u32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

uint16_t read_u16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Lowest byte first, the order read_u16 and read_u32 expect: put_le(out, 2, 2) appends 02 00. Bits
// above the given width are dropped.
void put_le(std::string& b, uint64_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// An HMAC of the first 44 header bytes under the derived key, cut to 16 bytes. It lets a wrong
// pass phrase be told before anything is decrypted.
std::string key_check(std::string_view key, std::string_view header) {
    return Crypto::hmac_sha256(key, header.substr(0, AT_CHECK)).substr(0, CHECK_SIZE);
}

// A digest of the header's other fields that needs no key, so that damage to the header is told
// apart from a wrong pass phrase.
std::string header_digest(std::string_view header) {
    return Crypto::sha256(header.substr(0, AT_DIGEST)).substr(0, DIGEST_SIZE);
}

// The fields of a header that has passed every check that needs no key.
struct Header {
    std::string_view bytes;
    uint32_t iterations = 0;
    std::string_view salt;
};

// Each length check comes before the reads it covers, and `out` is set only on OK. Its views point
// into `bytes`, which must outlive it.
SectionFileStatus read_header(std::string_view bytes, Header& out) {
    if (bytes.empty()) return SectionFileStatus::EMPTY;
    const std::string_view magic(MAGIC, sizeof(MAGIC));
    // A file shorter than the magic counts as cut off only if it matches so far: "MK" is
    // TRUNCATED, "MX" is UNRECOGNIZED.
    if (bytes.size() < magic.size()) {
        return magic.substr(0, bytes.size()) == bytes ? SectionFileStatus::TRUNCATED
                                                      : SectionFileStatus::UNRECOGNIZED;
    }
    if (bytes.substr(0, magic.size()) != magic) return SectionFileStatus::UNRECOGNIZED;
    if (bytes.size() < AT_VERSION + 2) return SectionFileStatus::TRUNCATED;
    const uint16_t version = read_u16(bytes, AT_VERSION);
    if (version != VERSION && version != VERSION_1) return SectionFileStatus::UNSUPPORTED_VERSION;
    const size_t header_size = version == VERSION_1 ? HEADER_SIZE_1 : HEADER_SIZE;
    if (bytes.size() < header_size) return SectionFileStatus::TRUNCATED;
    const std::string_view header = bytes.substr(0, header_size);
    // Comes before the other fields are used, so a flipped bit in the salt or the count is
    // reported as damage and costs no key derivation.
    if (version == VERSION && header_digest(header) != header.substr(AT_DIGEST, DIGEST_SIZE)) {
        return SectionFileStatus::CORRUPT;
    }
    const uint32_t iterations = read_u32(bytes, AT_ITERATIONS);
    // The upper limit bounds the time a file can make PBKDF2 take, as that grows with the count.
    if (static_cast<uint8_t>(bytes[AT_KDF]) != KDF_PBKDF2_SHA256 || bytes[AT_RESERVED] != 0 ||
        iterations == 0 || iterations > g_max_read_iterations.load()) {
        return SectionFileStatus::CORRUPT;
    }
    // Summed in 64 bits, so a length field near 4 GiB cannot wrap. With a length of 100, a version
    // 2 file must hold exactly 80 + 100 bytes plus the tag: fewer is TRUNCATED, more is CORRUPT.
    const uint64_t expected = header_size + uint64_t{read_u32(bytes, AT_LENGTH)} + Crypto::GCM_TAG_SIZE;
    if (bytes.size() < expected) return SectionFileStatus::TRUNCATED;
    if (bytes.size() > expected) return SectionFileStatus::CORRUPT;
    out = Header{header, iterations, header.substr(AT_SALT, SALT_SIZE)};
    return SectionFileStatus::OK;
}

// Compares secrets in time independent of where they differ.
bool same_bytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

SectionFileStatus from_file_error(FileError error) {
    switch (error) {
        case FileError::OK: return SectionFileStatus::OK;
        case FileError::NOT_FOUND: return SectionFileStatus::FILE_NOT_FOUND;
        case FileError::TOO_LARGE: return SectionFileStatus::TOO_LARGE;
        case FileError::CANT_WRITE: return SectionFileStatus::CANT_WRITE;
        default: return SectionFileStatus::CANT_READ;
    }
}

// Section names and keys are text, encoded like text values so that any bytes survive.
bool decode_text(const json& encoded, std::string& out) {
    Variant v;
    if (!TypedJson::decode(encoded, v) || !v.is(Variant::Type::STRING)) return false;
    out = *v.get_if<std::string>();
    return true;
}

// Whether two values encode to the same text: of one type, numbers bit for bit (0.0 is not
// -0.0), containers in the same order. Looser than Variant's equality on purpose (1 == 1.0 there).
bool identical(const Variant& a, const Variant& b);

template <class T>
bool same_bits(const T* a, const T* b) {
    // By bits, a stored NaN equals itself; with == it would differ at each set_value and force its
    // section to be encoded again.
    return std::memcmp(a, b, sizeof(T)) == 0;
}

bool identical_entries(const Dictionary& a, const Dictionary& b) {
    // Needed first: the three-iterator std::equal would read past the end of a shorter `b`.
    if (a.size() != b.size()) return false;
    return std::equal(a.begin(), a.end(), b.begin(), [](const DictionaryEntry& x, const DictionaryEntry& y) {
        return identical(x.key, y.key) && identical(x.value, y.value);
    });
}

bool identical(const Variant& a, const Variant& b) {
    // Keeps INT 1 apart from REAL 1.0 and makes the get_if calls on `b` below valid.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Variant::Type::NIL: return true;
        case Variant::Type::BOOL: return *a.get_if<bool>() == *b.get_if<bool>();
        case Variant::Type::INT: return *a.get_if<int64_t>() == *b.get_if<int64_t>();
        case Variant::Type::REAL: return same_bits(a.get_if<double>(), b.get_if<double>());
        case Variant::Type::STRING: return *a.get_if<std::string>() == *b.get_if<std::string>();
        case Variant::Type::VEC2: return same_bits(a.get_if<Vec2>(), b.get_if<Vec2>());
        case Variant::Type::VEC2I: return same_bits(a.get_if<Vec2i>(), b.get_if<Vec2i>());
        case Variant::Type::RECT2: return same_bits(a.get_if<Rect2>(), b.get_if<Rect2>());
        case Variant::Type::COLOR: return same_bits(a.get_if<Color>(), b.get_if<Color>());
        case Variant::Type::ARRAY: {
            const Array& x = *a.get_if<Array>();
            const Array& y = *b.get_if<Array>();
            return std::equal(x.begin(), x.end(), y.begin(), y.end(), identical);
        }
        case Variant::Type::DICTIONARY:
            return identical_entries(*a.get_if<Dictionary>(), *b.get_if<Dictionary>());
        case Variant::Type::RECORD: {
            const Record& x = *a.get_if<Record>();
            const Record& y = *b.get_if<Record>();
            return x.class_name == y.class_name && identical_entries(x.fields, y.fields);
        }
    }
    return false;
}

}  // namespace

std::string_view section_file_status_name(SectionFileStatus status) {
    switch (status) {
        case SectionFileStatus::OK: return "ok";
        case SectionFileStatus::FILE_NOT_FOUND: return "file not found";
        case SectionFileStatus::CANT_READ: return "cannot read the file";
        case SectionFileStatus::EMPTY: return "empty file";
        case SectionFileStatus::UNRECOGNIZED: return "not a file of this kind";
        case SectionFileStatus::UNSUPPORTED_VERSION: return "unsupported format version";
        case SectionFileStatus::TRUNCATED: return "truncated file";
        case SectionFileStatus::WRONG_PASS: return "wrong pass phrase";
        case SectionFileStatus::CORRUPT: return "damaged or altered file";
        case SectionFileStatus::BAD_CONTENT: return "unreadable contents";
        case SectionFileStatus::CANT_WRITE: return "cannot write the file";
        case SectionFileStatus::TOO_LARGE: return "file too large";
        case SectionFileStatus::CRYPTO_FAILURE: return "encryption failure";
    }
    return "unknown";
}

SectionFile::~SectionFile() {
    // The worker uses this object's members, so it is joined before they go; a started save is
    // thus completed, not dropped.
    wait_for_writer();
    Crypto::wipe(derived_.key);
    Crypto::wipe(derived_.pass_digest);
    Crypto::wipe(checked_.key);
    Crypto::wipe(checked_.pass_digest);
    Crypto::wipe(written_pass_digest_);
}

void SectionFile::set_before_started_write(std::function<void()> hook) { before_started_write() = std::move(hook); }

// Zero is raised to 1, as read_header refuses a count of 0. Keep the write count within the read
// limit: with 1000 written and 500 allowed, a saved file is read back as CORRUPT.
void SectionFile::set_kdf_iterations(uint32_t write_iterations, uint32_t max_read_iterations) {
    g_write_iterations = std::max<uint32_t>(1, write_iterations);
    g_max_read_iterations = std::max<uint32_t>(1, max_read_iterations);
}

// A linear search; names are unique because set_value looks before adding and decode_body refuses
// duplicates. The pointer holds only until sections_ gains or loses a section.
const SectionFile::Section* SectionFile::find(std::string_view section) const {
    for (const auto& s : sections_) {
        if (s.name == section) return &s;
    }
    return nullptr;
}

SectionFile::Section* SectionFile::find(std::string_view section) {
    // as_const picks the const overload; without it this function would call itself.
    return const_cast<Section*>(std::as_const(*this).find(section));
}

// A stored nil is returned as nil; the fallback is only for a missing section or key.
Variant SectionFile::get_value(std::string_view section, std::string_view key,
                               const Variant& fallback) const {
    if (const Section* s = find(section)) {
        for (const auto& [k, v] : s->values) {
            if (k == key) return v;
        }
    }
    return fallback;
}

// Does not wait for a started save, since the worker encodes its own copy. A value set again keeps
// its position; a new key goes to the end.
void SectionFile::set_value(std::string_view section, std::string_view key, Variant value) {
    Section* s = find(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}, {}, true});
        s = &sections_.back();
    }
    for (auto& [k, v] : s->values) {
        if (k == key) {
            // The same value again (a record stored at every write) keeps the section's text.
            if (!identical(v, value)) {
                v = std::move(value);
                s->changed = true;
            }
            return;
        }
    }
    s->changed = true;
    s->values.emplace_back(std::string(key), std::move(value));
}

bool SectionFile::has_section(std::string_view section) const { return find(section) != nullptr; }

bool SectionFile::has_section_key(std::string_view section, std::string_view key) const {
    if (const Section* s = find(section)) {
        for (const auto& entry : s->values) {
            if (entry.first == key) return true;
        }
    }
    return false;
}

void SectionFile::erase_section(std::string_view section) {
    // No other section is marked as changed: each one's text stands alone, and encode_body joins
    // those that remain.
    std::erase_if(sections_, [&](const Section& s) { return s.name == section; });
}

void SectionFile::erase_section_key(std::string_view section, std::string_view key) {
    Section* s = find(section);
    if (!s) return;
    // The |= keeps an earlier change when the key is not found. A section left without keys is
    // removed below, after which `s` must not be used.
    s->changed |= std::erase_if(s->values, [&](const auto& entry) { return entry.first == key; }) > 0;
    if (s->values.empty()) erase_section(section);
}

std::vector<std::string> SectionFile::get_sections() const {
    std::vector<std::string> out;
    out.reserve(sections_.size());
    for (const auto& s : sections_) out.push_back(s.name);
    return out;
}

std::vector<std::string> SectionFile::get_section_keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find(section)) {
        out.reserve(s->values.size());
        for (const auto& entry : s->values) out.push_back(entry.first);
    }
    return out;
}

// The cached keys stay, so a save after this can still reuse one.
void SectionFile::clear() { sections_.clear(); }

// Returns the key for this phrase, salt and count from either cache, or runs PBKDF2 and stores the
// result in `slot`. A hit leaves `slot` alone, even when the key sits in the other one. The
// pointer leads into the cache and holds until that entry is replaced; null means the derivation
// failed.
const std::string* SectionFile::derive(std::string_view pass, std::string_view salt,
                                       uint32_t iterations, DerivedKey& slot) {
    const std::string digest = Crypto::sha256(pass);
    for (const DerivedKey* known : {&derived_, &checked_}) {
        if (!known->key.empty() && known->pass_digest == digest && known->salt == salt &&
            known->iterations == iterations) {
            return &known->key;
        }
    }
    auto key = Crypto::pbkdf2_sha256(pass, salt, iterations, Crypto::AES_KEY_SIZE);
    if (!key) return nullptr;
    ++keys_derived_;
    // Wiped by hand because the assignment may free the old buffer with the key still in it.
    Crypto::wipe(slot.key);
    slot = DerivedKey{digest, std::string(salt), iterations, std::move(*key)};
    return &slot.key;
}

// Uses no member of the object, so the slow derivation can run apart from it and the result be
// handed to adopt_key. The phrase is not checked against the file; a wrong one still yields a key.
std::optional<SectionFile::DerivedKey> SectionFile::derive_key_for(const std::string& path,
                                                                   std::string_view pass) {
    DerivedKey out;
    for (const std::string& copy :
         {path, DurableFile::beside_path(path), DurableFile::backup_path(path)}) {
        std::string bytes;
        Header header;
        if (DurableFile::read_all(copy, bytes) == FileError::OK &&
            read_header(bytes, header) == SectionFileStatus::OK) {
            out.salt = std::string(header.salt);
            out.iterations = header.iterations;
            break;
        }
    }
    // No copy had a sound header: take a fresh salt and the current write count, which seal() has
    // to find unchanged before it reuses the key.
    if (out.salt.empty()) {
        auto fresh = Crypto::random_bytes(SALT_SIZE);
        if (!fresh) return std::nullopt;
        out.salt = std::move(*fresh);
        out.iterations = g_write_iterations.load();
    }
    auto key = Crypto::pbkdf2_sha256(pass, out.salt, out.iterations, Crypto::AES_KEY_SIZE);
    if (!key) return std::nullopt;
    out.pass_digest = Crypto::sha256(pass);
    out.key = std::move(*key);
    return out;
}

void SectionFile::adopt_key(DerivedKey key) {
    wait_for_writer();
    // A key from an earlier load or save wins, and one of the wrong size, such as an empty one, is
    // refused and wiped.
    if (!derived_.key.empty() || key.key.size() != Crypto::AES_KEY_SIZE) {
        Crypto::wipe(key.key);
        return;
    }
    derived_ = std::move(key);
}

// Checks run from cheap to costly: the header, the key derivation with its check, then the
// decryption. `slot` chooses which cache a newly derived key goes into. `body` is set only on OK.
SectionFileStatus SectionFile::open_sealed(std::string_view bytes, std::string_view pass,
                                           std::string& body, DerivedKey& slot) {
    Header header;
    if (const SectionFileStatus status = read_header(bytes, header); status != SectionFileStatus::OK) {
        return status;
    }
    const std::string* key = derive(pass, header.salt, header.iterations, slot);
    if (!key) return SectionFileStatus::CRYPTO_FAILURE;
    if (!same_bytes(key_check(*key, header.bytes), header.bytes.substr(AT_CHECK, CHECK_SIZE))) {
        return SectionFileStatus::WRONG_PASS;
    }
    // The whole header goes in as additional authenticated data, so a change in it fails the tag
    // as one in the body does. The phrase has already passed its check, so a failure here is
    // reported as damage.
    auto plain = Crypto::aes_gcm_open(*key, header.bytes.substr(AT_NONCE, Crypto::GCM_NONCE_SIZE),
                                      header.bytes, bytes.substr(header.bytes.size()));
    if (!plain) return SectionFileStatus::CORRUPT;
    body = std::move(*plain);
    return SectionFileStatus::OK;
}

// Expects {"sections": [[name, [[key, value], ...]], ...]} with nothing else at the top.
// Everything is built in a local list and moved in at the end, so bad content never leaves half a
// load behind.
SectionFileStatus SectionFile::decode_body(std::string_view body) {
    auto doc = Json::parse(body);
    if (!doc || !doc->is_object() || doc->size() != 1) return SectionFileStatus::BAD_CONTENT;
    const auto list = doc->find("sections");
    if (list == doc->end() || !list->is_array()) return SectionFileStatus::BAD_CONTENT;
    std::vector<Section> sections;
    for (const auto& entry : *list) {
        Section section;
        if (!entry.is_array() || entry.size() != 2 || !decode_text(entry[0], section.name) ||
            !entry[1].is_array()) {
            return SectionFileStatus::BAD_CONTENT;
        }
        for (const auto& s : sections) {
            // A repeated name is refused because find() would only reach the first one.
            if (s.name == section.name) return SectionFileStatus::BAD_CONTENT;
        }
        for (const auto& pair : entry[1]) {
            std::string key;
            Variant value;
            if (!pair.is_array() || pair.size() != 2 || !decode_text(pair[0], key) ||
                !TypedJson::decode(pair[1], value)) {
                return SectionFileStatus::BAD_CONTENT;
            }
            for (const auto& existing : section.values) {
                if (existing.first == key) return SectionFileStatus::BAD_CONTENT;
            }
            section.values.emplace_back(std::move(key), std::move(value));
        }
        sections.push_back(std::move(section));
    }
    sections_ = std::move(sections);
    return SectionFileStatus::OK;
}

// Clears first and fills sections_ only on success, so a failure leaves the object empty. The key
// is cached, which lets a later save with the same phrase and count skip the derivation.
SectionFileStatus SectionFile::parse_encrypted(std::string_view bytes, std::string_view pass) {
    wait_for_writer();
    clear();
    std::string body;
    SectionFileStatus status = open_sealed(bytes, pass, body, derived_);
    if (status == SectionFileStatus::OK) status = decode_body(body);
    Crypto::wipe(body);
    return status;
}

// Encodes the changed sections, clears their flags and reuses the kept text of the others. Works
// on sections_ or on a started save's copy. Two sections with texts A and B give
// {"sections":[A,B]}.
std::string SectionFile::encode_body(std::vector<Section>& sections) {
    // The same text as one dump of the whole document: a compact dump of an array's element
    // does not depend on what surrounds it.
    std::string body = "{\"sections\":[";
    for (size_t i = 0; i < sections.size(); ++i) {
        Section& s = sections[i];
        if (s.changed) {
            json values = json::array();
            for (const auto& [k, v] : s.values) {
                values.push_back(json::array({TypedJson::encode(Variant(k)), TypedJson::encode(v)}));
            }
            Crypto::wipe(s.encoded);
            s.encoded = Json::dump(json::array({TypedJson::encode(Variant(s.name)), std::move(values)}));
            s.changed = false;
        }
        if (i > 0) body += ',';
        body += s.encoded;
    }
    body += "]}";
    return body;
}

std::optional<std::string> SectionFile::encode_encrypted(std::string_view pass,
                                                         SectionFileStatus* status) {
    // seal() may replace derived_, which a running worker also uses.
    wait_for_writer();
    return seal(encode_body(sections_), pass, status);
}

// Takes the body by value so that it can wipe the plain text before each return.
std::optional<std::string> SectionFile::seal(std::string body, std::string_view pass, SectionFileStatus* status) {
    auto fail = [&](SectionFileStatus why) -> std::optional<std::string> {
        Crypto::wipe(body);
        if (status) *status = why;
        return std::nullopt;
    };
    if (status) *status = SectionFileStatus::OK;
    if (body.size() + HEADER_SIZE + Crypto::GCM_TAG_SIZE > DurableFile::DEFAULT_MAX_BYTES) {
        warning("the contents ({} bytes) are too large to be saved", body.size());
        return fail(SectionFileStatus::TOO_LARGE);
    }

    // Saving again with the pass phrase of the last load or save keeps its salt, so that only
    // the first save of a run pays for the key derivation; the nonce is new every time.
    const uint32_t iterations = g_write_iterations.load();
    std::string salt;
    // The count has to match too: after set_kdf_iterations changes it, the next save takes a new
    // salt and derives again.
    if (!derived_.key.empty() && derived_.pass_digest == Crypto::sha256(pass) &&
        derived_.iterations == iterations) {
        salt = derived_.salt;
    } else if (auto fresh = Crypto::random_bytes(SALT_SIZE)) {
        salt = std::move(*fresh);
    } else {
        return fail(SectionFileStatus::CRYPTO_FAILURE);
    }
    // The key is reused between saves, and AES-GCM loses its protection if one key sees the same
    // nonce twice, so each seal draws a new one.
    const auto nonce = Crypto::random_bytes(Crypto::GCM_NONCE_SIZE);
    const std::string* key = derive(pass, salt, iterations, derived_);
    if (!nonce || !key) return fail(SectionFileStatus::CRYPTO_FAILURE);

    // From here the append order is the header layout: key_check runs when `out` holds 44 bytes
    // and header_digest when it holds 64, so a field added out of place changes what they cover.
    // The full 80 bytes are then authenticated with the body.
    std::string out(MAGIC, sizeof(MAGIC));
    put_le(out, VERSION, 2);
    out.push_back(static_cast<char>(KDF_PBKDF2_SHA256));
    out.push_back('\0');
    put_le(out, iterations, 4);
    out += salt;
    out += *nonce;
    out += key_check(*key, out);
    put_le(out, body.size(), 4);
    out += header_digest(out);
    auto sealed = Crypto::aes_gcm_seal(*key, *nonce, out, body);
    Crypto::wipe(body);
    if (!sealed) return fail(SectionFileStatus::CRYPTO_FAILURE);
    out += *sealed;
    return out;
}

SectionFileStatus SectionFile::load_encrypted_pass(const std::string& path,
                                                   std::string_view pass) {
    wait_for_writer();
    clear();
    loaded_from_backup_ = false;
    SectionFileStatus main_status = SectionFileStatus::FILE_NOT_FOUND;
    backup_status_ = SectionFileStatus::FILE_NOT_FOUND;
    // Parsing is the test of each copy, so the accepted one is already loaded when
    // read_with_backup returns.
    const auto read = DurableFile::read_with_backup(path, [&](std::string_view bytes, bool backup) {
        const SectionFileStatus s = parse_encrypted(bytes, pass);
        (backup ? backup_status_ : main_status) = s;
        return s == SectionFileStatus::OK;
    });
    if (read.source == DurableFile::Source::MAIN || read.source == DurableFile::Source::BESIDE) {
        return SectionFileStatus::OK;
    }
    if (read.source != DurableFile::Source::NONE) {
        loaded_from_backup_ = true;
        return SectionFileStatus::OK;
    }
    clear();
    // A backup that could not be read as a file (too large, a folder, a FIFO) says so.
    if (read.backup_error != FileError::OK && read.backup_error != FileError::NOT_FOUND) {
        backup_status_ = from_file_error(read.backup_error);
    }
    // A missing main file with a damaged backup still reports the damage.
    if (read.main_error == FileError::NOT_FOUND) return backup_status_;
    // A main file that could not be read reports that error; one that was read but refused reports
    // its parse status, such as WRONG_PASS, whatever the backup's was.
    if (read.main_error != FileError::OK) return from_file_error(read.main_error);
    return main_status;
}

std::optional<std::string> SectionFile::load_set_aside(const std::string& path, std::string_view pass) {
    std::vector<std::string> copies = DurableFile::set_aside_copies(path);
    // Each copy may have its own salt and so cost a key derivation of its own; the cap bounds the
    // wait.
    if (copies.size() > MAX_SET_ASIDE_TRIED) copies.resize(MAX_SET_ASIDE_TRIED);
    std::string bytes;
    for (const std::string& copy : copies) {
        if (DurableFile::read_all(copy, bytes) == FileError::OK &&
            parse_encrypted(bytes, pass) == SectionFileStatus::OK) {
            return copy;
        }
    }
    // If no copy could be read, parse_encrypted never ran and the previous contents are still here
    // to be cleared.
    clear();
    return std::nullopt;
}

SectionFileStatus SectionFile::save_encrypted_pass(const std::string& path,
                                                   std::string_view pass) {
    // Joins a started save and drops its result; call finish_save() before this if that result
    // matters.
    finish_save();
    set_aside_.clear();
    SectionFileStatus status = SectionFileStatus::OK;
    const auto bytes = encode_encrypted(pass, &status);
    if (!bytes) return status;
    return write_sealed(path, *bytes, pass);
}

// Takes a snapshot, then has a worker encode, seal and write it, so the caller may go on editing.
// A second call waits for the first save to end. The result is fetched with finish_save().
void SectionFile::start_save_encrypted_pass(const std::string& path, std::string_view pass) {
    finish_save();
    set_aside_.clear();
    // The contents as they stand: the text of each section unchanged since the last seal, and a
    // copy of the values of each changed one, which the worker encodes. A section counts as
    // unchanged from here on; its text comes back when the worker is joined.
    started_sections_.reserve(sections_.size());
    for (Section& live : sections_) {
        Section& copy = started_sections_.emplace_back();
        copy.name = live.name;
        copy.changed = live.changed;
        if (live.changed) {
            copy.values = live.values;
        } else {
            copy.encoded = live.encoded;
        }
        // Lets an edit made during the write show up as a new change, which keep_started_texts
        // relies on.
        live.changed = false;
    }
    save_started_ = true;
#ifdef __EMSCRIPTEN__
    // Written at once on the calling thread here; finish_save() then hands over the stored status
    // in the same way.
    started_status_ = write_started(path, pass);
    keep_started_texts();
#else
    // Until it is joined, only the writer touches the copy, the keys, the count and the
    // set-aside names.
    writer_ = std::thread([this, path, phrase = std::string(pass), hook = before_started_write()]() mutable {
        // The lambda holds copies of the path, phrase and hook, as the caller's may be gone by
        // now. It also holds `this`, so the object must stay in place until the join.
        if (hook) hook();
        started_status_ = write_started(path, phrase);
        Crypto::wipe(phrase);
    });
#endif
}

// Works on started_sections_, never on sections_, which the owner may be editing meanwhile.
SectionFileStatus SectionFile::write_started(const std::string& path, std::string_view pass) {
    SectionFileStatus status = SectionFileStatus::OK;
    auto bytes = seal(encode_body(started_sections_), pass, &status);
    if (!bytes) return status;
    status = write_sealed(path, *bytes, pass);
    Crypto::wipe(*bytes);
    return status;
}

// The start marked each live section as unchanged, but the new text of a changed one exists only
// in the copy. Without this step the next save would write its old or empty text. It holds after a
// failed write too, since encoding comes first. An erased section has no match, and its text is
// dropped.
void SectionFile::keep_started_texts() {
    for (Section& done : started_sections_) {
        // A section changed again since the start (or made anew) is encoded by the next seal.
        Section* live = find(done.name);
        if (live && !live->changed) {
            Crypto::wipe(live->encoded);
            live->encoded = std::move(done.encoded);
        }
        Crypto::wipe(done.encoded);
    }
    started_sections_.clear();
}

// Hands over each result once: after a start, the first call returns the status and the next one
// nullopt.
std::optional<SectionFileStatus> SectionFile::finish_save() {
    wait_for_writer();
    if (!save_started_) return std::nullopt;
    save_started_ = false;
    return started_status_;
}

// Does nothing when no worker is waiting to be joined. What the worker writes, such as
// started_status_ and the keys, may be read only after the join.
void SectionFile::wait_for_writer() {
    if (!writer_.joinable()) return;
    writer_.join();
    keep_started_texts();
}

SectionFileStatus SectionFile::write_sealed(const std::string& path, std::string_view bytes, std::string_view pass) {
    // The file being replaced becomes the backup only if it opens with this pass phrase.
    const std::string pass_digest = Crypto::sha256(pass);
    const FileError err = DurableFile::write_keeping_backup(
        path, bytes,
        [&](std::string_view old) {
            // What this file wrote itself under the same phrase (the file and, after the next
            // write, the backup) opens without decrypting it again.
            if (pass_digest == written_pass_digest_ && !old.empty() &&
                (old == written_[0] || old == written_[1])) {
                return true;
            }
            std::string body;
            // Checking older copies never changes the key that writes use.
            const bool good = open_sealed(old, pass, body, checked_) == SectionFileStatus::OK;
            Crypto::wipe(body);
            return good;
        },
        &set_aside_);
    if (err != FileError::OK) return from_file_error(err);
    // One digest covers both entries, so bytes sealed under another phrase must not move into the
    // second. Writing A and then B under one phrase leaves {B, A}; C under a new one then leaves
    // {C, empty}.
    if (pass_digest != written_pass_digest_) written_[0].clear();
    written_[1] = std::move(written_[0]);
    written_[0].assign(bytes);
    written_pass_digest_ = pass_digest;
    return SectionFileStatus::OK;
}

}  // namespace engine
