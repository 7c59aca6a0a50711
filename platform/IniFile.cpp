/*
 * Keeps an INI file as a list of lines that remember their text, line ending and kind, so a write
 * changes only the lines it touches and every other line keeps its text and ending. The
 * constructor reads and parses the file once as Windows-1252; reads and writes then work on the
 * list, and nothing reaches the disk until UpdateFile saves the whole text through SaveWholeFile.
 * Section and key names match without regard to case; when a name repeats, lookups take the first
 * one, listings name it once, and EraseSection and DeleteKey remove every copy.
 */
#include "IniFile.h"

#include <QFile>
#include <QSet>

#include "SaveFile.h"
#include "Win1252.h"

namespace tz8 {
namespace {

const QByteArray kCrLf("\r\n");

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Line breaks become blanks so one written name or value can never split into several lines of the
// file.
QString OneLine(QString text) {
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// Takes the text after the first '=', so "a=b=c" gives "b=c"; matching outer quotes are stripped,
// so "\"x y\"" gives "x y", while a single quote character stays.
QString ValueOf(const QString& lineText) {
  QString value = lineText.mid(lineText.indexOf(QLatin1Char('=')) + 1).trimmed();
  if (value.size() >= 2) {
    const QChar q = value.front();
    if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && value.back() == q) value = value.mid(1, value.size() - 2);
  }
  if (value.size() > cIniMaxValueLength) value.truncate(cIniMaxValueLength);
  return value;
}

}  // namespace

// A missing file gives an empty list that writes can fill; only an existing file that cannot be
// opened is marked unreadable, which stops UpdateFile from replacing it.
TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {
  QFile file(FFileName);
  if (file.open(QIODevice::ReadOnly))
    Parse(file.readAll());
  else
    FUnreadable = file.exists();
}

// "[Name] ; note" gives the section Name, and a header without ']' takes the rest of the line; a
// key needs a name before '=', so "=x" stays a plain line, as do comments.
TIniFile::TLine TIniFile::MakeLine(QString text, QByteArray eol) {
  TLine line;
  line.Text = std::move(text);
  line.Eol = std::move(eol);
  const QString t = line.Text.trimmed();
  if (t.startsWith(QLatin1Char('['))) {
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    line.Kind = TKind::Section;
    line.Name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
  } else if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq > 0) {
      const QString name = t.left(eq).trimmed();
      if (!name.isEmpty()) {
        line.Kind = TKind::Key;
        line.Name = name;
      }
    }
  }
  return line;
}

// A CR just before the LF is kept as part of the ending; a last line without LF gets an empty
// ending, and a final LF adds no empty line.
void TIniFile::Parse(const QByteArray& bytes) {
  FLines.clear();
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype nl = bytes.indexOf('\n', start);
    if (nl < 0) {
      FLines.append(MakeLine(FromWin1252(bytes.mid(start)), {}));
      break;
    }
    const bool cr = nl > start && bytes[nl - 1] == '\r';
    const qsizetype end = cr ? nl - 1 : nl;
    FLines.append(MakeLine(FromWin1252(bytes.mid(start, end - start)), cr ? kCrLf : QByteArray("\n")));
    start = nl + 1;
  }
}

QByteArray TIniFile::ToBytes() const {
  QByteArray out;
  for (const TLine& line : FLines) {
    out += ToWin1252(line.Text);
    out += line.Eol;
  }
  return out;
}

int TIniFile::FindSection(const QString& section) const {
  const QString name = section.trimmed();
  for (int i = 0; i < FLines.size(); ++i)
    if (FLines[i].Kind == TKind::Section && SameName(FLines[i].Name, name)) return i;
  return -1;
}

int TIniFile::SectionEnd(int header) const {
  int i = header + 1;
  while (i < FLines.size() && FLines[i].Kind != TKind::Section) ++i;
  return i;
}

int TIniFile::FindKey(int header, const QString& ident) const {
  if (header < 0) return -1;
  const QString name = ident.trimmed();
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (FLines[i].Kind == TKind::Key && SameName(FLines[i].Name, name)) return i;
  return -1;
}

// A last line stored without an ending gets CRLF first, so the new line does not join it.
void TIniFile::InsertLine(int index, const QString& text) {
  if (index > 0 && FLines[index - 1].Eol.isEmpty()) FLines[index - 1].Eol = kCrLf;
  FLines.insert(index, MakeLine(text, kCrLf));
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
  const int key = FindKey(FindSection(section), ident);
  return key < 0 ? defaultValue : ValueOf(FLines[key].Text);
}

// Examples: "$FF" gives 255, "0xFFFFFFFF" gives -1, "-0x10" gives -16; "+-5", "0x" and
// "4294967296" give the default.
int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
  QString text = ReadString(section, ident, QString());
  bool negative = false;
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
    negative = text.front() == QLatin1Char('-');
    text.remove(0, 1);
  }
  int base = 10;
  if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    text.remove(0, 2);
  } else if (text.startsWith(QLatin1Char('$'))) {
    base = 16;
    text.remove(0, 1);
  }
  if (text.isEmpty() || !text[0].isLetterOrNumber()) return defaultValue;  // no second sign, no blank
  bool ok = false;
  const qlonglong magnitude = text.toLongLong(&ok, base);
  if (!ok) return defaultValue;
  const qlonglong value = negative ? -magnitude : magnitude;
  if (base == 16 && !negative && value >= 0x80000000LL && value <= 0xFFFFFFFFLL)
    return static_cast<int>(static_cast<quint32>(value));  // hexadecimal spells the 32-bit pattern
  if (value < INT32_MIN || value > INT32_MAX) return defaultValue;
  return static_cast<int>(value);
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
  // Any non-zero integer reads as true; text such as "true" is no integer and gives the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  const QString sectionName = OneLine(section).trimmed();
  const QString keyName = OneLine(ident).trimmed();
  const QString valueText = OneLine(value);
  const int header = FindSection(sectionName);
  if (header < 0) {
    int at = static_cast<int>(FLines.size());
    // A new section goes at the end, after a blank line unless the last line is already blank.
    if (at > 0 && !FLines.back().Text.trimmed().isEmpty()) InsertLine(at++, QString());
    InsertLine(at++, QLatin1Char('[') + sectionName + QLatin1Char(']'));
    InsertLine(at, keyName + QLatin1Char('=') + valueText);
    return;
  }
  const int key = FindKey(header, keyName);
  if (key >= 0) {
    TLine& line = FLines[key];
    const QString text = line.Name + QLatin1Char('=') + valueText;
    // The stored spelling of the name is kept; an unchanged line is left as it was, ending
    // included, while a changed one gets CRLF.
    if (line.Text != text) line = MakeLine(text, kCrLf);
    return;
  }
  // A new key goes after the section's last key line, before any trailing comments or blank lines,
  // or straight after the header when there is none.
  int at = header + 1;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (FLines[i].Kind == TKind::Key) at = i + 1;
  InsertLine(at, keyName + QLatin1Char('=') + valueText);
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
  return FindKey(FindSection(section), ident) >= 0;
}

QStringList TIniFile::ReadSections() const {
  QStringList names;
  QSet<QString> seen;
  for (const TLine& line : FLines) {
    if (line.Kind != TKind::Section || seen.contains(line.Name.toLower())) continue;
    seen.insert(line.Name.toLower());
    names.append(line.Name);
  }
  return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList names;
  for (const auto& pair : ReadSectionValues(section)) names.append(pair.first);
  return names;
}

// Only the first section of this name is scanned, and a repeated key gives its first value, as
// ReadString does.
QList<QPair<QString, QString>> TIniFile::ReadSectionValues(const QString& section) const {
  QList<QPair<QString, QString>> pairs;
  const int header = FindSection(section);
  if (header < 0) return pairs;
  QSet<QString> seen;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const TLine& line = FLines[i];
    if (line.Kind != TKind::Key || seen.contains(line.Name.toLower())) continue;
    seen.insert(line.Name.toLower());
    pairs.append({line.Name, ValueOf(line.Text)});
  }
  return pairs;
}

void TIniFile::EraseSection(const QString& section) {
  // Each pass removes one block from its header up to the next header, comments and blank lines
  // included, until no section of this name remains.
  for (int header = FindSection(section); header >= 0; header = FindSection(section))
    FLines.remove(header, SectionEnd(header) - header);
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
  const int header = FindSection(section);
  // Only the first matching section is searched; without it FindKey gives -1 and nothing is
  // removed.
  for (int key = FindKey(header, ident); key >= 0; key = FindKey(header, ident)) FLines.removeAt(key);
}

bool TIniFile::UpdateFile() {
  // The file is left untouched and false is returned.
  if (FUnreadable) return false;
  const QByteArray bytes = ToBytes();
  return SaveWholeFile(FFileName, bytes);
}

}  // namespace tz8
