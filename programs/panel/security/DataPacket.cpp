/*
 * Builds, reads and serialises a small typed table of named fields and rows, the payload format of
 * the security files. Rows live as lists of QVariant ordered like FFields, and every access goes
 * through FieldIndex, so field names decide which column is used. Encode writes the magic, the
 * version, the field definitions, the row count and then each row's values field by field,
 * little-endian. Decode reads that layout back through TReader, matching stored fields to this
 * packet's fields by name. It replaces the rows only after the whole input was read without error.
 */
#include "DataPacket.h"

#include <QtEndian>
#include <cstring>

namespace tz8::panel {

namespace {

// Low byte first, so PutWord(0x0102) appends 0x02 then 0x01; TReader::Word reads it back the same
// way.
void PutWord(QByteArray& out, uint16_t v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}

void PutCardinal(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// The double's bit pattern is copied as a 64-bit integer and written little-endian, which
// TReader::Double reverses by the same memcpy.
void PutDouble(QByteArray& out, double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) out.append(char((bits >> (8 * i)) & 0xFF));
}

// Reads little-endian values with bounds checks; once a read fails every later read fails too.
class TReader {
 public:
  // Only a reference to the bytes is held, so the reader must not outlive the array passed in.
  explicit TReader(const QByteArray& bytes) : FBytes(bytes) {}
  bool Ok() const { return FOk; }
  bool AtEnd() const { return FPos == FBytes.size(); }
  // Fails when n is negative or more than the bytes left; a failure also sets FOk false, so every
  // later call returns nullptr even for n = 0.
  const char* Take(qsizetype n) {
    if (!FOk || n < 0 || FBytes.size() - FPos < n) {
      FOk = false;
      return nullptr;
    }
    const char* p = FBytes.constData() + FPos;
    FPos += n;
    return p;
  }
  uint8_t Byte() {
    const char* p = Take(1);
    return p ? uint8_t(*p) : 0;
  }
  uint16_t Word() {
    const char* p = Take(2);
    return p ? qFromLittleEndian<uint16_t>(p) : 0;
  }
  uint32_t Cardinal() {
    const char* p = Take(4);
    return p ? qFromLittleEndian<uint32_t>(p) : 0;
  }
  double Double() {
    const char* p = Take(8);
    if (!p) return 0;
    const uint64_t bits = qFromLittleEndian<uint64_t>(p);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // An invalid n (for example from a failed earlier read) yields an empty string and leaves the
  // reader failed.
  QString Utf8(qsizetype n) {
    const char* p = Take(n);
    return p ? QString::fromUtf8(p, n) : QString();
  }

 private:
  const QByteArray& FBytes;
  qsizetype FPos = 0;
  bool FOk = true;
};

}  // namespace

// Linear search, case-insensitive; with duplicate names the first one wins.
int TDataPacket::FieldIndex(const QString& name) const {
  for (int i = 0; i < FFields.size(); ++i)
    if (FFields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Word values are kept as uint QVariants so that toUInt in Word() and Encode reads them without
// conversion surprises.
QVariant TDataPacket::EmptyValue(TFieldType type) {
  switch (type) {
    case TFieldType::Text:
      return QString();
    case TFieldType::Word:
      return QVariant::fromValue<uint>(0);
    case TFieldType::DateTime:
      return 0.0;
  }
  return {};
}

// The new row holds one empty value per field, in field order, so later SetValue calls can index
// it directly.
int TDataPacket::Append() {
  QList<QVariant> row;
  for (const TFieldDef& f : FFields) row << EmptyValue(f.Type);
  FRows << row;
  return int(FRows.size()) - 1;
}

// An unknown field or a row out of range gives an invalid QVariant, which the typed getters turn
// into "", 0 or 0.0.
QVariant TDataPacket::Value(int row, const QString& field) const {
  const int i = FieldIndex(field);
  if (i < 0 || row < 0 || row >= FRows.size()) return {};
  return FRows[row][i];
}

void TDataPacket::SetValue(int row, const QString& field, const QVariant& value) {
  const int i = FieldIndex(field);
  if (i < 0 || row < 0 || row >= FRows.size()) return;
  FRows[row][i] = value;
}

QString TDataPacket::Text(int row, const QString& field) const { return Value(row, field).toString(); }
uint16_t TDataPacket::Word(int row, const QString& field) const { return uint16_t(Value(row, field).toUInt()); }
double TDataPacket::DateTime(int row, const QString& field) const { return Value(row, field).toDouble(); }

// The width is counted in QString characters; with width 20, a 25-character text keeps its first
// 20, and a width of 0 keeps the whole text.
void TDataPacket::SetText(int row, const QString& field, const QString& value) {
  const int i = FieldIndex(field);
  if (i < 0) return;
  const int width = FFields[i].Width;
  SetValue(row, field, width > 0 && value.size() > width ? value.left(width) : value);
}

void TDataPacket::SetWord(int row, const QString& field, uint16_t value) {
  SetValue(row, field, QVariant::fromValue<uint>(value));
}

void TDataPacket::SetDateTime(int row, const QString& field, double value) { SetValue(row, field, value); }

// For one Text field "Name" and one row "Ann" the result is 25 bytes: 4 magic, 2 version, 2 count,
// 8 for the field (type, width, name length, 4 name bytes), 4 row count, then 2 + 3 for the text.
QByteArray TDataPacket::Encode() const {
  QByteArray out(cPACKET_MAGIC, 4);
  PutWord(out, cPACKET_VERSION);
  PutWord(out, uint16_t(FFields.size()));
  for (const TFieldDef& f : FFields) {
    // The name's length is stored in one byte, so at most 255 UTF-8 bytes are written.
    const QByteArray name = f.Name.toUtf8().left(255);
    out.append(char(f.Type));
    PutWord(out, f.Width);
    out.append(char(name.size()));
    out.append(name);
  }
  PutCardinal(out, uint32_t(FRows.size()));
  for (const QList<QVariant>& row : FRows) {
    for (int i = 0; i < FFields.size(); ++i) {
      switch (FFields[i].Type) {
        case TFieldType::Text: {
          QByteArray text = row[i].toString().toUtf8();
          // A text never exceeds its field's width in characters; the byte count must still fit a Word.
          while (text.size() > 0xFFFF) text = QString::fromUtf8(text).chopped(1).toUtf8();
          PutWord(out, uint16_t(text.size()));
          out.append(text);
          break;
        }
        case TFieldType::Word:
          PutWord(out, uint16_t(row[i].toUInt()));
          break;
        case TFieldType::DateTime:
          PutDouble(out, row[i].toDouble());
          break;
      }
    }
  }
  return out;
}

// Each stored field is read whether or not this packet knows it, so unknown fields are consumed
// and skipped; fields the input lacks keep their empty values.
bool TDataPacket::Decode(const QByteArray& bytes) {
  TReader r(bytes);
  const char* magic = r.Take(4);
  if (magic == nullptr || std::memcmp(magic, cPACKET_MAGIC, 4) != 0) return false;
  if (r.Word() != cPACKET_VERSION) return false;
  const int fieldCount = r.Word();
  struct TStored {
    TFieldType Type;
    int Target;  // index in this packet's fields, -1 when skipped
  };
  QList<TStored> stored;
  for (int i = 0; i < fieldCount && r.Ok(); ++i) {
    const uint8_t type = r.Byte();
    // The stored width is read only to advance past it.
    r.Word();  // width as written; this packet's own widths apply
    const QString name = r.Utf8(r.Byte());
    // A truncated field definition makes Byte() return 0, so it also ends here.
    if (type < 1 || type > 3) return false;
    const int target = FieldIndex(name);
    // A name match with a different type rejects the whole packet.
    if (target >= 0 && FFields[target].Type != TFieldType(type)) return false;
    stored << TStored{TFieldType(type), target};
  }
  const uint32_t count = r.Cardinal();
  if (!r.Ok() || (stored.isEmpty() && count > 0)) return false;  // rows without fields would take no bytes
  QList<QList<QVariant>> rows;
  for (uint32_t n = 0; n < count && r.Ok(); ++n) {
    QList<QVariant> row;
    for (const TFieldDef& f : FFields) row << EmptyValue(f.Type);
    for (const TStored& s : stored) {
      QVariant v;
      switch (s.Type) {
        case TFieldType::Text:
          v = r.Utf8(r.Word());
          break;
        case TFieldType::Word:
          v = QVariant::fromValue<uint>(r.Word());
          break;
        case TFieldType::DateTime:
          v = r.Double();
          break;
      }
      // Values of skipped fields (Target -1) were read only to advance; known texts are cut to
      // this packet's width.
      if (s.Target >= 0) {
        const int width = FFields[s.Target].Width;
        if (s.Type == TFieldType::Text && width > 0) v = v.toString().left(width);
        row[s.Target] = v;
      }
    }
    rows << row;
  }
  // Trailing bytes after the last row also reject the packet; FRows is only replaced after this
  // check.
  if (!r.Ok() || !r.AtEnd()) return false;
  FRows = std::move(rows);
  return true;
}

}  // namespace tz8::panel
