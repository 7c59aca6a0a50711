/*
 * Loads and saves the security container: payload bytes followed by a two-byte CRC-16 in
 * little-endian order. Load checks the checksum before it replaces FData, and Save computes it
 * over FData and writes through SaveWholeFile. The running value is kept in FCrc and updated byte
 * by byte through UpdateCrc16.
 */
#include "SecurityFile.h"

#include <QFile>

#include "RS232c.h"
#include "SaveFile.h"

namespace tz8::panel {

const char* ResSFName(TResSF result) {
  switch (result) {
    case cSF_OK:
      return "OK";
    case cSF_UNKNOWN:
      return "bad checksum";
    case cSF_ERR_OPEN:
      return "cannot be read";
    case cSF_ERR_SIZE:
      return "too short";
    case cSF_ERR_SAVE:
      return "cannot be written";
  }
  // Values outside the enum give "?".
  return "?";
}

void TSecurityFile::UpdateCrc(uint8_t b) { FCrc = UpdateCrc16(FCrc, b); }

// Starts from 0xFFFF like Load and Save, so the result equals the two bytes that Save appends.
uint16_t TSecurityFile::Checksum(const QByteArray& payload) {
  uint16_t crc = 0xFFFF;
  for (const char c : payload) crc = UpdateCrc16(crc, uint8_t(c));
  return crc;
}

TResSF TSecurityFile::Load(const QString& sFilename) {
  QFile file(sFilename);
  if (!file.open(QIODevice::ReadOnly)) return cSF_ERR_OPEN;
  const QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError) return cSF_ERR_OPEN;
  // For a 10-byte file the CRC is taken over bytes 0 to 7 and compared with byte 8 (low) and byte
  // 9 (high).
  if (content.size() <= 2) return cSF_ERR_SIZE;
  const qsizetype n = content.size() - 2;
  FCrc = 0xFFFF;
  for (qsizetype i = 0; i < n; ++i) UpdateCrc(uint8_t(content[i]));
  const uint16_t stored = uint16_t(uint8_t(content[n]) | (uint8_t(content[n + 1]) << 8));
  if (stored != FCrc) return cSF_UNKNOWN;
  FData = content.left(n);
  FPosition = 0;
  return cSF_OK;
}

TResSF TSecurityFile::Save(const QString& sFilename) {
  FCrc = 0xFFFF;
  for (const char c : FData) UpdateCrc(uint8_t(c));
  QByteArray content = FData;
  content.append(char(FCrc & 0xFF));
  content.append(char(FCrc >> 8));
  // The position is set before the write is attempted, so it points at the end even when the save
  // fails.
  FPosition = FData.size();
  // Readable by the owner only, whatever the umask: the users file holds the password hashes.
  return SaveWholeFile(sFilename, content, nullptr, cSF_FILE_MODE) ? cSF_OK : cSF_ERR_SAVE;
}

}  // namespace tz8::panel
