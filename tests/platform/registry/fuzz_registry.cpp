// Fuzz entry point of the settings store's text. The input is a length word and that many bytes of file text, then
// up to four changes (a kind byte, a key path, a value name and a text as length-prefixed UTF-8, and an integer).
// Properties:
// - the store's own text reads back the same: parsing what was written gives the same keys and values, and
//   writing that again gives the same bytes;
// - a value written reads back with its type, name and content, and every other value keeps its own.
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "RegistryStore.h"

using namespace tz8;

namespace {

// Every key path the store can write is checked; only a path with a line break cannot stand in the store's text
// (the store refuses to write one).
bool IsCheckedKey(const QString& path) {
  const QString key = TRegistryData::NormalizeKeyPath(path);
  return !key.contains(QLatin1Char('\n')) && !key.contains(QLatin1Char('\r'));
}

// Every key below `key` (depth first, file order), with its full path.
void CollectKeys(const TRegistryData& data, const QString& key, QStringList& out, int depth = 0) {
  if (depth > 64) return;
  for (const QString& name : data.SubKeyNames(key)) {
    const QString path = key.isEmpty() ? name : key + QLatin1Char('\\') + name;
    out << path;
    CollectKeys(data, path, out, depth + 1);
  }
}

QStringList AllKeys(const TRegistryData& data) {
  QStringList keys;
  CollectKeys(data, QString(), keys);
  return keys;
}

bool SameValue(const TRegValue* a, const TRegValue* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->Type == b->Type && a->Name == b->Name &&
         (a->Type == TRegValueType::Integer ? a->Integer == b->Integer : a->Text == b->Text);
}

// Every value of `expected` (keys that are checked) is in `actual` as it is, except `skipKey`/`skipName`.
void CheckValuesKept(const TRegistryData& expected, const TRegistryData& actual, const char* what,
                     const QString& skipKey = {}, const QString& skipName = {}) {
  for (const QString& key : AllKeys(expected)) {
    if (!IsCheckedKey(key)) continue;
    fuzz::CheckProperty(actual.KeyExists(key), what, ("key " + key).toUtf8() + "\n" + actual.Serialize());
    for (const QString& name : expected.ValueNames(key)) {
      if (!skipName.isNull() && key.compare(TRegistryData::NormalizeKeyPath(skipKey), Qt::CaseInsensitive) == 0 &&
          name.compare(skipName, Qt::CaseInsensitive) == 0)
        continue;
      fuzz::CheckProperty(SameValue(expected.FindValue(key, name), actual.FindValue(key, name)), what,
                          ("value " + key + " / " + name).toUtf8() + "\n" + actual.Serialize());
    }
  }
}

bool AllKeysChecked(const TRegistryData& data) {
  for (const QString& key : AllKeys(data))
    if (!IsCheckedKey(key)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFuzzInput in(data, size);
  const QByteArray text = in.Bytes(in.Word() % 8192);

  TRegistryData store = TRegistryData::Parse(text);
  {
    const QByteArray written = store.Serialize();
    const TRegistryData again = TRegistryData::Parse(written);
    CheckValuesKept(store, again, "the store's text reads back the same");
    if (AllKeysChecked(store))
      fuzz::CheckProperty(again.Serialize() == written, "the store's text is written the same again", written);
  }

  for (int step = 0; step < 4 && !in.Empty(); ++step) {
    const uint8_t kind = in.Byte();
    const QString key = QString::fromUtf8(in.Chunk());
    const QString name = QString::fromUtf8(in.Chunk());
    const QString value = QString::fromUtf8(in.Chunk());
    const qint32 number = qint32(in.Long());
    // Keys outside the domain of the checks are not written: a key path with a line break would write lines of
    // its own into the text and change other keys.
    if (kind % 4 < 2 && !IsCheckedKey(key)) continue;
    const TRegistryData before = store;
    TRegChange change;
    switch (kind % 4) {
      case 0:
        change = TRegChange::MakeString(key, name, value);
        store.SetValue(key, change.Value);
        break;
      case 1:
        change = TRegChange::MakeInteger(key, name, number);
        store.SetValue(key, change.Value);
        break;
      case 2:
        store.DeleteValue(key, name);
        break;
      case 3:
        store.DeleteKey(key);
        break;
    }
    const TRegistryData reread = TRegistryData::Parse(store.Serialize());
    if (kind % 4 < 2 && !TRegistryData::NormalizeKeyPath(key).isEmpty() && IsCheckedKey(key)) {
      const TRegValue* found = reread.FindValue(key, name);
      fuzz::CheckProperty(
          found != nullptr && found->Type == change.Value.Type &&
              (found->Type == TRegValueType::Integer ? qint32(found->Integer) == number : found->Text == value),
          "a written value reads back", store.Serialize());
      CheckValuesKept(before, reread, "a write leaves the other values alone", key, name);
    }
    CheckValuesKept(store, reread, "the changed store reads back the same");
  }
  return 0;
}
