/*
 * Checks the Crypto helpers in three groups: hashes against published test vectors, random bytes
 * and UUIDs by their form and by being distinct, and AES-GCM by sealing a text and opening it
 * again. Functions that can fail return an optional, so the tests assert that a value is there
 * before using it, or expect none when an argument has been altered.
 */
#include "engine/io/crypto.h"

#include <set>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(IoCrypto, HashesMatchPublishedVectors) {
    EXPECT_EQ(Crypto::sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The raw digest has 32 bytes, half the 64 characters of the hexadecimal form.
    EXPECT_EQ(Crypto::sha256("abc").size(), 32u);
    // RFC 4231, test case 2.
    EXPECT_EQ(Crypto::hmac_sha256_hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The length is explicit because the digest has a zero byte at index 17; built from the bare
    // literal, the string would stop after 17 bytes.
    EXPECT_EQ(Crypto::hmac_sha256("Jefe", "what do ya want for nothing?"),
              std::string("\x5b\xdc\xc1\x46\xbf\x60\x75\x4e\x6a\x04\x24\x26\x08\x95\x75\xc7"
                          "\x5a\x00\x3f\x08\x9d\x27\x39\x83\x9d\xec\x58\xb9\x64\xec\x38\x43",
                          32));
    // RFC 7914, PBKDF2-HMAC-SHA-256 with P = "passwd", S = "salt", c = 1.
    EXPECT_EQ(Crypto::to_hex(Crypto::pbkdf2_sha256("passwd", "salt", 1, 16).value_or("")),
              "55ac046e56e3089fec1691c22544b605");
}

TEST(IoCrypto, RandomBytesAndUuids) {
    const auto a = Crypto::random_bytes(32);
    const auto b = Crypto::random_bytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    // Two independent draws of 256 bits are equal with a chance of 1 in 2^256, so equality means
    // the generator repeats itself.
    EXPECT_NE(*a, *b);
    // xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx in lower-case hexadecimal.
    auto is_uuid = [](const std::string& id) {
        // The length is tested first, so the indices 14 and 19 are in range when they are read.
        // They are the first characters of the third and fourth groups: 8 + 1 + 4 + 1 = 14, and 5
        // more give 19.
        if (id.size() != 36 || id[14] != '4' || std::string("89ab").find(id[19]) == std::string::npos) {
            return false;
        }
        for (size_t i = 0; i < id.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            // Catches both mistakes at once, a dash missing from its place and a dash anywhere
            // else.
            if (dash != (id[i] == '-')) return false;
            if (!dash && std::string("0123456789abcdef").find(id[i]) == std::string::npos) {
                return false;
            }
        }
        return true;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const auto id = Crypto::uuid_v4();
        ASSERT_TRUE(id);
        EXPECT_TRUE(is_uuid(*id)) << *id;
        seen.insert(*id);
    }
    // The set drops duplicates, so 100 entries mean that no id came twice.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(IoCrypto, SealedDataOpensOnlyWithTheSameKeyNonceAndAad) {
    // 32 bytes make an AES-256 key, and 12 bytes are the usual GCM nonce length.
    const std::string key(32, 'k');
    const std::string nonce(12, 'n');
    const auto sealed = Crypto::aes_gcm_seal(key, nonce, "header", "secret text");
    ASSERT_TRUE(sealed);
    // GCM does not pad: the 11 characters of text stay 11 bytes, followed by the tag.
    EXPECT_EQ(sealed->size(), 11u + Crypto::GCM_TAG_SIZE);
    EXPECT_EQ(Crypto::aes_gcm_open(key, nonce, "header", *sealed), "secret text");
    // From here each call changes one thing, in turn the key, the nonce, the case of one letter in
    // the header and the sealed bytes, and authentication has to fail each time.
    EXPECT_FALSE(Crypto::aes_gcm_open(std::string(32, 'x'), nonce, "header", *sealed));
    EXPECT_FALSE(Crypto::aes_gcm_open(key, std::string(12, 'm'), "header", *sealed));
    EXPECT_FALSE(Crypto::aes_gcm_open(key, nonce, "Header", *sealed));
    EXPECT_FALSE(Crypto::aes_gcm_open(key, nonce, "header", sealed->substr(1)));
    EXPECT_FALSE(Crypto::aes_gcm_open(key, nonce, "header", "short"));
    EXPECT_FALSE(Crypto::aes_gcm_seal("short key", nonce, "", "x"));
    // Empty text is valid input: opening it gives an empty string, which differs from the empty
    // optional of a refusal.
    EXPECT_EQ(Crypto::aes_gcm_open(key, nonce, "", *Crypto::aes_gcm_seal(key, nonce, "", "")), "");
}

}  // namespace
}  // namespace engine
