#pragma once
// The 25 captions of the standard buttons and message boxes that every program's language table carries.
#include "Language.h"

#include <array>

namespace tz8 {

extern TResString rsBtnOK, rsBtnCancel, rsBtnYes, rsBtnNo, rsBtnHelp, rsBtnClose, rsBtnIgnore, rsBtnRetry,
    rsBtnAbort, rsBtnAll;
extern TResString rsMsgWarning, rsMsgError, rsMsgInformation, rsMsgConfirm;
extern TResString rsMsgYes, rsMsgNo, rsMsgOK, rsMsgCancel, rsMsgHelp, rsMsgAbort, rsMsgRetry, rsMsgIgnore, rsMsgAll,
    rsMsgNoToAll, rsMsgYesToAll;

// The block of 25 entries each program puts into its table.
extern const std::array<TLanguageRes, 25> StandardCaptionsTable;

}  // namespace tz8
