#pragma once
// The data packet inside the users file and the audit-trail files (the payload of a TSecurityFile): a small table
// of named, typed fields and its rows. The byte layout is in FORMATS.md. Readers match fields by name without case,
// give a field the file lacks its empty value and skip fields they do not know, so a later version may add fields.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace tz8::panel {

enum class TFieldType : uint8_t { Text = 1, Word = 2, DateTime = 3 };

struct TFieldDef {
  QString Name;
  TFieldType Type = TFieldType::Text;
  uint16_t Width = 0;  // text: the most characters kept; longer texts are cut; 0 for the other types
};

class TDataPacket {
 public:
  TDataPacket() = default;
  explicit TDataPacket(QList<TFieldDef> fields) : FFields(std::move(fields)) {}

  const QList<TFieldDef>& Fields() const { return FFields; }
  // The index of a field (name compared without case); -1 when there is none.
  int FieldIndex(const QString& name) const;

  int RecordCount() const { return int(FRows.size()); }
  void Clear() { FRows.clear(); }
  // Appends a row of the fields' empty values; returns its index.
  int Append();
  void Remove(int row) { FRows.removeAt(row); }

  QString Text(int row, const QString& field) const;
  uint16_t Word(int row, const QString& field) const;
  double DateTime(int row, const QString& field) const;
  // Setters cut texts to the field's width; unknown fields are ignored.
  void SetText(int row, const QString& field, const QString& value);
  void SetWord(int row, const QString& field, uint16_t value);
  void SetDateTime(int row, const QString& field, double value);

  QByteArray Encode() const;
  // Reads a packet into the fields of this one (its field list stays; rows are replaced). False, with the rows
  // unchanged, when the bytes are not a complete packet.
  bool Decode(const QByteArray& bytes);

 private:
  QVariant Value(int row, const QString& field) const;
  void SetValue(int row, const QString& field, const QVariant& value);
  static QVariant EmptyValue(TFieldType type);

  QList<TFieldDef> FFields;
  QList<QList<QVariant>> FRows;
};

inline constexpr char cPACKET_MAGIC[] = "TZ8D";
inline constexpr uint16_t cPACKET_VERSION = 1;

}  // namespace tz8::panel
