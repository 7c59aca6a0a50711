// Fuzz entry point of the validated edition's files and audit-log link. The first byte picks what the rest is:
//   bits 1-2: 0 a users file, 1 an audit-trail file, 2 the byte stream of an audit-log connection, 3 a file read
//             both ways;
//   bit 0:    for the files, the checksum is appended, so the fuzzer reaches the data packet behind the container.
// Properties: a packet that decodes encodes to bytes that decode again and encode the same (so what the panel
// writes reads back the same); a link message comes through the link as it was sent; a split message joins
// again to its text.
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "AuditLogClient.h"
#include "AuditTrail.h"
#include "FuzzSupport.h"
#include "PasswordHash.h"
#include "SecurityFile.h"
#include "UserStore.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

void CheckUsers(const QByteArray& payload) {
  QList<TUserRecord> users;
  if (!DecodeUsers(payload, users)) return;
  const QByteArray written = EncodeUsers(users);
  QList<TUserRecord> again;
  fuzz::CheckProperty(DecodeUsers(written, again), "a written users packet decodes", written.toHex());
  fuzz::CheckProperty(EncodeUsers(again) == written, "a written users packet reads back the same", written.toHex());
  for (const TUserRecord& u : users) (void)IsPasswordHash(u.PW);
}

void CheckEntries(const QByteArray& payload) {
  QList<TAuditEntry> entries;
  if (!DecodeAuditEntries(payload, entries)) return;
  const QByteArray written = EncodeAuditEntries(entries);
  QList<TAuditEntry> again;
  fuzz::CheckProperty(DecodeAuditEntries(written, again), "a written audit packet decodes", written.toHex());
  fuzz::CheckProperty(EncodeAuditEntries(again) == written, "a written audit packet reads back the same",
                      written.toHex());
  TAuditFilter filter;
  filter.bUser = filter.bProgram = filter.bSN = true;
  if (!entries.isEmpty()) {
    filter.sUser = entries.front().USER;
    filter.sProgram = entries.front().PROGRAM;
    filter.sSN = entries.front().SN;
  }
  (void)filter.Expression();
  (void)FilterAuditEntries(entries, filter, entries.size() % 2 == 0);
}

void CheckFile(const QByteArray& content, bool users, bool entries) {
  const QString path = fuzz::FuzzFilePath(QStringLiteral("fuzz.mus"));
  if (!fuzz::WriteFuzzFile(path, content)) return;
  TSecurityFile file;
  if (file.Load(path) != cSF_OK) return;
  if (users) CheckUsers(file.Data());
  if (entries) CheckEntries(file.Data());
}

// The stream of one connection, delivered in pieces whose sizes come from the input.
void CheckLink(fuzz::TFuzzInput& in) {
  QByteArray buffer;
  QStringList messages;
  while (!in.Empty()) {
    buffer += in.Bytes(size_t(in.Byte()) + 1);
    messages += TakeAuditMessages(buffer);
  }
  for (const QString& text : messages) {
    QString program, sn, message;
    SplitAuditText(text, program, sn, message);
    if (!program.isEmpty())
      fuzz::CheckProperty(program + QLatin1Char(';') + sn + QLatin1Char(';') + message == text,
                          "a split message joins again", text.toUtf8());
    else
      fuzz::CheckProperty(message == text, "a message without fields stays whole", text.toUtf8());

    // What a client sends arrives as it was sent (line breaks become blanks).
    QByteArray sent = EncodeAuditMessage(text);
    if (sent.size() - 1 <= cAUDIT_MAX_LINE) {
      const QStringList received = TakeAuditMessages(sent);
      QString expected = text;
      expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
      fuzz::CheckProperty(received == QStringList{expected} && sent.isEmpty(), "a link message arrives as sent",
                          text.toUtf8());
    }

    // The entry the panel stores for it reads back as stored.
    CheckEntries(EncodeAuditEntries({TAuditEntry{1.5, QStringLiteral("user"), program, message, sn}}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const int kind = (mode >> 1) & 3;
  if (kind == 2) {
    CheckLink(in);
    return 0;
  }
  QByteArray content = in.Rest();
  if (mode & 1) {
    const uint16_t crc = TSecurityFile::Checksum(content);
    content += char(crc & 0xFF);
    content += char(crc >> 8);
  }
  CheckFile(content, kind == 0 || kind == 3, kind == 1 || kind == 3);
  return 0;
}
