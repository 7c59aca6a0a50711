#pragma once
// Our profile-file (INI) engine for ".mse" files, "kelda_reg.ini" and the control panel's INI file.
//
// Rules (those of the classic profile functions):
// - "[Section]" lines open sections; "Key=Value" lines inside a section are keys; lines starting with ";" or "#"
//   are comments; anything else is kept as it is. Lines before the first section belong to no section.
// - Section and key names compare without case (surrounding blanks ignored); with duplicates the first wins.
// - A read value is the text after the first "=", trimmed, and without one pair of matching surrounding quotes
//   (single or double); it is cut to cIniMaxValueLength characters.
// - Writing a key replaces its line, or adds the line after the section's last key, or adds the section at the
//   end of the file. Everything not written (file order, unknown keys, comments, blank lines, line ends) stays as
//   it was: a file loaded and saved without changes keeps every byte.
// - The file text is Windows-1252; CRLF and LF are read; new and changed lines end in CRLF.
// - Changes live in memory until UpdateFile, which replaces the file atomically and reports failure. Nothing is
//   saved by the destructor.
//
// A missing or unreadable file loads as an empty one; every read then gives its default.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tz8 {

constexpr int cIniMaxValueLength = 2047;

class TIniFile {
 public:
  explicit TIniFile(QString fileName);

  const QString& FileName() const { return FFileName; }

  QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
  // Decimal, or hexadecimal after "0x" or "$", with an optional sign; anything else gives the default.
  int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
  // ReadInteger(section, ident, defaultValue ? 1 : 0) != 0.
  bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;

  // The value is written as given (no quotes added); line breaks in names and values become blanks.
  void WriteString(const QString& section, const QString& ident, const QString& value);
  void WriteInteger(const QString& section, const QString& ident, int value);
  void WriteBool(const QString& section, const QString& ident, bool value);  // "1" or "0"

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  QStringList ReadSections() const;                       // section names in file order, each once
  QStringList ReadSection(const QString& section) const;  // key names in file order, each once
  // (key, value) pairs in file order, values as ReadString gives them.
  QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;

  void EraseSection(const QString& section);  // every section of that name, with all its lines
  void DeleteKey(const QString& section, const QString& ident);

  // Writes the text to the file through a temporary file and an atomic rename. False when the file cannot be
  // written, and when it existed but could not be read at load (so a file we never saw is not overwritten).
  bool UpdateFile();

  // The bytes UpdateFile would write.
  QByteArray ToBytes() const;

 private:
  enum class TKind { Other, Section, Key };
  struct TLine {
    QString Text;    // without its line end
    QByteArray Eol;  // "\r\n", "\n" or empty (last line without line end)
    TKind Kind = TKind::Other;
    QString Name;  // section or key name, trimmed
  };
  static TLine MakeLine(QString text, QByteArray eol);
  void Parse(const QByteArray& bytes);
  int FindSection(const QString& section) const;  // index of the header line, -1 when missing
  int SectionEnd(int header) const;               // index behind the section's last line
  int FindKey(int header, const QString& ident) const;
  void InsertLine(int index, const QString& text);

  QString FFileName;
  QList<TLine> FLines;
  bool FUnreadable = false;
};

}  // namespace tz8
