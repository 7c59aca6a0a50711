#pragma once
// The container of the validated edition's users file and audit-trail files: the payload bytes followed by the
// CRC-16 of the payload (start 0xFFFF, reflected polynomial 0xA001, no final XOR), little-endian. The checksum
// detects damage and changes made outside the panel; it guards nothing else. The payload is a data packet
// (DataPacket.h). The CRC is folded byte by byte, so payloads of any size (also over 65535 bytes) are covered.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tz8::panel {

enum TResSF {
  cSF_OK = 0,        // loaded or saved
  cSF_UNKNOWN = 1,   // checksum mismatch: not a valid container
  cSF_ERR_OPEN = 2,  // the file cannot be opened or read
  cSF_ERR_SIZE = 3,  // the file has 2 bytes or less
  cSF_ERR_SAVE = 4   // the file cannot be written
};

// The rights of the users and audit files, and of the audit folder the panel makes: the owner's only.
inline constexpr int cSF_FILE_MODE = 0600;
inline constexpr int cSF_FOLDER_MODE = 0700;

// The name of a result for logs and messages.
const char* ResSFName(TResSF result);

class TSecurityFile {
 public:
  // Loads the file: with cSF_OK the payload replaces Data() and the position is 0; otherwise Data() is unchanged.
  TResSF Load(const QString& sFilename);
  // Writes the payload and its checksum to a temporary file that replaces sFilename only when it was written
  // whole, so a failed save leaves the old file as it was. The file gets the rights cSF_FILE_MODE. The position is
  // at the end afterwards.
  TResSF Save(const QString& sFilename);

  QByteArray& Data() { return FData; }
  const QByteArray& Data() const { return FData; }
  qint64 Position() const { return FPosition; }

  // The checksum of a payload as the container stores it.
  static uint16_t Checksum(const QByteArray& payload);

 private:
  void UpdateCrc(uint8_t b);

  QByteArray FData;
  qint64 FPosition = 0;
  uint16_t FCrc = 0xFFFF;
};

}  // namespace tz8::panel
