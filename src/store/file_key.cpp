#include "store/file_key.h"

// The digest's own functions: a copy of a context is a plain copy, where the library's general
// interface gives each copy a context of its own on the heap, which costs more than the hash.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

namespace bremlo {
namespace {

constexpr std::size_t kBlockBytes = 64;

// Appends the digest of the context's message so far and the given bytes.
void finish(SHA_CTX context, const unsigned char* data, std::size_t size, unsigned char* digest) {
    SHA1_Update(&context, data, size);
    SHA1_Final(digest, &context);
}

}  // namespace

QByteArray deriveKeyPbkdf2Sha1(const QByteArray& passphrase, const QByteArray& salt, int iterations,
                               int bytes) {
    unsigned char key[kBlockBytes] = {};
    const auto* secret = reinterpret_cast<const unsigned char*>(passphrase.constData());
    const auto secretSize = static_cast<std::size_t>(passphrase.size());
    if (secretSize > kBlockBytes)
        SHA1(secret, secretSize, key);
    else
        std::memcpy(key, secret, secretSize);
    // The HMAC's inner and outer pads, hashed once: every round goes on from these two states.
    unsigned char pad[kBlockBytes];
    SHA_CTX inner;
    SHA_CTX outer;
    for (std::size_t i = 0; i < kBlockBytes; ++i) pad[i] = static_cast<unsigned char>(key[i] ^ 0x36);
    SHA1_Init(&inner);
    SHA1_Update(&inner, pad, kBlockBytes);
    for (std::size_t i = 0; i < kBlockBytes; ++i) pad[i] = static_cast<unsigned char>(key[i] ^ 0x5c);
    SHA1_Init(&outer);
    SHA1_Update(&outer, pad, kBlockBytes);

    QByteArray derived;
    for (quint32 block = 1; derived.size() < bytes; ++block) {
        const unsigned char number[4] = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        SHA_CTX first = inner;
        SHA1_Update(&first, salt.constData(), static_cast<std::size_t>(salt.size()));
        unsigned char u[SHA_DIGEST_LENGTH];
        finish(first, number, sizeof number, u);
        finish(outer, u, sizeof u, u);
        unsigned char sum[SHA_DIGEST_LENGTH];
        std::memcpy(sum, u, sizeof u);
        for (int round = 1; round < iterations; ++round) {
            finish(inner, u, sizeof u, u);
            finish(outer, u, sizeof u, u);
            for (std::size_t k = 0; k < sizeof sum; ++k) sum[k] ^= u[k];
        }
        const auto take = std::min<qsizetype>(bytes - derived.size(), SHA_DIGEST_LENGTH);
        derived.append(reinterpret_cast<const char*>(sum), take);
    }
    return derived;
}

}  // namespace bremlo
