// libFuzzer target for the encrypted sectioned file loader.
//
// The first input byte picks what the rest is: even, the bytes of a whole file; odd, the
// plain body, sealed here with a known pass phrase so that the decoder behind the
// authentication is reached too. A body that loads must save and load again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/crypto.h"
#include "engine/io/section_file.h"
#include "engine/io/typed_json.h"

namespace {

using engine::Crypto;
using engine::SectionFile;
using engine::SectionFileStatus;

constexpr std::string_view PASS = "fuzzing pass phrase";

void put_le(std::string& b, uint64_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A file of format version 1 holding `body`, made the way the saver makes one.
std::string seal(std::string_view body) {
    const std::string salt(16, 's');
    const std::string nonce(12, 'n');
    const std::string key = Crypto::pbkdf2_sha256(PASS, salt, 1, 32).value();
    std::string out("MKSF\x1a\r\n\0", 8);
    put_le(out, 1, 2);
    out.push_back(1);
    out.push_back(0);
    put_le(out, 1, 4);
    out += salt;
    out += nonce;
    out += Crypto::hmac_sha256(key, out).substr(0, 16);
    put_le(out, body.size(), 4);
    return out + Crypto::aes_gcm_seal(key, nonce, out, body).value();
}

std::string fingerprint(const SectionFile& file) {
    std::string out;
    for (const auto& section : file.get_sections()) {
        out += section + '\n';
        for (const auto& key : file.get_section_keys(section)) {
            out += key + '=' + engine::TypedJson::encode(file.get_value(section, key)).dump(
                                   -1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += '\n';
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SectionFile::set_kdf_iterations(1, 1);
    engine::set_log_sink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1 << 16)) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = (data[0] & 1) ? seal(rest) : std::string(rest);
    SectionFile file;
    const SectionFileStatus status = file.parse_encrypted(bytes, PASS);
    if (status != SectionFileStatus::OK) {
        if (!file.get_sections().empty()) std::abort();
        return 0;
    }
    const std::string before = fingerprint(file);
    const auto saved = file.encode_encrypted(PASS);
    if (!saved) std::abort();
    SectionFile again;
    if (again.parse_encrypted(*saved, PASS) != SectionFileStatus::OK) std::abort();
    if (fingerprint(again) != before) std::abort();
    return 0;
}
