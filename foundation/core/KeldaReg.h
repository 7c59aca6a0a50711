#pragma once
// Access to the suite settings below the one base key that every program shares.
//
// TKeldaRegistry is built so that settings can never stop a program: every read returns its caller's default on
// any failure (missing key, missing value, value of the other type), and writes never report failures. Each use
// creates one instance, opens one key at a time and frees it at once:
//
//   TKeldaRegistry reg;
//   reg.OpenKeyRead("\\reader");
//   int mode = reg.ReadI("FileMode", 1);
//
// Writes to a key opened with OpenKeyWrite are collected and stored together when the key is closed (CloseKey,
// the next OpenKey..., or the destructor), in one locked step of the settings store, so several programs saving
// at once lose none of each other's values. Reads through the same instance see its own pending writes.
#include <QString>
#include <QStringList>

#include "RegistryStore.h"

namespace tz8 {

constexpr const char* cRegBaseKey = "\\Software\\Tremalvix\\Kelda";
constexpr const char* cRegBaseKeyValidated = "\\Software\\Tremalvix\\Kelda_VAL";
constexpr const char* cRegPrototypeBranches = "\\Software\\Tremalvix\\Kelda_Prototypes\\";
constexpr const char* cRegPrototypeIni = "kelda_reg.ini";

// The base key of every settings key, chosen once before the program's main block runs
// (ChooseRegBasePath(IsValidatedBuild, the executable's folder)) and not changed afterwards.
extern QString RegBasePath;

// The base key: cRegBaseKeyValidated in the validated edition (no file consulted); otherwise cRegBaseKey, unless
// programFolder holds "kelda_reg.ini": then cRegPrototypeBranches followed by its [Settings] Key (default
// "unknown"), provided that key exists in the store or can be created there (it is created, empty).
QString ChooseRegBasePath(bool validatedBuild, const QString& programFolder,
                          const TRegistryStore& store = TRegistryStore());

class TKeldaRegistry {
 public:
  TKeldaRegistry() = default;
  explicit TKeldaRegistry(const TRegistryStore& store) : FStore(store) {}
  ~TKeldaRegistry();
  TKeldaRegistry(const TKeldaRegistry&) = delete;
  TKeldaRegistry& operator=(const TKeldaRegistry&) = delete;

  // Opens RegBasePath + sKey ("\reader", or "" for the base key) for reading; a missing key opens nothing and
  // the following reads return their defaults.
  void OpenKeyRead(const QString& sKey);
  // Opens RegBasePath + sKey for writing, creating every missing key on the way (when the key is closed).
  void OpenKeyWrite(const QString& sKey);
  // Stores the pending writes (failures are swallowed) and closes the key.
  void CloseKey();

  int ReadI(const QString& sValue, int iDefContents) const;
  QString ReadS(const QString& sValue, const QString& sDefContents) const;
  bool ReadB(const QString& sValue, bool bDefContents) const;  // any non-zero integer is true

  void WriteI(const QString& sValue, int iContents);
  void WriteS(const QString& sValue, const QString& sContents);
  void WriteB(const QString& sValue, bool bContents);  // integer 1 or 0
  void DeleteValue(const QString& sValue);

  bool ValueExists(const QString& sValue) const;
  // Fill Strings (emptied first) with the names of the open key's sub-keys / values, in stored order.
  void GetKeyNames(QStringList& Strings) const;
  void GetValueNames(QStringList& Strings) const;
  // Whether RegBasePath + sKey exists; "" asks for the base key itself.
  bool KeyExists(const QString& sKey) const;

 private:
  const TRegValue* CheckValueExists(const QString& name) const;
  void Change(const TRegChange& change);

  TRegistryStore FStore;
  TRegistryData FData;  // the store as read at OpenKey, plus this instance's pending writes
  QString FKey;         // the open key's full path; empty when none is open
  bool FWritable = false;
  QList<TRegChange> FPending;
};

}  // namespace tz8
