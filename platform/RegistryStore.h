#pragma once
// The per-user settings store: a tree of keys holding typed values (32-bit integers and texts), kept in one text
// file in the registry editor's export form:
//
//   [Software\Tremalvix\Kelda\reader]
//   "FileMode"=dword:00000001
//   "Name"="text with \\ and \" escaped"
//
// Key paths and value names compare without case and keep the case they were created with. Integers are stored
// as unsigned 32-bit hex and read back signed. A text never matches an integer read and the other way round.
// Every key and value written reads back the same: names and texts escape \\, \", line feed (\n) and carriage
// return (\r); a key path that starts with "-" (which would read as a deletion) or with the hive's name is written
// with the hive in front, "[HKEY_CURRENT_USER\<path>]", as the registry editor writes every key. A key path with a
// line break cannot stand in its line and is refused.
//
// The file is <config>/Tremalvix/registry.reg unless the environment variable TZ8_REGISTRY_FILE names another.
// Several programs may write it at the same time: every change takes an exclusive lock (flock on "<file>.lock"),
// re-reads the file, applies the change and replaces the file atomically, so no program loses another's values.
// Reading needs no lock (the file is only ever replaced whole). A missing, unreadable or garbled file reads as
// far as its lines make sense (lines that do not parse are ignored); nothing here throws.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tz8 {

enum class TRegValueType { None, Integer, String };

struct TRegValue {
  QString Name;
  TRegValueType Type = TRegValueType::None;
  quint32 Integer = 0;  // as stored; read back as qint32
  QString Text;
};

// The contents of the store: keys in file order, each with its values in file order. A key exists when it is
// listed or when any key below it is listed.
class TRegistryData {
 public:
  // Parses the file text; lines that do not parse are skipped (a broken key line also drops the values after
  // it until the next key line, so they never land in the wrong key).
  static TRegistryData Parse(const QByteArray& text);
  QByteArray Serialize() const;

  // "\Software\\Tremalvix\" -> "Software\Tremalvix": no leading, trailing or doubled backslashes.
  static QString NormalizeKeyPath(const QString& path);

  bool KeyExists(const QString& key) const;
  const TRegValue* FindValue(const QString& key, const QString& name) const;
  QStringList SubKeyNames(const QString& key) const;  // immediate sub-keys, in file order
  QStringList ValueNames(const QString& key) const;   // in file order

  void CreateKey(const QString& key);                         // with every missing parent; none with a line break
  void SetValue(const QString& key, const TRegValue& value);  // creates the key; keeps an existing name's case
  bool DeleteValue(const QString& key, const QString& name);
  bool DeleteKey(const QString& key);  // the key and everything below it

 private:
  struct TKey {
    QString Path;
    QList<TRegValue> Values;
  };
  int IndexOf(const QString& normalizedKey) const;
  int AddKey(const QString& normalizedKey);
  void Reindex();

  QList<TKey> FKeys;
  QHash<QString, int> FIndex;  // lower-case path -> index in FKeys
};

// One change of the store, replayed onto the freshly read file while the lock is held.
struct TRegChange {
  enum TKind { CreateKey, SetValue, DeleteValue, DeleteKey };
  TKind Kind = CreateKey;
  QString Key;
  TRegValue Value;  // SetValue: the value; DeleteValue: only Name is used

  static TRegChange MakeInteger(const QString& key, const QString& name, qint32 value);
  static TRegChange MakeString(const QString& key, const QString& name, const QString& value);
};

class TRegistryStore {
 public:
  // TZ8_REGISTRY_FILE when set, else <generic config folder>/Tremalvix/registry.reg.
  static QString DefaultFileName();

  explicit TRegistryStore(QString fileName = DefaultFileName());
  const QString& FileName() const { return FFileName; }

  // The current contents; empty when the file is missing or unreadable.
  TRegistryData Load() const;

  // Applies the changes in one locked read-change-replace step. False when a key path holds a line break, or the
  // lock, the read or the atomic replace failed (nothing is changed then); callers that follow the registry's rules
  // ignore it.
  bool Apply(const QList<TRegChange>& changes) const;

  // Single-change shortcuts.
  bool CreateKey(const QString& key) const;
  bool WriteInteger(const QString& key, const QString& name, qint32 value) const;
  bool WriteString(const QString& key, const QString& name, const QString& value) const;
  bool DeleteValue(const QString& key, const QString& name) const;
  bool DeleteKey(const QString& key) const;

  // Typed reads from a fresh load: empty when the key or value is missing or has the other type.
  std::optional<qint32> ReadInteger(const QString& key, const QString& name) const;
  std::optional<QString> ReadString(const QString& key, const QString& name) const;

 private:
  QString FFileName;
};

}  // namespace tz8
