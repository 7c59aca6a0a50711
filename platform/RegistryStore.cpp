/*
 * Holds the settings tree as a list of keys in file order plus a lower-case path index, read from
 * and written back as registry-export text. Lookups and edits run on TRegistryData, which must
 * keep FIndex in step with FKeys: AddKey extends both and Reindex rebuilds the index after
 * removals. TRegistryStore reads by parsing the whole file fresh on each call. Every write becomes
 * TRegChange records for Apply, which locks, re-reads, replays them in order and replaces the file
 * only when its bytes would change.
 */
#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "FileLock.h"
#include "SaveFile.h"

namespace tz8 {
namespace {

// Lock wait in milliseconds passed to TFileLock::Lock; past it Apply returns false and writes
// nothing.
constexpr int kLockTimeoutMs = 10000;
const char kHeader[] = "Windows Registry Editor Version 5.00";
// Parse strips this once from the front of a key line; KeyLine adds it where a path would
// otherwise be misread.
const QLatin1String kHive("HKEY_CURRENT_USER");

// A key path is one line: a line break in it cannot be stored.
bool StorableKey(const QString& path) { return !path.contains(QLatin1Char('\n')); }

// "[<path>]"; a path that would read as something else carries the hive in front, as the registry editor writes
// every key: one starting with "-" would read as the deletion of the key, one starting with the hive's name would
// lose that name. Files without the hive read as before.
QString KeyLine(const QString& path) {
  QString line(QLatin1Char('['));
  // Path "-x" is written "[HKEY_CURRENT_USER\-x]"; Parse strips the hive, and normalization
  // removes the leftover backslash, giving "-x" back.
  if (path.startsWith(QLatin1Char('-')) || path.startsWith(kHive, Qt::CaseInsensitive)) {
    line += kHive;
    line += QLatin1Char('\\');
  }
  line += path;
  line += QLatin1Char(']');
  return line;
}

QString Lower(const QString& s) { return s.toLower(); }

// "text" with \\, \" and the two line breaks escaped, so a value always stays on its own line.
QString Quote(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  // Example: the text a"b followed by a line feed becomes "a\"b\n", eight characters on one line,
  // and Unquote turns it back.
  for (QChar c : text) {
    if (c == QLatin1Char('\\'))
      out += QLatin1String("\\\\");
    else if (c == QLatin1Char('"'))
      out += QLatin1String("\\\"");
    else if (c == QLatin1Char('\n'))
      out += QLatin1String("\\n");
    else if (c == QLatin1Char('\r'))
      out += QLatin1String("\\r");
    else
      out += c;
  }
  out += QLatin1Char('"');
  return out;
}

// Reads a quoted text starting at line[pos] == '"'; on success pos points behind the closing quote.
std::optional<QString> Unquote(const QString& line, qsizetype& pos) {
  if (pos >= line.size() || line[pos] != QLatin1Char('"')) return std::nullopt;
  QString out;
  for (qsizetype i = pos + 1; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c == QLatin1Char('"')) {
      pos = i + 1;
      return out;
    }
    // A backslash as the line's last character fails this test and is kept literally; the loop
    // then ends without a closing quote, so the read fails.
    if (c == QLatin1Char('\\') && i + 1 < line.size()) {
      const QChar n = line[i + 1];
      if (n == QLatin1Char('\\') || n == QLatin1Char('"'))
        out += n;
      else if (n == QLatin1Char('n'))
        out += QLatin1Char('\n');
      else if (n == QLatin1Char('r'))
        out += QLatin1Char('\r');
      else {
        // Unknown escapes keep both characters: \t reads as a backslash and t, which Quote would
        // write back as \\t.
        out += c;
        out += n;
      }
      ++i;
      continue;
    }
    out += c;
  }
  return std::nullopt;  // no closing quote: a cut line
}

// "Name"=dword:0000000a or "Name"="text"; nothing else (a cut line never yields a value).
std::optional<TRegValue> ParseValueLine(const QString& line) {
  // The name's closing quote must be followed directly by "=", so "Name" = "x" with blanks does
  // not parse.
  qsizetype pos = 0;
  auto name = Unquote(line, pos);
  if (!name || pos >= line.size() || line[pos] != QLatin1Char('=')) return std::nullopt;
  ++pos;
  TRegValue value;
  value.Name = *name;
  const QString rest = line.mid(pos);
  if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
    const QString hex = rest.mid(6);
    // Exactly eight characters must follow "dword:"; "dword:a" or a nine-digit value drops the
    // line.
    if (hex.size() != 8) return std::nullopt;
    bool ok = false;
    const uint n = hex.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    value.Type = TRegValueType::Integer;
    value.Integer = n;
    return value;
  }
  qsizetype tpos = 0;
  auto text = Unquote(rest, tpos);
  // The quoted text must end the line: "x"junk, or an unclosed "x, yields no value.
  if (!text || tpos != rest.size()) return std::nullopt;
  value.Type = TRegValueType::String;
  value.Text = *text;
  return value;
}

}  // namespace

// ---- TRegistryData ----------------------------------------------------------------------------------------------

QString TRegistryData::NormalizeKeyPath(const QString& path) {
  // Example: "\a\\b\" splits into a and b and rejoins as "a\b"; a part made only of blanks is not
  // empty and stays.
  const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  return parts.join(QLatin1Char('\\'));
}

TRegistryData TRegistryData::Parse(const QByteArray& text) {
  TRegistryData data;
  const QString all = QString::fromUtf8(text);
  int current = -1;  // no key open
  const QStringList lines = all.split(QLatin1Char('\n'));
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith(QLatin1Char('['))) {
      current = -1;
      // Deletion lines "[-path]" open no key; because KeyLine puts the hive before any path
      // starting with "-", only a deletion is written this way.
      if (!line.endsWith(QLatin1Char(']')) || line.startsWith(QLatin1String("[-"))) continue;
      QString path = line.mid(1, line.size() - 2);
      if (path.startsWith(kHive, Qt::CaseInsensitive)) path = path.mid(kHive.size());
      path = NormalizeKeyPath(path);
      if (path.isEmpty()) continue;
      // A second section of the same path, in any case, merges into the first one's key and keeps
      // its spelling.
      current = data.IndexOf(path);
      if (current < 0) current = data.AddKey(path);
      continue;
    }
    if (current < 0) continue;
    auto value = ParseValueLine(line);
    if (!value) continue;
    TKey& key = data.FKeys[current];
    bool replaced = false;
    // A repeated value name keeps the place of its first line in the order but takes the last
    // line's content and spelling.
    for (TRegValue& v : key.Values) {
      if (v.Name.compare(value->Name, Qt::CaseInsensitive) == 0) {
        v = *value;  // the last line of a name wins
        replaced = true;
        break;
      }
    }
    if (!replaced) key.Values.append(*value);
  }
  return data;
}

QByteArray TRegistryData::Serialize() const {
  // Lines end in LF with a blank line before each key; a key without values still gets its line,
  // so an empty key survives a round trip.
  QString out = QLatin1String(kHeader) + QLatin1String("\n");
  for (const TKey& key : FKeys) {
    out += QLatin1Char('\n');
    out += KeyLine(key.Path);
    out += QLatin1Char('\n');
    for (const TRegValue& v : key.Values) {
      out += Quote(v.Name) + QLatin1Char('=');
      // Hex digits are lower case: 10 becomes dword:0000000a, and -1, stored as 4294967295,
      // becomes dword:ffffffff.
      if (v.Type == TRegValueType::Integer)
        out += QStringLiteral("dword:%1").arg(v.Integer, 8, 16, QLatin1Char('0'));
      else
        out += Quote(v.Text);
      out += QLatin1Char('\n');
    }
  }
  return out.toUtf8();
}

int TRegistryData::IndexOf(const QString& normalizedKey) const { return FIndex.value(Lower(normalizedKey), -1); }

int TRegistryData::AddKey(const QString& normalizedKey) {
  FKeys.append(TKey{normalizedKey, {}});
  const int index = static_cast<int>(FKeys.size() - 1);
  FIndex.insert(Lower(normalizedKey), index);
  return index;
}

// Needed after removeIf, which shifts the positions the index points to.
void TRegistryData::Reindex() {
  FIndex.clear();
  for (int i = 0; i < FKeys.size(); ++i) FIndex.insert(Lower(FKeys[i].Path), i);
}

bool TRegistryData::KeyExists(const QString& key) const {
  const QString path = NormalizeKeyPath(key);
  if (path.isEmpty()) return true;  // the root always exists
  if (IndexOf(path) >= 0) return true;
  // With only "a\b" stored, KeyExists("A") is true through the prefix "a\"; the backslash keeps
  // "ab" from counting as below "a".
  const QString prefix = Lower(path) + QLatin1Char('\\');
  for (auto it = FIndex.cbegin(); it != FIndex.cend(); ++it)
    if (it.key().startsWith(prefix)) return true;
  return false;
}

const TRegValue* TRegistryData::FindValue(const QString& key, const QString& name) const {
  const int index = IndexOf(NormalizeKeyPath(key));
  if (index < 0) return nullptr;
  for (const TRegValue& v : FKeys[index].Values)
    if (v.Name.compare(name, Qt::CaseInsensitive) == 0) return &v;
  return nullptr;
}

QStringList TRegistryData::SubKeyNames(const QString& key) const {
  const QString path = NormalizeKeyPath(key);
  const QString prefix = path.isEmpty() ? QString() : path + QLatin1Char('\\');
  QStringList names;
  QSet<QString> seen;
  for (const TKey& k : FKeys) {
    if (!k.Path.startsWith(prefix, Qt::CaseInsensitive) || k.Path.size() == prefix.size()) continue;
    // Listed keys "a\b\c" and "a\B" both give "b" under "a", reported once with the spelling met
    // first; b is reported even when only its descendant is listed.
    const QString name = k.Path.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
    if (name.isEmpty() || seen.contains(Lower(name))) continue;
    seen.insert(Lower(name));
    names.append(name);
  }
  return names;
}

QStringList TRegistryData::ValueNames(const QString& key) const {
  QStringList names;
  const int index = IndexOf(NormalizeKeyPath(key));
  if (index >= 0)
    for (const TRegValue& v : FKeys[index].Values) names.append(v.Name);
  return names;
}

void TRegistryData::CreateKey(const QString& key) {
  if (!StorableKey(key)) return;
  const QStringList parts = NormalizeKeyPath(key).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  QString path;
  for (const QString& part : parts) {
    if (!path.isEmpty()) path += QLatin1Char('\\');
    // An existing key keeps its spelling; a new one continues below it.
    const int index = IndexOf(path + part);
    path = index >= 0 ? FKeys[index].Path : path + part;
    if (index < 0) AddKey(path);
  }
}

void TRegistryData::SetValue(const QString& key, const TRegValue& value) {
  // A key with a line break is refused by CreateKey, so IndexOf finds nothing and the value is
  // dropped.
  CreateKey(key);
  const int index = IndexOf(NormalizeKeyPath(key));
  if (index < 0) return;  // the root holds no values
  for (TRegValue& v : FKeys[index].Values) {
    if (v.Name.compare(value.Name, Qt::CaseInsensitive) == 0) {
      const QString name = v.Name;
      v = value;
      v.Name = name;
      return;
    }
  }
  FKeys[index].Values.append(value);
}

bool TRegistryData::DeleteValue(const QString& key, const QString& name) {
  const int index = IndexOf(NormalizeKeyPath(key));
  if (index < 0) return false;
  return FKeys[index].Values.removeIf(
             [&](const TRegValue& v) { return v.Name.compare(name, Qt::CaseInsensitive) == 0; }) > 0;
}

bool TRegistryData::DeleteKey(const QString& key) {
  // The root cannot be deleted; the prefix with its backslash spares "ab" when "a" goes.
  const QString path = Lower(NormalizeKeyPath(key));
  if (path.isEmpty()) return false;
  const QString prefix = path + QLatin1Char('\\');
  const auto removed = FKeys.removeIf([&](const TKey& k) {
    const QString p = Lower(k.Path);
    return p == path || p.startsWith(prefix);
  });
  Reindex();
  return removed > 0;
}

// ---- TRegChange ---------------------------------------------------------------------------------------------------

TRegChange TRegChange::MakeInteger(const QString& key, const QString& name, qint32 value) {
  TRegChange c;
  c.Kind = SetValue;
  c.Key = key;
  c.Value.Name = name;
  c.Value.Type = TRegValueType::Integer;
  // Stored bit for bit: -1 becomes 0xffffffff, and ReadInteger casts it back to -1.
  c.Value.Integer = static_cast<quint32>(value);
  return c;
}

TRegChange TRegChange::MakeString(const QString& key, const QString& name, const QString& value) {
  TRegChange c;
  c.Kind = SetValue;
  c.Key = key;
  c.Value.Name = name;
  c.Value.Type = TRegValueType::String;
  c.Value.Text = value;
  return c;
}

// ---- TRegistryStore -----------------------------------------------------------------------------------------------

QString TRegistryStore::DefaultFileName() {
  const QByteArray env = qgetenv("TZ8_REGISTRY_FILE");
  if (!env.isEmpty()) return QFile::decodeName(env);
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) folder = QDir::homePath() + QLatin1String("/.config");
  return folder + QLatin1String("/Tremalvix/registry.reg");
}

TRegistryStore::TRegistryStore(QString fileName) : FFileName(std::move(fileName)) {}

TRegistryData TRegistryStore::Load() const {
  QFile file(FFileName);
  // A missing or unopenable file gives an empty tree, the same as an empty file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return TRegistryData::Parse(file.readAll());
}

bool TRegistryStore::Apply(const QList<TRegChange>& changes) const {
  if (changes.isEmpty()) return true;
  // Checked before locking so a batch with one bad key changes nothing at all.
  for (const TRegChange& c : changes)
    if (!StorableKey(c.Key)) return false;
  TFileLock lock;
  // The lock lives on a separate file because the data file is replaced by rename, and a lock on
  // it would stay with the old file.
  if (!lock.Lock(FFileName + QLatin1String(".lock"), kLockTimeoutMs)) return false;

  QByteArray before;
  QFile file(FFileName);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) return false;  // never replace a file we could not read
    before = file.readAll();
    file.close();
  }
  // Parsing the text read under the lock, not an earlier Load, is what keeps other writers'
  // values.
  TRegistryData data = TRegistryData::Parse(before);
  for (const TRegChange& c : changes) {
    switch (c.Kind) {
      case TRegChange::CreateKey:
        data.CreateKey(c.Key);
        break;
      case TRegChange::SetValue:
        data.SetValue(c.Key, c.Value);
        break;
      case TRegChange::DeleteValue:
        data.DeleteValue(c.Key, c.Value.Name);
        break;
      case TRegChange::DeleteKey:
        data.DeleteKey(c.Key);
        break;
    }
  }
  const QByteArray after = data.Serialize();
  // Unchanged text means no write; a missing file is still created by any change, since even an
  // empty tree serializes to the header line.
  if (after == before) return true;

  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  return SaveWholeFile(FFileName, after);
}

// Each shortcut is its own lock, read and replace; changes that belong together go through one
// Apply call so no other writer lands between them.
bool TRegistryStore::CreateKey(const QString& key) const {
  TRegChange c;
  c.Kind = TRegChange::CreateKey;
  c.Key = key;
  return Apply({c});
}

bool TRegistryStore::WriteInteger(const QString& key, const QString& name, qint32 value) const {
  return Apply({TRegChange::MakeInteger(key, name, value)});
}

bool TRegistryStore::WriteString(const QString& key, const QString& name, const QString& value) const {
  return Apply({TRegChange::MakeString(key, name, value)});
}

bool TRegistryStore::DeleteValue(const QString& key, const QString& name) const {
  TRegChange c;
  c.Kind = TRegChange::DeleteValue;
  c.Key = key;
  c.Value.Name = name;
  return Apply({c});
}

bool TRegistryStore::DeleteKey(const QString& key) const {
  TRegChange c;
  c.Kind = TRegChange::DeleteKey;
  c.Key = key;
  return Apply({c});
}

std::optional<qint32> TRegistryStore::ReadInteger(const QString& key, const QString& name) const {
  const TRegistryData data = Load();
  const TRegValue* v = data.FindValue(key, name);
  if (!v || v->Type != TRegValueType::Integer) return std::nullopt;
  return static_cast<qint32>(v->Integer);
}

std::optional<QString> TRegistryStore::ReadString(const QString& key, const QString& name) const {
  const TRegistryData data = Load();
  const TRegValue* v = data.FindValue(key, name);
  if (!v || v->Type != TRegValueType::String) return std::nullopt;
  return v->Text;
}

}  // namespace tz8
