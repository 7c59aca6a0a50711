#pragma once
// The translatable texts of the validated edition's security layer (built-in German); the panel's language table
// takes SecurityLanguageTable() whole (it holds the report window's captions too).
#include <vector>

#include "Language.h"

namespace tz8::panel {

// Login dialog.
extern TResString rsLoginCaption, rsLoginUser, rsLoginPassword;
// User dialog and user administration.
extern TResString rsUserAdminCaption, rsUserGroup, rsUserName, rsUserState, rsUserPrivilege, rsStateInactive,
    rsStateActive, rsPrivRestricted, rsPrivAdmin, rsPasswordGroup, rsNewPassword, rsConfirmPassword, rsValidityDays;
extern TResString rsColUser, rsColState, rsColPrivilege, rsColValidTill, rsColValidDays;
extern TResString rsPrintMenu, rsPrintSettings, rsPrintPreview, rsClose;
// Security tab.
extern TResString rsBtnUserAdmin, rsBtnChangePassword, rsBtnAuditTrail, rsPwdValidTill, rsPwdValidUnlimited;
// Audit-trail window and history list.
extern TResString rsAuditCaption, rsColDate, rsColProgram, rsColText, rsFilterMenu, rsFilterAll, rsSelectUser,
    rsSelectProgram, rsSelectSN, rsFileMenu, rsFileActual, rsFileHistory, rsPrintSetting, rsHistoryCaption, rsOK,
    rsCancel;
// Failures of the security files.
extern TResString rsUsersNotSaved, rsAuditNotSaved, rsUsersSetAside, rsAuditSetAside;

const std::vector<TLanguageRes>& SecurityLanguageTable();

}  // namespace tz8::panel
