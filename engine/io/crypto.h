#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Hashes, message authentication, secure random bytes and authenticated encryption, all done
// by OpenSSL. Byte strings travel as std::string; nothing here logs or keeps its inputs.
class Crypto {
public:
    static constexpr size_t SHA256_SIZE = 32;
    static constexpr size_t AES_KEY_SIZE = 32;
    static constexpr size_t GCM_NONCE_SIZE = 12;
    static constexpr size_t GCM_TAG_SIZE = 16;

    // SHA-256 of `data`: 32 raw bytes, or 64 lower-case hexadecimal characters.
    static std::string sha256(std::string_view data);
    static std::string sha256_hex(std::string_view data);
    // HMAC-SHA-256 of `data` under `key` (the key's bytes as given).
    static std::string hmac_sha256(std::string_view key, std::string_view data);
    static std::string hmac_sha256_hex(std::string_view key, std::string_view data);

    // `count` bytes from the operating system's secure random source; nullopt when it fails.
    static std::optional<std::string> random_bytes(size_t count);
    // A random (version 4) UUID such as "3f2b8c1e-9a4d-4f6b-8e2a-1c5d7e9f0a3b"; nullopt when
    // the random source fails.
    static std::optional<std::string> uuid_v4();

    // Lower-case hexadecimal text of raw bytes.
    static std::string to_hex(std::string_view bytes);

    // A key of `key_size` bytes from a pass phrase by PBKDF2-HMAC-SHA-256; nullopt on failure.
    static std::optional<std::string> pbkdf2_sha256(std::string_view pass, std::string_view salt,
                                                    uint32_t iterations, size_t key_size);

    // AES-256-GCM with a 32-byte key and a 12-byte nonce; `aad` is authenticated but not
    // encrypted. seal gives the cipher text followed by the 16-byte tag.
    static std::optional<std::string> aes_gcm_seal(std::string_view key, std::string_view nonce,
                                                   std::string_view aad,
                                                   std::string_view plain);
    // Opens what seal made (cipher text followed by its tag); nullopt when the key, nonce, aad
    // or any byte does not match.
    static std::optional<std::string> aes_gcm_open(std::string_view key, std::string_view nonce,
                                                   std::string_view aad,
                                                   std::string_view sealed);

    // Overwrites a buffer holding secret bytes so that they do not linger in freed memory.
    static void wipe(std::string& secret);
};

}  // namespace engine
