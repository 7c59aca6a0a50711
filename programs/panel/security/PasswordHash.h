#pragma once
// Passwords of the validated edition are kept only as salted PBKDF2-HMAC-SHA256 hashes and compared in constant
// time. A stored hash is one text: "pbkdf2-sha256$" iterations "$" salt "$" hash, salt and hash in base64
// (16 and 32 bytes). An empty text stands for "no password" (an empty history place) and matches nothing.
#include <QByteArray>
#include <QString>

namespace tz8::panel {

inline constexpr int cPBKDF2_ITERATIONS = 60000;
inline constexpr int cPBKDF2_SALT_BYTES = 16;
inline constexpr int cPBKDF2_HASH_BYTES = 32;

// PBKDF2 with HMAC-SHA256 (RFC 8018); derivedLength bytes.
QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int derivedLength);

// Equal length and equal bytes, in a time that depends only on the length.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b);

// A new stored hash of a password, with a fresh random salt.
QString HashPassword(const QString& password, int iterations = cPBKDF2_ITERATIONS);
// Whether the password matches a stored hash; false for an empty or malformed hash.
bool VerifyPassword(const QString& password, const QString& storedHash);
// Whether a text has the form of a stored hash.
bool IsPasswordHash(const QString& storedHash);
// Spends the time of one verification without a hash to compare (so that a wrong user name takes as long as a
// wrong password).
void SpendVerificationTime(const QString& password);

}  // namespace tz8::panel
