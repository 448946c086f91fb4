#pragma once

#include <QByteArray>

namespace bremlo {

// PBKDF2 with HMAC-SHA1 (RFC 8018): `bytes` bytes of key from a passphrase and a salt, as the engine
// derives a file's key.
QByteArray deriveKeyPbkdf2Sha1(const QByteArray& passphrase, const QByteArray& salt, int iterations,
                               int bytes);

}  // namespace bremlo
