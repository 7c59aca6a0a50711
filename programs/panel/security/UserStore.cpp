/*
 * Keeps the users file's records in memory and implements the login check, the user dialog's input
 * rules, password ageing and the file encoding. Open loads the file or sets a damaged one aside.
 * Each change method edits FUsers and then SaveUsers rewrites the whole list, reporting failures
 * through OnSaveFailed. Passwords enter only through HashPassword, and ShiftHistory moves old
 * hashes down so CheckNewPassword can refuse a reuse. IsValidLogin, AddFirstUser and
 * ChangePassword write the login state, and CanDelete reads its name to protect the own record.
 */
#include "UserStore.h"

#include <QFileInfo>
#include <cmath>

#include "KeldaReg.h"
#include "PasswordHash.h"
#include "SetAside.h"

namespace tz8::panel {

namespace {

// One set of field names serves UserFields, EncodeUsers and DecodeUsers, which keeps the three in
// step.
const QString fUSER = QStringLiteral("USER"), fPW = QStringLiteral("PW"), fVALID_TILL = QStringLiteral("VALID_TILL"),
              fVALID_DAYS = QStringLiteral("VALID_DAYS"), fSTATE = QStringLiteral("STATE"),
              fPRIVILEGE = QStringLiteral("PRIVILEGE"), fPW2 = QStringLiteral("PW2"), fPW3 = QStringLiteral("PW3"),
              fPW4 = QStringLiteral("PW4"), fPW5 = QStringLiteral("PW5");

// Used only when the settings hold no valid hash, and stored only as its hash.
constexpr char cMASTER_DEFAULT_PASSWORD[] = "PXT5817";

}  // namespace

TMasterLogin LoadMasterLogin() {
  TMasterLogin master;
  {
    TKeldaRegistry reg;
    reg.OpenKeyRead(QString());
    master.Name = reg.ReadS(QLatin1String(cREG_MASTER_NAME), QLatin1String(cMASTER_DEFAULT_NAME));
    master.Hash = reg.ReadS(QLatin1String(cREG_MASTER_HASH), QString());
  }
  // A missing or malformed hash is replaced and written back, so later starts find a stored hash.
  if (!IsPasswordHash(master.Hash)) {
    master.Hash = HashPassword(QLatin1String(cMASTER_DEFAULT_PASSWORD));
    TKeldaRegistry reg;
    reg.OpenKeyWrite(QString());
    reg.WriteS(QLatin1String(cREG_MASTER_HASH), master.Hash);
  }
  return master;
}

void SaveMasterLogin(const QString& name, const QString& password) {
  TKeldaRegistry reg;
  reg.OpenKeyWrite(QString());
  reg.WriteS(QLatin1String(cREG_MASTER_NAME), name);
  reg.WriteS(QLatin1String(cREG_MASTER_HASH), HashPassword(password));
}

TPasswordRule CheckNewPassword(const QString& password, const QStringList& historyHashes) {
  // Rules are tested in order and the first failure is returned; for example, a 13-character
  // password with a leading blank reports NotTrimmed. Lengths count QString characters.
  if (password != password.trimmed()) return TPasswordRule::NotTrimmed;
  if (password.size() < cPASSWORD_MIN) return TPasswordRule::TooShort;
  if (password.size() > cPASSWORD_MAX) return TPasswordRule::TooLong;
  // Each salted history hash is verified on its own, since hashing the new password again would
  // not reproduce a stored hash.
  for (const QString& hash : historyHashes)
    if (VerifyPassword(password, hash)) return TPasswordRule::Reused;
  return TPasswordRule::Ok;
}

TNameRule CheckNewUserName(const QString& name, bool exists) {
  if (name != name.trimmed()) return TNameRule::NotTrimmed;
  if (name.size() < cUSER_NAME_MIN) return TNameRule::TooShort;
  if (name.size() > cUSER_NAME_MAX) return TNameRule::TooLong;
  // Existence is tested last, so an existing name that also breaks a length rule reports the
  // length rule.
  if (exists) return TNameRule::Exists;
  return TNameRule::Ok;
}

TUserDlgCheck CheckUserDialog(TUserDlgMode mode, const QString& name, bool nameExists, bool pwdChanged,
                              const QString& newPassword, const QString& confirm, const QString& validity,
                              const QStringList& historyHashes) {
  TUserDlgCheck check;
  // The name is checked only in the new-user modes, where it can be typed.
  if (mode == udmUserNew || mode == udmAdminNew) check.Name = CheckNewUserName(name, nameExists) != TNameRule::Ok;
  if (pwdChanged) {
    check.PasswordRule = CheckNewPassword(newPassword, historyHashes);
    // The confirmation is compared only after the password passes its rules, so Password and
    // Confirm are never both set.
    if (check.PasswordRule != TPasswordRule::Ok)
      check.Password = true;
    else if (newPassword != confirm)
      check.Confirm = true;
  }
  if (mode == udmAdminNew || mode == udmAdminEdit) {
    bool ok = false;
    // toInt fails on an empty text, so an empty validity is wrong. "1000" exceeds cVALID_DAYS_MAX
    // (999), and "0" passes as unlimited.
    const int days = validity.toInt(&ok);
    check.Validity = !ok || days < 0 || days > cVALID_DAYS_MAX;
  }
  return check;
}

// TDateTime counts days, and floor drops the time of day: now 100.75 with 60 days gives 160.
TDateTime AgeingValidTill(uint16_t days, TDateTime now) {
  if (days == 0) return 0;
  return std::floor(now + days);
}

// 0 days is unlimited and never expires, whatever VALID_TILL holds. The end moment itself is still
// valid because the test is strictly greater.
bool IsPasswordExpired(const TUserRecord& user, TDateTime now) { return user.VALID_DAYS > 0 && now > user.VALID_TILL; }

// Text widths are the packet's field sizes: 20 for the name and 120 for each hash. The list order
// is the packet's field order.
QList<TFieldDef> UserFields() {
  return {{fUSER, TFieldType::Text, cUSER_FIELD_WIDTH},
          {fPW, TFieldType::Text, cHASH_FIELD_WIDTH},
          {fVALID_TILL, TFieldType::DateTime, 0},
          {fVALID_DAYS, TFieldType::Word, 0},
          {fSTATE, TFieldType::Word, 0},
          {fPRIVILEGE, TFieldType::Word, 0},
          {fPW2, TFieldType::Text, cHASH_FIELD_WIDTH},
          {fPW3, TFieldType::Text, cHASH_FIELD_WIDTH},
          {fPW4, TFieldType::Text, cHASH_FIELD_WIDTH},
          {fPW5, TFieldType::Text, cHASH_FIELD_WIDTH}};
}

QByteArray EncodeUsers(const QList<TUserRecord>& users) {
  TDataPacket packet(UserFields());
  for (const TUserRecord& u : users) {
    const int row = packet.Append();
    packet.SetText(row, fUSER, u.USER);
    packet.SetText(row, fPW, u.PW);
    packet.SetDateTime(row, fVALID_TILL, u.VALID_TILL);
    packet.SetWord(row, fVALID_DAYS, u.VALID_DAYS);
    packet.SetWord(row, fSTATE, u.STATE);
    packet.SetWord(row, fPRIVILEGE, u.PRIVILEGE);
    packet.SetText(row, fPW2, u.PW2);
    packet.SetText(row, fPW3, u.PW3);
    packet.SetText(row, fPW4, u.PW4);
    packet.SetText(row, fPW5, u.PW5);
  }
  return packet.Encode();
}

// users is replaced only after the packet decodes; on failure it is left as it was.
bool DecodeUsers(const QByteArray& bytes, QList<TUserRecord>& users) {
  TDataPacket packet(UserFields());
  if (!packet.Decode(bytes)) return false;
  QList<TUserRecord> read;
  for (int row = 0; row < packet.RecordCount(); ++row) {
    TUserRecord u;
    u.USER = packet.Text(row, fUSER);
    u.PW = packet.Text(row, fPW);
    u.VALID_TILL = packet.DateTime(row, fVALID_TILL);
    u.VALID_DAYS = packet.Word(row, fVALID_DAYS);
    u.STATE = packet.Word(row, fSTATE);
    u.PRIVILEGE = packet.Word(row, fPRIVILEGE);
    u.PW2 = packet.Text(row, fPW2);
    u.PW3 = packet.Text(row, fPW3);
    u.PW4 = packet.Text(row, fPW4);
    u.PW5 = packet.Text(row, fPW5);
    read << u;
  }
  users = std::move(read);
  return true;
}

bool TUserStore::Open() {
  // Clears everything from an earlier Open, so a reopen starts fresh.
  FUsers.clear();
  FSetAside.clear();
  FSaveBlocked = false;
  // A missing file is not damage: the list stays empty and GetInitialName offers the first-user
  // login.
  if (!QFileInfo::exists(FFilename)) return true;
  TSecurityFile file;
  // A load error and a packet that does not decode both count as damage.
  if (file.Load(FFilename) == cSF_OK && DecodeUsers(file.Data(), FUsers)) return true;
  FUsers.clear();
  FSetAside = SetAsideFile(FFilename);
  if (FSetAside.isEmpty())
    FSaveBlocked = true;  // the damaged file stays where it is and is never written over
  else
    SaveUsers();  // an empty users file: no first-user login while the damaged one is set aside
  return true;
}

// Once any users file exists, even an empty one, the first-user name and its login are gone.
QString TUserStore::GetInitialName() const {
  return QFileInfo::exists(FFilename) ? QString() : QString::fromUtf8(cINITIAL_NAME);
}

int TUserStore::IsValidUser(const QString& sUser) const {
  for (int i = 0; i < FUsers.size(); ++i)
    if (FUsers[i].USER == sUser) return i;
  return -1;
}

int TUserStore::IsValidLogin(const QString& sUser, const QString& sPassword, TDateTime now) {
  // Accepted without a password check, and only while no users file exists. Only the name of the
  // login state changes.
  if (!sUser.isEmpty() && sUser == GetInitialName()) {
    CurrentUserName = QString::fromLatin1(cNEW_USER_NAME);
    return cLOGIN_FIRST_USER;
  }
  // The master is tried first; if its password does not match, a user record with the same name is
  // still checked.
  if (sUser == Master.Name && VerifyPassword(sPassword, Master.Hash)) {
    CurrentUserName = Master.Name;
    CurrentUserIsAdmin = true;
    MasterLoginUsed = true;
    return cLOGIN_VALID;
  }
  const int index = IsValidUser(sUser);
  if (index < 0) {
    // An unknown name still passes the password to SpendVerificationTime before being refused.
    SpendVerificationTime(sPassword);
    return cLOGIN_REFUSED;
  }
  const TUserRecord& user = FUsers[index];
  // The password is checked before the state, so an inactive account is refused the same way as a
  // wrong password.
  if (!VerifyPassword(sPassword, user.PW)) return cLOGIN_REFUSED;
  if (user.STATE == 0) return cLOGIN_REFUSED;
  CurrentUserValidTill = user.VALID_TILL;
  CurrentUserName = sUser;
  CurrentUserIsAdmin = user.PRIVILEGE > 0;
  MasterLoginUsed = false;
  // An expired password still sets the login state; the caller gets cLOGIN_EXPIRED (0) instead of
  // cLOGIN_VALID (1).
  return IsPasswordExpired(user, now) ? cLOGIN_EXPIRED : cLOGIN_VALID;
}

TUserData TUserStore::RecordToUserData(int index) const {
  TUserData d;
  // An out-of-range index gives empty data.
  if (index < 0 || index >= FUsers.size()) return d;
  const TUserRecord& u = FUsers[index];
  d.Name = u.USER;
  d.State = u.STATE;
  d.Privilege = u.PRIVILEGE;
  // PW1 is the current hash, so History() covers the current and the four previous passwords.
  d.PW1 = u.PW;
  d.PW2 = u.PW2;
  d.PW3 = u.PW3;
  d.PW4 = u.PW4;
  d.PW5 = u.PW5;
  d.ValidDays = u.VALID_DAYS;
  return d;
}

TResSF TUserStore::SaveUsers() {
  // While saving is blocked nothing is written, and each change reports cSF_ERR_SAVE through
  // OnSaveFailed while FUsers keeps it in memory.
  TResSF result = cSF_ERR_SAVE;
  if (!FSaveBlocked) {
    TSecurityFile file;
    file.Data() = EncodeUsers(FUsers);
    result = file.Save(FFilename);
  }
  if (result != cSF_OK && OnSaveFailed) OnSaveFailed(result, FFilename);
  return result;
}

void TUserStore::ShiftHistory(TUserRecord& user, const QString& newHash) {
  // PW5 is dropped: once six passwords have been set, the first is no longer in the history.
  user.PW5 = user.PW4;
  user.PW4 = user.PW3;
  user.PW3 = user.PW2;
  user.PW2 = user.PW;
  user.PW = newHash;
}

TResSF TUserStore::AddUser(const TUserData& data, TDateTime now) {
  TUserRecord u;
  // Cut to the field's 20 characters; the dialog already limits names to 12.
  u.USER = data.Name.left(cUSER_FIELD_WIDTH);
  u.PW = HashPassword(data.NewPW);
  u.VALID_DAYS = data.ValidDays;
  // The validity runs from now, and 0 days gives 0, meaning unlimited. The new record has no
  // previous hashes.
  u.VALID_TILL = AgeingValidTill(data.ValidDays, now);
  u.STATE = data.State;
  u.PRIVILEGE = data.Privilege;
  FUsers << u;
  return SaveUsers();
}

TResSF TUserStore::AddFirstUser(const TUserData& data, TDateTime now) {
  const TResSF result = AddUser(data, now);
  // AddUser appended the new user last. The login state is set even when the save failed.
  CurrentUserValidTill = FUsers.last().VALID_TILL;
  CurrentUserName = data.Name;
  CurrentUserIsAdmin = data.Privilege != 0;
  return result;
}

TResSF TUserStore::ChangePassword(int index, const QString& newPassword, TDateTime now, bool mustChange) {
  // An empty password or a bad index changes nothing and returns cSF_OK.
  if (index < 0 || index >= FUsers.size() || newPassword.isEmpty()) return cSF_OK;
  TUserRecord& u = FUsers[index];
  ShiftHistory(u, HashPassword(newPassword));
  // The user's own number of days is kept; only the end date restarts from now.
  u.VALID_TILL = AgeingValidTill(u.VALID_DAYS, now);
  if (mustChange) CurrentUserValidTill = u.VALID_TILL;
  return SaveUsers();
}

TResSF TUserStore::ApplyAdminEdit(int index, const TUserData& data, TDateTime now) {
  if (index < 0 || index >= FUsers.size()) return cSF_OK;
  TUserRecord& u = FUsers[index];
  if (!data.NewPW.isEmpty()) ShiftHistory(u, HashPassword(data.NewPW));
  // The end date restarts only with a new password or a changed number of days; 30 days kept with
  // no new password leaves VALID_TILL as it was.
  if (!data.NewPW.isEmpty() || data.ValidDays != u.VALID_DAYS) {
    u.VALID_DAYS = data.ValidDays;
    u.VALID_TILL = AgeingValidTill(data.ValidDays, now);
  }
  u.STATE = data.State;
  u.PRIVILEGE = data.Privilege;
  return SaveUsers();
}

TResSF TUserStore::DeleteUser(int index) {
  // The own record or a bad index stays in place, and cSF_OK is returned.
  if (!CanDelete(index)) return cSF_OK;
  FUsers.removeAt(index);
  return SaveUsers();
}

bool TUserStore::CanDelete(int index) const {
  // Compares with CurrentUserName, exact and with case. After a master login that is the master's
  // name, so any listed user of another name can be deleted.
  return index >= 0 && index < FUsers.size() && FUsers[index].USER != CurrentUserName;
}

}  // namespace tz8::panel
