#pragma once
// The user store and login rules of the validated edition (the window-free part of the users window and the
// login and user dialogs). The users file is a TSecurityFile around a data packet (FORMATS.md); passwords and
// the four previous passwords are kept only as salted hashes (PasswordHash.h). Every change rewrites the whole
// file atomically; a failed save is returned and passed to OnSaveFailed.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "DataPacket.h"
#include "KeldaDateTime.h"
#include "SecurityFile.h"

namespace tz8::panel {

struct TUserRecord {
  QString USER;
  QString PW;  // stored hash of the current password
  TDateTime VALID_TILL = 0;
  uint16_t VALID_DAYS = 0, STATE = 0, PRIVILEGE = 0;
  QString PW2, PW3, PW4, PW5;  // stored hashes of the four previous passwords, newest first; empty when none
};

// What the user dialog exchanges with the store. PW1..PW5 are the stored hashes of the current and the four
// previous passwords (to refuse a reuse); NewPW is the new password as typed, empty when none was entered.
struct TUserData {
  QString Name;
  uint16_t State = 0, Privilege = 0;
  QString NewPW;
  QString PW1, PW2, PW3, PW4, PW5;
  uint16_t ValidDays = 0;
  QStringList History() const { return {PW1, PW2, PW3, PW4, PW5}; }
};

enum TUserDlgMode { udmUserNew, udmUserEdit, udmUserPwd, udmAdminNew, udmAdminEdit };

inline constexpr int cLOGIN_EXPIRED = 0, cLOGIN_VALID = 1, cLOGIN_FIRST_USER = 2, cLOGIN_REFUSED = 255;
inline constexpr int cUSER_NAME_MIN = 6, cUSER_NAME_MAX = 12, cPASSWORD_MIN = 6, cPASSWORD_MAX = 12;
inline constexpr int cVALID_DAYS_MAX = 999, cFIRST_USER_VALID_DAYS = 60;
inline constexpr int cUSER_FIELD_WIDTH = 20, cHASH_FIELD_WIDTH = 120;
inline constexpr int cLOGIN_MAX_TRIES = 4;

// The user name offered while no users file exists; it has no translation.
inline constexpr char cINITIAL_NAME[] = "Bitte OK drücken";
// The user name of a first-user login until the account exists.
inline constexpr char cNEW_USER_NAME[] = "new user";

// The built-in master login, kept as a setting: its user name and the stored hash of its password. The defaults
// are the name "Vorquill" and the password "PXT5817".
struct TMasterLogin {
  QString Name;
  QString Hash;
};
inline constexpr char cMASTER_DEFAULT_NAME[] = "Vorquill";
// The settings values (at the base key) that hold the master login.
inline constexpr char cREG_MASTER_NAME[] = "MasterLogin";
inline constexpr char cREG_MASTER_HASH[] = "MasterPassword";
// Reads the master login from the settings; a missing or malformed hash becomes the hash of the default password,
// which is stored then, so that the password itself is never kept.
TMasterLogin LoadMasterLogin();
// Stores a new master login (its password only as a hash).
void SaveMasterLogin(const QString& name, const QString& password);

enum class TPasswordRule { Ok, NotTrimmed, TooShort, TooLong, Reused };
// The rules of a new password: no leading or trailing blanks, 6 to 12 characters, none of the history's passwords.
TPasswordRule CheckNewPassword(const QString& password, const QStringList& historyHashes);

enum class TNameRule { Ok, NotTrimmed, TooShort, TooLong, Exists };
TNameRule CheckNewUserName(const QString& name, bool exists);

// The fields of the user dialog that break a rule.
struct TUserDlgCheck {
  bool Name = false, Password = false, Confirm = false, Validity = false;
  TPasswordRule PasswordRule = TPasswordRule::Ok;
  bool Ok() const { return !Name && !Password && !Confirm && !Validity; }
};
TUserDlgCheck CheckUserDialog(TUserDlgMode mode, const QString& name, bool nameExists, bool pwdChanged,
                              const QString& newPassword, const QString& confirm, const QString& validity,
                              const QStringList& historyHashes);

// The end of a password's validity: midnight at the start of the day now + days; 0 (unlimited) for 0 days.
TDateTime AgeingValidTill(uint16_t days, TDateTime now);
// Expired: a limited validity (days > 0) whose end lies before now.
bool IsPasswordExpired(const TUserRecord& user, TDateTime now);

QList<TFieldDef> UserFields();
QByteArray EncodeUsers(const QList<TUserRecord>& users);
bool DecodeUsers(const QByteArray& bytes, QList<TUserRecord>& users);

class TUserStore {
 public:
  explicit TUserStore(QString fileName) : FFilename(std::move(fileName)) {}

  // Loads the users file. A file that cannot be read or fails its checksum is set aside (SetAsideName) and an
  // empty users file is started in its place, so that only the master login works, as with the damaged file.
  // Always true.
  bool Open();
  const QString& FileName() const { return FFilename; }
  const QString& SetAsideName() const { return FSetAside; }
  // "Bitte OK drücken" while no users file exists, else empty.
  QString GetInitialName() const;
  // The index of the user of that name (exact, with case); -1 when there is none.
  int IsValidUser(const QString& sUser) const;
  // 0 expired, 1 valid, 2 first-user login, 255 refused; sets the login state.
  int IsValidLogin(const QString& sUser, const QString& sPassword, TDateTime now);

  // Login state.
  QString CurrentUserName;
  bool CurrentUserIsAdmin = false;
  TDateTime CurrentUserValidTill = 0;
  bool MasterLoginUsed = false;  // the last valid login was the master login
  TMasterLogin Master{QLatin1String(cMASTER_DEFAULT_NAME), QString()};

  const QList<TUserRecord>& Users() const { return FUsers; }
  TUserData RecordToUserData(int index) const;

  // The first user's account (dialog udmUserNew): an active, restricted user; logs that user in.
  TResSF AddFirstUser(const TUserData& data, TDateTime now);
  // An administrator adds a user (udmAdminNew).
  TResSF AddUser(const TUserData& data, TDateTime now);
  // A user changes the own password (udmUserEdit, udmUserPwd); mustChange updates CurrentUserValidTill.
  TResSF ChangePassword(int index, const QString& newPassword, TDateTime now, bool mustChange);
  // An administrator edits a user (udmAdminEdit).
  TResSF ApplyAdminEdit(int index, const TUserData& data, TDateTime now);
  TResSF DeleteUser(int index);
  // Whether the record may be deleted by the logged-in user (never the own record).
  bool CanDelete(int index) const;

  std::function<void(TResSF result, const QString& fileName)> OnSaveFailed;

 private:
  TResSF SaveUsers();
  static void ShiftHistory(TUserRecord& user, const QString& newHash);

  QString FFilename, FSetAside;
  bool FSaveBlocked = false;
  QList<TUserRecord> FUsers;
};

}  // namespace tz8::panel
