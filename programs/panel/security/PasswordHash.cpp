/*
 * Derives, stores and checks password hashes with PBKDF2 over HMAC-SHA256. THmac prepares the
 * padded inner and outer keys once and reuses two SHA-256 objects for every MAC. Pbkdf2HmacSha256
 * runs one chain of MACs per 32-byte block. HashPassword and VerifyPassword wrap it in the
 * "prefix$iterations$salt$hash" text that ParseHash checks.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace tz8::panel {

namespace {

constexpr char cPREFIX[] = "pbkdf2-sha256";
constexpr int cBLOCK = 64;  // SHA-256 block size
// Stored hashes with more iterations than this are refused by ParseHash, which bounds the work of
// one verification.
constexpr int cMAX_ITERATIONS = 10000000;

struct THmacKey {
  QByteArray Inner, Outer;  // key XOR ipad, key XOR opad
};

// A key longer than the 64-byte block is first hashed to 32 bytes; every key is then zero-padded
// to 64 bytes before the two pads are applied.
THmacKey MakeHmacKey(const QByteArray& key) {
  QByteArray k = key.size() > cBLOCK ? QCryptographicHash::hash(key, QCryptographicHash::Sha256) : key;
  k.resize(cBLOCK, '\0');
  THmacKey h{k, k};
  for (int i = 0; i < cBLOCK; ++i) {
    h.Inner[i] = char(h.Inner[i] ^ 0x36);
    h.Outer[i] = char(h.Outer[i] ^ 0x5c);
  }
  return h;
}

class THmac {
 public:
  explicit THmac(const QByteArray& key) : FKey(MakeHmacKey(key)) {}
  // Both hash objects are reset before use, so one THmac can compute many MACs in a row with the
  // same key.
  QByteArray Mac(const QByteArray& message) {
    FInner.reset();
    FInner.addData(FKey.Inner);
    FInner.addData(message);
    FOuter.reset();
    FOuter.addData(FKey.Outer);
    FOuter.addData(FInner.resultView());
    return FOuter.result();
  }

 private:
  THmacKey FKey;
  QCryptographicHash FInner{QCryptographicHash::Sha256}, FOuter{QCryptographicHash::Sha256};
};

QByteArray ToBytes(const QString& password) { return password.toUtf8(); }

}  // namespace

QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int derivedLength) {
  if (iterations < 1 || derivedLength < 1) return {};
  THmac hmac(password);
  QByteArray out;
  // Blocks are numbered from 1, and the number goes after the salt as four big-endian bytes; 40
  // requested bytes take two 32-byte blocks, cut to 40 at the end.
  for (quint32 block = 1; out.size() < derivedLength; ++block) {
    QByteArray first = salt;
    first.append(char(block >> 24)).append(char(block >> 16)).append(char(block >> 8)).append(char(block));
    QByteArray u = hmac.Mac(first);
    QByteArray t = u;
    // Each block is the XOR of all iterations' MACs, each MAC taken over the previous one.
    for (int i = 1; i < iterations; ++i) {
      u = hmac.Mac(u);
      for (int j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
    }
    out.append(t);
  }
  out.truncate(derivedLength);
  return out;
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Every byte pair is compared and the differences collected, so the loop does not stop at the
  // first difference.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

QString HashPassword(const QString& password, int iterations) {
  QByteArray salt(cPBKDF2_SALT_BYTES, '\0');
  // A fresh 16-byte salt from the system generator, so the same password gives a different stored
  // text each time.
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  const QByteArray hash = Pbkdf2HmacSha256(ToBytes(password), salt, iterations, cPBKDF2_HASH_BYTES);
  return QStringLiteral("%1$%2$%3$%4")
      .arg(QLatin1String(cPREFIX), QString::number(iterations), QString::fromLatin1(salt.toBase64()),
           QString::fromLatin1(hash.toBase64()));
}

namespace {

struct TParsedHash {
  int Iterations = 0;
  QByteArray Salt, Hash;
};

// Needs exactly four parts, the known prefix, an iteration count from 1 to cMAX_ITERATIONS, a
// non-empty salt and a 32-byte hash, both in valid base64; an empty text fails the split check.
bool ParseHash(const QString& text, TParsedHash& parsed) {
  const QStringList parts = text.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != QLatin1String(cPREFIX)) return false;
  bool ok = false;
  parsed.Iterations = parts[1].toInt(&ok);
  if (!ok || parsed.Iterations < 1 || parsed.Iterations > cMAX_ITERATIONS) return false;
  const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!salt || !hash || (*salt).isEmpty() || (*hash).size() != cPBKDF2_HASH_BYTES) return false;
  parsed.Salt = *salt;
  parsed.Hash = *hash;
  return true;
}

}  // namespace

bool IsPasswordHash(const QString& storedHash) {
  TParsedHash parsed;
  return ParseHash(storedHash, parsed);
}

// A stored text that does not parse is a mismatch and costs no hashing time.
bool VerifyPassword(const QString& password, const QString& storedHash) {
  TParsedHash parsed;
  if (!ParseHash(storedHash, parsed)) return false;
  return ConstantTimeEqual(Pbkdf2HmacSha256(ToBytes(password), parsed.Salt, parsed.Iterations, cPBKDF2_HASH_BYTES),
                           parsed.Hash);
}

// Uses a fixed salt and the default iteration count; the result is thrown away.
void SpendVerificationTime(const QString& password) {
  static const QByteArray salt(cPBKDF2_SALT_BYTES, 'x');
  (void)Pbkdf2HmacSha256(ToBytes(password), salt, cPBKDF2_ITERATIONS, cPBKDF2_HASH_BYTES);
}

}  // namespace tz8::panel
