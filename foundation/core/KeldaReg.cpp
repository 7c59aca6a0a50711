/*
 * Chooses the base settings key once, during static initialization, and implements TKeldaRegistry
 * as a snapshot of the settings store plus a queue of pending changes. Each OpenKey call first
 * flushes and resets through CloseKey, then loads a fresh TRegistryData copy from FStore. Reads
 * look only at that copy through CheckValueExists. Writes pass through Change, which appends to
 * FPending and applies the same change to the copy. That is how an instance reads back its own
 * unsaved writes. CloseKey hands the whole list to FStore.Apply in one call.
 */
#include "KeldaReg.h"

#include <QFileInfo>

#include "IniFile.h"
#include "KeldaValidateSW.h"
#include "SelfPath.h"

namespace tz8 {

QString ChooseRegBasePath(bool validatedBuild, const QString& programFolder, const TRegistryStore& store) {
  if (validatedBuild) return QLatin1String(cRegBaseKeyValidated);
  const QString base = QLatin1String(cRegBaseKey);
  if (programFolder.isEmpty()) return base;
  // The slash is added only when missing, so "/opt/kelda" and "/opt/kelda/" both give
  // "/opt/kelda/kelda_reg.ini".
  const QString ini = programFolder + (programFolder.endsWith(QLatin1Char('/')) ? "" : "/") + cRegPrototypeIni;
  if (!QFileInfo(ini).isFile()) return base;
  const QString branch =
      TIniFile(ini).ReadString(QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("unknown"));
  const QString candidate = QLatin1String(cRegPrototypeBranches) + branch;
  // A Key of "test" gives the candidate "\Software\Tremalvix\Kelda_Prototypes\test".
  if (store.Load().KeyExists(candidate)) return candidate;
  // A successful CreateKey is not enough on its own: the store is loaded again and must show the
  // key, otherwise the plain base key is used.
  if (store.CreateKey(candidate) && store.Load().KeyExists(candidate)) return candidate;
  return base;
}

// Set before main() runs, in the module's own initialization.
QString RegBasePath = ChooseRegBasePath(IsValidatedBuild, SelfExecutableFolder());

TKeldaRegistry::~TKeldaRegistry() { CloseKey(); }

// On a missing key FKey stays empty, so CheckValueExists returns null and every following read
// yields its default.
void TKeldaRegistry::OpenKeyRead(const QString& sKey) {
  CloseKey();
  FData = FStore.Load();
  const QString key = RegBasePath + sKey;
  if (FData.KeyExists(key)) FKey = key;
}

// FKey is set whether or not the key exists. The CreateKey change is queued first, so FData holds
// the key before any value is written under it.
void TKeldaRegistry::OpenKeyWrite(const QString& sKey) {
  CloseKey();
  FData = FStore.Load();
  FKey = RegBasePath + sKey;
  FWritable = true;
  TRegChange create;
  create.Kind = TRegChange::CreateKey;
  create.Key = FKey;
  Change(create);
}

void TKeldaRegistry::CloseKey() {
  // Only a key opened for writing can hold pending changes, because Change drops everything else;
  // closing a read key therefore never touches the store.
  if (!FPending.isEmpty()) FStore.Apply(FPending);  // failures are swallowed, as the registry's are
  FPending.clear();
  FData = TRegistryData();
  FKey.clear();
  FWritable = false;
}

void TKeldaRegistry::Change(const TRegChange& change) {
  // Writes after OpenKeyRead, or with no key open, are dropped without notice.
  if (FKey.isEmpty() || !FWritable) return;
  FPending.append(change);
  switch (change.Kind) {
    case TRegChange::CreateKey:
      FData.CreateKey(change.Key);
      break;
    case TRegChange::SetValue:
      FData.SetValue(change.Key, change.Value);
      break;
    case TRegChange::DeleteValue:
      FData.DeleteValue(change.Key, change.Value.Name);
      break;
    case TRegChange::DeleteKey:
      FData.DeleteKey(change.Key);
      break;
  }
}

const TRegValue* TKeldaRegistry::CheckValueExists(const QString& name) const {
  if (FKey.isEmpty()) return nullptr;
  return FData.FindValue(FKey, name);
}

int TKeldaRegistry::ReadI(const QString& sValue, int iDefContents) const {
  const TRegValue* v = CheckValueExists(sValue);
  // A value stored as a string yields the default; it is not converted.
  return v && v->Type == TRegValueType::Integer ? static_cast<qint32>(v->Integer) : iDefContents;
}

QString TKeldaRegistry::ReadS(const QString& sValue, const QString& sDefContents) const {
  const TRegValue* v = CheckValueExists(sValue);
  return v && v->Type == TRegValueType::String ? v->Text : sDefContents;
}

bool TKeldaRegistry::ReadB(const QString& sValue, bool bDefContents) const {
  const TRegValue* v = CheckValueExists(sValue);
  // Only integer values count, so a string "1" reads as the default.
  return v && v->Type == TRegValueType::Integer ? v->Integer != 0 : bDefContents;
}

void TKeldaRegistry::WriteI(const QString& sValue, int iContents) {
  // With no key open FKey is empty and Change discards the write.
  Change(TRegChange::MakeInteger(FKey, sValue, iContents));
}

void TKeldaRegistry::WriteS(const QString& sValue, const QString& sContents) {
  Change(TRegChange::MakeString(FKey, sValue, sContents));
}

void TKeldaRegistry::WriteB(const QString& sValue, bool bContents) { WriteI(sValue, bContents ? 1 : 0); }

void TKeldaRegistry::DeleteValue(const QString& sValue) {
  TRegChange c;
  c.Kind = TRegChange::DeleteValue;
  c.Key = FKey;
  c.Value.Name = sValue;
  Change(c);
}

bool TKeldaRegistry::ValueExists(const QString& sValue) const { return CheckValueExists(sValue) != nullptr; }

void TKeldaRegistry::GetKeyNames(QStringList& Strings) const {
  Strings.clear();
  if (!FKey.isEmpty()) Strings = FData.SubKeyNames(FKey);
}

void TKeldaRegistry::GetValueNames(QStringList& Strings) const {
  Strings.clear();
  if (!FKey.isEmpty()) Strings = FData.ValueNames(FKey);
}

// The store is loaded afresh and FData is ignored, so a key queued by this instance but not yet
// flushed reads as missing.
bool TKeldaRegistry::KeyExists(const QString& sKey) const { return FStore.Load().KeyExists(RegBasePath + sKey); }

}  // namespace tz8
