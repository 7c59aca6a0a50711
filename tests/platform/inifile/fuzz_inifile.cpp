// Fuzz entry point of the profile-file (INI) engine. The input is a length byte and that many bytes of file text,
// then up to eight changes (a kind byte, then section, key and value as length-prefixed Windows-1252 texts).
// Properties:
// - a file loaded and saved without changes keeps every byte;
// - after the changes are saved and the file is read again, every value reads as it did in memory before the save
//   (sections, keys in file order and values alike);
// - a written value reads back as written, and every other key of the file keeps its value. Names and values are
//   taken from the domain the engine keeps as they are (see ReadsBackAsWritten); the rest is written all the same.
#include <QFile>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <map>

#include "FuzzSupport.h"
#include "IniFile.h"
#include "Win1252.h"

using namespace tz8;

namespace {

using TKeyValues = std::map<std::pair<QString, QString>, QString>;  // lower-case section and key -> value

// Every value the file answers, by the first section and key of each name (as reads find them).
TKeyValues Snapshot(const TIniFile& ini) {
  TKeyValues all;
  for (const QString& section : ini.ReadSections())
    for (const QString& key : ini.ReadSection(section))
      all.emplace(std::make_pair(section.trimmed().toLower(), key.trimmed().toLower()),
                  ini.ReadString(section, key, QString()));
  return all;
}

QByteArray Describe(const TIniFile& a, const TIniFile& b) { return a.ToBytes() + "\n----\n" + b.ToBytes(); }

void CheckSameReads(const TIniFile& memory, const TIniFile& reloaded) {
  fuzz::CheckProperty(memory.ReadSections() == reloaded.ReadSections(), "sections read back",
                      Describe(memory, reloaded));
  for (const QString& section : memory.ReadSections()) {
    fuzz::CheckProperty(memory.ReadSection(section) == reloaded.ReadSection(section), "keys read back",
                        Describe(memory, reloaded));
    fuzz::CheckProperty(memory.ReadSectionValues(section) == reloaded.ReadSectionValues(section), "values read back",
                        Describe(memory, reloaded));
  }
}

// A name a section header or key line keeps: not empty, no surrounding blanks, no line break, no "=" "[" "]",
// not starting like a comment.
bool IsPlainName(const QString& name) {
  if (name.isEmpty() || name != name.trimmed()) return false;
  if (name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('#'))) return false;
  for (QChar c : name)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('=') || c == QLatin1Char('[') ||
        c == QLatin1Char(']'))
      return false;
  return true;
}

// A value that reads back as written: no surrounding blanks, no line break, not wrapped in one pair of quotes, not
// longer than a read keeps.
bool ReadsBackAsWritten(const QString& value) {
  if (value != value.trimmed() || value.size() > cIniMaxValueLength) return false;
  if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) return false;
  if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
      value.back() == value.front())
    return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFuzzInput in(data, size);
  const QByteArray text = in.Bytes(in.Word() % 4096);
  const QString path = fuzz::FuzzFilePath(QStringLiteral("fuzz.ini"));
  const QString path2 = fuzz::FuzzFilePath(QStringLiteral("fuzz2.ini"));
  if (!fuzz::WriteFuzzFile(path, text)) return 0;

  TIniFile ini(path);
  fuzz::CheckProperty(ini.ToBytes() == text, "an unchanged file keeps every byte", ini.ToBytes());

  for (int step = 0; step < 8 && !in.Empty(); ++step) {
    const uint8_t kind = in.Byte();
    const QString section = FromWin1252(in.Chunk());
    const QString key = FromWin1252(in.Chunk());
    const QString value = FromWin1252(in.Chunk());
    const TKeyValues before = Snapshot(ini);
    switch (kind % 4) {
      case 0:
      case 1: {
        ini.WriteString(section, key, value);
        if (!IsPlainName(section) || !IsPlainName(key)) break;
        const QByteArray detail = ini.ToBytes();
        if (ReadsBackAsWritten(value))
          fuzz::CheckProperty(ini.ReadString(section, key, QStringLiteral("<none>")) == value,
                              "a written value reads back", detail);
        TKeyValues after = Snapshot(ini);
        after.erase({section.toLower(), key.toLower()});
        TKeyValues expected = before;
        expected.erase({section.toLower(), key.toLower()});
        fuzz::CheckProperty(after == expected, "a write leaves the other keys alone", detail);
        break;
      }
      case 2:
        ini.DeleteKey(section, key);
        if (IsPlainName(section) && IsPlainName(key))
          fuzz::CheckProperty(!ini.ValueExists(section, key), "a deleted key is gone", ini.ToBytes());
        break;
      case 3:
        ini.EraseSection(section);
        if (IsPlainName(section))
          fuzz::CheckProperty(!ini.SectionExists(section), "an erased section is gone", ini.ToBytes());
        break;
    }
  }

  QFile::remove(path2);
  if (!fuzz::WriteFuzzFile(path2, ini.ToBytes())) return 0;
  const TIniFile reloaded(path2);
  CheckSameReads(ini, reloaded);
  return 0;
}
