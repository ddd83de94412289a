/*
 * Wraps OpenSSL calls in functions that share no state of their own: each builds its result in a
 * fresh string sized before OpenSSL writes into it. Lengths that OpenSSL takes as int are checked
 * before they are cast. Failure comes back as nullopt, except from the HMAC functions, which
 * return an empty string. Sealing and opening follow the same order: key and nonce, then the
 * additional data, then the text, then the tag.
 */
#include "engine/io/crypto.h"

#include <climits>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace engine {

namespace {

// Lets unique_ptr free the cipher context on every early return of seal and open.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

const unsigned char* bytes_of(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

unsigned char* bytes_of(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// Guards the casts to int below: a larger size would turn into a wrong or negative length.
bool fits_int(size_t n) { return n <= static_cast<size_t>(INT_MAX); }

}  // namespace

std::string Crypto::sha256(std::string_view data) {
    std::string out(SHA256_SIZE, '\0');
    SHA256(bytes_of(data), data.size(), bytes_of(out));
    return out;
}

std::string Crypto::sha256_hex(std::string_view data) { return to_hex(sha256(data)); }

// An empty result means failure, since a real one has 32 bytes. The hexadecimal form passes it on
// as an empty string, so callers must check before comparing.
std::string Crypto::hmac_sha256(std::string_view key, std::string_view data) {
    std::string out(SHA256_SIZE, '\0');
    unsigned int length = 0;
    // An empty key still needs a valid pointer.
    static const unsigned char empty = 0;
    const unsigned char* key_bytes = key.empty() ? &empty : bytes_of(key);
    if (!fits_int(key.size()) ||
        !HMAC(EVP_sha256(), key_bytes, static_cast<int>(key.size()), bytes_of(data), data.size(),
              bytes_of(out), &length)) {
        return {};
    }
    out.resize(length);
    return out;
}

std::string Crypto::hmac_sha256_hex(std::string_view key, std::string_view data) {
    return to_hex(hmac_sha256(key, data));
}

std::optional<std::string> Crypto::random_bytes(size_t count) {
    std::string out(count, '\0');
    // Zero bytes is a success with an empty string, and the random source is not asked.
    if (count == 0) return out;
    if (!fits_int(count) || RAND_bytes(bytes_of(out), static_cast<int>(count)) != 1) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> Crypto::uuid_v4() {
    auto bytes = random_bytes(16);
    if (!bytes) return std::nullopt;
    std::string& b = *bytes;
    // The high half of byte 6 holds the version, 4, and the low half stays random: 0xAB becomes
    // 0x4B.
    b[6] = static_cast<char>((static_cast<unsigned char>(b[6]) & 0x0F) | 0x40);
    // The top two bits of byte 8 are set to 10, the variant: 0xFF becomes 0xBF, so the fourth
    // group starts with 8, 9, a or b.
    b[8] = static_cast<char>((static_cast<unsigned char>(b[8]) & 0x3F) | 0x80);
    const std::string hex = to_hex(b);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

std::string Crypto::to_hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, because a negative char would shift to a negative index into digits. 0xAF gives
    // "af".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0x0F]);
    }
    return out;
}

std::optional<std::string> Crypto::pbkdf2_sha256(std::string_view pass, std::string_view salt,
                                                 uint32_t iterations, size_t key_size) {
    // Zero iterations are refused here, as are sizes and counts that the int parameters cannot
    // hold.
    if (iterations == 0 || iterations > static_cast<uint32_t>(INT_MAX) || !fits_int(pass.size()) ||
        !fits_int(salt.size()) || !fits_int(key_size)) {
        return std::nullopt;
    }
    std::string key(key_size, '\0');
    if (PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), bytes_of(salt),
                          static_cast<int>(salt.size()), static_cast<int>(iterations),
                          EVP_sha256(), static_cast<int>(key_size), bytes_of(key)) != 1) {
        return std::nullopt;
    }
    return key;
}

// The caller supplies the nonce and must never use one twice with the same key: GCM then loses
// both its secrecy and its authentication. The nonce is not part of the result, so it has to be
// kept for opening.
std::optional<std::string> Crypto::aes_gcm_seal(std::string_view key, std::string_view nonce,
                                                std::string_view aad, std::string_view plain) {
    if (key.size() != AES_KEY_SIZE || nonce.size() != GCM_NONCE_SIZE || !fits_int(aad.size()) ||
        !fits_int(plain.size())) {
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    std::string out(plain.size() + GCM_TAG_SIZE, '\0');
    int length = 0;
    int total = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes_of(key),
                           bytes_of(nonce)) != 1) {
        return std::nullopt;
    }
    // A null output buffer tells OpenSSL that these bytes are only authenticated. The step has to
    // come before the text.
    if (!aad.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes_of(aad),
                                          static_cast<int>(aad.size())) != 1) {
        return std::nullopt;
    }
    if (!plain.empty()) {
        if (EVP_EncryptUpdate(ctx.get(), bytes_of(out), &length, bytes_of(plain),
                              static_cast<int>(plain.size())) != 1) {
            return std::nullopt;
        }
        total = length;
    }
    // Finishing completes the tag, so it must come before the tag is fetched. GCM adds no padding:
    // 5 bytes of text give 5 of cipher text and 21 in all.
    if (EVP_EncryptFinal_ex(ctx.get(), bytes_of(out) + total, &length) != 1) return std::nullopt;
    total += length;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, GCM_TAG_SIZE,
                            bytes_of(out) + total) != 1) {
        return std::nullopt;
    }
    out.resize(total + GCM_TAG_SIZE);
    return out;
}

std::optional<std::string> Crypto::aes_gcm_open(std::string_view key, std::string_view nonce,
                                                std::string_view aad, std::string_view sealed) {
    // Anything shorter than a tag is refused, which keeps the subtraction below from wrapping.
    // Exactly 16 bytes is valid: an empty text with its tag.
    if (key.size() != AES_KEY_SIZE || nonce.size() != GCM_NONCE_SIZE ||
        sealed.size() < GCM_TAG_SIZE || !fits_int(aad.size()) || !fits_int(sealed.size())) {
        return std::nullopt;
    }
    const std::string_view cipher = sealed.substr(0, sealed.size() - GCM_TAG_SIZE);
    // A copy, because the control call takes a pointer to non-const bytes.
    std::string tag(sealed.substr(cipher.size()));
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    std::string out(cipher.size() + 16, '\0');
    int length = 0;
    int total = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes_of(key),
                           bytes_of(nonce)) != 1) {
        return std::nullopt;
    }
    if (!aad.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes_of(aad),
                                          static_cast<int>(aad.size())) != 1) {
        return std::nullopt;
    }
    if (!cipher.empty()) {
        if (EVP_DecryptUpdate(ctx.get(), bytes_of(out), &length, bytes_of(cipher),
                              static_cast<int>(cipher.size())) != 1) {
            return std::nullopt;
        }
        total = length;
    }
    // The expected tag must be set before the final call, which does the comparison. Until that
    // succeeds, the bytes in out are unverified and must not leave this function.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, GCM_TAG_SIZE, bytes_of(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes_of(out) + total, &length) != 1) {
        // Never hand out plain text that failed authentication.
        wipe(out);
        return std::nullopt;
    }
    total += length;
    out.resize(total);
    return out;
}

void Crypto::wipe(std::string& secret) {
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is not
    // read again. It has to run before clear, which sets the size to zero.
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace engine
